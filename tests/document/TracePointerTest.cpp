// The trace pointer: drawn and removed by pixel inversion, shown only inside the view, safe at the
// image's edges and skipped on canvases without pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "document/TracePointer.h"
#include "tests/common/DrawingSupport.h"

namespace {

using curvella::test::TRecordingTarget;

// A document of 40 x 40 pixels showing -10..10 on both axes, 1.5 pixels per unit around (20, 20).
class TTestDocument : public TTracePointerOwner {
 public:
  TTestDocument() {
    Props.MinX = -10;
    Props.MaxX = 10;
    Props.MinY = -10;
    Props.MaxY = 10;
    Props.LogBaseX = 10;
    Props.LogBaseY = 10;
    // A picture in which every pixel differs.
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) Bitmap.Canvas().SetPixels(x, y, RGBColor(x * 6, y * 6, (x + y) % 7 * 30));
    }
  }
  TCanvas* Canvas() const override { return Surface; }
  const TDocPropsRecord& Settings() const override { return Props; }
  int XToScreen(Extended x) const override { return static_cast<int>(std::lround(20 + x * 1.5L)); }
  int YToScreen(Extended y) const override { return static_cast<int>(std::lround(20 - y * 1.5L)); }

  std::vector<TColor> Pixels() {
    std::vector<TColor> pixels;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) pixels.push_back(Bitmap.Canvas().Pixels(x, y));
    }
    return pixels;
  }

  TBitmap Bitmap{40, 40};
  TCanvas* Surface = &Bitmap.Canvas();
  TDocPropsRecord Props;
};

// The picture with a cross-hair inverted at (cx, cy) over it.
std::vector<TColor> WithCross(std::vector<TColor> pixels, int cx, int cy) {
  for (int d = -15; d <= 15; ++d) {
    if (d >= -2 && d <= 2) continue;
    if (cx + d >= 0 && cx + d < 40 && cy >= 0 && cy < 40)
      pixels[cy * 40 + cx + d] = 0xFFFFFF - pixels[cy * 40 + cx + d];
    if (cy + d >= 0 && cy + d < 40 && cx >= 0 && cx < 40)
      pixels[(cy + d) * 40 + cx] = 0xFFFFFF - pixels[(cy + d) * 40 + cx];
  }
  return pixels;
}

TEST(TracePointer, DrawnAndRemovedByInversion) {
  TTestDocument document;
  const std::vector<TColor> original = document.Pixels();
  TTracePointer pointer(&document);
  EXPECT_FALSE(pointer.Visible());
  pointer.MoveTo(2, 4);  // pixel (23, 14)
  EXPECT_TRUE(pointer.Visible());
  EXPECT_EQ(document.Pixels(), WithCross(original, 23, 14));
  pointer.Hide();
  EXPECT_FALSE(pointer.Visible());
  EXPECT_EQ(document.Pixels(), original);
}

TEST(TracePointer, MovingTwiceLeavesNoTraceOfTheFirstCross) {
  TTestDocument document;
  const std::vector<TColor> original = document.Pixels();
  TTracePointer pointer(&document);
  pointer.MoveTo(0, 0);
  pointer.MoveTo(-4, 2);  // pixel (14, 17)
  EXPECT_EQ(document.Pixels(), WithCross(original, 14, 17));
  pointer.Hide();
  EXPECT_EQ(document.Pixels(), original);
}

TEST(TracePointer, ARepaintSavesTheFreshPicture) {
  TTestDocument document;
  TTracePointer pointer(&document);
  pointer.MoveTo(0, 0);
  // The document is painted anew (another picture) and the pointer painted last.
  document.Bitmap.Canvas().Brush().SetColor(clTeal);
  document.Bitmap.Canvas().FillRect(Rect(0, 0, 40, 40));
  const std::vector<TColor> repainted = document.Pixels();
  pointer.Paint();
  EXPECT_EQ(document.Pixels(), WithCross(repainted, 20, 20));
  pointer.Hide();
  EXPECT_EQ(document.Pixels(), repainted);
}

struct ViewCase {
  Extended X, Y;
  bool Shown;
};

