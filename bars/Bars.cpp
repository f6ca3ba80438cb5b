// The toolbar and menu-bar framework: bar strings, the item-class registry, the lists of live
// objects and the drawing routines shared by bars and menus.
#include "bars/Bars.h"

#include <algorithm>
#include <map>

#include "bars/BarHintWindow.h"
#include "bars/BarHooks.h"
#include "bars/BarItem.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "platform/Theme.h"
#include "platform/WinApi.h"

// ---------------------------------------------------------------------------------------------
// Bar strings

namespace {

// Keeps the texts in a function-local static map built on first call; because std::map is ordered,
// walking it yields the numbers in ascending order.
const std::map<int, std::string_view>& BarStrings() {
  static const std::map<int, std::string_view> strings = {
      {39001, "Are you sure you want to reset the changes made to the '%s' toolbar?"},
      {39002,
       "This will delete the record of the commands you've used in this application and restore the default "
       "set of visible commands to the menus and toolbars. It will not undo any explicit customizations.   "
       "Are you sure you want to proceed?"},
      {39003, "A Form should contain only a single TBarManager"},
      {39004, "TBarManager should have as its Owner - TForm (TCustomForm)"},
      {39005, "There are no TBarManagers available"},
      {39006, "Are you sure you want to delete the '%s' toolbar?"},
      {39007, "Are you sure you want to delete the '%s' category?"},
      {39008, "Are you sure you want to delete all commands in the '%s' category?"},
      {39009, "You cannot create recursive subitems"},
      {39010, "A command name cannot be blank. Please enter a name."},
      {39011, "A toolbar named '%s' already exists. Type another name."},
      {39012, "You cannot create recursive groups"},
      {39101, "Default"},
      {39150, "&Reset"},
      {39151, "&Delete"},
      {39152, "&Name:"},
      {39153, "Defa&ult style"},
      {39154, "&Text Only (Always)"},
      {39155, "Text &Only (in Menus)"},
      {39156, "Image &and Text"},
      {39157, "Begin a &Group"},
      {39158, "&Visible"},
      {39159, "&Most recently used"},
      {39202, "Add..."},
      {39206, "Rename..."},
      {39207, "Delete"},
      {39208, "Clear"},
      {39209, "Visible"},
      {39210, "OK"},
      {39211, "Cancel"},
      {39213, "SubMenu Editor..."},
      {39214, "SubMenu Editor"},
      {39215, "Insert..."},
      {39216, "Move Up"},
      {39217, "Move Down"},
      {39219, " Toolbars "},
      {39220, " Commands "},
      {39221, " Options "},
      {39222, "Toolb&ars:"},
      {39223, "&New..."},
      {39224, "R&ename..."},
      {39225, "&Delete"},
      {39226, "&Reset..."},
      {39227, "Close"},
      {39228, "Customize"},
      {39229, "Cate&gories:"},
      {39230, "Comman&ds:"},
      {39231, "Description  "},
      {39300, "&Customize..."},
      {39301, "&Add or Remove Buttons"},
      {39302, "More Buttons"},
      {39303, "&Reset Toolbar"},
      {39304, "Expand (Ctrl-Down)"},
      {39305, "Drag to make this menu float"},
      {39314, "Add Category"},
      {39315, "Insert Category"},
      {39316, "Rename Category"},
      {39317, "Custom "},
      {39318, "Rename Toolbar"},
      {39324, "&Category name:"},
      {39325, "&Toolbar name:"},
      {39336, "... modify"},
      {39340, "Personalized Menus and Toolbars  "},
      {39341, "Me&nus show recently used commands first"},
      {39342, "Show f&ull menus after a short delay"},
      {39343, "&Reset my usage data"},
      {39344, "Other  "},
      {39345, "&Large icons"},
      {39346, "Show Tool&Tips on toolbars"},
      {39347, "Show s&hortcut keys in ToolTips"},
      {39348, "&Menu animations:"},
      {39349, "(None)"},
      {39350, "Random"},
      {39351, "Unfold"},
      {39352, "Slide"},
      {39400, "You cannot assign the same control to more than one TBarControlContainerItem."},
      {39401, "The place for the %s"},
      {39410, "Black"},
      {39411, "Maroon"},
      {39412, "Green"},
      {39413, "Olive"},
      {39414, "Navy"},
      {39415, "Purple"},
      {39416, "Teal"},
      {39417, "Gray"},
      {39418, "Silver"},
      {39419, "Red"},
      {39420, "Lime"},
      {39421, "Yellow"},
      {39422, "Blue"},
      {39423, "Fuchsia"},
      {39424, "Aqua"},
      {39425, "White"},
      {39426, "(automatic)"},
      {39427, "(custom)"},
      {39450, "Today"},
      {39451, "Clear"},
      {39452, "Select the date"},
      {39453, "OK"},
      {39454, "Cancel"},
      {39455, "Select item"},
  };
  return strings;
}

// The hook lives in a function-local static, so it is empty until SetBarStringHook assigns it, and
// it is shared by every caller.
TBarStringHook& Hook() {
  static TBarStringHook hook;
  return hook;
}

}  // namespace

