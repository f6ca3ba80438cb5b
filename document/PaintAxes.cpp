// The frame of reference of a document: the grid, the polar grid, the axes with their names and
// arrows, the ticks and the number labels.
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "document/Annotations.h"
#include "document/GraphManager.h"
#include "document/LineBox.h"
#include "document/Liner.h"
#include "document/NumberText.h"
#include "formula/Ipunit.h"
#include "platform/Restore.h"

namespace {

// A step may be doubled until the view holds at most 500 of them, so no loop below runs more than
// a few hundred times; the caps only guard against values no view can have.
constexpr int MaxTicks = 1100;
// Bounds the doubling loop in LoopStep; if doubling has made the step infinite before this cap is
// reached, LoopStep gives nothing.
constexpr int MaxDoublings = 40000;

// A row or column no pixel has; used for an axis that lies nowhere on the canvas.
constexpr int NoPixel = INT_MIN;

// The tick and radius loops compare values through this rather than raw, so their bounds are
// tested on normalized images of the numbers.
Extended NN(Extended x) {
  return NormalizeNumber(x);
}

// Gives 1 for an even width and 0 for an odd one, so a band of w pixels centred on a pixel stays w
// wide: for w = 4 the band runs from p - 2 to p + 1, and for w = 3 from p - 1 to p + 1.
int EvenFix(int width) {
  return width % 2 == 0 ? 1 : 0;
}

// The step of a tick loop: doubled while the view holds more than 500 of them; nothing for a step
// or view that is not positive and finite.
std::optional<Extended> LoopStep(Extended step, Extended min, Extended max) {
  // NaN, infinite, zero or negative steps and reversed views give nothing; min == max passes,
  // because 0 / s is never above 500.
  if (!(std::isfinite(step) && step > 0 && std::isfinite(min) && std::isfinite(max) && max >= min)) return {};
  Extended s = step;
  // Example: a view from -10 to 10 with step 0.01 holds 2000 steps, so the step becomes 0.02 (1000
  // steps) and then 0.04 (500 steps, no longer above 500), which is kept.
  for (int i = 0; (max - min) / s > 500 && i < MaxDoublings; ++i) s *= 2;
  // Enough doublings can overflow the step to infinity, which would make the tick loop useless.
  if (!std::isfinite(s)) return {};
  return s;
}

// The common tick loop: every multiple t of the step s from the first one not below min to the last
// one not above max, compared through their normalized images.
template <class Handle>
void ForEachTick(Extended s, Extended min, Extended max, Handle handle) {
  // Starts one step below the truncated multiple, so the first tick not below min is reached on
  // both signs: min = -3.5 with s = 1 starts at -4 (skipped) and draws from -3; min = 2.5 starts
  // at 1 and draws from 3.
  Extended t = (std::trunc(min / s) - 1) * s;
  for (int i = 0; i < MaxTicks; ++i) {
    if (NN(t) >= NN(min)) handle(t);
    const Extended next = t + s;
    if (!(next > t)) break;  // the step is below the spacing of numbers near t
    t = next;
    // Ends after the first value beyond max; MaxTicks bounds the handler calls to 1100 even if
    // that never happens.
    if (NN(t) > NN(max)) break;
  }
}

// A text box: either its horizontal or its vertical pair of sides; the other pair is unset.
void JoinHorizontal(TRect& extent, int left, int right) {
  // Only widens the pair: each join takes the smaller left and the larger right of the extent and
  // the new box.
  extent.Left = std::min(extent.Left, left);
  extent.Right = std::max(extent.Right, right);
}

void JoinVertical(TRect& extent, int top, int bottom) {
  extent.Top = std::min(extent.Top, top);
  extent.Bottom = std::max(extent.Bottom, bottom);
}

// The left edge of a text drawn with the horizontal alignment at x.
int TextLeft(unsigned align, int x, int width) {
  // With width 30 at x = 100, taRight gives 70 and taCenter gives 85; any other horizontal flag
  // leaves 100.
  if ((align & taHorizontalMask) == taRight) return x - width;
  if ((align & taHorizontalMask) == taCenter) return x - width / 2;
  return x;
}

int TextTop(unsigned align, int y, int height) {
  // Only taBottom moves the box up by its height; every other vertical flag is treated as a top
  // edge.
  return (align & taVerticalMask) == taBottom ? y - height : y;
}

}  // namespace

