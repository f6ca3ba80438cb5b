// Static texts in bars.
#include "bars/BarStatic.h"

#include <algorithm>

#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/CustomBarControl.h"

// ---------------------------------------------------------------------------------------------
// TBarStatic

TBarStatic::TBarStatic(TComponent* owner) : TBarItem(owner) {}

void TBarStatic::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  // Alignment leaves the size unchanged, so a repaint is enough; while loading nothing is redrawn.
  if (!IsLoading()) RepaintControls();
}

void TBarStatic::SetBorderStyle(TBarStaticBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  if (IsLoading()) return;
  // The border width enters the computed size, so controls rebuild unless both width and height
  // are fixed.
  if (FWidth != 0 && FHeight != 0)
    RepaintControls();
  else
    RebuildControls();
}

void TBarStatic::SetShowCaption(bool value) {
  if (value == FShowCaption) return;
  FShowCaption = value;
  // Showing the caption changes the computed size, so controls rebuild.
  if (!IsLoading()) RebuildControls();
}

void TBarStatic::SetSizeValue(int index, int value) {
  // Kept within 0..600: SetSizeValue(3, 900) sets a width of 600.
  value = std::clamp(value, 0, 600);
  // 1 is the left indent, 2 the right, 3 the width, any other index the height.
  int* field = index == 1 ? &FLeftIndent : index == 2 ? &FRightIndent : index == 3 ? &FWidth : &FHeight;
  if (*field == value) return;
  *field = value;
  if (!IsLoading()) RebuildControls();
}

int TBarStatic::BorderWidth() const {
  // Lowered and raised borders take 1 pixel per side, etched and bump 2, any other style none.
  switch (FBorderStyle) {
    case sbsLowered:
    case sbsRaised:
      return 1;
    case sbsEtched:
    case sbsBump:
      return 2;
    default:
      return 0;
  }
}

TBarStaticControl::TBarStaticControl(TBarItemLink* link) : TBarItemControl(link) {}

TAlignment TBarStaticControl::GetAlignment() const {
  const auto* item = dynamic_cast<const TBarStatic*>(Item());
  // taCenter when the item is not a static.
  return item ? item->Alignment() : taCenter;
}

bool TBarStaticControl::CanClickItem() const {
  const auto* item = dynamic_cast<const TBarStatic*>(Item());
  return item && item->AllowClick();
}

// Clicks close the menu only for items that allow clicking.
bool TBarStaticControl::ClosesMenuOnClick() const {
  return CanClickItem();
}

bool TBarStaticControl::WantsFocusOrDropDown() const {
  return CanClickItem();
}

void TBarStaticControl::CaptionChanged() {
  const auto* item = dynamic_cast<const TBarStatic*>(Item());
  // A fixed width only needs a repaint; otherwise the caption may change the width, so the parent
  // rebuilds.
  if (item && item->Width() != 0)
    Repaint();
  else
    ParentRebuild();
}

int TBarStaticControl::GetHeight() const {
  const auto* item = dynamic_cast<const TBarStatic*>(Item());
  if (!item || !FParent) return 0;
  // A fixed height is returned as it is, without the border added below.
  if (item->Height() != 0) return item->Height();
  TBarManager* manager = BarManager();
  int height;
  if (!InToolbar()) {
    height = FParent->ItemTextHeight();
  } else {
    const bool caption = item->ShowCaption() && !GetCaption().empty();
    // Toolbars: the button height (its width in rotated toolbars) when there is an image or no
    // caption shown, otherwise text height less 3. Example: caption only, text height 16, border
    // 2: 13, raised to 16, plus 4 gives 20.
    height =
        HasImage() || !caption ? (InRotatedToolbar() ? manager->ButtonWidth() : manager->ButtonHeight()) : 0;
    if (height == 0) height = FParent->ItemTextHeight() - 3;
    if (item->ShowCaption()) height = std::max(height, FParent->ItemTextHeight());
  }
  return height + 2 * item->BorderWidth();
}

int TBarStaticControl::GetWidth() const {
  const auto* item = dynamic_cast<const TBarStatic*>(Item());
  if (!item || !FParent) return 0;
  // A fixed width also leaves out ExtraExtent, indents and border.
  if (item->Width() != 0) return item->Width();
  TBarManager* manager = BarManager();
  TCanvas& canvas = FParent->BarCanvas();
  const std::string caption = GetCaption();
  int width = item->ShowCaption() ? canvas.TextWidth(StripAccelMarks(caption)) : 0;
  // Example: caption 40 wide, no image, text height 16: 40+8 = 48, then ExtraExtent, both indents
  // and twice the border.
  if (!caption.empty() && !HasImage()) {
    width += FParent->ItemTextHeight() / 2;
  } else {
    width += InRotatedToolbar() ? manager->ButtonHeight() : manager->ButtonWidth();
    if (item->ShowCaption()) width += 4;
  }
  return width + ExtraExtent() + item->LeftIndent() + item->RightIndent() + 2 * item->BorderWidth();
}

