// Item controls: the base with the click sequence and the shared drawing, the button control and the
// sub-item control of bars.
#include "bars/BarItemControl.h"

#include <algorithm>
#include <map>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarItem.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/CustomBarControl.h"
#include "platform/ImgList.h"
#include "platform/WinApi.h"

namespace {

// Every live item control with the serial number of its creation, so that code running after a
// command can tell whether a control it knew still exists (an address may be reused).
std::map<const TBarItemControl*, std::uint64_t>& LiveControls() {
  static std::map<const TBarItemControl*, std::uint64_t> live;
  return live;
}
std::uint64_t gNextSerial = 1;

bool IsLive(const TBarItemControl* control, std::uint64_t serial) {
  const auto found = LiveControls().find(control);
  return found != LiveControls().end() && found->second == serial;
}

std::uint64_t SerialOf(const TBarItemControl* control) {
  const auto found = LiveControls().find(control);
  return found == LiveControls().end() ? 0 : found->second;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Drawing helpers

void BarFillRect(TCanvas& canvas, const TRect& rect, TColor color) {
  if (rect.IsEmpty()) return;
  canvas.Brush().SetColor(color);
  canvas.Brush().SetStyle(bsSolid);
  canvas.FillRect(rect);
}

void BarFrameRect(TCanvas& canvas, const TRect& rect, TColor color) {
  if (rect.IsEmpty()) return;
  BarFillRect(canvas, TRect{rect.Left, rect.Top, rect.Right, rect.Top + 1}, color);
  BarFillRect(canvas, TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, color);
  BarFillRect(canvas, TRect{rect.Left, rect.Top, rect.Left + 1, rect.Bottom}, color);
  BarFillRect(canvas, TRect{rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, color);
}

namespace {

void Edge(TCanvas& canvas, const TRect& rect, TColor topLeft, TColor bottomRight) {
  if (rect.IsEmpty()) return;
  BarFillRect(canvas, TRect{rect.Left, rect.Top, rect.Right, rect.Top + 1}, topLeft);
  BarFillRect(canvas, TRect{rect.Left, rect.Top, rect.Left + 1, rect.Bottom}, topLeft);
  BarFillRect(canvas, TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, bottomRight);
  BarFillRect(canvas, TRect{rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, bottomRight);
}

}  // namespace

void BarRaisedEdge(TCanvas& canvas, const TRect& rect) {
  Edge(canvas, rect, clBtnHighlight, clBtnShadow);
}

void BarSunkenEdge(TCanvas& canvas, const TRect& rect) {
  Edge(canvas, rect, clBtnShadow, clBtnHighlight);
}

// ---------------------------------------------------------------------------------------------
// TBarItemControl

TBarItemControl::TBarItemControl(TBarItemLink* link) : FItemLink(link), FParent(link->GetBarControl()) {
  LiveControls()[this] = gNextSerial++;
}

TBarItemControl::~TBarItemControl() {
  LiveControls().erase(this);
  TBarManager* manager = BarManager();
  if (manager && manager->CurrentControl() == this) manager->SetCurrentControl(nullptr);
  if (manager && manager->SelectedItem() == this) manager->SetSelectedItem(nullptr);
  if (FItemLink) FItemLink->ClearControl(this);
  if (FParent && IsLiveBarControl(FParent)) {
    if (FParent->SelectedControl() == this) {
      const bool quiet = !manager || manager->IsDestroying() || manager->IsCustomizing();
      if (!quiet && FItemLink && FItemLink->VisibleIndex() >= 0 && !FParent->ControlsLocked())
        FParent->HotTrackControl(nullptr);
    }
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
  if (value == FPressed) return;
  FPressed = value;
  Repaint();
}

bool TBarItemControl::IsFlat() const {
  return BarManager() && BarManager()->IsFlat();
}

TBarItemAlign TBarItemControl::Align() const {
  return FParent && FParent->CanAlignItems() && Item() ? Item()->Align() : iaLeft;
}

bool TBarItemControl::IsDrawnSelected() const {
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
  if (!GetEnabled() || !FParent || !FParent->HandleAllocated()) return false;
  TPoint cursor;
  GetCursorPos(cursor);
  const TPoint client = FParent->ScreenToClient(cursor);
  if (!FItemLink->ItemRect().Contains(client.X, client.Y)) return false;
  return (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
}

bool TBarItemControl::InToolbar() const {
  return dynamic_cast<const TBarControl*>(FParent) != nullptr;
}

bool TBarItemControl::InRotatedToolbar() const {
  const auto* toolbar = dynamic_cast<const TBarControl*>(FParent);
  return toolbar && toolbar->IsRotated();
}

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
  if (!GetEnabled() && FParent && FParent->SelectedControl() == this) FParent->SelectControl(nullptr);
  Repaint();
}

void TBarItemControl::GlyphChanged() {
  Repaint();
}

void TBarItemControl::HotGlyphChanged() {
  if (!FPressed) Repaint();
}

void TBarItemControl::ShortCutChanged() {
  if (FParent && FParent->IsPopup()) ParentRebuild();
}

void TBarItemControl::VisibleChanged() {
  ParentRebuild();
}

bool TBarItemControl::IsItemOfManager() const {
  return Item() && Item()->BarManager() == BarManager();
}

bool TBarItemControl::IsItemOfManagerOrFree() const {
  return !FParent || !FParent->IsCustomizing() || IsItemOfManager();
}

bool TBarItemControl::CanSelect() const {
  return GetEnabled() || (BarManager() && BarManager()->IsCustomizing());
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
  if (Align() == iaClient && InToolbar() && static_cast<const TBarControl*>(FParent)->IsVertical())
    return InRotatedToolbar() ? GetMinStretchedLength() : GetStretchedHeight();
  return GetDefaultHeight();
}

int TBarItemControl::Width() const {
  if (Align() == iaClient && !(InToolbar() && static_cast<const TBarControl*>(FParent)->IsVertical()))
    return GetMinStretchedLength();
  return GetDefaultWidth();
}

TBarButtonStyle TBarItemControl::ButtonStyle() const {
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
  const TBarPaintStyle style = FItemLink ? FItemLink->GetPaintStyle() : psStandard;
  if (style == psStandard && InToolbar() && !HasImage()) return psCaption;
  return style;
}

void TBarItemControl::Click(bool byMouse) {
  if (!GetEnabled()) return;
  const std::uint64_t serial = SerialOf(this);
  TCustomBarControl* parent = FParent;
  BeforeClick(byMouse);
  if (IsLive(this, serial) && IsLiveBarControl(parent) && parent->HasControl(this)) ControlClick(byMouse);
}

void TBarItemControl::ControlClick(bool byMouse) {
  (void)byMouse;
  TBarItemLink* link = FItemLink;
  TBarItemLink* master = link->OwnSourceLink() ? link->OwnSourceLink() : link;
  TBarItem* item = Item();
  const bool clickable = CanClickItem();
  const bool closes = ClosesMenuOnClick();
  TCustomBarControl* parent = FParent;
  const std::uint64_t serial = SerialOf(this);
  if (closes) {
    try {
      master->CountUse(true);
      if (master != link) link->CountUse(true);
    } catch (...) {
      // Usage counting never stops a command.
    }
  }
  const bool unclick = dynamic_cast<const TBarButton*>(item) ? item->UnclickAfterDoing() : true;
  const bool keepPressed = unclick && (!closes || ParentIsNotPopup());
  if (keepPressed) SetPressed(true);
  // The command may rebuild the bar or close the form: nothing of this control is touched afterwards
  // unless it still lives in its window and its link still owns it.
  auto stillHere = [&] {
    return IsLive(this, serial) && IsLiveBarControl(parent) && link->Control() == this;
  };
  try {
    if (closes) parent->HideAll();
    if (clickable && item) {
      item->SetClickItemLink(master);
      try {
        item->ExecuteClick();
      } catch (...) {
        item->SetClickItemLink(nullptr);
        throw;
      }
      item->SetClickItemLink(nullptr);
    }
  } catch (...) {
    if (keepPressed && stillHere()) SetPressed(false);
    throw;
  }
  if (keepPressed && stillHere()) SetPressed(false);
}

void TBarItemControl::Repaint() {
  if (!FParent || !IsLiveBarControl(FParent) || FParent->IsDestroyingWindow()) return;
  FParent->DrawControl(this);
}

void TBarItemControl::ParentRebuild() {
  if (FParent && IsLiveBarControl(FParent)) FParent->Rebuild();
}

void TBarItemControl::DrawLoweredFrame(TCanvas& canvas, TRect& rect) const {
  if (IsFlat())
    BarFrameRect(canvas, rect, clBtnShadow);
  else
    BarSunkenEdge(canvas, rect);
  rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
}

void TBarItemControl::DrawGlyphByState(TCanvas& canvas, const TRect& rect, bool pressed, bool down,
                                       bool selected, bool captionOnly) const {
  TBarManager* manager = BarManager();
  const TColor bk = FParent ? FParent->GetBkColor() : clBtnFace;
  const bool flat = IsFlat();
  const bool enabled = GetEnabled();
  // The face.
  if (flat) {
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
    if (down && !pressed && !selected) {
      const TRect inside{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
      for (int y = inside.Top; y < inside.Bottom; ++y)
        for (int x = inside.Left; x < inside.Right; ++x) canvas.SetPixels(x, y, CheckerPixel(x, y));
    }
    if (pressed || down)
      BarSunkenEdge(canvas, rect);
    else if (selected && enabled)
      BarRaisedEdge(canvas, rect);
  }
  if (captionOnly) return;
  // The glyph: the link's bitmap, else the item's image in the image list for the state.
  const TBitmap* glyph = GetGlyph();
  TCustomImageList* list = nullptr;
  const int index = GetImageIndex();
  if (!glyph || glyph->Empty()) {
    glyph = nullptr;
    auto has = [index](TCustomImageList* l) { return l && index >= 0 && index < l->Count(); };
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
  if (InToolbar() && manager->LargeIcons() && list != manager->LargeImages()) {
    w *= 2;
    h *= 2;
  }
  // In a caption-and-glyph button the glyph stands in the button-sized part at the start.
  TRect area = rect;
  if (EffectivePaintStyle() == psCaptionGlyph && InToolbar()) {
    if (InRotatedToolbar())
      area.Bottom = std::min(area.Bottom, area.Top + manager->ButtonHeight());
    else
      area.Right = std::min(area.Right, area.Left + manager->ButtonWidth());
  }
  int x = (area.Left + area.Right - w) / 2;
  int y = (area.Top + area.Bottom - h) / 2;
  if (!flat && (pressed || down)) {
    ++x;
    ++y;
  }
  const bool hot = selected && !pressed;
  const TRect dest{x, y, x + w, y + h};
  if (glyph) {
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
  const TClipRegion savedClip = canvas.ClipRegion();
  if (clip || vertical) canvas.IntersectClipRect(rect);
  canvas.SetBkMode(bkTransparent);
  canvas.SetTextAlign(taLeft | taTop);
  TFont& font = canvas.Font();
  const int orientation = font.Orientation();
  if (!vertical) font.SetOrientation(0);
  const TSize extent = canvas.TextExtent(shown);
  auto textAt = [&](int dx, int dy, TColor color) {
    font.SetColor(color);
    int x, y;
    if (!vertical) {
      x = rect.Left;
      if (alignment == taCenter) x = (rect.Left + rect.Right - extent.cx) / 2;
      if (alignment == taRight) x = rect.Right - extent.cx;
      y = (rect.Top + rect.Bottom - extent.cy) / 2;
    } else {
      int along = 0;
      if (alignment == taCenter) along = (rect.Height() - extent.cx) / 2;
      if (alignment == taRight) along = rect.Height() - extent.cx;
      x = rect.Left + (rect.Width() + extent.cy) / 2;
      y = rect.Top + along;
    }
    canvas.TextOut(x + dx, y + dy, shown);
    if (accelerator >= 0 && accelerator < static_cast<int>(shown.size())) {
      const int before = canvas.TextWidth(shown.substr(0, static_cast<std::size_t>(accelerator)));
      std::size_t charLength = 1;
      const auto lead = static_cast<unsigned char>(shown[static_cast<std::size_t>(accelerator)]);
      if (lead >= 0xF0)
        charLength = 4;
      else if (lead >= 0xE0)
        charLength = 3;
      else if (lead >= 0xC0)
        charLength = 2;
      const int width = canvas.TextWidth(shown.substr(static_cast<std::size_t>(accelerator), charLength));
      if (!vertical) {
        const int underline = y + extent.cy - 1 + dy;
        BarFillRect(canvas, TRect{x + dx + before, underline, x + dx + before + width, underline + 1}, color);
      } else {
        const int underline = x - extent.cy + 2 + dx;
        BarFillRect(canvas, TRect{underline, y + dy + before, underline + 1, y + dy + before + width}, color);
      }
    }
  };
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
  canvas.SetBkMode(bkOpaque);
}

// ---------------------------------------------------------------------------------------------
// TBarButtonControl

TBarButtonControl::TBarButtonControl(TBarItemLink* link) : TBarItemControl(link) {}

int TBarButtonControl::GetArrowWidth() const {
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
  if (EffectivePaintStyle() == psStandard || FItemLink->GetPaintStyle() == psStandard)
    ParentRebuild();
  else
    Repaint();
}

namespace {

int TextWidthIn(TCustomBarControl* parent, const std::string& text) {
  if (!parent) return 0;
  TCanvas& canvas = parent->BarCanvas();
  const int orientation = canvas.Font().Orientation();
  canvas.Font().SetOrientation(0);
  const int width = canvas.TextWidth(text);
  canvas.Font().SetOrientation(orientation);
  return width;
}

}  // namespace

int TBarButtonControl::GetHeight() const {
  TBarManager* manager = BarManager();
  int result;
  if (InToolbar()) {
    const TBarPaintStyle style = EffectivePaintStyle();
    if (style == psStandard || style == psCaptionInMenu)
      result = manager->ButtonHeight();
    else
      result = std::max(FParent->ItemTextHeight(),
                        InRotatedToolbar() ? manager->ButtonWidth() : manager->ButtonHeight());
  } else {
    result = FParent->ItemTextHeight() + (IsFlat() ? 2 : 0);
  }
  return result + (Lowered() ? 2 : 0);
}

int TBarButtonControl::GetWidth() const {
  TBarManager* manager = BarManager();
  const std::string caption = StripAccelMarks(GetCaption());
  int result;
  if (!InToolbar()) {
    const int itemHeight = FParent->ItemTextHeight();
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
        result = TextWidthIn(FParent, caption) + FParent->GetFont().Size();
        break;
      case psCaptionGlyph:
      default:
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
  if (InToolbar() && ButtonStyle() == bsDropDown) result += BarManager()->ArrowWidth();
  return result;
}

void TBarButtonControl::Deactivate() {
  TBarItemControl::Deactivate();
}

bool TBarButtonControl::CursorOnArrow() const {
  if (ButtonStyle() != bsDropDown || !FParent || !FParent->HandleAllocated()) return false;
  TPoint cursor;
  GetCursorPos(cursor);
  const TPoint client = FParent->ScreenToClient(cursor);
  const TRect& rect = FItemLink->ItemRect();
  return rect.Contains(client.X, client.Y) && client.X >= rect.Right - GetArrowWidth();
}

bool TBarButtonControl::ArrowPressed() const {
  return IsPressedUnderCursor() && CursorOnArrow();
}

void TBarButtonControl::BeforeClick(bool byMouse) {
  if (ButtonStyle() == bsDropDown && byMouse && (GetKeyState(VK_LBUTTON) & 0x8000) && CursorOnArrow()) {
    DropDown(true);
    return;
  }
  if (InToolbar() || ButtonStyle() == bsDropDown) Repaint();
}

void TBarButtonControl::ControlClick(bool byMouse) {
  if (FDroppedDown) return;
  if (auto* button = dynamic_cast<TBarButton*>(Item()); button && button->ButtonStyle() == bsChecked)
    button->SetDown(!button->Down());
  const std::uint64_t serial = SerialOf(this);
  Deactivate();
  if (IsLive(this, serial)) TBarItemControl::ControlClick(byMouse);
}

bool TBarButtonControl::IsSelected() const {
  if (BarManager() && BarManager()->IsCustomizing()) return Pressed();
  return TBarItemControl::IsSelected();
}

bool TBarButtonControl::ClosesMenuOnClick() const {
  if (InToolbar()) return true;
  const auto* button = dynamic_cast<const TBarButton*>(Item());
  return !button || button->CloseSubMenuOnClick();
}

void TBarButtonControl::DropDown(bool /*byMouse*/) {
  // A drop-down button opens its popup menu in a menu window; menu windows come with the sub-menu
  // window, so the arrow part does nothing until then.
}

void TBarButtonControl::CloseUp() {
  FDroppedDown = false;
}

void TBarButtonControl::Draw(TCanvas& canvas, const TRect& rectIn, TBarDrawKind kind) {
  TRect rect = rectIn;
  if (rect.IsEmpty()) return;
  TBarManager* manager = BarManager();
  if (Lowered()) DrawLoweredFrame(canvas, rect);
  const bool selected = IsSelected();
  const bool flat = IsFlat();
  if (kind == dkMenu) {
    // Rows of menu windows are drawn by the menu window's controls.
    BarFillRect(canvas, rect, FParent->GetBkColor());
    DrawItemText(canvas, GetCaption(), true, false, selected, GetEnabled(), taLeft,
                 TRect{rect.Left + rect.Height() + 2, rect.Top, rect.Right, rect.Bottom});
    return;
  }
  TRect arrowPart;
  if (ButtonStyle() == bsDropDown) {
    arrowPart = TRect{rect.Right - GetArrowWidth(), rect.Top, rect.Right, rect.Bottom};
    rect.Right = arrowPart.Left;
  }
  bool pressedLook;
  if (selected && FParent->MenuMode() && IsPressedUnderCursor() && !CursorOnArrow() && !FDroppedDown)
    pressedLook = true;
  else
    pressedLook =
        (Pressed() && (!FParent->PressedControl() || FParent->PressedInside())) && ButtonStyle() != bsChecked;
  const TBarPaintStyle style = EffectivePaintStyle();
  DrawGlyphByState(canvas, rect, pressedLook, Down(), selected, style == psCaption);
  if (style == psCaption || style == psCaptionGlyph) {
    TRect text = rect;
    const bool rotated = kind == dkRotated;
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
      const int shift = (Down() ? 1 : 0) + (pressedLook ? 1 : 0);
      text.Left += shift;
      text.Top += shift;
      text.Right += shift;
      text.Bottom += shift;
    }
    DrawItemText(canvas, GetCaption(), false, rotated, selected, GetEnabled(), taLeft, text);
  }
  if (ButtonStyle() == bsDropDown) {
    TRect part = arrowPart;
    if (flat) {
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
    TRect arrowRect{part.Left - 2, part.Top, part.Right + 2, part.Bottom};
    if (FDroppedDown && !flat && part.Width() > 9) {
      arrowRect.Left += 1;
      arrowRect.Right += 1;
      arrowRect.Top += 1;
      arrowRect.Bottom += 1;
    }
    DrawArrowInRect(canvas, arrowRect, true, false, false, GetEnabled() && DropDownEnabled());
  }
}

// ---------------------------------------------------------------------------------------------
// TBarSubItemControl

TBarSubItemControl::TBarSubItemControl(TBarItemLink* link) : TBarItemControl(link) {}

void TBarSubItemControl::GlyphChanged() {
  ParentRebuild();
}

namespace {

bool ShowsCaption(const TBarItem* item) {
  const auto* subItem = dynamic_cast<const TCustomBarSubItem*>(item);
  return !subItem || subItem->ShowCaption();
}

bool OnMainMenu(const TCustomBarControl* parent) {
  const auto* toolbar = dynamic_cast<const TBarControl*>(parent);
  return toolbar && toolbar->Bar() && toolbar->Bar()->IsMainMenu();
}

int FontPixels(const TCustomBarControl* parent) {
  return FontPixelHeight(parent->GetFont().Data());
}

}  // namespace

int TBarSubItemControl::GetHeight() const {
  TBarManager* manager = BarManager();
  if (!InToolbar()) return FParent->ItemTextHeight() + (IsFlat() ? 2 : 0);
  const bool caption = ShowsCaption(Item());
  int result = 0;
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
  int result = showCaption ? TextWidthIn(FParent, caption) : 0;
  if (showCaption && !HasImage())
    result += FontPixels(FParent) / 2 * 2;
  else
    result += (InRotatedToolbar() ? manager->ButtonHeight() : manager->ButtonWidth()) + (showCaption ? 4 : 0);
  if (!OnMainMenu(FParent)) result += FParent->ItemTextHeight() / 2;
  return result;
}

int TBarSubItemControl::Height() const {
  return InRotatedToolbar() ? GetWidth() : GetHeight();
}

int TBarSubItemControl::Width() const {
  return InRotatedToolbar() ? GetHeight() : GetWidth();
}

void TBarSubItemControl::Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) {
  if (rect.IsEmpty()) return;
  TBarManager* manager = BarManager();
  const bool selected = IsDrawnSelected();
  if (kind == dkMenu) {
    BarFillRect(canvas, rect, FParent->GetBkColor());
    DrawItemText(canvas, GetCaption(), true, false, selected, GetEnabled(), taLeft,
                 TRect{rect.Left + rect.Height() + 2, rect.Top, rect.Right, rect.Bottom});
    return;
  }
  const bool showCaption = ShowsCaption(Item());
  DrawGlyphByState(canvas, rect, false, false, selected, !HasImage());
  TRect text = rect;
  const bool rotated = kind == dkRotated;
  int indent;
  if (!HasImage() && showCaption)
    indent = FontPixels(FParent) / 2;
  else
    indent = rotated ? manager->ButtonHeight() : manager->ButtonWidth();
  if (rotated)
    text.Top += indent;
  else
    text.Left += indent;
  if (showCaption) DrawItemText(canvas, GetCaption(), false, rotated, selected, GetEnabled(), taLeft, text);
  if (!OnMainMenu(FParent)) {
    const int size = std::max(FParent->ItemStep() - 1, 1);
    const int itemHeight = FParent->ItemTextHeight();
    if (!rotated) {
      const int left = rect.Right - itemHeight / 2 - FontPixels(FParent) / 2;
      DrawArrow(canvas, TRect{left, rect.Top, rect.Right, rect.Bottom}, true, false, GetEnabled(), false,
                size);
    } else {
      const int top = rect.Bottom - itemHeight / 2 - FontPixels(FParent) / 2;
      DrawArrow(canvas, TRect{rect.Left, top, rect.Right, rect.Bottom}, false, false, GetEnabled(), false,
                size);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Start-up

void InitBars() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterBarItemClass<TBarButton, TBarButtonControl>("TBarButton", true);
  RegisterBarItemClass<TBarSubItem, TBarSubItemControl>("TBarSubItem", true);
}