// ---- Grid ----

void TGraphManager::PaintGrid() {
  TCanvas* canvas = Canvas();
  if (!canvas) return;
  const TDocPropsRecord& s = DrawSettings();
  int xa = NoPixel;
  int ya = NoPixel;
  // An axis position that maps to no pixel leaves NoPixel, which no grid pixel can equal, so no
  // grid line is skipped for that axis.
  if (!TryXToScreen(YAxisPosition(), xa)) xa = NoPixel;
  if (!TryYToScreen(XAxisPosition(), ya)) ya = NoPixel;
  const TRect plot = GetPlotRect();
  // The columns and rows where an axis or the box is drawn get no grid line.
  int skipColumn1 = NoPixel;
  // With crossed axes, only the shown axes' own row and column are skipped. With boxed axes, the
  // box follows the X axis flag, so the axis row and column plus the box's top row and right
  // column are skipped only when it is shown.
  int skipColumn2 = NoPixel;
  int skipRow1 = NoPixel;
  int skipRow2 = NoPixel;
  if (!s.BoxedAxes) {
    if (s.AxisYShown) skipColumn1 = xa;
    if (s.AxisXShown) skipRow1 = ya;
  } else if (s.AxisXShown) {
    skipColumn1 = xa;
    skipColumn2 = plot.Right;
    skipRow1 = ya;
    skipRow2 = plot.Top;
  }
  if (s.VertLinesShown) {
    // An invalid step or view draws no vertical lines at all, instead of looping without end.
    if (const auto step = LoopStep(s.VertLinesStep, s.MinX, s.MaxX)) {
      ForEachTick(*step, s.MinX, s.MaxX, [&](Extended t) {
        int px = 0;
        // A value that maps to no pixel, or that lands on a skipped column, gets no line; the rest
        // of the ticks are still drawn.
        if (!TryXToScreen(t, px) || px == skipColumn1 || px == skipColumn2) return;
        canvas->Pen().SetColor(s.VertLinesColor);
        DrawPatternLine(px, plot.Top, px, plot.Bottom, canvas, s.VertLinesStyle, s.VertLinesWidth);
      });
    }
  }
  if (s.HorLinesShown) {
    if (const auto step = LoopStep(s.HorLinesStep, s.MinY, s.MaxY)) {
      ForEachTick(*step, s.MinY, s.MaxY, [&](Extended t) {
        int py = 0;
        if (!TryYToScreen(t, py) || py == skipRow1 || py == skipRow2) return;
        canvas->Pen().SetColor(s.HorLinesColor);
        DrawPatternLine(plot.Left, py, plot.Right, py, canvas, s.HorLinesStyle, s.HorLinesWidth);
      });
    }
  }
}