// An unknown number yields an empty string rather than an error.
std::string BarStringSource(int id) {
  const auto& strings = BarStrings();
  const auto found = strings.find(id);
  return found == strings.end() ? std::string() : std::string(found->second);
}

// The numbers come out ascending because they are read from the ordered map.
std::vector<int> BarStringIds() {
  std::vector<int> ids;
  for (const auto& entry : BarStrings()) ids.push_back(entry.first);
  return ids;
}

// The hook still runs for a number with no stored text, so it receives an empty text in that case.
std::string LoadBarString(int id) {
  std::string text = BarStringSource(id);
  // An empty std::function converts to false, so with no hook set the stored text is returned
  // unchanged.
  if (const TBarStringHook& hook = Hook()) {
    // Seeding the output with the stored text means a hook that writes nothing still yields the
    // stored text.
    std::string translated = text;
    hook(text, translated);
    return translated;
  }
  return text;
}

// Passing an empty function switches translation off again.
void SetBarStringHook(TBarStringHook hook) {
  Hook() = std::move(hook);
}

const TBarStringHook& BarStringHook() {
  return Hook();
}

// ---------------------------------------------------------------------------------------------
// Item-class registry

namespace {

// One record per registration; nothing stops the same class being registered twice, and lookups
// take the first matching record.
struct TRegisteredClass {
  TBarItemClass ItemClass;
  TBarItemControlFactory ControlFactory;
  bool Shown;
};

// A function-local static, so registration works from any start-up code without depending on
// initialisation order.
std::vector<TRegisteredClass>& Registry() {
  static std::vector<TRegisteredClass> registry;
  return registry;
}

}  // namespace

// Appends without checking for an existing record of the same type.
void RegisterBarItemClass(const TBarItemClass& itemClass, TBarItemControlFactory controlFactory, bool shown) {
  Registry().push_back(TRegisteredClass{itemClass, std::move(controlFactory), shown});
}

// Only the first record whose type matches is erased; a second registration of the same class
// stays.
void UnregisterBarItemClass(std::type_index itemClass) {
  auto& registry = Registry();
  const auto found = std::find_if(registry.begin(), registry.end(),
                                  [&](const TRegisteredClass& r) { return r.ItemClass.Type == itemClass; });
  if (found != registry.end()) registry.erase(found);
}

// The index counts shown records only: with records [A shown, B hidden, C shown], index 1 skips B
// and returns C, and index 2 returns nullptr.
const TBarItemClass* GetRegisteredBarItemClass(int index) {
  if (index < 0) return nullptr;
  for (const TRegisteredClass& record : Registry()) {
    if (!record.Shown) continue;
    if (index == 0) return &record.ItemClass;
    --index;
  }
  return nullptr;
}

// Counts with the same shown filter as GetRegisteredBarItemClass, so indexes 0 to count - 1 are
// valid there.
int RegisteredBarItemClassCount() {
  return static_cast<int>(
      std::count_if(Registry().begin(), Registry().end(), [](const TRegisteredClass& r) { return r.Shown; }));
}

// A null item yields an empty factory, as does an unregistered class.
TBarItemControlFactory BarItemControlFactory(const TBarItem* item) {
  if (!item) return {};
  // typeid on the dereferenced item gives its dynamic type, so a subclass only matches if it is
  // registered itself.
  const std::type_index type(typeid(*item));
  for (const TRegisteredClass& record : Registry())
    if (record.ItemClass.Type == type) return record.ControlFactory;
  return {};
}

