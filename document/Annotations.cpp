// Text labels on the plot: placed in fractions of the plot rectangle, measured, hit and drawn.
#include "document/Annotations.h"

#include <algorithm>
#include <cmath>

#include "document/LineBox.h"
#include "formula/Ipunit.h"

namespace {

// Fractions from files may be anything; labels stay within a plot size of the plot.
constexpr Extended kLowestFraction = -1;
constexpr Extended kHighestFraction = 2;

// A NaN fraction goes to the centre (0.5), since clamping NaN would keep NaN. Other values are
// held to [-1, 2], so 3.7 becomes 2, which on a plot from 100 to 300 puts the label at 500.
Extended UsableFraction(Extended fraction) {
  if (std::isnan(fraction)) return 0.5L;
  return std::clamp(fraction, kLowestFraction, kHighestFraction);
}

// Nearest integer, halves to even, kept far inside the integer range so that sums with text sizes
// cannot overflow.
int RoundToPixel(Extended value) {
  return static_cast<int>(std::clamp(RoundHalfEven(value), -1073741824.0L, 1073741824.0L));
}

// Only plain RGB values from 0 to 0xFFFFFF pass. Negative values and any with bits above the low
// 24 fail.
bool ValidColor(TColor color) {
  return color >= 0 && color <= 0xFFFFFF;
}

// The span is taken in Extended so that wide rectangles cannot overflow int. For example, with low
// 100, high 300 and fraction 0.25, the result is 200 × 0.25 + 100 = 150.
int Pixel(Extended fraction, int low, int high) {
  return RoundToPixel((static_cast<Extended>(high) - low) * UsableFraction(fraction) + low);
}

// The label's font, its size grown by the output's pen scale as every other text of the document
// (1 on the screen).
void ApplyLabelFont(TCanvas* canvas, const TFontRecord& font) {
  ApplyFontRecord(canvas, font);
  const Extended scale = LineBoxScale().P;
  // The size is only set again when the scale is not 1, so on the screen the record's own size
  // stays exact. For example, size 8 with scale 2.5 gives 20.
  if (scale != 1) canvas->Font().SetSize(RoundToPixel(font.Size * scale));
}

}  // namespace

void ApplyFontRecord(TCanvas* canvas, const TFontRecord& font) {
  TFont& target = canvas->Font();
  target.SetColor(font.Color);
  // Only the four listed style bits are copied; any other bits of the record are dropped.
  target.SetStyle(font.Style & (fsBold | fsItalic | fsUnderline | fsStrikeOut));
  target.SetName(font.Name.Text());
  target.SetSize(font.Size);
}

TFontRecord DefaultLabelFont() {
  return MakeFontRecord("MS Sans Serif", 8, 0, 0);
}

// Returns true when any field was replaced. Each bad field takes the default label font's value,
// white or the centre; Text and Transparent are not checked.
bool RepairAnnotationRecord(TAnnotationRecord& label) {
  bool changed = false;
  auto check = [&changed](auto& field, bool valid, const auto& fallback) {
    if (valid) return;
    field = fallback;
    changed = true;
  };
  const TFontRecord font = DefaultLabelFont();
  check(label.Font.Color, ValidColor(label.Font.Color), font.Color);
  check(label.Font.Size, label.Font.Size >= 1 && label.Font.Size <= MaxFontSize, font.Size);
  check(label.Font.Name, label.Font.Name.Bytes[0] <= 32, font.Name);
  check(label.BackgroundColor, ValidColor(label.BackgroundColor), 0xFFFFFF);
  // For a NaN, fabs gives NaN and the comparison fails, so a NaN position is replaced by 0.5 as
  // well.
  check(label.X, std::fabs(label.X) <= MaxLabelFraction, Extended{0.5L});
  check(label.Y, std::fabs(label.Y) <= MaxLabelFraction, Extended{0.5L});
  return changed;
}

// Empty text gives no lines, and a trailing break adds no empty line. For example, "a\r\n\r\nb"
// gives "a", "" and "b".
std::vector<std::string_view> SplitLabelLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // A CR followed by LF counts as one break; a lone CR or a lone LF is also one break.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