void TGraphManager::PaintPolarGrid() {
  TCanvas* canvas = Canvas();
  if (!canvas) return;
  const TDocPropsRecord& s = DrawSettings();
  // Circles and rays are drawn only when both axes are linear.
  if (s.LogX || s.LogY) return;
  // m, the largest coordinate magnitude in the view, is the outermost radius. In the negated test
  // that follows, a NaN from a view with no width fails too; a view from 100 to 110 gives 110 / 10
  // = 11 and draws no polar grid.
  const Extended m = std::max({std::fabs(s.MinX), std::fabs(s.MaxX), std::fabs(s.MinY), std::fabs(s.MaxY)});
  // The origin is too far from the view (or the view has no extent).
  if (!(m / (s.MaxX - s.MinX) <= 10 && m / (s.MaxY - s.MinY) <= 10)) return;
  // Radii are multiples of the radius step from 0 to m, doubled by LoopStep until there are at
  // most 500 circles.
  const auto radiusStep = LoopStep(s.RadiusStep, 0, m);
  if (!radiusStep) return;
  const Extended r = *radiusStep;
  const TRect plot = GetPlotRect();
  const TClipRegion clip = canvas->ClipRegion();
  // The canvas clip is put back on every way out, including the early returns for rays.
  const TScopeExit clipBack([canvas, &clip]() noexcept { canvas->SetClipRegion(clip); });
  canvas->IntersectClipRect(TRect{plot.Left, plot.Top, plot.Right + 1, plot.Bottom + 1});

  canvas->Pen().SetColor(s.CirclesColor);
  canvas->Pen().SetStyle(psSolid);
  canvas->Pen().SetWidth(s.CirclesWidth);
  canvas->Brush().SetStyle(bsClear);
  // rho advances even when circles are hidden, so after the loop it is one step past the last
  // radius, and the rays use that radius.
  Extended rho = r;
  for (int i = 0; i < MaxTicks && NN(rho) <= NN(m); ++i) {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    if (s.CirclesShown && TryXToScreen(-rho, x1) && TryYToScreen(-rho, y1) && TryXToScreen(rho, x2) &&
        TryYToScreen(rho, y2)) {
      // Screen coordinates may run either way, so the corners are ordered first; the far sides are
      // then moved out by one pixel.
      if (x1 > x2) std::swap(x1, x2);
      if (y1 > y2) std::swap(y1, y2);
      ++x2;
      ++y2;
      // A circle whose bounding box lies wholly above or left of the canvas origin, or past the
      // plot's right or bottom edge, is not drawn.
      if (!(x2 < 0 || y2 < 0 || x1 > plot.Right + 1 || y1 > plot.Bottom + 1)) canvas->Ellipse(x1, y1, x2, y2);
    }
    rho += r;
  }

  if (!s.RaysShown) return;
  // Example: with m = 10 and r = 3, circles are drawn at 3, 6 and 9, rho ends at 12, and the rays
  // reach 9.
  const Extended radius = rho - r;  // the last radius not above m
  // Angles are in half-turns, from 0 to 2, multiplied by pi below; a step of 0.25 gives rays every
  // 45 degrees, with nine values from 0 to 2, so the last ray repeats the first.
  const auto angleStep = LoopStep(s.AngleStep, 0, 2);
  if (!angleStep || !(radius > 0)) return;
  canvas->Pen().SetColor(s.RaysColor);
  canvas->Pen().SetStyle(psSolid);
  canvas->Pen().SetWidth(s.RaysWidth);
  int ox = 0;
  int oy = 0;
  // Rays start at the origin, so nothing is drawn when it has no pixel.
  if (!TryXToScreen(0, ox) || !TryYToScreen(0, oy)) return;
  Extended theta = 0;
  for (int i = 0; i < MaxTicks && NN(theta) <= 2; ++i) {
    int ex = 0;
    int ey = 0;
    if (TryXToScreen(NN(std::cos(theta * std::numbers::pi_v<Extended>) * radius), ex) &&
        TryYToScreen(NN(std::sin(theta * std::numbers::pi_v<Extended>) * radius), ey)) {
      canvas->MoveTo(ox, oy);
      canvas->LineTo(ex, ey);
      // The end pixel of each ray is also coloured with the pen colour.
      canvas->SetPixels(ex, ey, canvas->Pen().Color());
    }
    theta += *angleStep;
  }
}

// ---- Axes ----

void TGraphManager::PaintAxes() {
  if (DrawSettings().BoxedAxes) {
    PaintBoxedAxes();
  } else {
    PaintCrossedAxes();
  }
}