// ---------------------------------------------------------------------------------------------
// Live objects

namespace {

// The one shared set of live objects: managers, bar windows, the control in menu or keyboard mode,
// and temporary popup items; all of them are raw pointers that this file neither owns nor frees.
struct TBarGlobals {
  std::vector<TBarManager*> Managers;
  std::vector<TCustomBarControl*> LiveControls;
  TCustomBarControl* ActiveControl = nullptr;
  std::vector<TBarItem*> TempItems;
};

TBarGlobals& Globals() {
  static TBarGlobals globals;
  return globals;
}

}  // namespace

int BarManagerCount() {
  return static_cast<int>(Globals().Managers.size());
}

// The order is that of registration.
TBarManager* GetBarManager(int index) {
  const auto& managers = Globals().Managers;
  if (index < 0 || index >= static_cast<int>(managers.size())) return nullptr;
  return managers[static_cast<std::size_t>(index)];
}

// Compares pointers only, so a pointer to a destroyed manager is reported as not alive once it has
// been unregistered.
bool BarManagerAlive(const TBarManager* manager) {
  return std::find(Globals().Managers.begin(), Globals().Managers.end(), manager) != Globals().Managers.end();
}

// Returns the first manager in registration order whose owner is the form.
TBarManager* FindBarManager(const TComponent* form) {
  if (!form) return nullptr;
  for (TBarManager* manager : Globals().Managers)
    if (manager->Owner() == form) return manager;
  return nullptr;
}

// A null control is never reported as live.
bool IsLiveBarControl(const TCustomBarControl* control) {
  if (!control) return false;
  const auto& live = Globals().LiveControls;
  return std::find(live.begin(), live.end(), control) != live.end();
}

TCustomBarControl* GetActiveBarControl() {
  return Globals().ActiveControl;
}

// Any pointer, including nullptr, is stored as given; RemoveLiveBarControl clears it when that
// control leaves.
void SetActiveBarControl(TCustomBarControl* control) {
  Globals().ActiveControl = control;
}

// Ignores an item already listed, so each item appears at most once.
void AddTempItem(TBarItem* item) {
  auto& items = Globals().TempItems;
  if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
}

// Removes every occurrence; an item not in the list is ignored.
void RemoveTempItem(TBarItem* item) {
  auto& items = Globals().TempItems;
  items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

// Walks from the end so that deleting an item, which removes it from this vector, does not shift
// the entries still to be visited.
void FreeUnusedTempItems() {
  auto& items = Globals().TempItems;
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    // If a deletion shrank the list by more than one entry, indexes past the new end are skipped.
    if (i >= static_cast<int>(items.size())) continue;
    TBarItem* item = items[static_cast<std::size_t>(i)];
    if (item->LinkCount() == 0) delete item;  // its destructor leaves the list
  }
}

namespace bars_internal {

// Adds the manager once but calls InstallBarHooks on every registration.
void RegisterManager(TBarManager* manager) {
  auto& managers = Globals().Managers;
  if (std::find(managers.begin(), managers.end(), manager) == managers.end()) managers.push_back(manager);
  InstallBarHooks();
}

// Removes every occurrence of the manager and tells the hint code that it is gone.
void UnregisterManager(TBarManager* manager) {
  auto& managers = Globals().Managers;
  managers.erase(std::remove(managers.begin(), managers.end(), manager), managers.end());
  BarHintManagerGone(manager);
  // Only when the last manager goes are the hooks removed and the hint window freed, so these
  // shared resources live exactly as long as at least one manager is registered.
  if (managers.empty()) {
    RemoveBarHooks();
    FreeBarHintWindow();
  }
}

// Pushes without checking for duplicates; RemoveLiveBarControl erases every copy.
void AddLiveBarControl(TCustomBarControl* control) {
  Globals().LiveControls.push_back(control);
}

void RemoveLiveBarControl(TCustomBarControl* control) {
  auto& live = Globals().LiveControls;
  live.erase(std::remove(live.begin(), live.end(), control), live.end());
  // Clears the active pointer so it never refers to a control that has left the live list through
  // this path.
  if (Globals().ActiveControl == control) Globals().ActiveControl = nullptr;
}

}  // namespace bars_internal

