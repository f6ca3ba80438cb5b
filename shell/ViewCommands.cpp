// The arithmetic of the view commands.
#include "shell/ViewCommands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "document/GraphManager.h"
#include "document/NumberText.h"
#include "document/Utilities.h"
#include "formula/Ipunit.h"

namespace {

// A bound whose magnitude exceeds this is refused.
constexpr Extended kBoundLimit = 1.001E100L;
// A rescaled step beyond this keeps its old value.
constexpr Extended kStepLimit = 1E100L;

Extended R(Extended x) {
  return RoundToShown(x);
}

Extended N(Extended x) {
  return NormalizeNumber(x);
}

Extended Z(Extended x) {
  return CleanFloat(x);
}

// The fields of one axis: its interval, its three steps and its logarithmic scale.
struct TAxisFields {
  Extended& Min;
  Extended& Max;
  std::array<Extended*, 3> Steps;  // numbering, ticks, grid lines across the axis
  Byte Log;
  Extended LogBase;
};

TAxisFields XFields(TDocPropsRecord& p) {
  return TAxisFields{p.MinX, p.MaxX, {&p.NumStepX, &p.TickStepX, &p.VertLinesStep}, p.LogX, p.LogBaseX};
}

TAxisFields YFields(TDocPropsRecord& p) {
  return TAxisFields{p.MinY, p.MaxY, {&p.NumStepY, &p.TickStepY, &p.HorLinesStep}, p.LogY, p.LogBaseY};
}

// The new width over the old one; 0 when either interval is empty, reversed or not finite, so that
// no step follows a ratio that means nothing.
Extended ZoomRatio(Extended newMin, Extended newMax, Extended oldMin, Extended oldMax) {
  const Extended oldWidth = oldMax - oldMin;
  const Extended newWidth = newMax - newMin;
  if (!(oldWidth > 0) || !std::isfinite(oldWidth) || !(newWidth > 0) || !std::isfinite(newWidth)) return 0;
  const Extended ratio = newWidth / oldWidth;
  return std::isfinite(ratio) ? ratio : 0;
}

// The step times the ratio, rounded, when that is a usable step; otherwise the step as it was.
Extended ScaledStep(Extended step, Extended ratio) {
  const Extended t = RoundStepValue(step * ratio);
  return t > 0 && t <= kStepLimit ? t : step;
}

// The checks of a new view, in order; the first failing one's warning.
std::string CheckView(const TDocPropsRecord& props, Extended minX, Extended maxX, Extended minY,
                      Extended maxY) {
  if (std::fabs(minX) > kBoundLimit || std::fabs(maxX) > kBoundLimit) return TooLargeXBoundText;
  if (!(maxX > minX)) return TooSmallXIntervalText;
  if (std::fabs(minY) > kBoundLimit || std::fabs(maxY) > kBoundLimit) return TooLargeYBoundText;
  if (!(maxY > minY)) return TooSmallYIntervalText;
  if ((props.LogX && IsLogBoundTooLarge(maxX, props.LogBaseX)) ||
      (props.LogY && IsLogBoundTooLarge(maxY, props.LogBaseY)))
    return TooLargeLogBoundText;
  return std::string();
}

// Takes a checked view: the bounds (rounded) and, for an axis whose width changed, its steps.
void TakeView(TDocPropsRecord& props, Extended minX, Extended maxX, Extended minY, Extended maxY) {
  const Extended xRatio = ZoomRatio(minX, maxX, props.MinX, props.MaxX);
  const Extended yRatio = ZoomRatio(minY, maxY, props.MinY, props.MaxY);
  props.MinX = R(minX);
  props.MaxX = R(maxX);
  props.MinY = R(minY);
  props.MaxY = R(maxY);
  for (const auto& [axis, ratio] : {std::pair{XFields(props), xRatio}, std::pair{YFields(props), yRatio}}) {
    if (ratio == 0 || N(ratio) == 1) continue;
    for (Extended* step : axis.Steps) *step = ScaledStep(*step, ratio);
  }
}

// Zooms by the mode; false for the other modes.
bool ZoomBounds(int mode, Extended a, Extended b, Extended& low, Extended& high) {
  const Extended c = (a + b) / 2;
  const Extended w = b - a;
  switch (mode) {
    case vmZoomOut:
      low = R(c - w);
      high = R(c + w);
      return true;
    case vmZoomIn:
      low = R(c - w / 4);
      high = R(c + w / 4);
      return true;
    default:
      return false;
  }
}

}  // namespace