void TGraphManager::PaintCrossedAxes() {
  TCanvas* canvas = Canvas();
  if (!canvas) return;
  const TDocPropsRecord& s = DrawSettings();
  const TLineBoxScale& scale = LineBoxScale();
  const TRect plot = GetPlotRect();
  // The gap and the arrow length follow the line box scale; at SX = 1 the X axis reaches 6 + 9 =
  // 15 pixels past each side of the plot.
  const int gapX = RoundHalfEvenInt(6 * scale.SX);
  const int arrowX = RoundHalfEvenInt(9 * scale.SX);
  const int gapY = RoundHalfEvenInt(6 * scale.SY);
  const int arrowY = RoundHalfEvenInt(9 * scale.SY);
  int ya = 0;
  if (s.AxisXShown && TryYToScreen(XAxisPosition(), ya)) {
    if (s.AxisXNameShown) {
      ApplyFontRecord(canvas, s.AxisXNameFont);
      if (s.AxisXNameColAsAxis) canvas->Font().SetColor(s.AxisXColor);
      canvas->SetBkMode(bkTransparent);
      // The name goes 4 scaled pixels from the axis, on the side opposite the numbers.
      const int y =
          s.NumsXBelow ? ya - RoundHalfEvenInt(4 * scale.SY) : ya + RoundHalfEvenInt(4 * scale.SY) + 1;
      const unsigned vertical = s.NumsXBelow ? taBottom : taTop;
      // With AxisXDirection the arrow points right, and the name is right-aligned to its tip;
      // otherwise it is left-aligned to the left tip.
      if (s.AxisXDirection) {
        canvas->SetTextAlign(taRight | vertical);
        canvas->TextOut(plot.Right + arrowX + gapX, y, s.AxisXName.Text());
      } else {
        canvas->SetTextAlign(taLeft | vertical);
        canvas->TextOut(plot.Left - arrowX - gapX, y, s.AxisXName.Text());
      }
      canvas->SetTextAlign(taLeft | taTop);
    }
    canvas->Pen().SetColor(s.AxisXColor);
    canvas->SetBkMode(bkTransparent);
    const int e = gapX + arrowX;
    int x1 = plot.Left - e;
    int x2 = plot.Right + e;
    // A line wider than one pixel that has an arrow stops gapX past the plot on the arrow side.
    // The head drawn by PaintArrows at the full reach covers the rest.
    if (s.AxisXWidth > 1 && !s.AxisXNoArrow) {
      if (s.AxisXDirection) {
        x2 = plot.Right + gapX;
      } else {
        x1 = plot.Left - gapX;
      }
    }
    DrawPatternLine(x1, ya, x2, ya, canvas, s.AxisXStyle, s.AxisXWidth);
  }
  int xa = 0;
  if (s.AxisYShown && TryXToScreen(YAxisPosition(), xa)) {
    if (s.AxisYNameShown) {
      ApplyFontRecord(canvas, s.AxisYNameFont);
      if (s.AxisYNameColAsAxis) canvas->Font().SetColor(s.AxisYColor);
      canvas->SetBkMode(bkTransparent);
      // As for X, the name sits opposite the numbers: numbers on the left put the name to the
      // right of the axis, left-aligned.
      const int x =
          s.NumsYLeft ? xa + RoundHalfEvenInt(4 * scale.SX) + 2 : xa - RoundHalfEvenInt(4 * scale.SX) - 1;
      const unsigned horizontal = s.NumsYLeft ? taLeft : taRight;
      if (s.AxisYDirection) {
        canvas->SetTextAlign(horizontal | taTop);
        canvas->TextOut(x, plot.Top - arrowY - gapY - 1, s.AxisYName.Text());
      } else {
        canvas->SetTextAlign(horizontal | taBottom);
        canvas->TextOut(x, plot.Bottom + arrowY + gapY + 1, s.AxisYName.Text());
      }
      canvas->SetTextAlign(taLeft | taTop);
    }
    canvas->Pen().SetColor(s.AxisYColor);
    canvas->SetBkMode(bkTransparent);
    const int e = gapY + arrowY;
    int y1 = plot.Top - e;
    int y2 = plot.Bottom + e;
    // As for the X axis, a wide line with an arrow stops short on the arrow side and leaves the
    // rest to the head.
    if (s.AxisYWidth > 1 && !s.AxisYNoArrow) {
      if (s.AxisYDirection) {
        y1 = plot.Top - gapY;
      } else {
        y2 = plot.Bottom + gapY;
      }
    }
    DrawPatternLine(xa, y1, xa, y2, canvas, s.AxisYStyle, s.AxisYWidth);
  }
}

