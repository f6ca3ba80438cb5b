// The toolbar and menu-bar framework: shared types, the bar strings, the item-class registry and the
// routines every bar and menu window uses. The framework's classes live in units named after them
// (BarManager, BarItem, BarItemLinks, Bar, DockControl, CustomBarControl, BarControl,
// BarItemControl, BarButtonControl, BarLayoutStore).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/KeyCodes.h"
#include "platform/Messages.h"
#include "platform/Types.h"

class TBarManager;
class TBar;
class TBars;
class TBarItem;
class TBarItemLink;
class TBarItemLinks;
class TBarItemControl;
class TCustomBarControl;
class TBarControl;
class TDockControl;
class TBarDockControl;
class TBarGroup;
class TBarItemActionLink;
class TBarPopupMenu;
class TCustomForm;

// ---------------------------------------------------------------------------------------------
// Shared types

// Where a bar lives. The ordinals are the stored values of the layout store.
enum TBarDockingStyle : std::uint8_t { dsNone, dsLeft, dsTop, dsRight, dsBottom };

// A set of docking styles.
class TBarDockingStyles {
 public:
  constexpr TBarDockingStyles() = default;
  constexpr TBarDockingStyles(std::initializer_list<TBarDockingStyle> styles) {
    for (TBarDockingStyle style : styles) FBits |= Bit(style);
  }
  constexpr bool Contains(TBarDockingStyle style) const { return (FBits & Bit(style)) != 0; }
  constexpr void Include(TBarDockingStyle style) { FBits |= Bit(style); }
  constexpr void Exclude(TBarDockingStyle style) { FBits &= static_cast<std::uint8_t>(~Bit(style)); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr bool ContainsAll() const { return FBits == 0x1F; }
  friend constexpr bool operator==(TBarDockingStyles, TBarDockingStyles) = default;

 private:
  static constexpr std::uint8_t Bit(TBarDockingStyle style) { return static_cast<std::uint8_t>(1u << style); }
  std::uint8_t FBits = 0;
};

enum TBarManagerStyle : std::uint8_t { bmsStandard, bmsEnhanced, bmsFlat };
enum TBarMenuAnimations : std::uint8_t { maNone, maRandom, maUnfold, maSlide };
enum TBarItemVisible : std::uint8_t { ivNever, ivInCustomizing, ivAlways };
// Stored ordinals of the layout store.
enum TBarPaintStyle : std::uint8_t { psStandard, psCaption, psCaptionInMenu, psCaptionGlyph };
enum TBarButtonStyle : std::uint8_t { bsDefault, bsChecked, bsDropDown };
enum TBarItemAlign : std::uint8_t { iaLeft, iaCenter, iaRight, iaClient };
enum TBarBorderStyle : std::uint8_t { bbsNone, bbsSingle };
enum TBarDockAlign : std::uint8_t { dalNone, dalTop, dalBottom, dalLeft, dalRight };

// The user overrides of a link; bits 0 to 3 of the stored "UserDefine" byte.
enum TBarUserDefine : std::uint8_t { udCaption = 1, udGlyph = 2, udPaintStyle = 4, udWidth = 8 };
using TBarUserDefines = std::uint8_t;
constexpr TBarUserDefines udAll = udCaption | udGlyph | udPaintStyle | udWidth;

// How an item control draws: in a bar drawn unrotated, in a sub-menu, or in a toolbar docked at the
// left or right edge whose bar turns its items.
enum TBarDrawKind : std::uint8_t { dkBar = 0, dkMenu = 1, dkRotated = 2 };

inline TBarItemVisible BoolToItemVisible(bool value) {
  return value ? ivAlways : ivNever;
}

// ---------------------------------------------------------------------------------------------
// Bar strings

// The framework's texts by number (39001..39459), passed through the translation hook when one is
// set; an empty text for a number that has none.
std::string LoadBarString(int id);

// The application's translation of a bar text: it receives the stored text and writes the text to
// show. Empty at start; the application assigns it.
using TBarStringHook = std::function<void(const std::string& text, std::string& translated)>;
void SetBarStringHook(TBarStringHook hook);
const TBarStringHook& BarStringHook();

// The stored text of a number without the hook (the translation file lists them).
std::string BarStringSource(int id);
// Every number that has a stored text, ascending.
std::vector<int> BarStringIds();

// Numbers of the texts the framework uses.
enum : int {
  sBarResetToolbarQuestion = 39001,
  sBarResetUsageQuestion = 39002,
  sBarOneManagerPerForm = 39003,
  sBarManagerOwner = 39004,
  sBarNoManagers = 39005,
  sBarDeleteToolbarQuestion = 39006,
  sBarDeleteCategoryQuestion = 39007,
  sBarClearCategoryQuestion = 39008,
  sBarRecursiveSubItems = 39009,
  sBarBlankCommandName = 39010,
  sBarToolbarExists = 39011,
  sBarRecursiveGroups = 39012,
  sBarDefaultCategory = 39101,
  sBarCustomize = 39300,
  sBarAddRemoveButtons = 39301,
  sBarMoreButtons = 39302,
  sBarResetToolbar = 39303,
  sBarExpandMenu = 39304,
  sBarDragToFloat = 39305,
  sBarSameControlTwice = 39400,
  sBarControlPlace = 39401,
  // The sixteen colour names of the colour combos (black .. white), then its two entry texts.
  sBarColorBlack = 39410,
  sBarAutoColor = 39426,
  sBarCustomColor = 39427,
  sBarToday = 39450,
  sBarClear = 39451,
  sBarSelectDate = 39452,
  sBarOK = 39453,
  sBarCancel = 39454,
  sBarSelectItem = 39455,
};

// Misuse of the framework; the message is a bar string.
class EBarError : public Exception {
 public:
  using Exception::Exception;
};

// ---------------------------------------------------------------------------------------------
// Item classes

// A class of bar item as a value: its name, its type and how to make one (for the customizing form's
// list of item kinds).
struct TBarItemClass {
  std::string Name;
  std::type_index Type;
  std::function<TBarItem*(TComponent* owner)> Create;
};

// Makes the item control of a link.
using TBarItemControlFactory = std::function<TBarItemControl*(TBarItemLink* link)>;

// The registry pairs each item class with the class of its control. The shown flag tells whether the
// add-item dialog offers the class.
void RegisterBarItemClass(const TBarItemClass& itemClass, TBarItemControlFactory controlFactory, bool shown);
template <class TItem, class TControl>
void RegisterBarItemClass(const std::string& name, bool shown) {
  RegisterBarItemClass(
      TBarItemClass{name, typeid(TItem), [](TComponent* owner) -> TBarItem* { return new TItem(owner); }},
      [](TBarItemLink* link) -> TBarItemControl* { return new TControl(link); }, shown);
}
// Removes the first record of the class; a class not registered is ignored.
void UnregisterBarItemClass(std::type_index itemClass);
// Only records whose shown flag is set count; nullptr outside the range.
const TBarItemClass* GetRegisteredBarItemClass(int index);
int RegisteredBarItemClassCount();
// The control factory of the item's exact class (a descendant class does not match); empty when the
// class is not registered.
TBarItemControlFactory BarItemControlFactory(const TBarItem* item);

// The framework's start: registers its item classes. Repeated calls do nothing.
void InitBars();

// ---------------------------------------------------------------------------------------------
// Shared routines

// Removes accelerator marks: each "&" at positions 1 to length - 1 is deleted and the scan goes on
// after the character that follows, so "&&" keeps one "&" and a final "&" stays.
std::string StripAccelMarks(std::string_view caption);
// The caption without its first "&" and then without its first "..." (the hint an item derives).
std::string StripCaptionForHint(std::string_view caption);
// Edit widths are kept within 20..600.
void ClampUserWidth(int& width);
constexpr int kMinUserWidth = 20;
constexpr int kMaxUserWidth = 600;

// Size of a drop-down or sub-menu arrow drawn in a rectangle: x is the rect width less 8 for a down
// arrow, its height less 6 for a right arrow; the size is (x - 1) div 2, plus 1 when x is odd, at
// least 3.
int ArrowSizeInRect(const TRect& rect, bool down);
// A filled triangle of the size: button shadow when disabled (with two highlight lines unless
// noShadow), button text when enabled, highlight text when selected.
void DrawArrow(TCanvas& canvas, const TRect& rect, bool down, bool noShadow, bool enabled, bool selected,
               int size);
void DrawArrowInRect(TCanvas& canvas, const TRect& rect, bool down, bool noShadow, bool selected,
                     bool enabled);
// Frames the rectangle in the highlight colour.
void BarFrameHighlightRect(TCanvas& canvas, const TRect& rect);
// A vertical gradient in 256 strips from one colour to the other.
void FillGradientRect(TCanvas& canvas, const TRect& rect, TColor startColor, TColor endColor);
// Every pixel other than the transparent colour becomes grey ((red + green + blue) div 3).
void MakeGreyGlyph(TBitmap& bitmap, TColor transparentColor);
// Draws a glyph (its bottom-left pixel is the transparent colour) into the destination rectangle:
// enabled, optionally grey, with a shadow when flat, hot and not down; or embossed when disabled.
void DrawBarGlyph(TCanvas& canvas, const TRect& dest, TBitmap& glyph, bool down, bool hot, bool flat,
                  bool grey, bool enabled);
// The same for an image whose transparent pixels are the white pixels of a mask (image lists).
void DrawBarGlyphMasked(TCanvas& canvas, const TRect& dest, TBitmap& image, TBitmap& mask, bool down,
                        bool hot, bool flat, bool grey, bool enabled);

// Channel offsets of the flat-style colours, each channel kept within 0..255.
TColor OffsetColor(TColor color, int red, int green, int blue);

// The 8 x 8 checker pattern of button highlight and button face (x and y of the same parity).
TColor CheckerPixel(int x, int y);

// System metrics and fonts of the theme the framework draws with (the same on every machine).
enum TBarMetric {
  bmSizingFrameWidth,  // the sizing frame of a tool window
  bmSizingFrameHeight,
  bmSmallCaptionHeight,  // the caption of a tool window
  bmHScrollArrowWidth,   // the size grip of a status bar
  bmVScrollWidth,
  bmHScrollHeight,
  bmMenuButtonWidth,  // the caption buttons of a maximised child in a menu bar
  bmMenuButtonHeight,
  bmDragWidth,  // the distance a press moves before it drags
  bmDragHeight,
};
int BarMetric(TBarMetric metric);
// The menu font and the small caption font of the theme.
TFontData SystemMenuFont();
TFontData SystemSmallCaptionFont();
TFontData SystemStatusFont();

// A gap the layouts leave where a docked bar shows its mark.
constexpr int kBarMarkSize = 11;

// The list of live managers.
int BarManagerCount();
TBarManager* GetBarManager(int index);  // nullptr outside the range
// Whether the manager still lives (is among the managers).
bool BarManagerAlive(const TBarManager* manager);
// The first live manager whose owner is the form; nullptr for nullptr.
TBarManager* FindBarManager(const TComponent* form);

// The live bar and menu windows, and the one in menu or keyboard mode.
bool IsLiveBarControl(const TCustomBarControl* control);
TCustomBarControl* GetActiveBarControl();
void SetActiveBarControl(TCustomBarControl* control);
// The bar window at the root of a chain of open menus.
TCustomBarControl* GetRootBarControl(TCustomBarControl* control);

// Temporary items made for popups; FreeUnusedTempItems frees those without links, last first.
void AddTempItem(TBarItem* item);
void RemoveTempItem(TBarItem* item);
void FreeUnusedTempItems();

// Registration of live objects (the framework's own bookkeeping).
namespace bars_internal {
void RegisterManager(TBarManager* manager);
void UnregisterManager(TBarManager* manager);
void AddLiveBarControl(TCustomBarControl* control);
void RemoveLiveBarControl(TCustomBarControl* control);
}  // namespace bars_internal
