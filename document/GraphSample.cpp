// The sample of a graph's style that the graph list, the graph selector and the legend show.
#include "document/GraphSample.h"

#include <algorithm>
#include <cmath>

#include "document/GraphKinds.h"
#include "document/LineBox.h"
#include "document/Liner.h"
#include "document/Options.h"

// Draws the sample as a box width pixels wide and height pixels tall, centred vertically on
// middle, with an inner margin of 7 pixels times the horizontal line-box scale. For a graph that
// is not an inequality, markers appear only when points are visible, the kind allows markers and
// more than one is asked for. They sit step = (width - 2*margin) / (markers - 1) apart: for width
// 60, margin 7 and 3 markers, they land at left+7, left+30 and left+53. The line ends at a
// multiple of 3 pixels past the margin, here left+7+45. Marker width is clamped to 1..11, line
// style to 0..3 and line width to 1..5. An inequality is instead shaded with its brush over a
// transparent background, and the brush is set back to solid afterwards.
void DrawGraphListSample(TCanvas& canvas, int left, bool fill, const TGraphRecord& record,
                         const TDocPropsRecord* settings, int markers, int width, int height, int middle) {
  const int margin = static_cast<int>(std::lround(static_cast<double>(7 * LineBoxScale().SX)));
  const TColor background =
      ProgramOptions.ShowBackGround && settings ? settings->BackgroundColor : ColorToRGB(clWindow);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(background);
  if (fill) FillRectBetween(&canvas, left, middle - height / 2, left + width - 1, middle + height / 2);
  if (!IsInequality(record)) {
    canvas.Brush().SetColor(record.Color);
    canvas.Pen().SetColor(record.Color);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    if (record.PointsVisible && GraphKindRow(record.Kind).PointMarkers && markers > 1) {
      const int step = (width - 2 * margin) / (markers - 1);
      for (int k = 0; k < markers; ++k)
        DrawPointMarker(&canvas, left + margin + k * step, middle, record.PointStyle,
                        static_cast<Byte>(std::clamp<std::int32_t>(record.PointWidth, 1, 11)));
    }
    if (record.LinesVisible || record.Kind == gkDifField) {
      const int right = left + margin + 3 * ((width - 2 * margin) / 3);
      DrawPatternLine(left + margin, middle, right, middle, &canvas,
                      std::clamp<std::int32_t>(record.LineStyle, 0, 3),
                      std::clamp<std::int32_t>(record.LineWidth, 1, 5));
    }
  } else {
    canvas.Brush().SetColor(record.Color);
    canvas.Brush().SetStyle(BrushIndexToStyle(record.BrushStyle, bsSolid));
    canvas.SetBkMode(bkTransparent);
    FillRectBetween(&canvas, left, middle - height / 2, left + width - 2, middle + height / 2);
    canvas.SetBkMode(bkOpaque);
    canvas.Brush().SetStyle(bsSolid);
  }
}