void TGraphManager::PaintBoxedAxes() {
  TCanvas* canvas = Canvas();
  if (!canvas) return;
  const TDocPropsRecord& s = DrawSettings();
  // The box uses the X axis flag, colour, style and width for all four sides.
  if (!s.AxisXShown) return;
  const TRect p = GetPlotRect();
  // The corners run clockwise, and each side goes from corner i to corner i + 1, the last one
  // closing back to the first.
  const TPoint corners[] = {{p.Left, p.Top}, {p.Right, p.Top}, {p.Right, p.Bottom}, {p.Left, p.Bottom}};
  for (int i = 0; i < 4; ++i) {
    const TPoint a = corners[i];
    const TPoint b = corners[(i + 1) % 4];
    canvas->Pen().SetColor(s.AxisXColor);
    DrawPatternLine(a.X, a.Y, b.X, b.Y, canvas, s.AxisXStyle, s.AxisXWidth);
  }
}

void TGraphManager::PaintArrows() {
  TCanvas* canvas = Canvas();
  if (!canvas) return;
  const TDocPropsRecord& s = DrawSettings();
  if (s.BoxedAxes) return;
  const TLineBoxScale& scale = LineBoxScale();
  const TRect plot = GetPlotRect();
  int ya = 0;
  if (s.AxisXShown && TryYToScreen(XAxisPosition(), ya)) {
    // This reach equals gapX + arrowX in PaintCrossedAxes, so the head sits where the thin axis
    // line ends; the codes 0 to 3 are passed for the right, left, top and bottom ends.
    const int reach = RoundHalfEvenInt(6 * scale.SX) + RoundHalfEvenInt(9 * scale.SX);
    if (s.AxisXDirection) {
      DrawArrowHead(canvas, s.AxisXNoArrow, plot.Right + reach, ya, 0, s.AxisXColor);
    } else {
      DrawArrowHead(canvas, s.AxisXNoArrow, plot.Left - reach, ya, 1, s.AxisXColor);
    }
  }
  int xa = 0;
  if (s.AxisYShown && TryXToScreen(YAxisPosition(), xa)) {
    const int reach = RoundHalfEvenInt(6 * scale.SY) + RoundHalfEvenInt(9 * scale.SY);
    if (s.AxisYDirection) {
      DrawArrowHead(canvas, s.AxisYNoArrow, xa, plot.Top - reach, 2, s.AxisYColor);
    } else {
      DrawArrowHead(canvas, s.AxisYNoArrow, xa, plot.Bottom + reach, 3, s.AxisYColor);
    }
  }
}

// ---- Ticks ----