// The cut is at LabelTextBudget bytes. It then steps back over continuation bytes so that no UTF-8
// sequence is split.
std::string_view MeasuredLabelText(std::string_view text) {
  if (text.size() <= LabelTextBudget) return text;
  std::size_t end = LabelTextBudget;
  // A character of UTF-8 has at most three continuation bytes (10xxxxxx) after its first.
  for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++back)
    --end;
  return text.substr(0, end);
}

TAnnotation::TAnnotation() {
  FRecord.Font = DefaultLabelFont();
  FRecord.BackgroundColor = 0xFFFFFF;
  FRecord.Transparent = 0;
  FRecord.X = 0.5L;
  FRecord.Y = 0.5L;
}

void TAnnotation::SetPosition(int pixelX, int pixelY, const TRect& rect) {
  FRecord.X = rect.Right > rect.Left ? (static_cast<Extended>(pixelX) - rect.Left) /
                                           (static_cast<Extended>(rect.Right) - rect.Left)
                                     : 0.5L;
  FRecord.Y = rect.Bottom > rect.Top ? (static_cast<Extended>(pixelY) - rect.Top) /
                                           (static_cast<Extended>(rect.Bottom) - rect.Top)
                                     : 0.5L;
}

int TAnnotation::PixelX(const TRect& rect) const {
  return Pixel(FRecord.X, rect.Left, rect.Right);
}

int TAnnotation::PixelY(const TRect& rect) const {
  return Pixel(FRecord.Y, rect.Top, rect.Bottom);
}

std::vector<std::string_view> TAnnotation::Lines() const {
  return SplitLabelLines(MeasuredLabelText(FRecord.Text));
}

// The 2 extra pixels leave one pixel on each side, matching the +1 offsets in Draw. Without a
// canvas the width is 2.
int TAnnotation::TextWidth() {
  int widest = 0;
  if (FCanvas) {
    ApplyLabelFont(FCanvas, FRecord.Font);
    for (std::string_view line : Lines()) widest = std::max(widest, FCanvas->TextWidth(line));
  }
  return widest + 2;
}

int TAnnotation::TextHeight() {
  const std::vector<std::string_view> lines = Lines();
  int tallest = 0;
  if (FCanvas) {
    ApplyLabelFont(FCanvas, FRecord.Font);
    for (std::string_view line : lines) tallest = std::max(tallest, FCanvas->TextHeight(line));
  }
  // Every line is counted at the tallest line's height, so empty text gives 2 and three lines of
  // 13 give 41.
  return static_cast<int>(lines.size()) * tallest + 2;
}

TRect TAnnotation::GetBounds(const TRect& rect) {
  const int left = PixelX(rect);
  const int top = PixelY(rect);
  // The fractional point is the label's top-left corner, and the box grows right and down from it.
  return TRect{left, top, left + TextWidth(), top + TextHeight()};
}

bool TAnnotation::HitTest(int x, int y, const TRect& rect) {
  const TRect box = GetBounds(rect);
  // The right and bottom edges count as inside.
  return box.Left <= x && x <= box.Right && box.Top <= y && y <= box.Bottom;
}

void TAnnotation::Draw(const TRect& rect) {
  if (!FCanvas) return;
  const TRect box = GetBounds(rect);
  if (!FRecord.Transparent) {
    FCanvas->Brush().SetColor(FRecord.BackgroundColor);
    FCanvas->Brush().SetStyle(bsSolid);
    FCanvas->FillRect(box);
  }
  // The text never leaves the box, nor the clip the document has set (the plot area).
  const TClipRegion saved = FCanvas->ClipRegion();
  FCanvas->IntersectClipRect(box);
  FCanvas->SetTextAlign(taLeft | taTop);
  FCanvas->SetBkMode(bkTransparent);
  const std::vector<std::string_view> lines = Lines();
  if (!lines.empty()) {
    // This takes back the line step used in TextHeight, so each line starts at an equal distance
    // below the one before.
    const int lineHeight = (box.Height() - 2) / static_cast<int>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      FCanvas->TextOut(box.Left + 1, box.Top + 1 + static_cast<int>(i) * lineHeight, lines[i]);
    }
  }
  // The old clip is restored so that later drawing is not confined to this label's box.
  FCanvas->SetClipRegion(saved);
}