// ---------------------------------------------------------------------------------------------
// Texts

std::string StripAccelMarks(std::string_view caption) {
  // Example: "&File" becomes "File", "&&x" becomes "&x", because the scan moves past the character
  // that slid into the erased position, and "a&" stays "a&".
  std::string result(caption);
  // Positions 1 .. length - 1 in the classic one-based count: the last character is never removed.
  std::size_t i = 0;
  while (i + 1 < result.size()) {
    if (result[i] == '&') result.erase(i, 1);
    ++i;
  }
  return result;
}

// Example: "Open... &File" loses its first "&", giving "Open... File", and then its first "...",
// giving "Open File".
std::string StripCaptionForHint(std::string_view caption) {
  std::string result(caption);
  if (const auto amp = result.find('&'); amp != std::string::npos) result.erase(amp, 1);
  if (const auto dots = result.find("..."); dots != std::string::npos) result.erase(dots, 3);
  return result;
}

// Example: 5 becomes 20 and 900 becomes 600.
void ClampUserWidth(int& width) {
  width = std::clamp(width, kMinUserWidth, kMaxUserWidth);
}

// ---------------------------------------------------------------------------------------------
// Drawing

int ArrowSizeInRect(const TRect& rect, bool down) {
  // Example: a down arrow in a rect 15 wide gives x = 7, so the size is 3 + 1 = 4; a rect 20 wide
  // gives x = 12 and size 5; a rect 10 wide gives x = 2, which is raised to the minimum 3.
  const int x = down ? rect.Width() - 8 : rect.Height() - 6;
  int size = (x - 1) / 2;
  if (x % 2 != 0) ++size;
  return std::max(size, 3);
}

void DrawArrow(TCanvas& canvas, const TRect& rect, bool down, bool noShadow, bool enabled, bool selected,
               int size) {
  const TColor color = !enabled ? clBtnShadow : selected ? clHighlightText : clBtnText;
  int x0, y0;
  TPoint points[3];
  if (down) {
    // A down arrow is 2 * size - 1 pixels wide and size pixels tall; for size 4 it runs from x0 to
    // x0 + 6 with its tip at (x0 + 3, y0 + 3), centred in the rect.
    x0 = (rect.Left + rect.Right - (2 * size - 1)) / 2;
    y0 = (rect.Top + rect.Bottom - size) / 2;
    points[0] = Point(x0, y0);
    points[1] = Point(x0 + 2 * size - 2, y0);
    points[2] = Point(x0 + size - 1, y0 + size - 1);
  } else {
    // A right arrow is the same triangle turned, with its tip pointing right.
    x0 = (rect.Left + rect.Right - size) / 2;
    y0 = (rect.Top + rect.Bottom - (2 * size - 1)) / 2;
    points[0] = Point(x0, y0);
    points[1] = Point(x0, y0 + 2 * size - 2);
    points[2] = Point(x0 + size - 1, y0 + size - 1);
  }
  canvas.Pen().SetColor(color);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetMode(pmCopy);
  // Pen and brush share the colour so the polygon's outline and fill match.
  canvas.Brush().SetColor(color);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Polygon(points);
  // The disabled look adds two highlight lines just past the triangle's lower-right edge, giving
  // an engraved edge.
  if (!enabled && !noShadow) {
    canvas.Pen().SetColor(clBtnHighlight);
    if (down) {
      canvas.MoveTo(x0 + size, y0 + size - 1);
      canvas.LineTo(x0 + 2 * size - 1, y0);
      canvas.MoveTo(x0 + size, y0 + size);
      canvas.LineTo(x0 + 2 * size, y0);
    } else {
      canvas.MoveTo(x0 + size - 1, y0 + size);
      canvas.LineTo(x0, y0 + 2 * size - 1);
      canvas.MoveTo(x0 + size, y0 + size);
      canvas.LineTo(x0, y0 + 2 * size);
    }
  }
}

void DrawArrowInRect(TCanvas& canvas, const TRect& rect, bool down, bool noShadow, bool selected,
                     bool enabled) {
  // Note the argument order differs from DrawArrow: selected comes before enabled here.
  DrawArrow(canvas, rect, down, noShadow, enabled, selected, ArrowSizeInRect(rect, down));
}