void TGraphManager::PaintTicks() {
  TCanvas* canvas = Canvas();
  if (!canvas) return;
  const TDocPropsRecord& s = DrawSettings();
  const TLineBoxScale& scale = LineBoxScale();
  int xa = NoPixel;
  int ya = NoPixel;
  if (!TryXToScreen(YAxisPosition(), xa)) xa = NoPixel;
  if (!TryYToScreen(XAxisPosition(), ya)) ya = NoPixel;
  // Only crossed axes skip the tick where the two axes meet.
  const bool crossed = !s.BoxedAxes;
  canvas->Pen().SetStyle(psSolid);
  canvas->Pen().SetWidth(1);

  if (s.TicksXShown && s.AxisXShown && ya != NoPixel) {
    canvas->Pen().SetColor(s.TicksXColAsAxis ? s.AxisXColor : s.TickColorX);
    const int w = s.AxisXWidth;
    const int length = s.TickLengthX;
    // The number of one-pixel strokes is the axis width carried from the vertical to the
    // horizontal scale and clamped to 0..1000; width 3 at equal scales gives 3 columns.
    const int count = std::clamp(RoundHalfEvenInt(w / scale.SY * scale.SX), 0, 1000);
    // Ticks cross the axis band and reach length pixels past it on each side: ya = 100, length 4
    // and w = 3 give a stroke from row 105 to row 94.
    const int from = ya + length + w / 2 - EvenFix(w);
    const int to = ya - length - 1 - w / 2;
    if (const auto step = LoopStep(s.TickStepX, s.MinX, s.MaxX)) {
      ForEachTick(*step, s.MinX, s.MaxX, [&](Extended t) {
        int px = 0;
        // On crossed axes, a tick on the Y axis column would overdraw that axis, so it is skipped.
        if (!TryXToScreen(t, px) || (crossed && s.AxisYShown && px == xa)) return;
        for (int c = px - count / 2; c <= px + count / 2 - EvenFix(count); ++c) {
          canvas->MoveTo(c, from);
          canvas->LineTo(c, to);
        }
      });
    }
  }
  // In boxed mode the Y ticks follow the X axis flag, because the box is drawn with it.
  const bool yAxisThere = crossed ? s.AxisYShown != 0 : s.AxisXShown != 0;
  if (s.TicksYShown && yAxisThere && xa != NoPixel) {
    canvas->Pen().SetColor(s.TicksYColAsAxis ? s.AxisYColor : s.TickColorY);
    const int w = s.AxisYWidth;
    const int length = s.TickLengthY;
    const int count = std::clamp(RoundHalfEvenInt(w / scale.SX * scale.SY), 0, 1000);
    const int from = xa + length + w / 2 - EvenFix(w);
    const int to = xa - length - 1 - w / 2;
    if (const auto step = LoopStep(s.TickStepY, s.MinY, s.MaxY)) {
      ForEachTick(*step, s.MinY, s.MaxY, [&](Extended t) {
        int py = 0;
        if (!TryYToScreen(t, py) || (crossed && s.AxisXShown && py == ya)) return;
        for (int r = py - count / 2; r <= py + count / 2 - EvenFix(count); ++r) {
          canvas->MoveTo(from, r);
          canvas->LineTo(to, r);
        }
      });
    }
  }
}

// ---- Number labels ----

bool TGraphManager::XNumbersShown() const {
  const TDocPropsRecord& s = DrawSettings();
  return s.NumsXShown && s.AxisXShown;
}

bool TGraphManager::YNumbersShown() const {
  const TDocPropsRecord& s = DrawSettings();
  // In boxed mode the Y numbers follow the X axis flag, as the box does.
  return s.NumsYShown && (s.BoxedAxes ? s.AxisXShown : s.AxisYShown);
}

namespace {

std::string LogLabelText(const std::string& text, Extended base) {
  // On a base-10 axis, a whole exponent is printed as the power itself: the text "3" gives
  // FormatNumber(1000).
  if (NN(base) == 10) {
    const Extended v = StrToNumber(text);
    if (std::fabs(v - std::trunc(v)) < 1E-100L) {
      // The exponent is clamped before the int cast, so a huge label cannot overflow it.
      const Extended exponent = std::clamp<Extended>(RoundHalfEven(v), -100000, 100000);
      return FormatNumber(Power10(static_cast<int>(exponent)));
    }
  }
  const std::string baseText = FormatNumber(base);
  // Other bases print base^exponent, with parentheses around a negative or already powered
  // exponent: base 2 with "-1" gives "2^(-1)".
  if (text.find('-') != std::string::npos || text.find('^') != std::string::npos) {
    return baseText + "^(" + text + ")";
  }
  return baseText + "^" + text;
}

// The label text of t on an axis with the loop step s and the view min .. max.
std::string NumberText(Extended t, Extended s, Extended min, Extended max) {
  // A tick within a thousandth of a step from zero reads "0", so rounding residue such as 1E-17
  // with step 0.5 is not printed as a number.
  if (std::fabs(t / s) < 0.001L) return "0";
  return FormatNumberByRange(t, max - min, std::fabs(max) + std::fabs(min));
}

}  // namespace

std::string TGraphManager::LogLabelTextX(const std::string& text) const {
  return LogLabelText(text, Settings().LogBaseX);
}

