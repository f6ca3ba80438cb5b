// The arithmetic of the view commands: zooms and moves with their rounding and refusals, the steps
// that follow a zoom, the zoom to a dragged rectangle, centring and the preset sets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "document/GraphManager.h"
#include "document/NumberText.h"
#include "shell/ViewCommands.h"

namespace {

TDocPropsRecord Settings(Extended minX, Extended maxX, Extended minY, Extended maxY) {
  TDocPropsRecord props;
  SetDefaultDocProps(props);
  props.MinX = minX;
  props.MaxX = maxX;
  props.MinY = minY;
  props.MaxY = maxY;
  props.NumStepX = props.TickStepX = props.VertLinesStep = 1;
  props.NumStepY = props.TickStepY = props.HorLinesStep = 1;
  return props;
}

// Shown values compare as their texts, which is what a user reads.
std::string Shown(Extended x) {
  return FormatNumber(x);
}

TEST(RoundStepValue, OneDigitOrAHalfOrAFifthOfIt) {
  const struct {
    Extended x;
    const char* rounded;
  } cases[] = {
      {2.34L, "2.4"},       {0.0126L, "0.012"}, {17, "16"},         {1.26L, "1.2"}, {1, "1"},
      {7.5L, "7.5"},        {9.99999L, "10"},   {1.25L, "1.2"},     {1.75L, "1.8"}, {-2.34L, "-2.4"},
      {3E-5L, "3*10^(-5)"}, {0.125L, "0.12"},   {4E99L, "4*10^99"}, {0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Shown(RoundStepValue(c.x)), c.rounded) << static_cast<double>(c.x);
  EXPECT_TRUE(std::isinf(RoundStepValue(std::numeric_limits<Extended>::infinity())));
  EXPECT_TRUE(std::isnan(RoundStepValue(std::numeric_limits<Extended>::quiet_NaN())));
}

TEST(ViewCommands, MovesFollowTheAxisDirection) {
  EXPECT_EQ(MoveLeftMode(false), vmMoveXUp);
  EXPECT_EQ(MoveRightMode(false), vmMoveXDown);
  EXPECT_EQ(MoveUpMode(false), vmMoveYDown);
  EXPECT_EQ(MoveDownMode(false), vmMoveYUp);
  EXPECT_EQ(MoveLeftMode(true), vmMoveXDown);
  EXPECT_EQ(MoveRightMode(true), vmMoveXUp);
  EXPECT_EQ(MoveUpMode(true), vmMoveYUp);
  EXPECT_EQ(MoveDownMode(true), vmMoveYDown);
}

TEST(ViewCommands, ZoomsAndMovesGiveTheirIntervals) {
  const struct {
    const char* name;
    Extended minX, maxX, minY, maxY;
    int xMode, yMode;
    const char *newMinX, *newMaxX, *newMinY, *newMaxY;
    const char* xStep;  // every X step, after 1
    const char* yStep;
  } cases[] = {
      {"zoom in X", 0, 1, -10, 10, vmZoomIn, vmUnchanged, "0.25", "0.75", "-10", "10", "0.5", "1"},
      {"zoom out X", 0, 1, -10, 10, vmZoomOut, vmUnchanged, "-0.5", "1.5", "-10", "10", "2", "1"},
      {"zoom in both", -10, 10, -5, 5, vmZoomIn, vmZoomIn, "-5", "5", "-2.5", "2.5", "0.5", "0.5"},
      {"zoom out Y", -10, 10, 0, 3, vmUnchanged, vmZoomOut, "-10", "10", "-1.5", "4.5", "1", "2"},
      {"move X up", 0, 1, -10, 10, vmMoveXUp, vmUnchanged, "0.5", "1.5", "-10", "10", "1", "1"},
      {"move X down", 0, 1, -10, 10, vmMoveXDown, vmUnchanged, "-0.5", "0.5", "-10", "10", "1", "1"},
      {"move Y up", -10, 10, 0, 1, vmUnchanged, vmMoveYUp, "-10", "10", "0.5", "1.5", "1", "1"},
      {"move Y down", -10, 10, 0, 1, vmUnchanged, vmMoveYDown, "-10", "10", "-0.5", "0.5", "1", "1"},
      // Half the width is shown exactly in the scientific form.
      {"move a tiny interval", 0, 1E-7L, -10, 10, vmMoveXUp, vmUnchanged, "5*10^(-8)", "1.5*10^(-7)", "-10",
       "10", "1", "1"},
      // Half a unit of the last shown decimal rounds back onto the bound: the whole width is taken.
      {"move by the whole width", 1, 1.0000001L, -10, 10, vmMoveXUp, vmUnchanged, "1.0000001", "1.0000002",
       "-10", "10", "1", "1"},
      {"move Y by the whole height", -10, 10, 1, 1.0000001L, vmUnchanged, vmMoveYUp, "-10", "10", "1.0000001",
       "1.0000002", "1", "1"},
      // Bounds of magnitude below 1e-20 become 0.
      {"tiny bound becomes 0", -1E-21L, 1, -10, 10, vmMoveXUp, vmUnchanged, "0.5", "1.5", "-10", "10", "1",
       "1"},
  };
  for (const auto& c : cases) {
    TDocPropsRecord props = Settings(c.minX, c.maxX, c.minY, c.maxY);
    EXPECT_EQ(ChangeViewSettings(props, c.xMode, c.yMode), "") << c.name;
    EXPECT_EQ(Shown(props.MinX), c.newMinX) << c.name;
    EXPECT_EQ(Shown(props.MaxX), c.newMaxX) << c.name;
    EXPECT_EQ(Shown(props.MinY), c.newMinY) << c.name;
    EXPECT_EQ(Shown(props.MaxY), c.newMaxY) << c.name;
    for (Extended step : {props.NumStepX, props.TickStepX, props.VertLinesStep})
      EXPECT_EQ(Shown(step), c.xStep) << c.name;
    for (Extended step : {props.NumStepY, props.TickStepY, props.HorLinesStep})
      EXPECT_EQ(Shown(step), c.yStep) << c.name;
  }
}

TEST(ViewCommands, StepsFollowTheZoomRoundedAndWithinLimits) {
  TDocPropsRecord props = Settings(0, 1, -10, 10);
  props.NumStepX = 0.2L;
  props.TickStepX = 0.25L;
  props.VertLinesStep = std::numeric_limits<Extended>::denorm_min();
  ASSERT_EQ(ChangeViewSettings(props, vmZoomIn, vmUnchanged), "");
  EXPECT_EQ(Shown(props.NumStepX), "0.1");
  EXPECT_EQ(Shown(props.TickStepX), "0.12");  // 0.125 rounded
  // Halved, the smallest step would vanish: it stays.
  EXPECT_EQ(props.VertLinesStep, std::numeric_limits<Extended>::denorm_min());

  // A step that would grow beyond 1e100 stays while the interval grows.
  props = Settings(-1E99L, 1E99L, -10, 10);
  props.NumStepX = 6E99L;
  ASSERT_EQ(ChangeViewSettings(props, vmZoomOut, vmUnchanged), "");
  EXPECT_EQ(Shown(props.MaxX), "2*10^99");
  EXPECT_EQ(props.NumStepX, 6E99L);
  EXPECT_EQ(Shown(props.TickStepX), "2");
}

TEST(ViewCommands, RefusedViewsLeaveTheSettings) {
  const struct {
    const char* name;
    Extended minX, maxX, minY, maxY;
    bool logX;
    Extended logBaseX;
    int xMode, yMode;
    const char* message;
  } cases[] = {
      {"X bound too large", -6E99L, 6E99L, -10, 10, false, 10, vmZoomOut, vmUnchanged, TooLargeXBoundText},
      {"Y bound too large", -10, 10, -6E99L, 6E99L, false, 10, vmUnchanged, vmZoomOut, TooLargeYBoundText},
      {"X checked first", -6E99L, 6E99L, -6E99L, 6E99L, false, 10, vmZoomOut, vmZoomOut, TooLargeXBoundText},
      {"X bound just within", -5E99L, 5E99L, -10, 10, false, 10, vmZoomOut, vmUnchanged, ""},
      {"empty X interval", 1, 1, -10, 10, false, 10, vmZoomIn, vmUnchanged, TooSmallXIntervalText},
      {"reversed X interval", 1, 0, -10, 10, false, 10, vmUnchanged, vmZoomIn, TooSmallXIntervalText},
      {"reversed Y interval", -10, 10, 5, -5, false, 10, vmMoveXUp, vmUnchanged, TooSmallYIntervalText},
      {"logarithmic X", 1, 80, 1, 10, true, 10, vmZoomOut, vmUnchanged, TooLargeLogBoundText},
      {"logarithmic X within", 1, 60, 1, 10, true, 10, vmZoomOut, vmUnchanged, ""},
      // Moved up by half its height the interval would round to an empty one: it moves by the whole
      // height instead (see the intervals test), so only a truly empty one is refused.
      {"empty Y interval", -10, 10, 2, 2, false, 10, vmUnchanged, vmMoveYUp, TooSmallYIntervalText},
  };
  for (const auto& c : cases) {
    TDocPropsRecord props = Settings(c.minX, c.maxX, c.minY, c.maxY);
    props.LogX = c.logX;
    props.LogBaseX = c.logBaseX;
    const TDocPropsRecord before = props;
    EXPECT_EQ(ChangeViewSettings(props, c.xMode, c.yMode), c.message) << c.name;
    EXPECT_EQ(SameDocProps(props, before), *c.message != 0) << c.name;
  }
  // Zooming out again and again stops at the limit, the last good view kept.
  TDocPropsRecord props = Settings(-1, 1, -1, 1);
  std::string message;
  int zooms = 0;
  while ((message = ChangeViewSettings(props, vmZoomOut, vmUnchanged)).empty()) ++zooms;
  EXPECT_EQ(message, TooLargeXBoundText);
  EXPECT_EQ(zooms, 332);  // 2^332 < 1.001e100 < 2^333
  EXPECT_LE(props.MaxX, 1.001E100L);
  EXPECT_GT(props.MaxX * 2, 1.001E100L);
}

// A document laid out on a picture, for the pixel conversions of the zoom to a rectangle.
struct TPlottedDocument {
  explicit TPlottedDocument(const TDocPropsRecord& settings) : Bitmap(400, 300), Manager(settings) {
    Manager.SetCanvas(&Bitmap.Canvas());
    Manager.SetPaintToScreen(false);
    Manager.SetOutputRect(Rect(0, 0, 400, 300));
    Manager.CalcLayout();
  }
  TBitmap Bitmap;
  TGraphManager Manager;
};

TEST(ViewCommands, ZoomToARectangleInAnyDirection) {
  const TDocPropsRecord start = Settings(-10, 10, -5, 5);
  TPlottedDocument document(start);
  const TRect plot = document.Manager.GetPlotRect();
  ASSERT_FALSE(plot.IsEmpty());
  const int x1 = plot.Left + plot.Width() / 7, x2 = plot.Left + plot.Width() * 3 / 5;
  const int y1 = plot.Top + plot.Height() / 9, y2 = plot.Top + plot.Height() / 2;
  TDocPropsRecord forward = start, backward = start;
  ASSERT_EQ(ZoomToRectSettings(forward, document.Manager, x1, y1, x2, y2), "");
  ASSERT_EQ(ZoomToRectSettings(backward, document.Manager, x2, y2, x1, y1), "");
  EXPECT_TRUE(SameDocProps(forward, backward));
  EXPECT_LT(forward.MinX, forward.MaxX);
  EXPECT_LT(forward.MinY, forward.MaxY);
  // The bounds are those of the pixels, rounded to what a view 20 wide shows (two decimals)...
  for (const auto& [value, exact] : {std::pair{forward.MinX, document.Manager.ScreenToX(x1)},
                                     std::pair{forward.MaxX, document.Manager.ScreenToX(x2)},
                                     std::pair{forward.MinY, document.Manager.ScreenToY(y2)},
                                     std::pair{forward.MaxY, document.Manager.ScreenToY(y1)}}) {
    EXPECT_NEAR(static_cast<double>(value), static_cast<double>(exact), 0.006);
    EXPECT_EQ(Shown(value * 100), Shown(std::nearbyint(value * 100))) << Shown(value);
  }
  // ...and the steps follow the ratio of the widths, rounded to a step (within 0.05 of 0.46).
  const Extended ratio = (forward.MaxX - forward.MinX) / 20;
  EXPECT_NEAR(static_cast<double>(ratio), 0.457, 0.01);
  EXPECT_NEAR(static_cast<double>(forward.NumStepX), static_cast<double>(ratio), 0.05);
  EXPECT_NE(forward.NumStepX, ratio);
  // The whole plot is the view itself: nothing but the bounds is touched.
  TDocPropsRecord whole = start;
  ASSERT_EQ(ZoomToRectSettings(whole, document.Manager, plot.Left, plot.Top, plot.Right, plot.Bottom), "");
  EXPECT_EQ(Shown(whole.MinX), "-10");
  EXPECT_EQ(Shown(whole.MaxX), "10");
  EXPECT_EQ(whole.NumStepX, 1);

  // A rectangle one pixel wide in a view shown to a fifth of a unit is refused.
  TDocPropsRecord coarse = Settings(-1000, 1000, -5, 5);
  TPlottedDocument wide(coarse);
  const TRect widePlot = wide.Manager.GetPlotRect();
  EXPECT_EQ(ZoomToRectSettings(coarse, wide.Manager, widePlot.Left + 10, y1, widePlot.Left + 10, y2),
            TooSmallXIntervalText);
  EXPECT_EQ(coarse.MinX, -1000);
}

TEST(ViewCommands, ZoomingAReversedViewKeepsItsSteps) {
  // A file may hold a reversed interval; the zoom's ratio to it means nothing, so the steps stay.
  TDocPropsRecord reversed = Settings(10, -10, -5, 5);
  reversed.NumStepX = 2;
  TPlottedDocument document(reversed);
  const TRect plot = document.Manager.GetPlotRect();
  TDocPropsRecord props = reversed;
  ASSERT_EQ(ZoomToRectSettings(props, document.Manager, plot.Left + 20, plot.Top + 20, plot.Left + 120,
                               plot.Top + 90),
            "");
  EXPECT_LT(props.MinX, props.MaxX);
  EXPECT_EQ(props.NumStepX, 2);
  EXPECT_EQ(props.TickStepX, 1);
  EXPECT_TRUE(std::isfinite(props.NumStepY));
}

TEST(ViewCommands, ScaleGridStepsRescalesTheStepsTheUserLeft) {
  const struct {
    const char* name;
    bool changeSteps;
    Extended oldMinX, oldMaxX, newMinX, newMaxX;
    Extended userStep;  // the new numbering step the user typed (1: left alone)
    const char *numStep, *tickStep, *yStep;
  } cases[] = {
      {"doubled", true, -10, 10, -20, 20, 1, "2", "2", "1"},
      {"user's step kept", true, -10, 10, -20, 20, 5, "5", "2", "1"},
      {"option off", false, -10, 10, -20, 20, 1, "1", "1", "1"},
      {"unchanged width", true, -10, 10, 0, 20, 1, "1", "1", "1"},
      {"old interval empty", true, 3, 3, -20, 20, 1, "1", "1", "1"},
      {"old interval reversed", true, 10, -10, -20, 20, 1, "1", "1", "1"},
      {"new interval reversed", true, -10, 10, 20, -20, 1, "1", "1", "1"},
  };
  for (const auto& c : cases) {
    const TDocPropsRecord old = Settings(c.oldMinX, c.oldMaxX, -5, 5);
    TDocPropsRecord props = Settings(c.newMinX, c.newMaxX, -5, 5);
    props.NumStepX = c.userStep;
    ScaleGridSteps(props, old, c.changeSteps);
    EXPECT_EQ(Shown(props.NumStepX), c.numStep) << c.name;
    EXPECT_EQ(Shown(props.TickStepX), c.tickStep) << c.name;
    EXPECT_EQ(Shown(props.VertLinesStep), c.tickStep) << c.name;
    EXPECT_EQ(Shown(props.NumStepY), c.yStep) << c.name;
  }
}

TEST(ViewCommands, CentreKeepsTheWidths) {
  const struct {
    Extended minX, maxX, minY, maxY;
    const char *newMinX, *newMaxX, *newMinY, *newMaxY;
  } cases[] = {
      {2, 6, -1, 9, "-2", "2", "-5", "5"},
      // Half a width below 1e-20 becomes 0: the whole width is taken, then that vanishes too and the
      // interval stays.
      {0, 1E-25L, -1, 1, "0", "1*10^(-25)", "-1", "1"},
      {0, 3E-20L, -1, 1, "-1.5*10^(-20)", "1.5*10^(-20)", "-1", "1"},
      {0, 1.5E-20L, -1, 1, "-1.5*10^(-20)", "1.5*10^(-20)", "-1", "1"},
      {-10, 10, 4, 4, "-10", "10", "4", "4"},
  };
  for (const auto& c : cases) {
    TDocPropsRecord props = Settings(c.minX, c.maxX, c.minY, c.maxY);
    CenterIntervalSettings(props);
    EXPECT_EQ(Shown(props.MinX), c.newMinX);
    EXPECT_EQ(Shown(props.MaxX), c.newMaxX);
    EXPECT_EQ(Shown(props.MinY), c.newMinY);
    EXPECT_EQ(Shown(props.MaxY), c.newMaxY);
    EXPECT_EQ(props.NumStepX, 1);
  }
}

TEST(ViewCommands, PresetSets) {
  TDocPropsRecord props = Settings(3, 4, 5, 6);
  props.NumStepX = props.HorLinesStep = 0.1L;
  props.LogX = 1;
  props.LogBaseX = 10;
  ASSERT_EQ(StandardIntervalsSettings(props), "");
  EXPECT_EQ(props.MinX, -10);
  EXPECT_EQ(props.MaxY, 10);
  for (Extended step : {props.NumStepX, props.TickStepX, props.VertLinesStep, props.NumStepY, props.TickStepY,
                        props.HorLinesStep})
    EXPECT_EQ(step, 1);
  // A base for which 10 is already too large a power.
  TDocPropsRecord logY = Settings(3, 4, 5, 6);
  logY.LogY = 1;
  logY.LogBaseY = 1E11L;
  const TDocPropsRecord before = logY;
  EXPECT_EQ(StandardIntervalsSettings(logY), TooLargeLogBoundText);
  EXPECT_TRUE(SameDocProps(logY, before));

  TDocPropsRecord trig = Settings(-7, 7, -2, 2);
  TrigonometricalSetSettings(trig);
  EXPECT_EQ(Shown(trig.CoeffX), "3.1415927");
  EXPECT_EQ(trig.AddNameX.Text(), "p");
  EXPECT_EQ(trig.NumsXFont.Name.Text(), "Symbol");
  EXPECT_EQ(trig.NumsYFont.Name.Text(), "Symbol");
  EXPECT_EQ(trig.MinX, -7);
  EXPECT_EQ(trig.NumStepX, 1);
}

}  // namespace