void BarFrameHighlightRect(TCanvas& canvas, const TRect& rect) {
  // An empty rect draws nothing.
  if (rect.IsEmpty()) return;
  canvas.Brush().SetColor(clHighlight);
  canvas.Brush().SetStyle(bsSolid);
  // Four one-pixel fills draw the top, bottom, left and right edges inside the rect, so the frame
  // never paints outside it.
  canvas.FillRect(Rect(rect.Left, rect.Top, rect.Right, rect.Top + 1));
  canvas.FillRect(Rect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom));
  canvas.FillRect(Rect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom));
  canvas.FillRect(Rect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom));
}

void FillGradientRect(TCanvas& canvas, const TRect& rect, TColor startColor, TColor endColor) {
  const TColor from = ColorToRGB(startColor);
  const TColor to = ColorToRGB(endColor);
  // Red is taken from the low byte, green from the next and blue from the third, as after
  // ColorToRGB.
  const int r0 = from & 0xFF, g0 = (from >> 8) & 0xFF, b0 = (from >> 16) & 0xFF;
  const int r1 = to & 0xFF, g1 = (to >> 8) & 0xFF, b1 = (to >> 16) & 0xFF;
  const int height = rect.Height();
  canvas.Brush().SetStyle(bsSolid);
  for (int i = 0; i < 256; ++i) {
    // MulDiv rounds, so strip i spans roughly i/256 to (i+1)/256 of the height; with a height of
    // 128, about every second strip is empty and is skipped.
    const int top = rect.Top + MulDiv(i, height, 256);
    const int bottom = rect.Top + MulDiv(i + 1, height, 256);
    if (bottom <= top) continue;
    canvas.Brush().SetColor(
        RGBColor(r0 + MulDiv(i, r1 - r0, 255), g0 + MulDiv(i, g1 - g0, 255), b0 + MulDiv(i, b1 - b0, 255)));
    canvas.FillRect(Rect(rect.Left, top, rect.Right, bottom));
  }
}

void MakeGreyGlyph(TBitmap& bitmap, TColor transparentColor) {
  const TColor transparent = ColorToRGB(transparentColor);
  TCanvas& canvas = bitmap.Canvas();
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TColor c = canvas.Pixels(x, y);
      // Pixels that match the transparent colour after ColorToRGB are left alone, so the glyph
      // keeps its transparency.
      if (c == transparent) continue;
      // The division truncates: (30, 60, 90) becomes 60, and (1, 1, 2) becomes 1.
      const int grey = ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3;
      canvas.SetPixels(x, y, RGBColor(grey, grey, grey));
    }
}

namespace {

// Draws an image whose transparent pixels the predicate tells, stretched to the destination.
void DrawGlyphImage(TCanvas& canvas, const TRect& dest, TBitmap& source,
                    const std::function<bool(int, int)>& transparent, bool down, bool hot, bool flat,
                    bool grey, bool enabled) {
  const int w = source.Width();
  const int h = source.Height();
  if (w <= 0 || h <= 0 || dest.IsEmpty()) return;
  const int dw = dest.Width();
  const int dh = dest.Height();
  // A nearest-pixel scale: with a 16-pixel source drawn 32 wide, destination column 5 reads source
  // column 2.
  auto sourceOf = [&](int dx, int dy, int& sx, int& sy) {
    sx = dx * w / dw;
    sy = dy * h / dh;
  };
  auto paintMask = [&](int offsetX, int offsetY, TColor color) {
    const TColor rgb = ColorToRGB(color);
    for (int dy = 0; dy < dh; ++dy)
      for (int dx = 0; dx < dw; ++dx) {
        int sx, sy;
        sourceOf(dx, dy, sx, sy);
        if (!transparent(sx, sy)) canvas.SetPixels(dest.Left + dx + offsetX, dest.Top + dy + offsetY, rgb);
      }
  };
  if (enabled) {
    int offset = 0;
    // A flat, hot button that is not pressed casts a shadow one pixel down and right while the
    // image is drawn one pixel up and left, so it looks raised.
    if (flat && hot && !down) {
      paintMask(1, 1, clBtnShadow);
      offset = -1;
    }
    for (int dy = 0; dy < dh; ++dy)
      for (int dx = 0; dx < dw; ++dx) {
        int sx, sy;
        sourceOf(dx, dy, sx, sy);
        if (transparent(sx, sy)) continue;
        TColor c = source.Canvas().Pixels(sx, sy);
        // Grey uses the same truncating channel average as MakeGreyGlyph.
        if (grey) {
          const int g = ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3;
          c = RGBColor(g, g, g);
        }
        canvas.SetPixels(dest.Left + dx + offset, dest.Top + dy + offset, c);
      }
    return;
  }
  // Embossed: the opaque pixels in the highlight colour one pixel down and right (unless flat), then
  // in the shadow colour.
  if (!flat) paintMask(1, 1, clBtnHighlight);
  // The shadow pass is drawn last, so it covers the highlight wherever the two overlap.
  paintMask(0, 0, clBtnShadow);
}

}  // namespace

