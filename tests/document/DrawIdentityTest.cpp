// Graph drawing sets the same pixels as the drawing segment by segment did before it drew runs as
// polylines and took its scales once: a document of every kind of line, width, pattern and marker,
// painted without texts, against the checksum of the picture that drawing gave; and a document drawn
// twice gives the same picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "document/GraphManager.h"
#include "document/Records.h"
#include "formula/Ipunit.h"
#include "platform/Graphics.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kScale = 10;  // the sanitized build checks a tenth of the cases
#else
constexpr int kScale = 1;
#endif

constexpr int kWidth = 640;
constexpr int kHeight = 400;

TGraphRecord Styled(std::int32_t kind, const TDocPropsRecord& settings, int index) {
  TGraphRecord r;
  r.Kind = kind;
  r.Style() = settings.NewGraphStyle;
  CopyKindDefaults(r, settings);
  r.Color = static_cast<TColor>(0x101010 * (index % 12) + 0x0000A0 + 0x3000 * (index % 5));
  r.LineWidth = 1 + index % 3;
  r.LineStyle = index % 4;
  return r;
}

// What the pictures of this document hold: curves of every style and width (some with markers, some
// leaving the view, some broken by missing values), polar and parametric curves, a region, an equation
// curve, a direction field and a table.
void AddGraphs(TGraphManager& manager, const TDocPropsRecord& settings) {
  for (int i = 0; i < 16; ++i) {
    TGraphRecord r = Styled(gkYFromX, settings, i);
    r.YFromX.Formula = "sin(x*" + std::to_string(1 + i % 5) + ")*" + std::to_string(1 + i / 3) + "+cos(x/3)" +
                       (i % 4 == 3 ? "+1/(x-1)" : "");
    r.YFromX.UseDocDefaults = 0;
    r.YFromX.StepsNum = 400 + 37 * i;
    r.YFromX.MaxGap = 60;
    r.PointsVisible = i % 5 == 2 ? 1 : 0;
    r.PointStyle = static_cast<Byte>(i % 7);
    r.PointWidth = 2 + i % 4;
    manager.AddGraph(r);
  }
  TGraphRecord xy = Styled(gkXFromY, settings, 16);
  xy.XFromY.Formula = "y^2/3-6";
  manager.AddGraph(xy);
  TGraphRecord polar = Styled(gkPolar, settings, 17);
  polar.Polar.Formula = "6*cos(3*a)";
  polar.Polar.From = 0;
  polar.Polar.To = 2;
  manager.AddGraph(polar);
  TGraphRecord param = Styled(gkParam, settings, 18);
  param.Param.FormulaX = "9*cos(t)^3";
  param.Param.FormulaY = "9*sin(t)^3";
  param.LineWidth = 1;
  param.LineStyle = 0;
  manager.AddGraph(param);
  TGraphRecord region = Styled(gkEquation, settings, 19);
  region.Equation.Formula = "x^2+y^2-25";
  region.Equation.Relation = 1;
  region.BrushStyle = 3;
  manager.AddGraph(region);
  TGraphRecord curve = Styled(gkEquation, settings, 20);
  curve.Equation.Formula = "x^2/81+y^2/16-1";
  curve.Equation.Relation = 0;
  curve.PointsVisible = 1;
  manager.AddGraph(curve);
  TGraphRecord field = Styled(gkDifField, settings, 21);
  field.DifField.Formula = "x-y";
  manager.AddGraph(field);
  TGraphRecord table = Styled(gkTable, settings, 22);
  for (int i = 0; i < 12; ++i)
    table.TablePoints[static_cast<std::size_t>(i)] = TTablePoint{i * 1.5L - 9, (i % 4) * 2.5L - 4};
  table.PointsVisible = 1;
  manager.AddGraph(table);
}

std::uint64_t PaintChecksum() {
  TDocPropsRecord settings;
  SetDefaultDocProps(settings);
  settings.NumsXShown = settings.NumsYShown = 0;
  settings.AxisXNameShown = settings.AxisYNameShown = 0;
  settings.TicksXShown = settings.TicksYShown = 0;
  settings.VertLinesShown = settings.HorLinesShown = 1;
  settings.VertLinesColor = settings.HorLinesColor = 0xE0E0E0;
  TBitmap bitmap(kWidth, kHeight);
  TGraphManager manager(settings);
  manager.SetCanvas(&bitmap.Canvas());
  AddGraphs(manager, settings);
  manager.SetCalcComplete(true);
  manager.RunCalculation({});
  manager.Paint();
  std::uint64_t hash = 1469598103934665603ull;
  int painted = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const TColor c = bitmap.Canvas().Pixels(x, y);
      painted += c != 0xFFFFFF && c != 0xE0E0E0;
      hash = (hash ^ static_cast<std::uint32_t>(c)) * 1099511628211ull;
    }
  }
  EXPECT_GT(painted, kWidth * kHeight / 20);  // the graphs cover much of the picture
  return hash;
}