Extended RoundStepValue(Extended x) {
  if (x == 0 || !std::isfinite(x)) return x;
  // The scientific form of 20 characters: 12 significant digits.
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 11);
  const std::string scientific(text, written.ptr);
  const std::size_t letter = scientific.find('e');
  Extended m = 0;
  DecimalToExtended(std::string_view(scientific).substr(0, letter), m);
  int e = 0;
  const std::string exponent = scientific.substr(letter + 1);
  std::from_chars(exponent.data() + (exponent[0] == '+' ? 1 : 0), exponent.data() + exponent.size(), e);
  // Halves and fifths of the leading digit, rounded to whole numbers with ties to even.
  const Extended halves = RoundHalfEven(2 * m);
  const Extended fifths = RoundHalfEven(5 * m);
  const bool takeHalves = std::fabs(m - halves / 2) < std::fabs(m - fifths / 5);
  // halves / 2 = 5 * halves / 10 and fifths / 5 = 2 * fifths / 10: the result's decimal digits are
  // whole, so its text reads back correctly rounded.
  const auto digits = static_cast<long long>(takeHalves ? 5 * halves : 2 * fifths);
  Extended value = 0;
  DecimalToExtended(std::to_string(digits) + "E" + std::to_string(e - 1), value);
  return value;
}

int MoveLeftMode(bool xReversed) {
  return xReversed ? vmMoveXDown : vmMoveXUp;
}

int MoveRightMode(bool xReversed) {
  return xReversed ? vmMoveXUp : vmMoveXDown;
}

int MoveUpMode(bool yReversed) {
  return yReversed ? vmMoveYUp : vmMoveYDown;
}

int MoveDownMode(bool yReversed) {
  return yReversed ? vmMoveYDown : vmMoveYUp;
}

std::string ChangeViewSettings(TDocPropsRecord& props, int xMode, int yMode) {
  Extended minX = props.MinX, maxX = props.MaxX;
  {
    const Extended a = props.MinX, b = props.MaxX, w = b - a;
    if (!ZoomBounds(xMode, a, b, minX, maxX) && (xMode == vmMoveXDown || xMode == vmMoveXUp)) {
      const Extended sign = xMode == vmMoveXDown ? -1 : 1;
      minX = R(a + sign * (w / 2));
      maxX = R(b + sign * (w / 2));
      // The half shift vanished in the rounding: shift by the whole width.
      if (minX == a || maxX == b) {
        minX = R(a + sign * w);
        maxX = R(b + sign * w);
      }
    }
  }
  Extended minY = props.MinY, maxY = props.MaxY;
  {
    const Extended a = props.MinY, b = props.MaxY, w = b - a;
    if (!ZoomBounds(yMode, a, b, minY, maxY) && (yMode == vmMoveYUp || yMode == vmMoveYDown)) {
      const Extended sign = yMode == vmMoveYUp ? 1 : -1;
      minY = a + sign * R(N(w / 2));
      maxY = b + sign * R(N(w / 2));
      // The bounds are stored rounded: when either lands back on its old value the half shift
      // vanished, and the whole height is taken.
      if (R(minY) == a || R(maxY) == b) {
        minY = a + sign * R(N(w));
        maxY = b + sign * R(N(w));
      }
    }
  }
  // Checked as they will be stored, so that rounding cannot make a checked interval empty.
  minX = Z(R(minX));
  maxX = Z(R(maxX));
  minY = Z(R(minY));
  maxY = Z(R(maxY));
  std::string message = CheckView(props, minX, maxX, minY, maxY);
  if (message.empty()) TakeView(props, minX, maxX, minY, maxY);
  return message;
}