TEST(TracePointer, ShownOnlyInsideTheViewEdgesIncluded) {
  const ViewCase cases[] = {
      {10, 0, true},
      {-10, -10, true},
      {10.000000000001L, 0, true},  // equal after normalizing
      {10.0001L, 0, false},
      {0, -10.5L, false},
      {std::numeric_limits<Extended>::infinity(), 0, false},
      {std::numeric_limits<Extended>::quiet_NaN(), 0, false},
  };
  for (const ViewCase& c : cases) {
    TTestDocument document;
    const std::vector<TColor> original = document.Pixels();
    TTracePointer pointer(&document);
    pointer.MoveTo(c.X, c.Y);
    EXPECT_EQ(pointer.Visible(), c.Shown) << static_cast<double>(c.X) << "," << static_cast<double>(c.Y);
    if (!c.Shown) EXPECT_EQ(document.Pixels(), original);
    pointer.Hide();
    EXPECT_EQ(document.Pixels(), original);
  }
}

TEST(TracePointer, NearTheImageEdgeOnlyPixelsInsideAreTouched) {
  TTestDocument document;
  const std::vector<TColor> original = document.Pixels();
  TTracePointer pointer(&document);
  pointer.MoveTo(10, 10);  // pixel (35, 5): arms reach beyond the right and top edges
  EXPECT_EQ(document.Pixels(), WithCross(original, 35, 5));
  pointer.MoveTo(-10, -10);  // pixel (5, 35)
  EXPECT_EQ(document.Pixels(), WithCross(original, 5, 35));
  // A view whose corner lies outside the image.
  document.Props.MaxX = 20;
  pointer.MoveTo(20, 0);  // pixel (50, 20): only the horizontal arm's left end is on the image
  EXPECT_EQ(document.Pixels(), WithCross(original, 50, 20));
  pointer.Hide();
  EXPECT_EQ(document.Pixels(), original);
}

TEST(TracePointer, LogarithmicAxes) {
  TTestDocument document;
  document.Props.LogX = 1;
  document.Props.LogY = 1;
  document.Props.LogBaseY = 2;
  TTracePointer pointer(&document);
  EXPECT_NEAR(pointer.MapX(1000), 3, 1E-15L);
  EXPECT_NEAR(pointer.MapY(8), 3, 1E-15L);
  EXPECT_EQ(pointer.MapX(0), std::numeric_limits<Extended>::infinity());
  EXPECT_EQ(pointer.MapX(-5), std::numeric_limits<Extended>::infinity());
  EXPECT_EQ(pointer.MapX(std::numeric_limits<Extended>::infinity()),
            std::numeric_limits<Extended>::infinity());
  document.Props.LogY = 0;
  EXPECT_EQ(pointer.MapY(-5), -5);  // values are not divided by the axis coefficient

  const std::vector<TColor> original = document.Pixels();
  pointer.MoveTo(-1, 0);  // x <= 0 on a logarithmic axis: never shown
  EXPECT_FALSE(pointer.Visible());
  EXPECT_EQ(document.Pixels(), original);
  pointer.MoveTo(100, 2);  // axis coordinates (2, 2): pixel (23, 17)
  EXPECT_TRUE(pointer.Visible());
  EXPECT_NEAR(pointer.X(), 2, 1E-15L);
  EXPECT_EQ(document.Pixels(), WithCross(original, 23, 17));
}

TEST(TracePointer, HideOutsideTheViewChangesNothing) {
  TTestDocument document;
  TTracePointer pointer(&document);
  pointer.MoveTo(0, 0);
  const std::vector<TColor> shown = document.Pixels();
  document.Props.MaxX = -5;  // the view moved away from the point, without a repaint
  pointer.Hide();
  EXPECT_TRUE(pointer.Visible());
  EXPECT_EQ(document.Pixels(), shown);
}

TEST(TracePointer, CanvasesWithoutPixelsGetNoCrossHair) {
  TTestDocument document;
  TRecordingTarget printer;
  TCanvas printerCanvas(&printer);
  TTracePointer pointer(&document);
  pointer.MoveTo(0, 0);
  const std::vector<TColor> shown = document.Pixels();
  // Printing paints onto the printer's canvas, the pointer last.
  document.Surface = &printerCanvas;
  pointer.Paint();
  EXPECT_TRUE(printer.Calls.empty());
  pointer.MoveTo(1, 1);
  pointer.Hide();
  EXPECT_TRUE(printer.Calls.empty());
  // The window's picture was not touched meanwhile.
  document.Surface = &document.Bitmap.Canvas();
  EXPECT_EQ(document.Pixels(), shown);
}

}  // namespace
