// Progress items and their control.
#include "bars/BarProgressItem.h"

#include <algorithm>

#include "bars/BarControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/CustomBarControl.h"
#include "platform/WinApi.h"

namespace {

// The length a bar gets when it is not stretched and has no width of its own.
constexpr int kDefaultLength = 150;

}  // namespace

// ---------------------------------------------------------------------------------------------
// TBarProgressItem

TBarProgressItem::TBarProgressItem(TComponent* owner) : TBarStatic(owner) {
  // New progress items start with a lowered border.
  SetBorderStyle(sbsLowered);
}

void TBarProgressItem::RepaintBars() {
  // Repaints are held back while loading; SetMinMax also skips its position check then.
  if (!IsLoading()) RepaintControls();
}

void TBarProgressItem::SetMin(int value) {
  // Raising Min above Max drags Max along: with Min 0 and Max 100, SetMin(150) gives (150, 150);
  // SetMax lowers Min the same way.
  SetMinMax(value, std::max(FMax, value));
}

void TBarProgressItem::SetMax(int value) {
  SetMinMax(std::min(FMin, value), value);
}

void TBarProgressItem::SetMinMax(int min, int max) {
  if (min == FMin && max == FMax) return;
  // A direct call with min > max lowers min to max.
  if (min > max) min = max;
  FMin = min;
  FMax = max;
  if (IsLoading()) return;
  // A position outside the new range goes through SetPosition, which clamps it and repaints
  // because the value then changes; otherwise only a repaint is needed.
  if (FPosition < FMin || FPosition > FMax)
    SetPosition(FPosition);
  else
    RepaintBars();
}

void TBarProgressItem::SetPosition(int value) {
  value = std::clamp(value, FMin, FMax);
  if (value == FPosition) return;
  FPosition = value;
  RepaintBars();
}

void TBarProgressItem::SetSmooth(bool value) {
  if (value == FSmooth) return;
  FSmooth = value;
  RepaintBars();
}

// ---------------------------------------------------------------------------------------------
// TBarProgressControl

TBarProgressControl::TBarProgressControl(TBarItemLink* link) : TBarStaticControl(link) {}

int TBarProgressControl::ExtraExtent() const {
  const auto* item = dynamic_cast<const TBarStatic*>(Item());
  // Without a width of its own the control reserves the default bar length plus a margin of 2 with
  // a caption, or 4 without one.
  return kDefaultLength + 2 * (item && item->ShowCaption() ? 1 : 2);
}

int TBarProgressControl::StaticContentWidth() const {
  const auto* item = dynamic_cast<const TBarStatic*>(Item());
  if (!item || !FParent) return 0;
  TBarManager* manager = BarManager();
  const std::string caption = GetCaption();
  int width = item->ShowCaption() ? FParent->BarCanvas().TextWidth(StripAccelMarks(caption)) : 0;
  // A text-only item adds half a text height as a gap; with an image, or with no caption, a
  // button's width is added (its height on rotated toolbars), plus 4 when the caption shows.
  if (!caption.empty() && !HasImage()) {
    width += FParent->ItemTextHeight() / 2;
  } else {
    width += InRotatedToolbar() ? manager->ButtonHeight() : manager->ButtonWidth();
    if (item->ShowCaption()) width += 4;
  }
  return width + item->LeftIndent() + item->RightIndent() + 2 * item->BorderWidth();
}

TRect TBarProgressControl::BarRect(const TRect& rect, TBarDrawKind kind) const {
  const auto* item = dynamic_cast<const TBarStatic*>(Item());
  if (!item || rect.IsEmpty()) return TRect{};
  const bool rotated = kind == dkRotated;
  const int border = item->BorderWidth();
  // The thickness: two thirds of the content, of the same parity as the whole.
  const int full = rotated ? rect.Width() : rect.Height();
  int thickness = MulDiv(full - 2 * border, 2, 3);
  // Example: height 22, border 1: MulDiv(20, 2, 3) is 13; 13 - 22 is odd, so the thickness becomes
  // 14, which centres evenly in 22.
  if ((thickness - full) % 2 != 0) ++thickness;
  // The length: 150, or what a fixed or stretched extent leaves after the content.
  const int margin = 2 * (item->ShowCaption() ? 1 : 2);
  int length = kDefaultLength;
  // A fixed item width, client alignment or a menu makes the bar take whatever extent the content
  // leaves; otherwise it stays at the default length.
  if (item->Width() != 0 || Align() == iaClient || kind == dkMenu) {
    const int extent = rotated ? rect.Height() : rect.Width();
    length = std::max(extent - StaticContentWidth() - margin, 0);
  }
  if (length <= 0 || thickness <= 0) return TRect{};
  // The bar sits against the right (or bottom) end: rect 0..200, length 100, border 1, right
  // indent 0 give end 3 and a bar from 97 to 197.
  const int end = 2 + border + item->RightIndent();
  if (!rotated) {
    const int left = rect.Right - (length + end);
    const int top = (rect.Top + rect.Bottom - thickness) / 2;
    return TRect{left, top, left + length, top + thickness};
  }
  const int top = rect.Bottom - (length + end);
  const int left = (rect.Left + rect.Right - thickness) / 2;
  return TRect{left, top, left + thickness, top + length};
}

int TBarProgressControl::FilledLength(int length) const {
  const auto* item = dynamic_cast<const TBarProgressItem*>(Item());
  // A range without extent shows an empty bar (there is nothing to divide by).
  if (!item || item->Max() <= item->Min()) return 0;
  // MulDiv rounds: length 150, range 0..200, position 50 give 38 pixels filled.
  return std::clamp(MulDiv(length, item->Position() - item->Min(), item->Max() - item->Min()), 0, length);
}

void TBarProgressControl::Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) {
  if (rect.IsEmpty()) return;
  const auto* item = dynamic_cast<const TBarProgressItem*>(Item());
  // The caption, image, border and indents; the bar covers every pixel of its own rectangle.
  TBarStaticControl::Draw(canvas, rect, kind);
  const TRect bar = BarRect(rect, kind);
  if (!item || bar.IsEmpty()) return;
  const bool rotated = kind == dkRotated;
  const TColor bk = FParent->RowColor(this);
  const int length = rotated ? bar.Height() : bar.Width();
  const int thickness = rotated ? bar.Width() : bar.Height();
  const int filled = FilledLength(length);
  auto part = [&](int from, int to) {
    return rotated ? TRect{bar.Left, bar.Top + from, bar.Right, bar.Top + to}
                   : TRect{bar.Left + from, bar.Top, bar.Left + to, bar.Bottom};
  };
  // The whole bar is first filled with the row colour, which then shows through the unfilled part
  // and between blocks.
  BarFillRect(canvas, bar, bk);
  if (item->Smooth()) {
    BarFillRect(canvas, part(0, filled), BarColor());
    return;
  }
  // Segmented style: blocks are two thirds of the thickness, with 2-pixel gaps, and the last block
  // is cut at the filled length; thickness 14 gives blocks of 9 starting at 0, 11, 22 and so on.
  const int block = std::max(MulDiv(thickness, 2, 3), 1);
  for (int from = 0; from < filled; from += block + 2)
    BarFillRect(canvas, part(from, std::min(from + block, filled)), BarColor());
}