std::string TGraphManager::LogLabelTextY(const std::string& text) const {
  return LogLabelText(text, Settings().LogBaseY);
}

void TGraphManager::PaintNumbers(bool draw, TRect& extent) {
  const TRect plot = GetPlotRect();
  // The extent starts inside out, so each join takes a label's side against the opposite plot
  // edge, and a pair no label touches stays inverted.
  extent = TRect{plot.Right, plot.Bottom, plot.Left, plot.Top};
  TCanvas* canvas = Canvas();
  if (!canvas) return;
  const TDocPropsRecord& s = DrawSettings();
  canvas->SetBkMode(bkTransparent);
  // The zero is printed on each axis unless it is printed once at the crossing. That happens only
  // when the origin is in view, both axes are shown and crossed, and neither is logarithmic.
  const bool showZero = s.MinX > 0 || s.MaxX < 0 || s.MinY > 0 || s.MaxY < 0 || !s.AxisXShown ||
                        !s.AxisYShown || s.LogX || s.LogY || s.BoxedAxes;
  int xa = NoPixel;
  int ya = NoPixel;
  if (!TryXToScreen(YAxisPosition(), xa)) xa = NoPixel;
  if (!TryYToScreen(XAxisPosition(), ya)) ya = NoPixel;
  if (XNumbersShown() && ya != NoPixel) PaintXNumbers(draw, extent, showZero, ya);
  if (YNumbersShown() && xa != NoPixel) PaintYNumbers(draw, extent, showZero, xa);
  // The single origin label needs both axis pixels, since it sits beside the crossing.
  if (!showZero && (XNumbersShown() || YNumbersShown()) && xa != NoPixel && ya != NoPixel) {
    PaintOriginNumber(draw, extent, xa, ya);
  }
  canvas->SetTextAlign(taLeft | taTop);
}

void TGraphManager::PaintXNumbers(bool draw, TRect& extent, bool showZero, int ya) {
  TCanvas* canvas = Canvas();
  const TDocPropsRecord& s = DrawSettings();
  const TLineBoxScale& scale = LineBoxScale();
  // Boxed axes always put the X numbers below and the Y numbers left.
  const bool below = s.NumsXBelow || s.BoxedAxes;
  ApplyFontRecord(canvas, s.NumsXFont);
  if (s.NumsXColAsAxis) canvas->Font().SetColor(s.AxisXColor);
  const int w = s.AxisXWidth;
  const int length = s.TickLengthX;
  // Labels sit 2·sqrt(SY) pixels past the tick ends; at SY = 1 with w = 1 and length 4, below-axis
  // labels start at ya + 6.
  const int y = below ? ya + RoundHalfEvenInt(std::sqrt(scale.SY) * 2) + w / 2 - EvenFix(w) + length
                      : ya - RoundHalfEvenInt(std::sqrt(scale.SY) * 2) - w / 2 + EvenFix(w) - length;
  const unsigned align = taCenter | (below ? taTop : taBottom);
  const std::string suffix = s.AddNameX.Text();
  const auto step = LoopStep(s.NumStepX, s.MinX, s.MaxX);
  if (!step) return;
  ForEachTick(*step, s.MinX, s.MaxX, [&](Extended t) {
    int px = 0;
    if (!TryXToScreen(t, px)) return;
    std::string text = NumberText(t, *step, s.MinX, s.MaxX);
    // The zero is left to PaintOriginNumber when that one draws it.
    if (text == "0" && !showZero) return;
    // On a log axis the label text is taken as the exponent and rewritten by LogLabelText before
    // the unit suffix is added.
    if (s.LogX) text = LogLabelTextX(text);
    text += suffix;
    canvas->SetTextAlign(align);
    if (draw) {
      canvas->TextOut(px, y, text);
    } else {
      const TSize size = canvas->TextExtent(text);
      // X labels only grow the vertical pair of the extent.
      JoinVertical(extent, TextTop(align, y, size.cy), TextTop(align, y, size.cy) + size.cy);
    }
    canvas->SetTextAlign(taLeft | taTop);
  });
}