int TBarStaticControl::Height() const {
  // Rotated toolbars swap the two extents.
  return InRotatedToolbar() ? GetWidth() : GetHeight();
}

int TBarStaticControl::Width() const {
  return InRotatedToolbar() ? GetHeight() : GetWidth();
}

void TBarStaticControl::Draw(TCanvas& canvas, const TRect& rectIn, TBarDrawKind kind) {
  if (rectIn.IsEmpty()) return;
  const auto* item = dynamic_cast<const TBarStatic*>(Item());
  if (!item) return;
  TRect rect = rectIn;
  const TColor bk = FParent->RowColor(this);
  const bool rotated = kind == dkRotated;
  // The indents.
  if (item->LeftIndent() > 0) {
    const TRect strip = rotated ? TRect{rect.Left, rect.Top, rect.Right, rect.Top + item->LeftIndent()}
                                : TRect{rect.Left, rect.Top, rect.Left + item->LeftIndent(), rect.Bottom};
    BarFillRect(canvas, strip, bk);
    (rotated ? rect.Top : rect.Left) += item->LeftIndent();
  }
  if (item->RightIndent() > 0) {
    const TRect strip = rotated ? TRect{rect.Left, rect.Bottom - item->RightIndent(), rect.Right, rect.Bottom}
                                : TRect{rect.Right - item->RightIndent(), rect.Top, rect.Right, rect.Bottom};
    BarFillRect(canvas, strip, bk);
    (rotated ? rect.Bottom : rect.Right) -= item->RightIndent();
  }
  // The border.
  const int border = item->BorderWidth();
  if (border > 0) {
    if (IsFlat()) {
      for (int i = 0; i < border; ++i) {
        // Flat bars draw one shadow frame per border pixel, shrinking the rect by 1 each time.
        BarFrameRect(canvas, rect, clBtnShadow);
        rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
      }
    } else {
      switch (item->BorderStyle()) {
        case sbsBump:
          BarRaisedEdge(canvas, rect);
          rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
          BarSunkenEdge(canvas, rect);
          rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
          break;
        case sbsLowered:
          BarSunkenEdge(canvas, rect);
          rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
          break;
        case sbsRaised:
          BarRaisedEdge(canvas, rect);
          rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
          break;
        case sbsEtched:
          // Etched: a sunken edge with a raised one inside it, shrinking the rect by 2.
          BarSunkenEdge(canvas, rect);
          BarRaisedEdge(canvas, TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1});
          rect = TRect{rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2};
          break;
        default:
          break;
      }
    }
  }
  DrawContent(canvas, rect, kind);
}

void TBarStaticControl::DrawContent(TCanvas& canvas, const TRect& rectIn, TBarDrawKind kind) {
  const auto* item = dynamic_cast<const TBarStatic*>(Item());
  TRect rect = rectIn;
  const TColor bk = FParent->RowColor(this);
  const bool rotated = kind == dkRotated;
  TBarManager* manager = BarManager();
  int indent;
  if (HasImage()) {
    TRect image = rect;
    // With a caption the image takes one button width (button height along a rotated item); menu
    // items with a caption give it a square of the rect's height; otherwise it fills the rect.
    if (kind != dkMenu && item->ShowCaption()) {
      if (rotated)
        image.Bottom = std::min(image.Bottom, image.Top + manager->ButtonHeight());
      else
        image.Right = std::min(image.Right, image.Left + manager->ButtonWidth());
    } else if (kind == dkMenu && !GetCaption().empty()) {
      image.Right = std::min(image.Right, image.Left + rect.Height());
    }
    DrawGlyphByState(canvas, image, false, false, false, false);
    if (rotated)
      rect.Top = image.Bottom;
    else
      rect.Left = image.Right;
    BarFillRect(canvas, rect, bk);
    // The text is inset 2 pixels after an image, a quarter of the text height otherwise.
    indent = 2;
  } else {
    BarFillRect(canvas, rect, bk);
    indent = FParent->ItemTextHeight() / 4;
  }
  if (!item->ShowCaption()) return;
  unsigned alignment = taCenter;
  if (GetAlignment() == taLeftJustify) {
    // The inset is applied only at the edge the text is aligned to; centred text gets none.
    alignment = taLeft;
    (rotated ? rect.Top : rect.Left) += indent;
  } else if (GetAlignment() == taRightJustify) {
    alignment = taRight;
    (rotated ? rect.Bottom : rect.Right) -= indent;
  }
  DrawItemText(canvas, GetCaption(), true, rotated, false, GetEnabled(), alignment, rect);
}
