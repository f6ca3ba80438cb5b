// Item controls: the base with the click sequence and the shared drawing, the button control and the
// sub-item control of bars.
#include "bars/BarItemControl.h"

#include <algorithm>
#include <map>
#include <utility>

#include "bars/Bar.h"
#include "bars/BarContainerItems.h"
#include "bars/BarControl.h"
#include "bars/BarCustForm.h"
#include "bars/BarItem.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarPopupMenu.h"
#include "bars/BarSubMenuControl.h"
#include "bars/BarWinControl.h"
#include "bars/CustomBarControl.h"
#include "bars/SystemMenuSubItem.h"
#include "platform/ImgList.h"
#include "platform/Restore.h"
#include "platform/WinApi.h"

namespace {

// Every live item control with the serial number of its creation, so that code running after a
// command can tell whether a control it knew still exists (an address may be reused).
std::map<const TBarItemControl*, std::uint64_t>& LiveControls() {
  // A function-local static, so the map exists as soon as the first control is constructed,
  // whatever the order of static initialization.
  static std::map<const TBarItemControl*, std::uint64_t> live;
  return live;
}
// Serials start at 1, so the 0 that SerialOf returns for an unregistered control never matches a
// live entry.
std::uint64_t gNextSerial = 1;

// True only when the address is registered with the same serial. Example: a control at address p
// with serial 5 is destroyed and a new control reuses p with serial 9; IsLive(p, 5) is then false.
bool IsLive(const TBarItemControl* control, std::uint64_t serial) {
  const auto found = LiveControls().find(control);
  return found != LiveControls().end() && found->second == serial;
}

// Yields 0 for a control that is not registered, such as one whose destructor has already run.
std::uint64_t SerialOf(const TBarItemControl* control) {
  const auto found = LiveControls().find(control);
  return found == LiveControls().end() ? 0 : found->second;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Drawing helpers

void BarFillRect(TCanvas& canvas, const TRect& rect, TColor color) {
  // An empty rectangle paints nothing, so the edge helpers can pass degenerate strips without
  // special cases.
  if (rect.IsEmpty()) return;
  canvas.Brush().SetColor(color);
  canvas.Brush().SetStyle(bsSolid);
  canvas.FillRect(rect);
}

// Draws four one-pixel strips inside the rectangle. Example: (0,0,10,5) gives top (0,0,10,1),
// bottom (0,4,10,5), left (0,0,1,5) and right (9,0,10,5); each corner is painted twice in the same
// color.
void BarFrameRect(TCanvas& canvas, const TRect& rect, TColor color) {
  if (rect.IsEmpty()) return;
  BarFillRect(canvas, TRect{rect.Left, rect.Top, rect.Right, rect.Top + 1}, color);
  BarFillRect(canvas, TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, color);
  BarFillRect(canvas, TRect{rect.Left, rect.Top, rect.Left + 1, rect.Bottom}, color);
  BarFillRect(canvas, TRect{rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, color);
}

namespace {

// Top and left strips get the first color, bottom and right the second. The second pair is drawn
// last, so the top-right and bottom-left corner pixels take the bottom-right color.
void Edge(TCanvas& canvas, const TRect& rect, TColor topLeft, TColor bottomRight) {
  if (rect.IsEmpty()) return;
  BarFillRect(canvas, TRect{rect.Left, rect.Top, rect.Right, rect.Top + 1}, topLeft);
  BarFillRect(canvas, TRect{rect.Left, rect.Top, rect.Left + 1, rect.Bottom}, topLeft);
  BarFillRect(canvas, TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, bottomRight);
  BarFillRect(canvas, TRect{rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, bottomRight);
}

}  // namespace

// Light top-left and shadowed bottom-right, so the face looks raised; BarSunkenEdge swaps the two
// colors.
void BarRaisedEdge(TCanvas& canvas, const TRect& rect) {
  Edge(canvas, rect, clBtnHighlight, clBtnShadow);
}

void BarSunkenEdge(TCanvas& canvas, const TRect& rect) {
  Edge(canvas, rect, clBtnShadow, clBtnHighlight);
}

// ---------------------------------------------------------------------------------------------
// TBarItemControl

TBarItemControl::TBarItemControl(TBarItemLink* link) : FItemLink(link), FParent(link->GetBarControl()) {
  // Each new control gets the next serial, so a control later built at a reused address never
  // passes an old control's liveness check.
  LiveControls()[this] = gNextSerial++;
}

TBarItemControl::~TBarItemControl() {
  // Unregisters first, so from here on IsLive fails for this control and any code that captured
  // its serial sees it as gone.
  LiveControls().erase(this);
  TBarManager* manager = BarManager();
  // Clears the manager's and the link's references to this control so none of them keeps a
  // dangling pointer.
  if (manager && manager->CurrentControl() == this) manager->SetCurrentControl(nullptr);
  if (manager && manager->SelectedItem() == this) manager->SetSelectedItem(nullptr);
  if (FItemLink) FItemLink->ClearControl(this);
  // The parent may already be gone during teardown, so it is touched only while it is still
  // registered as a live bar control.
  if (FParent && IsLiveBarControl(FParent)) {
    if (FParent->SelectedControl() == this) {
      // No hot-track update while the manager is absent, being destroyed or customizing, or while
      // the parent has its controls locked.
      const bool quiet = !manager || manager->IsDestroying() || manager->IsCustomizing();
      if (!quiet && FItemLink && FItemLink->VisibleIndex() >= 0 && !FParent->ControlsLocked())
        FParent->HotTrackControl(nullptr);
    }
    // The parent drops its own reference last, after the hot-track change has gone through it.
    FParent->ForgetControl(this);
  }
}

TBarManager* TBarItemControl::BarManager() const {
  return FItemLink ? FItemLink->GetBarManager() : nullptr;
}

TBarItem* TBarItemControl::Item() const {
  return FItemLink ? FItemLink->Item() : nullptr;
}

void TBarItemControl::SetPressed(bool value) {
  // Setting the same value again does not repaint.
  if (value == FPressed) return;
  FPressed = value;
  Repaint();
}

bool TBarItemControl::IsFlat() const {
  return BarManager() && BarManager()->IsFlat();
}

TBarItemAlign TBarItemControl::Align() const {
  // The item's own alignment counts only in parents that can align items; everywhere else, and
  // when there is no item, the control is left-aligned.
  return FParent && FParent->CanAlignItems() && Item() ? Item()->Align() : iaLeft;
}

bool TBarItemControl::IsDrawnSelected() const {
  // A disabled control is drawn selected only when the selection did not come from the mouse.
  return FParent && FParent->SelectedControl() == this && (GetEnabled() || !FSelectedByMouse);
}

bool TBarItemControl::ParentIsNotPopup() const {
  return FParent && !FParent->IsPopup();
}

bool TBarItemControl::HasImage() const {
  const TBitmap* glyph = GetGlyph();
  if (glyph && !glyph->Empty()) return true;
  return Item() && Item()->HasImageInList();
}

bool TBarItemControl::IsPressedUnderCursor() const {
  // True when the control is enabled, the parent window exists, the cursor is inside the item
  // rectangle in parent client coordinates, and the left button is down now (high bit of
  // GetKeyState).
  if (!GetEnabled() || !FParent || !FParent->HandleAllocated()) return false;
  TPoint cursor;
  GetCursorPos(cursor);
  const TPoint client = FParent->ScreenToClient(cursor);
  if (!FItemLink->ItemRect().Contains(client.X, client.Y)) return false;
  return (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
}

bool TBarItemControl::InToolbar() const {
  // Any TBarControl parent counts as a toolbar; every other parent kind is drawn as a menu.
  return dynamic_cast<const TBarControl*>(FParent) != nullptr;
}

bool TBarItemControl::InRotatedToolbar() const {
  const auto* toolbar = dynamic_cast<const TBarControl*>(FParent);
  return toolbar && toolbar->IsRotated();
}

// A menu row, a horizontal bar cell, or a rotated bar cell, chosen from the parent's type and
// rotation.
TBarDrawKind TBarItemControl::DrawKind() const {
  if (!InToolbar()) return dkMenu;
  return InRotatedToolbar() ? dkRotated : dkBar;
}

void TBarItemControl::BeginGroupChanged() {
  ParentRebuild();
}

void TBarItemControl::CaptionChanged() {
  ParentRebuild();
}

void TBarItemControl::EnabledChanged() {
  // A disabled control may not keep the parent's selection, so the selection is dropped before
  // repainting.
  if (!GetEnabled() && FParent && FParent->SelectedControl() == this) FParent->SelectControl(nullptr);
  Repaint();
}

void TBarItemControl::GlyphChanged() {
  Repaint();
}

void TBarItemControl::HotGlyphChanged() {
  // The hot glyph is drawn only when the control is not pressed (hot = selected and not pressed),
  // so a change while pressed needs no repaint.
  if (!FPressed) Repaint();
}

void TBarItemControl::ShortCutChanged() {
  // Shortcut text takes up width only in popup rows, so only popups need a new layout.
  if (FParent && FParent->IsPopup()) ParentRebuild();
}

void TBarItemControl::VisibleChanged() {
  ParentRebuild();
}

bool TBarItemControl::IsItemOfManager() const {
  return Item() && Item()->BarManager() == BarManager();
}

bool TBarItemControl::IsItemOfManagerOrFree() const {
  // When the parent is not customizing, or there is no parent, this is always true; otherwise the
  // item must belong to this control's manager.
  return !FParent || !FParent->IsCustomizing() || IsItemOfManager();
}

bool TBarItemControl::CanSelect() const {
  // Disabled controls can still be selected while customizing, so they can be moved or edited; the
  // parent's state decides, else the manager's.
  return GetEnabled() || (FParent ? FParent->IsCustomizing() : BarManager() && BarManager()->IsCustomizing());
}

std::string TBarItemControl::GetCaption() const {
  return FItemLink ? FItemLink->GetCaption() : std::string();
}

bool TBarItemControl::GetEnabled() const {
  return Item() && Item()->Enabled();
}

const TBitmap* TBarItemControl::GetGlyph() const {
  return FItemLink ? FItemLink->GetGlyph() : nullptr;
}

int TBarItemControl::GetImageIndex() const {
  return Item() ? Item()->ImageIndex() : -1;
}

std::string TBarItemControl::GetHint() const {
  return Item() ? Item()->Hint() : std::string();
}

TShortCut TBarItemControl::GetShortCut() const {
  return Item() ? Item()->ShortCut() : 0;
}

bool TBarItemControl::HasHint() const {
  return !GetHint().empty() && InToolbar();
}

int TBarItemControl::Height() const {
  // In a vertical toolbar a client-aligned control stretches along the bar: a rotated bar uses the
  // minimum stretched length, any other uses the stretched height.
  if (Align() == iaClient && InToolbar() && static_cast<const TBarControl*>(FParent)->IsVertical())
    return InRotatedToolbar() ? GetMinStretchedLength() : GetStretchedHeight();
  return GetDefaultHeight();
}

int TBarItemControl::Width() const {
  // Outside vertical toolbars a client-aligned control gets the minimum stretched length as its
  // width.
  if (Align() == iaClient && !(InToolbar() && static_cast<const TBarControl*>(FParent)->IsVertical()))
    return GetMinStretchedLength();
  return GetDefaultWidth();
}

TBarButtonStyle TBarItemControl::ButtonStyle() const {
  // Items that are not TBarButton get neutral values: the default style, not down, no drop-down,
  // not lowered.
  const auto* button = dynamic_cast<const TBarButton*>(Item());
  return button ? button->ButtonStyle() : bsDefault;
}

bool TBarItemControl::Down() const {
  const auto* button = dynamic_cast<const TBarButton*>(Item());
  return button && button->Down();
}

bool TBarItemControl::DropDownEnabled() const {
  const auto* button = dynamic_cast<const TBarButton*>(Item());
  return button && button->DropDownEnabled();
}

bool TBarItemControl::Lowered() const {
  const auto* button = dynamic_cast<const TBarButton*>(Item());
  return button && button->Lowered();
}

TBarPaintStyle TBarItemControl::EffectivePaintStyle() const {
  // A standard-style item with no image would be an empty cell in a toolbar, so its caption is
  // shown instead.
  const TBarPaintStyle style = FItemLink ? FItemLink->GetPaintStyle() : psStandard;
  if (style == psStandard && InToolbar() && !HasImage()) return psCaption;
  return style;
}

void TBarItemControl::Click(bool byMouse) {
  if (!GetEnabled()) return;
  // The serial and parent are taken before BeforeClick because that step can run a drop-down or
  // submenu and destroy this control or move it out of its parent.
  const std::uint64_t serial = SerialOf(this);
  TCustomBarControl* parent = FParent;
  BeforeClick(byMouse);
  // ControlClick runs only if the control still exists, its parent is still a live bar control,
  // and the parent still holds it.
  if (IsLive(this, serial) && IsLiveBarControl(parent) && parent->HasControl(this)) ControlClick(byMouse);
}

void TBarItemControl::ControlClick(bool byMouse) {
  (void)byMouse;
  TBarItemLink* link = FItemLink;
  // Usage is counted on the source link when there is one, and also on the link itself when the
  // two differ.
  TBarItemLink* master = link->OwnSourceLink() ? link->OwnSourceLink() : link;
  TBarItem* item = Item();
  const bool clickable = CanClickItem();
  const bool closes = ClosesMenuOnClick();
  TCustomBarControl* parent = FParent;
  const std::uint64_t serial = SerialOf(this);
  if (closes) {
    // A failure in usage counting is swallowed, so it can never cancel the command.
    try {
      master->CountUse(true);
      if (master != link) link->CountUse(true);
    } catch (...) {
      // Usage counting never stops a command.
    }
  }
  // Items that are not buttons always release the pressed look after the command.
  const bool unclick = dynamic_cast<const TBarButton*>(item) ? item->UnclickAfterDoing() : true;
  // Example: a toolbar button that closes menus keeps the pressed look during the command (closes,
  // parent not a popup); a popup row that closes the menu does not, because its window is being
  // hidden.
  const bool keepPressed = unclick && (!closes || ParentIsNotPopup());
  if (keepPressed) SetPressed(true);
  // The command may rebuild the bar or close the form: nothing of this control is touched afterwards
  // unless it still lives in its window and its link still owns it.
  auto stillHere = [&] {
    return IsLive(this, serial) && IsLiveBarControl(parent) && link->Control() == this;
  };
  try {
    // Menus are hidden before the command runs, so the command does not run with the menus still
    // open.
    if (closes) parent->HideAll();
    if (clickable && item) {
      // The item learns which link it was clicked through for the length of ExecuteClick; the
      // scope guard resets it even if the command throws.
      item->SetClickItemLink(master);
      const TScopeExit clickEnds([item]() noexcept { item->SetClickItemLink(nullptr); });
      item->ExecuteClick();
    }
  } catch (...) {
    // On an exception the pressed look is released only if the control survived, and the exception
    // is then rethrown.
    if (keepPressed && stillHere()) SetPressed(false);
    throw;
  }
  if (keepPressed && stillHere()) SetPressed(false);
}

void TBarItemControl::Repaint() {
  // No drawing into a parent that is gone or whose window is being destroyed.
  if (!FParent || !IsLiveBarControl(FParent) || FParent->IsDestroyingWindow()) return;
  FParent->DrawControl(this);
}

void TBarItemControl::ParentRebuild() {
  if (FParent && IsLiveBarControl(FParent)) FParent->Rebuild();
}

// Draws a one-pixel frame, flat or sunken, and shrinks the rectangle by one pixel each side, so
// (0,0,24,22) becomes (1,1,23,21) for the content.
void TBarItemControl::DrawLoweredFrame(TCanvas& canvas, TRect& rect) const {
  if (IsFlat())
    BarFrameRect(canvas, rect, clBtnShadow);
  else
    BarSunkenEdge(canvas, rect);
  rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
}

void TBarItemControl::DrawGlyphByState(TCanvas& canvas, const TRect& rect, bool pressed, bool down,
                                       bool selected, bool captionOnly) const {
  // Paints the button face for the state and then the glyph; the caption is drawn by the caller.
  TBarManager* manager = BarManager();
  const TColor bk = FParent ? FParent->GetBkColor() : clBtnFace;
  const bool flat = IsFlat();
  const bool enabled = GetEnabled();
  // The face.
  if (flat) {
    // Flat look: pressed uses the dark color, down and not hovered the tint color, any other lit
    // state the selection color, each framed by BarFrameHighlightRect.
    if (selected || pressed || down) {
      TColor fill = manager->FlatSelColor();
      if (pressed)
        fill = manager->FlatDarkColor();
      else if (down && !selected)
        fill = manager->FlatTintColor();
      BarFillRect(canvas, rect, fill);
      BarFrameHighlightRect(canvas, rect);
    } else {
      BarFillRect(canvas, rect, bk);
    }
  } else {
    BarFillRect(canvas, rect, bk);
    // A classic down button that is neither pressed nor hovered gets a checker pattern inside its
    // one-pixel border, pixel by pixel.
    if (down && !pressed && !selected) {
      const TRect inside{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
      for (int y = inside.Top; y < inside.Bottom; ++y)
        for (int x = inside.Left; x < inside.Right; ++x) canvas.SetPixels(x, y, CheckerPixel(x, y));
    }
    // Pressed or down sinks the face; hover raises it only when enabled.
    if (pressed || down)
      BarSunkenEdge(canvas, rect);
    else if (selected && enabled)
      BarRaisedEdge(canvas, rect);
  }
  // Caption-only styles stop after the face.
  if (captionOnly) return;
  // The glyph: the link's bitmap, else the item's image in the image list for the state.
  const TBitmap* glyph = GetGlyph();
  TCustomImageList* list = nullptr;
  const int index = GetImageIndex();
  if (!glyph || glyph->Empty()) {
    glyph = nullptr;
    // An image list is usable only if it exists and the index falls within its count.
    auto has = [index](TCustomImageList* l) { return l && index >= 0 && index < l->Count(); };
    // Priority: large images for a toolbar in large-icon mode, then hot images when selected, then
    // the normal images; with none usable nothing is drawn.
    if (InToolbar() && manager->LargeIcons() && has(manager->LargeImages()))
      list = manager->LargeImages();
    else if (selected && has(manager->HotImages()))
      list = manager->HotImages();
    else if (has(manager->Images()))
      list = manager->Images();
    if (!list) return;
  }
  int w = glyph ? glyph->Width() : list->Width();
  int h = glyph ? glyph->Height() : list->Height();
  // In large-icon mode without the large list the small image is drawn at double size, e.g. 16x16
  // becomes 32x32.
  if (InToolbar() && manager->LargeIcons() && list != manager->LargeImages()) {
    w *= 2;
    h *= 2;
  }
  // In a caption-and-glyph button the glyph stands in the button-sized part at the start.
  TRect area = rect;
  // The glyph area is cut to one button's width (or height when rotated) so the caption has the
  // rest.
  if (EffectivePaintStyle() == psCaptionGlyph && InToolbar()) {
    if (InRotatedToolbar())
      area.Bottom = std::min(area.Bottom, area.Top + manager->ButtonHeight());
    else
      area.Right = std::min(area.Right, area.Left + manager->ButtonWidth());
  }
  // Centered in the area: with area (0,0,40,22) and a 16x16 glyph, x = (0+40-16)/2 = 12 and y =
  // (0+22-16)/2 = 3.
  int x = (area.Left + area.Right - w) / 2;
  int y = (area.Top + area.Bottom - h) / 2;
  // A classic pressed or down button moves its glyph one pixel right and down.
  if (!flat && (pressed || down)) {
    ++x;
    ++y;
  }
  // The hot look is for hovering, not for pressing.
  const bool hot = selected && !pressed;
  const TRect dest{x, y, x + w, y + h};
  if (glyph) {
    // Both drawing paths get the same state flags: pushed when down or pressed, hot, flat, and
    // enabled.
    DrawBarGlyph(canvas, dest, const_cast<TBitmap&>(*glyph), down || pressed, hot, flat, false, enabled);
  } else {
    TBitmap image, mask;
    if (list->GetImages(index, image, mask))
      DrawBarGlyphMasked(canvas, dest, image, mask, down || pressed, hot, flat, false, enabled);
  }
}

namespace {

// The text without single "&" marks and the position of the accelerator character (-1 when none).
std::string StripWithAccelerator(const std::string& text, int& accelerator) {
  // Examples: "&File" gives "File" with accelerator 0; "Save &As" gives "Save As" with 5; "A&&B"
  // gives "A&B" with -1; a trailing "&" is kept as a character. When several marks appear, the
  // last one wins.
  std::string result;
  accelerator = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&') accelerator = static_cast<int>(result.size());
    }
    result += text[i];
  }
  return result;
}

}  // namespace

void TBarItemControl::DrawItemText(TCanvas& canvas, const std::string& text, bool clip, bool vertical,
                                   bool selected, bool enabled, unsigned alignment, const TRect& rect) const {
  const bool flat = IsFlat();
  int accelerator = -1;
  const std::string shown = StripWithAccelerator(text, accelerator);
  // The clip region is saved so the clip set for this text is removed again at the end.
  const TClipRegion savedClip = canvas.ClipRegion();
  // Vertical text is always clipped to its rectangle; horizontal text only when asked.
  if (clip || vertical) canvas.IntersectClipRect(rect);
  canvas.SetBkMode(bkTransparent);
  canvas.SetTextAlign(taLeft | taTop);
  TFont& font = canvas.Font();
  const int orientation = font.Orientation();
  // Horizontal text is drawn unrotated; the caller's orientation is put back afterwards.
  if (!vertical) font.SetOrientation(0);
  // Measured once after the orientation is set, so every pass of textAt uses the same extent.
  const TSize extent = canvas.TextExtent(shown);
  auto textAt = [&](int dx, int dy, TColor color) {
    font.SetColor(color);
    int x, y;
    if (!vertical) {
      x = rect.Left;
      // Horizontal placement: with rect 10..110 and text width 40, centered gives x = 40 and
      // right-aligned x = 70; the text is always centered vertically.
      if (alignment == taCenter) x = (rect.Left + rect.Right - extent.cx) / 2;
      if (alignment == taRight) x = rect.Right - extent.cx;
      y = (rect.Top + rect.Bottom - extent.cy) / 2;
    } else {
      int along = 0;
      if (alignment == taCenter) along = (rect.Height() - extent.cx) / 2;
      if (alignment == taRight) along = rect.Height() - extent.cx;
      // Vertical placement: the text is laid out along the rectangle's height, and x is the left
      // edge plus half of (width + text height), e.g. width 22 and text height 14 give left + 18.
      x = rect.Left + (rect.Width() + extent.cy) / 2;
      y = rect.Top + along;
    }
    canvas.TextOut(x + dx, y + dy, shown);
    // Underlines the accelerator character by measuring the text before it and the character
    // itself.
    if (accelerator >= 0 && accelerator < static_cast<int>(shown.size())) {
      const int before = canvas.TextWidth(shown.substr(0, static_cast<std::size_t>(accelerator)));
      std::size_t charLength = 1;
      const auto lead = static_cast<unsigned char>(shown[static_cast<std::size_t>(accelerator)]);
      // The lead byte's UTF-8 range sets the character length: 0xF0 and up is 4 bytes, 0xE0 and up
      // 3, 0xC0 and up 2, else 1.
      if (lead >= 0xF0)
        charLength = 4;
      else if (lead >= 0xE0)
        charLength = 3;
      else if (lead >= 0xC0)
        charLength = 2;
      const int width = canvas.TextWidth(shown.substr(static_cast<std::size_t>(accelerator), charLength));
      if (!vertical) {
        // A one-pixel line on the bottom row of the text box, as wide as the character.
        const int underline = y + extent.cy - 1 + dy;
        BarFillRect(canvas, TRect{x + dx + before, underline, x + dx + before + width, underline + 1}, color);
      } else {
        // In vertical text the underline is a one-pixel column at x - text height + 2.
        const int underline = x - extent.cy + 2 + dx;
        BarFillRect(canvas, TRect{underline, y + dy + before, underline + 1, y + dy + before + width}, color);
      }
    }
  };
  // Enabled text is highlight-colored only for a selected classic menu row. Disabled text is plain
  // gray when selected or flat; otherwise it is embossed, with a highlight copy one pixel off
  // under the shadow copy.
  if (enabled) {
    textAt(0, 0, selected && !flat && !InToolbar() ? clHighlightText : clBtnText);
  } else if (selected || flat) {
    textAt(0, 0, clGrayText);
  } else {
    textAt(1, 1, clBtnHighlight);
    textAt(0, 0, clBtnShadow);
  }
  font.SetOrientation(orientation);
  canvas.SetClipRegion(savedClip);
  // The background mode is set back to opaque, not to the value it had on entry.
  canvas.SetBkMode(bkOpaque);
}

int TBarItemControl::GetTextIndent() const {
  // Only popup rows indent their text: row height plus 3 when flat, else plus 1, e.g. a 22-pixel
  // flat row gives 25.
  if (!FParent || !FParent->IsPopup()) return 0;
  return FItemLink->ItemRect().Height() + (IsFlat() ? 3 : 1);
}

void TBarItemControl::DrawCheckMark(TCanvas& canvas, int x, int y, bool enabled) const {
  // The mark is drawn at double scale for fonts of size 16 or more.
  const int s = FParent && FParent->GetFont().Size() >= 16 ? 2 : 1;
  auto stroke = [&](int dy, TColor color, int dx = 0) {
    const TColor rgb = ColorToRGB(color);
    auto line = [&](int x0, int y0, int x1, int y1) {
      // Integer steps along x: the mark's two strokes are diagonals.
      const int n = std::abs(x1 - x0);
      for (int k = 0; k <= n; ++k) {
        const int px = x0 + (x1 > x0 ? k : -k);
        const int py = y0 + (n == 0 ? 0 : (y1 - y0) * k / n);
        canvas.SetPixels(px + dx, py + dy, rgb);
      }
    };
    line(x + s, y + 2 * s, x + 3 * s, y + 4 * s);
    line(x + 3 * s, y + 4 * s, x + 8 * s, y - s);
  };
  // On a pure black button face the mark is drawn in white so it stays visible.
  const bool faceBlack = ColorToRGB(clBtnFace) == 0;
  // Enabled: the classic look first draws s gray strokes, then 2s strokes in black or white, each
  // one pixel lower. For s = 1 that is gray at dy 0 and black at dy 1 and 2.
  if (enabled) {
    int dy = 0;
    if (!IsFlat())
      for (int k = 0; k < s; ++k) stroke(dy++, RGBColor(192, 192, 192));
    for (int k = 0; k < 2 * s; ++k) stroke(dy++, faceBlack ? clWhite : clBlack);
  } else {
    // Disabled: 2s shadow strokes from dy 0 and, in the classic look, highlight strokes one pixel
    // to the right and below them, e.g. dy 3 with dx 1 for s = 1.
    if (!IsFlat())
      for (int k = 0; k < s; ++k) stroke(1 + k + 2 * s, clBtnHighlight, 1);
    for (int k = 0; k < 2 * s; ++k) stroke(k, clBtnShadow);
  }
}

TRect TBarItemControl::DrawMenuRow(TCanvas& canvas, const TRect& rectIn, bool selected, bool down,
                                   bool showGlyph) const {
  // Draws a whole menu row (image column, glyph or check box, caption) and returns the text area
  // so the caller can add a shortcut.
  TRect rect = rectIn;
  TBarManager* manager = BarManager();
  const bool flat = IsFlat();
  const bool enabled = GetEnabled();
  const TColor rowColor = FParent->RowColor(this);
  const bool image = showGlyph && HasImage();
  // The image column is square, as wide as the row is high.
  const int columnWidth = rect.Height();
  if (flat) {
    if (selected) {
      BarFillRect(canvas, rect, manager->FlatSelColor());
      BarFrameHighlightRect(canvas, rect);
    } else {
      // An unselected flat row has a column band two pixels wider than the column in the flat
      // background color, then the row color.
      BarFillRect(canvas, TRect{rect.Left, rect.Top, rect.Left + columnWidth + 2, rect.Bottom},
                  manager->FlatBkColor());
      BarFillRect(canvas, TRect{rect.Left + columnWidth + 2, rect.Top, rect.Right, rect.Bottom}, rowColor);
    }
    // Flat content sits inside a one-pixel inset.
    rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  }
  const TRect column{rect.Left, rect.Top, rect.Left + rect.Height(), rect.Bottom};
  if (!flat) {
    // A classic row highlights its column only when there is no image and the item is not down;
    // otherwise the column keeps the row color and shows its own edge.
    const bool columnSelected = selected && !image && !down;
    BarFillRect(canvas, column, columnSelected ? clHighlight : rowColor);
  }
  if (image) {
    // The glyph in its column, framed by its state.
    if (!flat) {
      if (down)
        BarSunkenEdge(canvas, column);
      else if (selected && enabled)
        BarRaisedEdge(canvas, column);
    } else if (down) {
      BarFillRect(canvas, column, selected ? manager->FlatDarkColor() : manager->FlatTintColor());
      BarFrameHighlightRect(canvas, column);
    }
    const TBitmap* glyph = GetGlyph();
    TCustomImageList* list = nullptr;
    const int index = GetImageIndex();
    if (!glyph || glyph->Empty()) {
      glyph = nullptr;
      if (selected && manager->HotImages() && index >= 0 && index < manager->HotImages()->Count())
        list = manager->HotImages();
      else if (manager->Images() && index >= 0 && index < manager->Images()->Count())
        list = manager->Images();
    }
    int w = glyph ? glyph->Width() : list ? list->Width() : 0;
    int h = glyph ? glyph->Height() : list ? list->Height() : 0;
    // Only shrinks: with a 22-pixel column the glyph may be at most 18 high, so 32x32 becomes
    // 18x18 (w = 32*18/32).
    if (manager->StretchGlyphs() && h > 0 && h > column.Height() - 4) {
      w = w * (column.Height() - 4) / h;
      h = column.Height() - 4;
    }
    // Centered in the column, one pixel lower and further right when a classic row is down.
    const int x = (column.Left + column.Right - w) / 2 + (!flat && down ? 1 : 0);
    const int y = (column.Top + column.Bottom - h) / 2 + (!flat && down ? 1 : 0);
    const TRect dest{x, y, x + w, y + h};
    const bool hot = selected && flat && !down;
    if (glyph) {
      DrawBarGlyph(canvas, dest, const_cast<TBitmap&>(*glyph), down, hot, flat, false, enabled);
    } else if (list) {
      TBitmap picture, mask;
      if (list->GetImages(index, picture, mask))
        DrawBarGlyphMasked(canvas, dest, picture, mask, down, hot, flat, false, enabled);
    }
  } else if (down) {
    // The check mark box.
    const TRect box{column.Left + 1, column.Top + 1, column.Right - 1, column.Bottom - 1};
    if (flat) {
      BarFillRect(canvas, box, selected ? manager->FlatDarkColor() : manager->FlatTintColor());
      BarFrameHighlightRect(canvas, box);
    } else {
      // An unselected classic box gets the checker fill inside its edge.
      if (!selected)
        for (int y = box.Top + 1; y < box.Bottom - 1; ++y)
          for (int x = box.Left + 1; x < box.Right - 1; ++x) canvas.SetPixels(x, y, CheckerPixel(x, y));
      BarSunkenEdge(canvas, box);
    }
    const int s = FParent->GetFont().Size() >= 16 ? 2 : 1;
    // For s = 1 the mark's origin is 5 pixels left of and 2 above the box center, which centers
    // its 8 by 6 pixel span.
    DrawCheckMark(canvas, (box.Left + box.Right) / 2 - 4 * s - 1, (box.Top + box.Bottom) / 2 - s - 1,
                  enabled);
  }
  // The text area starts past the column with a 2-pixel gap when flat, 1 when classic.
  TRect text{column.Right + (flat ? 2 : 1), rect.Top, rect.Right, rect.Bottom};
  if (!flat) BarFillRect(canvas, text, selected ? clHighlight : rowColor);
  // The caption starts 8 pixels into the text area when flat, 2 when classic.
  const TRect caption{text.Left + (flat ? 8 : 2), text.Top, text.Right, text.Bottom};
  DrawItemText(canvas, GetCaption(), false, false, selected, enabled, taLeft, caption);
  return text;
}

// ---------------------------------------------------------------------------------------------
// TBarButtonControl

TBarButtonControl::TBarButtonControl(TBarItemLink* link) : TBarItemControl(link) {}

int TBarButtonControl::GetArrowWidth() const {
  // In popups the arrow width follows the text height: 18 (or 18+1 when flat) gives 18/4*3+1 = 13
  // pixels.
  if (FParent && FParent->IsPopup()) return (FParent->ItemTextHeight() + (IsFlat() ? 1 : 0)) / 4 * 3 + 1;
  // 9 pixels when there is no manager.
  return BarManager() ? BarManager()->ArrowWidth() : 9;
}

void TBarButtonControl::ButtonStyleChanged() {
  ParentRebuild();
}

void TBarButtonControl::DownChanged() {
  Repaint();
}

void TBarButtonControl::DropDownEnabledChanged() {
  Repaint();
}

void TBarButtonControl::PaintStyleChanged() {
  ParentRebuild();
}

void TBarButtonControl::GlyphChanged() {
  // A glyph appearing or vanishing can move a standard-style button between glyph and caption
  // looks and so change its size, which needs a new layout; other glyph changes only need a
  // repaint.
  if (EffectivePaintStyle() == psStandard || FItemLink->GetPaintStyle() == psStandard)
    ParentRebuild();
  else
    Repaint();
}

namespace {}  // namespace

int TBarButtonControl::GetHeight() const {
  TBarManager* manager = BarManager();
  int result;
  if (InToolbar()) {
    const TBarPaintStyle style = EffectivePaintStyle();
    // Glyph-only styles take the button height; caption styles take at least the text height,
    // measured against the button width in a rotated bar.
    if (style == psStandard || style == psCaptionInMenu)
      result = manager->ButtonHeight();
    else
      result = std::max(FParent->ItemTextHeight(),
                        InRotatedToolbar() ? manager->ButtonWidth() : manager->ButtonHeight());
  } else {
    // Menu rows are one text line high, plus 2 when flat.
    result = FParent->ItemTextHeight() + (IsFlat() ? 2 : 0);
  }
  // Two more pixels for the one-pixel lowered frame on each side.
  return result + (Lowered() ? 2 : 0);
}

int TBarButtonControl::GetWidth() const {
  TBarManager* manager = BarManager();
  const std::string caption = StripAccelMarks(GetCaption());
  int result;
  if (!InToolbar()) {
    const int itemHeight = FParent->ItemTextHeight();
    // Menu width is the caption plus two row heights plus 6. Example: caption 60 and height 20
    // give 106; a shortcut 40 wide adds 40+20-6 = 54, and the flat look adds 9 more.
    result = TextWidthIn(FParent, caption) + 2 * itemHeight + 3 + 3;
    if (GetShortCut() != 0) result += TextWidthIn(FParent, ShortCutToText(GetShortCut())) + itemHeight - 6;
    if (IsFlat()) result += 9;
  } else {
    switch (EffectivePaintStyle()) {
      case psStandard:
      case psCaptionInMenu:
        result = manager->ButtonWidth();
        break;
      case psCaption:
        // A caption-only button pads its text by the font size.
        result = TextWidthIn(FParent, caption) + FParent->GetFont().Size();
        break;
      case psCaptionGlyph:
      default:
        // Caption-and-glyph: the text, 4 pixels, and one button length across the bar.
        result = TextWidthIn(FParent, caption) + 4 +
                 (InRotatedToolbar() ? manager->ButtonHeight() : manager->ButtonWidth());
        break;
    }
  }
  return result + (Lowered() ? 2 : 0);
}

int TBarButtonControl::Height() const {
  if (InRotatedToolbar()) {
    const TBarPaintStyle style = EffectivePaintStyle();
    // In a rotated bar caption styles run along the bar, so height and width swap.
    return style == psCaption || style == psCaptionGlyph ? GetWidth() : GetHeight();
  }
  return GetHeight();
}

int TBarButtonControl::Width() const {
  int result;
  if (InRotatedToolbar()) {
    const TBarPaintStyle style = EffectivePaintStyle();
    result = style == psCaption || style == psCaptionGlyph ? GetHeight() : GetWidth();
  } else {
    result = GetWidth();
  }
  // The toolbar drop-down arrow is added after the swap, always to the width.
  if (InToolbar() && ButtonStyle() == bsDropDown) result += BarManager()->ArrowWidth();
  return result;
}

void TBarButtonControl::Deactivate(bool immediate) {
  TBarItemControl::Deactivate(immediate);
  // A deactivated button that has its menu dropped down closes that menu.
  if (FDroppedDown) {
    auto* button = dynamic_cast<TBarButton*>(Item());
    if (button && button->DropDownMenu()) button->DropDownMenu()->CloseMenu();
  }
}

bool TBarButtonControl::WantsKey(int key) const {
  // Only drop-down buttons take keys: up and down in toolbars, right in menus.
  if (ButtonStyle() != bsDropDown) return false;
  if (InToolbar()) return key == VK_UP || key == VK_DOWN;
  return key == VK_RIGHT;
}

void TBarButtonControl::KeyDown(int key) {
  if (key == VK_UP || key == VK_DOWN || key == VK_RIGHT) DropDown(false);
}

bool TBarButtonControl::CursorOnArrow() const {
  if (ButtonStyle() != bsDropDown || !FParent || !FParent->HandleAllocated()) return false;
  TPoint cursor;
  GetCursorPos(cursor);
  const TPoint client = FParent->ScreenToClient(cursor);
  const TRect& rect = FItemLink->ItemRect();
  // Example: an item spanning x 0..40 with a 13-pixel arrow counts the cursor as on the arrow from
  // x = 27.
  return rect.Contains(client.X, client.Y) && client.X >= rect.Right - GetArrowWidth();
}

bool TBarButtonControl::ArrowPressed() const {
  return IsPressedUnderCursor() && CursorOnArrow();
}

void TBarButtonControl::BeforeClick(bool byMouse) {
  FClickDroppedDown = false;
  // A mouse click on the arrow of a drop-down button opens its menu instead of pressing the
  // button.
  if (ButtonStyle() == bsDropDown && byMouse && (GetKeyState(VK_LBUTTON) & 0x8000) && CursorOnArrow()) {
    const std::uint64_t serial = SerialOf(this);
    DropDown(true);
    // The flag is set only if the control survived the menu, so the following ControlClick knows
    // to skip the command.
    if (IsLive(this, serial)) FClickDroppedDown = true;
    return;
  }
  // Repaints toolbar buttons and drop-down buttons so the pressed look shows before the command.
  if (InToolbar() || ButtonStyle() == bsDropDown) Repaint();
}

void TBarButtonControl::ControlClick(bool byMouse) {
  // The drop-down menu has its own loop: the click that opened it goes on only once it has closed, and
  // then still does not run the button.
  if (FDroppedDown || std::exchange(FClickDroppedDown, false)) return;
  // A checked-style button flips its down state before its command runs.
  if (auto* button = dynamic_cast<TBarButton*>(Item()); button && button->ButtonStyle() == bsChecked)
    button->SetDown(!button->Down());
  const std::uint64_t serial = SerialOf(this);
  // Deactivating can remove this control, so the command runs only if it still exists.
  Deactivate(true);
  if (IsLive(this, serial)) TBarItemControl::ControlClick(byMouse);
}

bool TBarButtonControl::IsSelected() const {
  // A button of a bar being customized shows the customize selection (its pressed state); one of a
  // menu that is not customized, such as the customizing popup, shows its highlight as in any menu.
  if (FParent && FParent->IsCustomizing()) return Pressed();
  return TBarItemControl::IsSelected();
}

bool TBarButtonControl::ClosesMenuOnClick() const {
  // Toolbar buttons always close menus; in menus the button decides, and items that are not
  // buttons close them.
  if (InToolbar()) return true;
  const auto* button = dynamic_cast<const TBarButton*>(Item());
  return !button || button->CloseSubMenuOnClick();
}

void TBarButtonControl::DropDown(bool byMouse) {
  auto* button = dynamic_cast<TBarButton*>(Item());
  // Opens only once at a time, and only for an enabled button whose drop-down is enabled and has a
  // menu.
  if (FDroppedDown || !GetEnabled() || !button || !button->DropDownEnabled() || !button->DropDownMenu())
    return;
  FDroppedDown = true;
  const std::uint64_t serial = SerialOf(this);
  if (!Active()) Activate(true);
  Repaint();
  const TRect rect = FItemLink->ItemRect();
  const auto* toolbar = dynamic_cast<const TBarControl*>(FParent);
  TPoint point;
  // In menus and vertical toolbars the menu opens beside the right edge, 2 or 3 pixels up; in
  // horizontal toolbars it opens below the left edge.
  if (!toolbar || toolbar->IsVertical())
    point = Point(rect.Right, rect.Top - (IsFlat() ? 2 : 3));
  else
    point = Point(rect.Left, rect.Bottom);
  point = FParent->ClientToScreen(point);
  button->ShowDropDownMenu(point.X, point.Y, byMouse, this);
  // The dropped state is cleared only if the control survived showing the menu.
  if (IsLive(this, serial)) {
    FDroppedDown = false;
    Repaint();
  }
}

void TBarButtonControl::CloseUp() {
  // Ends the dropped state and takes the toolbar out of drop-down mode, if the toolbar is still
  // live.
  if (!FDroppedDown) return;
  FDroppedDown = false;
  if (auto* toolbar = dynamic_cast<TBarControl*>(FParent); toolbar && IsLiveBarControl(toolbar))
    toolbar->SetDropDownMode(false);
  Repaint();
}

void TBarButtonControl::Draw(TCanvas& canvas, const TRect& rectIn, TBarDrawKind kind) {
  TRect rect = rectIn;
  if (rect.IsEmpty()) return;
  TBarManager* manager = BarManager();
  // A lowered button draws its frame first and works in the shrunken rectangle.
  if (Lowered()) DrawLoweredFrame(canvas, rect);
  const bool selected = IsSelected();
  const bool flat = IsFlat();
  if (kind == dkMenu) {
    TRect row = rect;
    TRect arrowPart;
    if (ButtonStyle() == bsDropDown) {
      // In menus the arrow takes the right GetArrowWidth pixels and the row gets the rest.
      arrowPart = TRect{row.Right - GetArrowWidth(), row.Top, row.Right, row.Bottom};
      row.Right = arrowPart.Left;
    }
    const TBarPaintStyle style = EffectivePaintStyle();
    const TRect text =
        DrawMenuRow(canvas, row, selected, Down(), style == psStandard || style == psCaptionGlyph);
    if (GetShortCut() != 0) {
      TRect shortCut = text;
      // The shortcut ends row height + 5 before the row's right edge, moved right by the arrow
      // width for drop-down rows, e.g. right 200, height 20, arrow 13 gives 188.
      shortCut.Right = row.Right - (row.Height() + 5) + (ButtonStyle() == bsDropDown ? GetArrowWidth() : 0);
      DrawItemText(canvas, ShortCutToText(GetShortCut()), false, false, selected, GetEnabled(), taRight,
                   shortCut);
    }
    if (ButtonStyle() == bsDropDown) {
      if (flat) {
        BarFrameRect(canvas, arrowPart, selected ? clHighlight : clBtnShadow);
        BarFillRect(canvas,
                    TRect{arrowPart.Left + 1, arrowPart.Top + 1, arrowPart.Right - 1, arrowPart.Bottom - 1},
                    selected ? manager->FlatSelColor() : FParent->RowColor(this));
      } else {
        // The classic arrow part is sunken while dropped down, raised when selected, and loses its
        // highlight while dropped.
        BarFillRect(canvas, arrowPart, selected && !FDroppedDown ? clHighlight : FParent->RowColor(this));
        if (FDroppedDown)
          BarSunkenEdge(canvas, arrowPart);
        else if (selected)
          BarRaisedEdge(canvas, arrowPart);
        // A one-pixel shadow line at the arrow part's left edge, 2 pixels short at top and bottom,
        // marks the split.
        BarFillRect(canvas,
                    TRect{arrowPart.Left, arrowPart.Top + 2, arrowPart.Left + 1, arrowPart.Bottom - 2},
                    clBtnShadow);
      }
      TRect arrowRect = arrowPart;
      // While dropped down the classic arrow moves one pixel right and down.
      if (FDroppedDown && !flat) {
        arrowRect.Left += 1;
        arrowRect.Top += 1;
        arrowRect.Right += 1;
        arrowRect.Bottom += 1;
      }
      DrawArrow(canvas, arrowRect, false, false, GetEnabled() && DropDownEnabled(), selected && !flat,
                std::max(FParent->ItemStep(), 1));
    }
    return;
  }
  TRect arrowPart;
  if (ButtonStyle() == bsDropDown) {
    arrowPart = TRect{rect.Right - GetArrowWidth(), rect.Top, rect.Right, rect.Bottom};
    rect.Right = arrowPart.Left;
  }
  // The pressed look comes from PressedLook, which also covers a held mouse button in menu mode.
  const bool pressedLook = PressedLook(selected);
  const TBarPaintStyle style = EffectivePaintStyle();
  // The caption-only style paints just the face here.
  DrawGlyphByState(canvas, rect, pressedLook, Down(), selected, style == psCaption);
  if (style == psCaption || style == psCaptionGlyph) {
    TRect text = rect;
    const bool rotated = kind == dkRotated;
    // The text starts after one button length for caption-and-glyph, or after half the font size
    // for caption only.
    if (style == psCaptionGlyph) {
      if (rotated)
        text.Top += manager->ButtonHeight();
      else
        text.Left += manager->ButtonWidth();
    } else {
      const int indent = FParent->GetFont().Size() / 2;
      if (rotated)
        text.Top += indent;
      else
        text.Left += indent;
    }
    if (!flat) {
      // A classic button moves its text one pixel for down and one more for the pressed look.
      const int shift = (Down() ? 1 : 0) + (pressedLook ? 1 : 0);
      text.Left += shift;
      text.Top += shift;
      text.Right += shift;
      text.Bottom += shift;
    }
    DrawItemText(canvas, GetCaption(), false, rotated, selected, GetEnabled(), taLeft, text);
  }
  if (ButtonStyle() == bsDropDown) DrawArrowPart(canvas, arrowPart, selected);
}

bool TBarButtonControl::PressedLook(bool selected) const {
  // In menu mode a selected button is drawn pressed while the mouse is held over its body, not
  // over its arrow or while its menu is open.
  if (selected && FParent->MenuMode() && IsPressedUnderCursor() && !CursorOnArrow() && !FDroppedDown)
    return true;
  // Otherwise a pressed button looks pressed unless the parent's pressed control has left the
  // area; checked buttons show their state through Down instead.
  return Pressed() && (!FParent->PressedControl() || FParent->PressedInside()) && ButtonStyle() != bsChecked;
}

void TBarButtonControl::DrawArrowPart(TCanvas& canvas, const TRect& arrowPart, bool selected) {
  TBarManager* manager = BarManager();
  const bool flat = IsFlat();
  TRect part = arrowPart;
  if (flat) {
    // The flat arrow part reaches one pixel left so its frame meets the button's frame.
    part.Left -= 1;
    BarFrameRect(canvas, part, selected ? clHighlight : FParent->GetBkColor());
    BarFillRect(canvas, TRect{part.Left + 1, part.Top + 1, part.Right - 1, part.Bottom - 1},
                selected ? manager->FlatSelColor() : FParent->GetBkColor());
  } else {
    BarFillRect(canvas, part, FParent->GetBkColor());
    if (FDroppedDown)
      BarSunkenEdge(canvas, part);
    else if (selected)
      BarRaisedEdge(canvas, part);
  }
  // The arrow box is 2 pixels wider on each side than the part.
  TRect arrowRect{part.Left - 2, part.Top, part.Right + 2, part.Bottom};
  // The classic arrow moves while dropped only when the part is wider than 9 pixels.
  if (FDroppedDown && !flat && part.Width() > 9) {
    arrowRect.Left += 1;
    arrowRect.Right += 1;
    arrowRect.Top += 1;
    arrowRect.Bottom += 1;
  }
  DrawArrowInRect(canvas, arrowRect, true, false, false, GetEnabled() && DropDownEnabled());
}

// ---------------------------------------------------------------------------------------------
// TBarSubItemControl

namespace {

// The one sub-item control of the program that waits for its hover timer to open or to close.
TBarSubItemControl* gPendingControl = nullptr;
// With gPendingControl, the pending state holds one control at a time; the serial lets the timer
// detect a control that was destroyed meanwhile.
std::uint64_t gPendingSerial = 0;
// The running timer's id; 0 when none runs.
UINT_PTR gPendingTimer = 0;
// Whether the pending timer opens (true) or closes (false) the submenu.
bool gPendingOpening = false;
// Hover delay in milliseconds.
constexpr UINT kHoverDelay = 400;

bool ShowsCaption(const TBarItem* item) {
  const auto* subItem = dynamic_cast<const TCustomBarSubItem*>(item);
  // Items that are not sub-items always show their caption.
  return !subItem || subItem->ShowCaption();
}

bool OnMainMenu(const TCustomBarControl* parent) {
  const auto* toolbar = dynamic_cast<const TBarControl*>(parent);
  // True only in a toolbar whose bar is the main menu.
  return toolbar && toolbar->Bar() && toolbar->Bar()->IsMainMenu();
}

int FontPixels(const TCustomBarControl* parent) {
  return FontPixelHeight(parent->GetFont().Data());
}

}  // namespace

TBarSubItemControl::TBarSubItemControl(TBarItemLink* link) : TBarItemControl(link) {}

TBarSubItemControl::~TBarSubItemControl() {
  // A pending timer aimed at this control is cancelled so it cannot fire for it.
  if (gPendingControl == this) ClearPending();
  TBarItem* item = Item();
  // The control's open submenu is detached and freed, unless the item itself is being destroyed.
  if (TBarSubMenuControl* menu = SubMenuControl(); menu && item && !item->IsDestroying()) {
    if (menu->OwnerControl() == this) menu->SetOwnerControl(nullptr);
    menu->DestroyAndFree();
  }
}

TBarSubItemControl* TBarSubItemControl::PendingControl() {
  // Returns the pending control only while it is still the same live control.
  return gPendingControl && IsLive(gPendingControl, gPendingSerial) ? gPendingControl : nullptr;
}

void TBarSubItemControl::ClearPending() {
  // Stops any timer and empties the pending slot.
  if (gPendingTimer) KillTimer(0, gPendingTimer);
  gPendingTimer = 0;
  gPendingControl = nullptr;
  gPendingSerial = 0;
}

void TBarSubItemControl::StartPending(bool opening) {
  // Only one control can wait at a time; starting replaces whatever was pending.
  ClearPending();
  gPendingControl = this;
  gPendingSerial = SerialOf(this);
  gPendingOpening = opening;
  gPendingTimer = SetTimer(0, 0, kHoverDelay, [](HWND, UINT, UINT_PTR, std::uint32_t) {
    TBarSubItemControl* control = PendingControl();
    const bool opening = gPendingOpening;
    // The slot is cleared before acting, so Activate or Deactivate can start a new pending state
    // without having it cleared right away.
    if (gPendingTimer) KillTimer(0, gPendingTimer);
    gPendingTimer = 0;
    gPendingControl = nullptr;
    gPendingSerial = 0;
    if (!control) return;
    if (opening)
      control->Activate(true);
    else
      control->Deactivate(true);
  });
}

TBarSubMenuControl* TBarSubItemControl::SubMenuControl() const {
  // The open submenu is the live TBarSubMenuControl of the item's links, if any.
  auto* subItem = dynamic_cast<TCustomBarSubItem*>(Item());
  if (!subItem) return nullptr;
  auto* menu = dynamic_cast<TBarSubMenuControl*>(subItem->ItemLinks().BarControl());
  return menu && IsLiveBarControl(menu) ? menu : nullptr;
}

TBarSubMenuControl* TBarSubItemControl::CreateSubMenuControl() {
  auto* subItem = dynamic_cast<TCustomBarSubItem*>(Item());
  if (!subItem) return nullptr;
  return dynamic_cast<TBarSubMenuControl*>(subItem->ItemLinks().CreateBarControl());
}

void TBarSubItemControl::GlyphChanged() {
  // Whether there is an image changes the toolbar size (see GetHeight and GetWidth), so a glyph
  // change needs a new layout.
  ParentRebuild();
}

void TBarSubItemControl::Activate(bool immediate) {
  TBarManager* manager = BarManager();
  if (!manager || !FParent) return;
  // When the submenu is already open and its active owner is another control, that owner is closed
  // and opening goes on; otherwise this control becomes active and keeps the menu as it is.
  if (TBarSubMenuControl* menu = SubMenuControl()) {
    TBarItemControl* owner = menu->OwnerControl();
    if (owner && owner != this && owner->Active()) {
      owner->Deactivate(true);
    } else {
      if (gPendingControl == this) ClearPending();
      FActive = true;
      return;
    }
  }
  TBarItemControl::Activate(immediate);
  if (!GetEnabled()) return;
  const bool customizing = manager->IsCustomizing();
  // In toolbars a submenu opens only in drop-down mode or while customizing, and then at once.
  if (auto* toolbar = dynamic_cast<TBarControl*>(FParent)) {
    if (!customizing && !toolbar->DropDownMode()) return;
    immediate = true;
  }
  // Hovering in a menu does not open at once: another pending control is dropped and a delayed
  // opening starts.
  if (!immediate && !customizing) {
    if (TBarSubItemControl* pending = PendingControl(); pending && pending != this) {
      TBarSubMenuControl* menu = dynamic_cast<TBarSubMenuControl*>(FParent);
      // If the pending control is the one that opened the menu this control sits in, it is not
      // deactivated, since that would close this menu.
      const bool opener = menu && menu->OwnerControl() == pending;
      ClearPending();
      if (!opener) pending->Deactivate(true);
    }
    StartPending(true);
    return;
  }
  if (gPendingControl == this) ClearPending();
  // Opening at once cancels any delayed action aimed at this control.
  OpenSubMenu(false);
}

void TBarSubItemControl::OpenSubMenu(bool selectFirst) {
  auto* subItem = dynamic_cast<TCustomBarSubItem*>(Item());
  // Does nothing when the item is not a sub-item, its menu is already open, or the control is
  // disabled.
  if (!subItem || SubMenuControl() || !GetEnabled()) return;
  const std::uint64_t serial = SerialOf(this);
  TCustomBarControl* parent = FParent;
  // The OnPopup and OnClick handlers can destroy this control or change its parent, so each is
  // followed by a liveness check.
  if (subItem->OnPopup) subItem->OnPopup(subItem);
  if (!IsLive(this, serial)) return;
  if (subItem->OnClick()) subItem->OnClick()(subItem);
  if (!IsLive(this, serial) || !IsLiveBarControl(parent) || !parent->HasControl(this)) return;
  TBarSubMenuControl* menu = CreateSubMenuControl();
  if (!menu) return;
  const TRect rect = FItemLink->ItemRect();
  TPoint point;
  const auto* toolbar = dynamic_cast<const TBarControl*>(parent);
  // Menus and vertical bars place the submenu beside the item; horizontal bars below it. Each case
  // passes the item's width or height to SetExclude accordingly.
  if (!toolbar) {
    point = Point(rect.Right, rect.Top - (IsFlat() ? 2 : 3));
    menu->SetExclude(rect.Width(), 0);
  } else if (toolbar->IsVertical()) {
    point = Point(rect.Right, rect.Top);
    menu->SetExclude(rect.Width(), 0);
  } else {
    point = Point(rect.Left, rect.Bottom);
    menu->SetExclude(0, rect.Height());
  }
  // The new menu learns its owner, screen position, parent menu and parent bar before it is shown.
  menu->SetOwnerControl(this);
  point = parent->ClientToScreen(point);
  menu->SetPosition(point.X, point.Y);
  if (auto* parentMenu = dynamic_cast<TBarSubMenuControl*>(parent)) parentMenu->SetChildMenu(menu);
  menu->SetParentBarControl(parent);
  if (toolbar) Repaint();
  menu->SetOpenedByHover(FOpenedByHover);
  // The hover flag is passed to the menu once and then reset.
  FOpenedByHover = false;
  menu->SetAnimate(true);
  // Showing the menu can destroy it, so the guard and a liveness check come before selecting its
  // first item.
  TGuardedPtr<TBarSubMenuControl> guard(menu);
  menu->ShowWindowAnimated();
  if (selectFirst && guard && IsLiveBarControl(menu) && menu->ItemLinks())
    if (TBarItemLink* first = menu->ItemLinks()->FirstSelectable())
      if (first->Control()) menu->SelectControl(first->Control());
}

void TBarSubItemControl::CloseSubMenu() {
  // Detaches this control as owner before freeing, so the menu does not refer back to it.
  if (TBarSubMenuControl* menu = SubMenuControl()) {
    if (menu->OwnerControl() == this) menu->SetOwnerControl(nullptr);
    menu->DestroyAndFree();
  }
}

void TBarSubItemControl::Deactivate(bool immediate) {
  TBarManager* manager = BarManager();
  const bool customizing = manager && manager->IsCustomizing();
  // In a submenu, a mouse deactivation while the submenu is open and nothing is pending closes it
  // after the hover delay instead of at once.
  if (auto* menu = dynamic_cast<TBarSubMenuControl*>(FParent);
      menu && !immediate && !PendingControl() && !menu->Destroying() && !customizing && SubMenuControl()) {
    StartPending(false);
    return;
  }
  if (gPendingControl == this) ClearPending();
  TBarItemControl::Deactivate(immediate);
  TBarSubMenuControl* menu = SubMenuControl();
  if (!menu) return;
  // Closing the submenu can destroy this control, so nothing after it runs unless the control is
  // still live.
  const std::uint64_t serial = SerialOf(this);
  CloseSubMenu();
  if (!IsLive(this, serial)) return;
  if (InToolbar()) Repaint();
  // OnCloseUp runs last, after the submenu is gone and the toolbar cell repainted.
  if (auto* subItem = dynamic_cast<TCustomBarSubItem*>(Item()); subItem && subItem->OnCloseUp)
    subItem->OnCloseUp(subItem);
}

void TBarSubItemControl::BeforeClick(bool byMouse) {
  TBarManager* manager = BarManager();
  // Clicking an open submenu closes it in the standard style or while customizing; in other styles
  // it stays open.
  if (SubMenuControl()) {
    if (!manager->IsCustomizing() && manager->Style() != bmsStandard) return;
    Deactivate(true);
    return;
  }
  if (gPendingControl == this) ClearPending();
  FActive = true;
  // A keyboard click opens the submenu with its first item selected; a mouse click opens it with
  // nothing selected.
  OpenSubMenu(!byMouse);
}

bool TBarSubItemControl::WantsKey(int key) const {
  return key == VK_RIGHT && FParent && FParent->IsPopup();
}

void TBarSubItemControl::KeyDown(int key) {
  // The right arrow opens the submenu, or moves into it when it is already open by selecting its
  // first selectable item.
  if (key == VK_RIGHT && GetEnabled()) {
    if (gPendingControl == this) ClearPending();
    FActive = true;
    if (SubMenuControl()) {
      TBarSubMenuControl* menu = SubMenuControl();
      if (menu->ItemLinks())
        if (TBarItemLink* first = menu->ItemLinks()->FirstSelectable())
          if (first->Control()) menu->SelectControl(first->Control());
      return;
    }
    OpenSubMenu(true);
  }
}

void TBarSubItemControl::DblClick() {
  TBarSubMenuControl* menu = SubMenuControl();
  // A double click sets mark state 2 on an open submenu whose mark is visible.
  if (menu && menu->MarkVisible()) menu->SetMarkState(2);
}

int TBarSubItemControl::GetHeight() const {
  TBarManager* manager = BarManager();
  if (!InToolbar()) return FParent->ItemTextHeight() + (IsFlat() ? 2 : 0);
  const bool caption = ShowsCaption(Item());
  int result = 0;
  // With an image or without a caption the item is one button high; with a caption at least one
  // text line high. Example: no image, caption shown: 0 becomes ItemTextHeight.
  if (HasImage() || !caption) result = InRotatedToolbar() ? manager->ButtonWidth() : manager->ButtonHeight();
  if (caption || result == 0) result = std::max(result, FParent->ItemTextHeight());
  return result;
}

int TBarSubItemControl::GetWidth() const {
  TBarManager* manager = BarManager();
  const std::string caption = StripAccelMarks(GetCaption());
  if (!InToolbar())
    return TextWidthIn(FParent, caption) + 2 * FParent->ItemTextHeight() + 3 + (IsFlat() ? 9 : 0);
  const bool showCaption = ShowsCaption(Item());
  // Example: caption 50 wide, no image, 15-pixel font: 50 + 14 = 64; outside the main menu half
  // the text height is added for the arrow, e.g. 9, giving 73.
  int result = showCaption ? TextWidthIn(FParent, caption) : 0;
  if (showCaption && !HasImage())
    result += FontPixels(FParent) / 2 * 2;
  else
    result += (InRotatedToolbar() ? manager->ButtonHeight() : manager->ButtonWidth()) + (showCaption ? 4 : 0);
  if (!OnMainMenu(FParent)) result += FParent->ItemTextHeight() / 2;
  return result;
}

int TBarSubItemControl::Height() const {
  // In rotated bars the sizes swap, as the caption runs along the bar.
  return InRotatedToolbar() ? GetWidth() : GetHeight();
}

int TBarSubItemControl::Width() const {
  return InRotatedToolbar() ? GetHeight() : GetWidth();
}

void TBarSubItemControl::DrawSubMenuArrow(TCanvas& canvas, const TRect& rect, TBarDrawKind kind,
                                          bool selected) {
  const int itemHeight = FParent->ItemTextHeight();
  if (kind == dkMenu) {
    const int size = std::max(FParent->ItemStep(), 1);
    // In menus the arrow sits in the last (item height - size) pixels of the row.
    TRect arrow{rect.Right - itemHeight + size, rect.Top, rect.Right, rect.Bottom};
    DrawArrow(canvas, arrow, false, false, GetEnabled(), selected && !IsFlat(), size);
    return;
  }
  const int size = std::max(FParent->ItemStep() - 1, 1);
  if (kind == dkBar) {
    // In bars the arrow box starts half an item height plus half the font height before the right
    // edge, or before the bottom when rotated.
    const int left = rect.Right - itemHeight / 2 - FontPixels(FParent) / 2;
    DrawArrow(canvas, TRect{left, rect.Top, rect.Right, rect.Bottom}, true, false, GetEnabled(), false, size);
  } else {
    const int top = rect.Bottom - itemHeight / 2 - FontPixels(FParent) / 2;
    DrawArrow(canvas, TRect{rect.Left, top, rect.Right, rect.Bottom}, false, false, GetEnabled(), false,
              size);
  }
}

void TBarSubItemControl::Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) {
  if (rect.IsEmpty()) return;
  TBarManager* manager = BarManager();
  const bool selected = IsDrawnSelected();
  if (kind == dkMenu) {
    DrawMenuRow(canvas, rect, selected, false, true);
    DrawSubMenuArrow(canvas, rect, kind, selected);
    return;
  }
  // A classic item with an open submenu is drawn down and not selected.
  const bool open = SubMenuControl() != nullptr && !IsFlat();
  const bool showCaption = ShowsCaption(Item());
  // Without an image only the face is drawn.
  DrawGlyphByState(canvas, rect, false, open, selected && !open, !HasImage());
  TRect text = rect;
  const bool rotated = kind == dkRotated;
  int indent;
  // The text starts after half the font height when there is only a caption, otherwise after one
  // button length.
  if (!HasImage() && showCaption)
    indent = FontPixels(FParent) / 2;
  else
    indent = rotated ? manager->ButtonHeight() : manager->ButtonWidth();
  if (rotated)
    text.Top += indent;
  else
    text.Left += indent;
  if (open) {
    text.Left += 1;
    text.Top += 1;
    text.Right += 1;
    text.Bottom += 1;
  }
  if (showCaption) DrawItemText(canvas, GetCaption(), false, rotated, selected, GetEnabled(), taLeft, text);
  // Main-menu items draw no arrow, matching GetWidth, which leaves no room for one there.
  if (!OnMainMenu(FParent)) DrawSubMenuArrow(canvas, rect, kind, selected);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void InitBars() {
  static bool done = false;
  // A static flag makes later calls do nothing, so each class is registered only once.
  if (done) return;
  done = true;
  RegisterBarItemClass<TBarButton, TBarButtonControl>("TBarButton", true);
  RegisterBarItemClass<TBarSubItem, TBarSubItemControl>("TBarSubItem", true);
  InitSubMenuWindows();
  InitBarWinControls();
  RegisterBarItemClass<TBarListItem, TBarContainerItemControl>("TBarListItem", true);
  RegisterBarItemClass<TBarContainerItem, TBarContainerItemControl>("TBarContainerItem", true);
  InitSystemMenuItems();
  InstallCustomizingForm();
}