void TGraphManager::PaintYNumbers(bool draw, TRect& extent, bool showZero, int xa) {
  TCanvas* canvas = Canvas();
  const TDocPropsRecord& s = DrawSettings();
  const TLineBoxScale& scale = LineBoxScale();
  const bool left = s.NumsYLeft || s.BoxedAxes;
  ApplyFontRecord(canvas, s.NumsYFont);
  if (s.NumsYColAsAxis) canvas->Font().SetColor(s.AxisYColor);
  const int w = s.AxisYWidth;
  const int length = s.TickLengthY;
  const int x = left ? xa - length - RoundHalfEvenInt(std::sqrt(scale.SX) * 3) - w / 2
                     : xa + RoundHalfEvenInt(std::sqrt(scale.SX) * 3) + length + w / 2;
  const unsigned align = (left ? taRight : taLeft) | taTop;
  const std::string suffix = s.AddNameY.Text();
  const auto step = LoopStep(s.NumStepY, s.MinY, s.MaxY);
  if (!step) return;
  ForEachTick(*step, s.MinY, s.MaxY, [&](Extended t) {
    int py = 0;
    if (!TryYToScreen(t, py)) return;
    std::string text = NumberText(t, *step, s.MinY, s.MaxY);
    if (text == "0" && !showZero) return;
    if (s.LogY) text = LogLabelTextY(text);
    text += suffix;
    const TSize size = canvas->TextExtent(text);
    // Alignment is taTop, so the label is centred on its tick row by hand, using its height.
    const int y = py - size.cy / 2;
    canvas->SetTextAlign(align);
    if (draw) {
      canvas->TextOut(x, y, text);
    } else {
      // Y labels only grow the horizontal pair of the extent.
      JoinHorizontal(extent, TextLeft(align, x, size.cx), TextLeft(align, x, size.cx) + size.cx);
    }
    canvas->SetTextAlign(taLeft | taTop);
  });
}

void TGraphManager::PaintOriginNumber(bool draw, TRect& extent, int xa, int ya) {
  TCanvas* canvas = Canvas();
  const TDocPropsRecord& s = DrawSettings();
  const TLineBoxScale& scale = LineBoxScale();
  // The origin label takes the X number font when X numbers are shown, and the Y number font
  // otherwise.
  if (XNumbersShown()) {
    ApplyFontRecord(canvas, s.NumsXFont);
    if (s.NumsXColAsAxis) canvas->Font().SetColor(s.AxisXColor);
  } else {
    ApplyFontRecord(canvas, s.NumsYFont);
    if (s.NumsYColAsAxis) canvas->Font().SetColor(s.AxisYColor);
  }
  const int yWidth = s.AxisYWidth;
  const int w = s.AxisXWidth;
  unsigned align = 0;
  int x = 0;
  // The "0" goes into the corner beside both axes, on the sides the numbers use, offset past half
  // of the Y axis width.
  if (s.NumsYLeft) {
    align |= taRight;
    x = xa - RoundHalfEvenInt(std::sqrt(scale.SX)) - yWidth / 2;
  } else {
    align |= taLeft;
    x = xa + RoundHalfEvenInt(std::sqrt(scale.SX)) + yWidth / 2;
  }
  int y = 0;
  if (s.NumsXBelow) {
    align |= taTop;
    y = ya + RoundHalfEvenInt(std::sqrt(scale.SY) - 1) + w / 2 - EvenFix(w);
  } else {
    align |= taBottom;
    y = ya + RoundHalfEvenInt(std::sqrt(scale.SY)) - w / 2;
  }
  canvas->SetTextAlign(align);
  if (draw) {
    canvas->TextOut(x, y, "0");
  } else {
    const TSize size = canvas->TextExtent("0");
    const int left = TextLeft(align, x, size.cx);
    const int top = TextTop(align, y, size.cy);
    JoinHorizontal(extent, left, left + size.cx);
    JoinVertical(extent, top, top + size.cy);
  }
  canvas->SetTextAlign(taLeft | taTop);
}
