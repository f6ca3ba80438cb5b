// Drawing primitives that graph styles share: the 16-colour palette, fill patterns, cell filling,
// point markers and arrow heads, the samples of the picker boxes, and the output scale they are drawn
// at.
#include "document/LineBox.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "document/Liner.h"
#include "formula/Ipunit.h"

namespace {

// Holds the drawing primitives' scale: SetLineBoxScale sets it, and markers, arrow heads and other
// callers read it through LineBoxScale. It is a single shared setting, so it stays in force for
// all later drawing until it is set again. P scales pen widths, while SX and SY scale extents
// across X and Y. Factors are never below 1. The file also maps palette indexes and brush indexes
// to colours and styles, fills rectangles without a pen and draws the items of the style picker
// boxes.
TLineBoxScale gScale;

// NaN, infinities, zero, negatives and any factor below 1 all become 1, so scaling only ever
// enlarges drawings; for example, 0.5 gives 1.
Extended ValidFactor(Extended value) {
  return std::isfinite(value) && value >= 1 ? value : 1;
}

// The nearest integer, halves to even, limited to the integer range.
int RoundToNearest(Extended value) {
  // NaN has no integer value, so it maps to 0.
  if (std::isnan(value)) return 0;
  const Extended rounded = RoundHalfEven(value);
  // Values beyond the int range saturate at its ends. Inside it, 2.5 rounds to 2 and 3.5 to 4.
  if (rounded >= 2147483647.0L) return 2147483647;
  if (rounded <= -2147483648.0L) return -2147483647 - 1;
  return static_cast<int>(rounded);
}

}  // namespace

const TLineBoxScale& LineBoxScale() {
  return gScale;
}

// Each factor is validated on its own, so an invalid x does not affect pen or y.
void SetLineBoxScale(Extended pen, Extended x, Extended y) {
  gScale.P = ValidFactor(pen);
  gScale.SX = ValidFactor(x);
  gScale.SY = ValidFactor(y);
}

// Negative and too-large indexes both fall back to defaultColor.
TColor ColorIndexToColor(int index, TColor defaultColor) {
  return index >= 0 && index < static_cast<int>(Palette.size()) ? Palette[index] : defaultColor;
}

// Returns the first palette slot holding the colour; a colour outside the palette gives
// defaultIndex.
int ColorToColorIndex(TColor color, int defaultIndex) {
  const auto found = std::find(Palette.begin(), Palette.end(), color);
  return found == Palette.end() ? defaultIndex : static_cast<int>(found - Palette.begin());
}

// Indexes 0..6 map in table order, so 5 gives bsHorizontal; anything else gives defaultStyle.
TBrushStyle BrushIndexToStyle(int index, TBrushStyle defaultStyle) {
  static constexpr TBrushStyle styles[] = {bsSolid,     bsBDiagonal,  bsFDiagonal, bsCross,
                                           bsDiagCross, bsHorizontal, bsVertical};
  return index >= 0 && index < 7 ? styles[index] : defaultStyle;
}

// The pen is left clear for the caller. Corners may be given in either order: the swaps below
// ensure the +2 lands on the right and bottom edges.
void FillRectBetween(TCanvas* canvas, int x1, int y1, int x2, int y2) {
  canvas->Pen().SetStyle(psClear);
  // Without a pen a rectangle fills one pixel less each way: grow the larger coordinates by 2.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  canvas->Rectangle(x1, y1, x2 + 2, y2 + 2);
}

void DrawPointMarker(TCanvas* canvas, int x, int y, Byte style, Byte size) {
  const TLineBoxScale& scale = LineBoxScale();
  // A marker that rounds to one pixel becomes a single dot in the pen colour; size 1 at pen scale
  // 1.4 rounds to 1.
  if (RoundToNearest(size * scale.P) == 1) {
    canvas->SetPixels(x, y, canvas->Pen().Color());
    return;
  }
  canvas->Pen().SetWidth(RoundToNearest(scale.P));
  canvas->Pen().SetStyle(psSolid);
  canvas->Brush().SetStyle(bsSolid);
  // These are the half extents per direction: size 9 at scale 1 gives 4, so the marker spans
  // x-4..x+4, nine pixels.
  const int a = RoundToNearest(size * scale.SX) / 2;
  const int b = RoundToNearest(size * scale.SY) / 2;
  // The pixel that a one-pixel line leaves out at its end.
  const int e = canvas->Pen().Width() == 1 ? 1 : 0;
  const TPoint square[] = {{x - a, y - b}, {x + a, y - b}, {x + a, y + b}, {x - a, y + b}};
  const TPoint diamond[] = {{x - a, y}, {x, y - b}, {x + a, y}, {x, y + b}};
  switch (style) {
    case 0:  // cross
      canvas->MoveTo(x - a, y - b);
      canvas->LineTo(x + a + e, y + b + e);
      canvas->MoveTo(x - a, y + b);
      canvas->LineTo(x + a + e, y - b - e);
      break;
    case 1:  // plus
      canvas->MoveTo(x - a, y);
      canvas->LineTo(x + a + e, y);
      canvas->MoveTo(x, y + b);
      canvas->LineTo(x, y - b - e);
      break;
    case 2:  // hollow square
      canvas->Brush().SetStyle(bsClear);
      canvas->Polygon(square);
      break;
    case 3:  // filled square
      // Rectangle and Ellipse exclude their right and bottom edges, so +1 makes them 2a+1 pixels
      // wide, like the polygons.
      canvas->Rectangle(x - a, y - b, x + a + 1, y + b + 1);
      break;
    case 4:  // hollow diamond
      canvas->Brush().SetStyle(bsClear);
      canvas->Polygon(diamond);
      break;
    case 5:  // filled diamond
      canvas->Polygon(diamond);
      break;
    case 6:  // hollow circle
      canvas->Brush().SetStyle(bsClear);
      canvas->Ellipse(x - a, y - b, x + a + 1, y + b + 1);
      break;
    case 7:  // filled circle
      canvas->Ellipse(x - a, y - b, x + a + 1, y + b + 1);
      break;
    // Style numbers above 7 draw nothing.
    default:
      break;
  }
}