std::string ZoomToRectSettings(TDocPropsRecord& props, const TGraphManager& manager, int x1, int y1, int x2,
                               int y2) {
  // Each value rounded to the precision the present view shows.
  const auto shownX = [&](int column) {
    return StrToNumber(FormatNumberByRangeEx(manager.ScreenToX(column), props.MaxX - props.MinX,
                                             std::fabs(props.MaxX) + std::fabs(props.MinX)));
  };
  const auto shownY = [&](int row) {
    return StrToNumber(FormatNumberByRangeEx(manager.ScreenToY(row), props.MaxY - props.MinY,
                                             std::fabs(props.MaxY) + std::fabs(props.MinY)));
  };
  Extended ax = shownX(x1), bx = shownX(x2), ay = shownY(y1), by = shownY(y2);
  if (bx < ax) std::swap(ax, bx);
  if (by < ay) std::swap(ay, by);
  const auto clean = [](Extended v) { return N(Z(R(v))); };
  const Extended minX = clean(ax), maxX = clean(bx), minY = clean(ay), maxY = clean(by);
  std::string message = CheckView(props, minX, maxX, minY, maxY);
  if (message.empty()) TakeView(props, minX, maxX, minY, maxY);
  return message;
}

void ScaleGridSteps(TDocPropsRecord& newProps, const TDocPropsRecord& oldProps, bool changeSteps) {
  if (!changeSteps) return;
  TDocPropsRecord old = oldProps;
  const TAxisFields newAxes[2] = {XFields(newProps), YFields(newProps)};
  const TAxisFields oldAxes[2] = {XFields(old), YFields(old)};
  for (int k = 0; k < 2; ++k) {
    const Extended ratio = ZoomRatio(newAxes[k].Min, newAxes[k].Max, oldAxes[k].Min, oldAxes[k].Max);
    if (ratio == 0 || N(ratio) == 1) continue;
    for (std::size_t s = 0; s < 3; ++s) {
      Extended& step = *newAxes[k].Steps[s];
      if (step == *oldAxes[k].Steps[s]) step = ScaledStep(step, ratio);
    }
  }
}

void CenterIntervalSettings(TDocPropsRecord& props) {
  for (const TAxisFields& axis : {XFields(props), YFields(props)}) {
    const Extended w = axis.Max - axis.Min;
    Extended low = Z(R(-w / 2));
    Extended high = Z(R(w / 2));
    if (low == 0 || high == 0) {
      low = Z(R(-w));
      high = Z(R(w));
    }
    if (low != 0 && high != 0) {
      axis.Min = R(low);
      axis.Max = R(high);
    }
  }
}

std::string StandardIntervalsSettings(TDocPropsRecord& props) {
  TDocPropsRecord copy = props;
  copy.MinX = copy.MinY = -10;
  copy.MaxX = copy.MaxY = 10;
  for (const TAxisFields& axis : {XFields(copy), YFields(copy)})
    for (Extended* step : axis.Steps) *step = 1;
  if ((copy.LogX && IsLogBoundTooLarge(10, copy.LogBaseX)) ||
      (copy.LogY && IsLogBoundTooLarge(10, copy.LogBaseY)))
    return TooLargeLogBoundText;
  props = copy;
  return std::string();
}

void TrigonometricalSetSettings(TDocPropsRecord& props) {
  props.CoeffX = 3.1415927L;
  props.AddNameX.SetText("p");
  props.NumsXFont.Name.SetText("Symbol");
  props.NumsYFont.Name.SetText("Symbol");
}