TEST(DrawIdentity, EveryLineStyleSetsThePixelsItSetSegmentBySegment) {
  const std::uint64_t first = PaintChecksum();
  EXPECT_EQ(first, 0xd466b0cef81b68faull) << std::hex << "0x" << first;
  EXPECT_EQ(PaintChecksum(), first);
}

// Connected solid segments drawn one by one and as one polyline set the same pixels at every width graph
// lines are drawn in runs: random walks with long and short steps, sharp turns and steps back included.
TEST(DrawIdentity, APolylineSetsThePixelsOfItsSegments) {
  std::mt19937 random(1);
  constexpr int kSide = 100;
  for (int width = 1; width <= 5; ++width) {
    for (int trial = 0; trial < 60 / kScale; ++trial) {
      SCOPED_TRACE(std::to_string(width) + " " + std::to_string(trial));
      TBitmap apart(kSide, kSide);
      TBitmap joined(kSide, kSide);
      for (TBitmap* bitmap : {&apart, &joined}) {
        bitmap->Canvas().Pen().SetColor(0x0000FF);
        bitmap->Canvas().Pen().SetWidth(width);
      }
      std::vector<TPoint> points{{kSide / 2, kSide / 2}};
      const int step = 1 + static_cast<int>(random() % (trial % 3 == 0 ? 3 : 25));
      for (int i = 0, count = 2 + static_cast<int>(random() % 20); i < count; ++i) {
        const TPoint last = points.back();
        points.push_back(
            {std::clamp(last.X + static_cast<int>(random() % (2 * step + 1)) - step, -10, kSide + 10),
             std::clamp(last.Y + static_cast<int>(random() % (2 * step + 1)) - step, -10, kSide + 10)});
      }
      apart.Canvas().MoveTo(points[0].X, points[0].Y);
      for (std::size_t i = 1; i < points.size(); ++i) apart.Canvas().LineTo(points[i].X, points[i].Y);
      joined.Canvas().Polyline(points);
      int differing = 0;
      int set = 0;
      for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
          differing += apart.Canvas().Pixels(x, y) != joined.Canvas().Pixels(x, y);
          set += apart.Canvas().Pixels(x, y) == 0x0000FF;
        }
      }
      EXPECT_GT(set, 0);
      ASSERT_EQ(differing, 0);
    }
  }
}

// The pixels of a distance, taken without rounding the mantissa where that cannot change them, against
// the rounding every time: random distances, distances next to halves and integers, both signs.
TEST(DrawIdentity, PixelsOfDistancesAsWithTheRoundedMantissa) {
  std::mt19937_64 random(31);
  long checked = 0;
  int failures = 0;
  const auto check = [&](Extended d) {
    for (const Extended v : {d, -d}) {
      ++checked;
      const std::int64_t expected = std::llrint(RoundMantissa(v));
      if (DistanceToPixels(v) != expected && ++failures <= 10) ADD_FAILURE() << static_cast<double>(v);
    }
  };
  std::uniform_real_distribution<double> uniform(0, 1);
  for (int i = 0; i < 60000 / kScale; ++i) {
    const Extended base = std::ldexp(static_cast<Extended>(uniform(random)), static_cast<int>(random() % 34));
    check(base);
    // Next to a half and to an integer, within and beyond what the rounded mantissa can move.
    const Extended whole = std::floor(base);
    for (const Extended offset : {0.5L, 0.0L, 1.0L}) {
      Extended v = whole + offset;
      check(v);
      for (int k = 0; k < 3; ++k) {
        const Extended spread = std::ldexp(v, -33 - static_cast<int>(random() % 12));
        check(v + spread);
        check(v - spread);
      }
      Extended up = v, down = v;
      for (int k = 0; k < 2; ++k) {
        up = std::nextafter(up, std::numeric_limits<Extended>::infinity());
        down = std::nextafter(down, 0.0L);
        check(up);
        check(down);
      }
    }
  }
  for (const Extended v : {0.0L, 1E-300L, 0.5L, 1.5L, 2.5L, 0x1p61L + 0.5L, 0x1p62L, 3E20L}) check(v);
  EXPECT_GT(checked, 1'000'000 / kScale);
}

}  // namespace