// The tip is at (x, y). Direction 0 points right, 1 left, 2 up (base below) and 3 down. Length
// runs along the pointing axis and half across it: at scale 1, direction 0 gives the base corners
// (x-9, y±4).
void DrawArrowHead(TCanvas* canvas, bool noArrow, int x, int y, int direction, TColor color) {
  if (!noArrow && direction >= 0 && direction <= 3) {
    canvas->Pen().SetWidth(1);
    canvas->Pen().SetStyle(psSolid);
    canvas->Pen().SetColor(color);
    canvas->Brush().SetColor(color);
    canvas->Brush().SetStyle(bsSolid);
    const TLineBoxScale& scale = LineBoxScale();
    const int length = RoundToNearest(9 * (direction <= 1 ? scale.SX : scale.SY));
    const int half = RoundToNearest(4 * (direction <= 1 ? scale.SY : scale.SX));
    TPoint head[3] = {{x, y}, {}, {}};
    switch (direction) {
      case 0:
        head[1] = {x - length, y + half};
        head[2] = {x - length, y - half};
        break;
      case 1:
        head[1] = {x + length, y + half};
        head[2] = {x + length, y - half};
        break;
      case 2:
        head[1] = {x + half, y + length};
        head[2] = {x - half, y + length};
        break;
      default:
        head[1] = {x + half, y - length};
        head[2] = {x - half, y - length};
        break;
    }
    canvas->Polygon(head);
  }
  // The canvas is left in transparent background mode in every case, including when no head is
  // drawn.
  canvas->SetBkMode(bkTransparent);
}

namespace {

int Middle(const TRect& rect) {
  return (rect.Top + rect.Bottom) / 2;
}

void SetBlackPenAndBrush(TCanvas& canvas) {
  canvas.Pen().SetColor(clBlack);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Brush().SetColor(clBlack);
  canvas.Brush().SetStyle(bsSolid);
}

}  // namespace

void DrawStyleSample(TCanvas& canvas, TStyleSample sample, int index, const TRect& rect) {
  switch (sample) {
    case TStyleSample::LineStyle: {
      TLiner liner(index, 1, &canvas);
      liner.SetColor(clBlack);
      liner.DrawLine(rect.Left + 3, Middle(rect), rect.Right - 3, Middle(rect));
      break;
    }
    case TStyleSample::LineWidth: {
      // The wider lines start and end further in, so that their square ends keep the same margin.
      static constexpr int Insets[5][2] = {{0, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 3}};
      // The inset row is clamped to 0..4, but the pen width index+1 is not; index 2 gives width 3
      // with insets 1 and 2.
      const int i = std::clamp(index, 0, 4);
      TLiner liner(0, index + 1, &canvas);
      liner.SetColor(clBlack);
      liner.DrawLine(rect.Left + 3 + Insets[i][0], Middle(rect), rect.Right - 3 - Insets[i][1], Middle(rect));
      break;
    }
    case TStyleSample::PointWidth: {
      SetBlackPenAndBrush(canvas);
      const int cx = (rect.Left + rect.Right) / 2;
      const int cy = Middle(rect);
      // Index 0 is a single pixel; index k is a filled square 2k+1 pixels wide, so 2 gives 5 by 5.
      if (index == 0)
        canvas.SetPixels(cx, cy, clBlack);
      else
        canvas.Rectangle(cx - index, cy - index, cx + index + 1, cy + index + 1);
      break;
    }
    case TStyleSample::PointStyle: {
      SetBlackPenAndBrush(canvas);
      // The fixed size 9 is still enlarged by the current line-box scale.
      DrawPointMarker(&canvas, (rect.Left + rect.Right) / 2, Middle(rect), static_cast<Byte>(index), 9);
      break;
    }
    case TStyleSample::Color: {
      // An index outside the palette shows the window colour; the window-coloured pen blends the
      // border into the item.
      canvas.Brush().SetColor(ColorIndexToColor(index, clWindow));
      canvas.Brush().SetStyle(bsSolid);
      canvas.Pen().SetColor(clWindow);
      canvas.Pen().SetStyle(psSolid);
      canvas.Pen().SetWidth(1);
      canvas.Rectangle(rect);
      break;
    }
    case TStyleSample::Brush: {
      // The hatch lies over the window colour the item was filled with; its pattern starts at the
      // item's corner, so every item shows the same stripes.
      const TPoint origin = canvas.BrushOrigin();
      canvas.SetBrushOrigin(TPoint{rect.Left, rect.Top});
      canvas.Brush().SetColor(clBlack);
      // An index outside 0..6 gives a clear brush, so only the window-coloured border is drawn.
      canvas.Brush().SetStyle(BrushIndexToStyle(index, bsClear));
      canvas.Pen().SetColor(clWindow);
      canvas.Pen().SetStyle(psSolid);
      canvas.Pen().SetWidth(1);
      canvas.Rectangle(rect);
      // Restoring the origin keeps later hatched fills on this canvas aligned as before.
      canvas.SetBrushOrigin(origin);
      break;
    }
  }
}