void DrawBarGlyph(TCanvas& canvas, const TRect& dest, TBitmap& glyph, bool down, bool hot, bool flat,
                  bool grey, bool enabled) {
  // An empty glyph is skipped before its bottom-left pixel is read.
  if (glyph.Width() <= 0 || glyph.Height() <= 0) return;
  // The bottom-left pixel's colour is transparent.
  const TColor transparent = glyph.Canvas().Pixels(0, glyph.Height() - 1);
  DrawGlyphImage(
      canvas, dest, glyph, [&](int x, int y) { return glyph.Canvas().Pixels(x, y) == transparent; }, down,
      hot, flat, grey, enabled);
}

void DrawBarGlyphMasked(TCanvas& canvas, const TRect& dest, TBitmap& image, TBitmap& mask, bool down,
                        bool hot, bool flat, bool grey, bool enabled) {
  // The mask is read at the image's coordinates, so it is expected to be at least as large as the
  // image.
  DrawGlyphImage(
      canvas, dest, image, [&](int x, int y) { return mask.Canvas().Pixels(x, y) == clWhite; }, down, hot,
      flat, grey, enabled);
}

// Example: (250, 10, 0) offset by (10, -20, 5) gives (255, 0, 5) after clamping.
TColor OffsetColor(TColor color, int red, int green, int blue) {
  const TColor rgb = ColorToRGB(color);
  const int r = std::clamp((rgb & 0xFF) + red, 0, 255);
  const int g = std::clamp(((rgb >> 8) & 0xFF) + green, 0, 255);
  const int b = std::clamp(((rgb >> 16) & 0xFF) + blue, 0, 255);
  return RGBColor(r, g, b);
}

TColor CheckerPixel(int x, int y) {
  // (0, 0) and (1, 1) give button face; (1, 0) and (0, 1) give button highlight.
  return ((x & 1) == (y & 1)) ? ColorToRGB(clBtnFace) : ColorToRGB(clBtnHighlight);
}

// ---------------------------------------------------------------------------------------------
// Theme

int BarMetric(TBarMetric metric) {
  switch (metric) {
    case bmSizingFrameWidth:
      return GetSystemMetrics(SM_CXFRAME);
    case bmSizingFrameHeight:
      return GetSystemMetrics(SM_CYFRAME);
    case bmSmallCaptionHeight:
      return GetSystemMetrics(SM_CYSMCAPTION);
    case bmHScrollArrowWidth:
      return GetSystemMetrics(SM_CXHSCROLL);
    case bmVScrollWidth:
      return GetSystemMetrics(SM_CXVSCROLL);
    case bmHScrollHeight:
      return GetSystemMetrics(SM_CYHSCROLL);
    case bmMenuButtonWidth:
      return GetSystemMetrics(SM_CXMENUSIZE);
    case bmMenuButtonHeight:
      return GetSystemMetrics(SM_CYMENUSIZE);
    case bmDragWidth:
      return GetSystemMetrics(SM_CXDRAG);
    case bmDragHeight:
      return GetSystemMetrics(SM_CYDRAG);
  }
  // A value outside the listed cases gives 0.
  return 0;
}

TFontData SystemMenuFont() {
  return ThemeFont(TThemeFont::Menu);
}

TFontData SystemSmallCaptionFont() {
  return ThemeFont(TThemeFont::SmallCaption);
}

TFontData SystemStatusFont() {
  return ThemeFont(TThemeFont::Status);
}
