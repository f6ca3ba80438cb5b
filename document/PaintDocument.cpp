// The paint sequence of a document, its titles, its legend and its labels.
#include <algorithm>
#include <cmath>
#include <string>

#include "document/Annotations.h"
#include "document/GraphManager.h"
#include "document/GraphSample.h"
#include "document/LineBox.h"
#include "document/Utilities.h"
#include "formula/Ipunit.h"
#include "platform/Restore.h"
#include "platform/SysUtils.h"

namespace {

// The Esc poll of painting.
class TPaintEscape : public TCalcProgress {
 public:
  bool EscapePressed() override { return ::EscapePressed(); }
};

// The text of a graph in the legend: its comment, or its description when the comment is blank.
std::string LegendText(const TGraph& graph) {
  const std::string& comment = graph.Record().Comment;
  return Trim(comment).empty() ? GetGraphDescription(graph.Record()) : comment;
}

// A point size in pixels at the resolution: size * pixelsPerInch / 72, rounded to the nearest.
int PointsToPixels(int size, int pixelsPerInch) {
  const std::int64_t product = std::int64_t{size} * pixelsPerInch;
  const std::int64_t half = product >= 0 ? 36 : -36;
  return static_cast<int>((product + half) / 72);
}

}  // namespace

// Fills the background first, then lays out the plot, then paints in layers, so each later step
// draws over the earlier ones: grids, axes, ticks, numbers, titles, legend, graphs, labels and the
// trace pointer last.
void TGraphManager::Paint() {
  TCanvas* canvas = Canvas();
  // With no canvas, or while the window is closing, nothing is painted and the canvas is left
  // untouched.
  if (!canvas || (FWindow && FWindow->Closing())) return;
  // The caller's clip, font and text alignment come back whichever way the painting ends.
  const TClipRegion clip = canvas->ClipRegion();
  const TFontData font = canvas->Font().Data();
  const unsigned align = canvas->TextAlign();
  // The lambda captures clip and font by reference; both locals outlive the guard because they are
  // declared before it.
  const TScopeExit canvasBack([canvas, &clip, &font, align]() noexcept {
    canvas->SetClipRegion(clip);
    canvas->Font().SetData(font);
    canvas->SetTextAlign(align);
  });
  canvas->Brush().SetStyle(bsSolid);
  canvas->Brush().SetColor(DrawSettings().BackgroundColor);
  // On screen the whole output area is cleared; for any other target only the output rectangle is
  // filled, and drawing is clipped to it so nothing spills past it.
  if (PaintToScreen()) {
    canvas->FillRect(OutputArea());
  } else {
    canvas->FillRect(OutputRect());
    canvas->SetClipRegion(OutputRect());
  }
  // Layout is computed on every paint, before the size check and before any step that reads the
  // axes or plot rectangles.
  CalcLayout();
  if (PlotLargeEnough()) {
    PaintGrid();
    PaintPolarGrid();
    PaintAxes();
    PaintArrows();
    PaintTicks();
    TRect extent;
    PaintNumbers(true, extent);
    PaintTitles(true, extent);
    PaintLegend(true, extent);
    // Graphs are left out while a calculation is running; everything else is still painted.
    if (!Calculating()) PaintGraphs();
    PaintAnnotations();
    FTracePointer->Paint();
  } else {
    PaintAxes();
    PaintArrows();
  }
}

// Draws one graph in the same context PaintGraphs uses, but without its visibility and emptiness
// checks.
void TGraphManager::DrawGraph(TGraph& graph) {
  TPaintEscape escape;
  graph.Draw(GraphDrawContext(escape));
}

void TGraphManager::PaintGraphs() {
  if (!Canvas()) return;
  TPaintEscape escape;
  const TDrawContext context = GraphDrawContext(escape);
  // Graphs draw in list order, so a later graph covers an earlier one where they overlap.
  for (int i = 0; i < GraphCount(); ++i) {
    TGraph* graph = GetGraph(i);
    if (graph->Record().Visible && !graph->IsEmpty()) graph->Draw(context);
  }
}

// With draw false it only measures: extent grows from the axes rectangle to enclose every shown
// title; with draw true it paints the titles.
void TGraphManager::PaintTitles(bool draw, TRect& extent) {
  // The extent starts as the axes rectangle even when there is no canvas, so callers always get a
  // usable rectangle.
  extent = GetAxesRect();
  TCanvas* canvas = Canvas();
  if (!canvas) return;
  const TDocPropsRecord& s = DrawSettings();
  const TLineBoxScale& scale = LineBoxScale();
  const TRect a = GetAxesRect();
  const TTitleRecord* titles[] = {&s.LeftTitle, &s.RightTitle, &s.TopTitle, &s.BottomTitle};
  // Font orientations in tenths of a degree: the left title turned 90 degrees to read upwards, the
  // right one 270 to read downwards.
  const int orientations[] = {900, 2700, 0, 0};
  for (int i = 0; i < 4; ++i) {
    const TTitleRecord& title = *titles[i];
    if (!title.Shown) continue;
    // The canvas font is set per title and put back after each one, so the next title starts from
    // the same base font.
    const TFontData saved = canvas->Font().Data();
    TFontData font = saved;
    font.Name = title.Font.Name.Text();
    font.Color = title.Font.Color;
    // A negative height asks for that character height in pixels; 12 points at 96 pixels per inch
    // gives -16.
    font.Height = -PointsToPixels(title.Font.Size, saved.PixelsPerInch);
    font.Style = title.Font.Style & (fsBold | fsItalic | fsUnderline | fsStrikeOut);
    font.Orientation = orientations[i];
    canvas->Font().SetData(font);
    const std::string text = title.Text.Text();
    // For turned text, cx is the length along the reading direction and cy its thickness, which is
    // why the side titles centre on cx and extend the extent by cy.
    const TSize size = canvas->TextExtent(text);
    int x = 0;
    int y = 0;
    switch (i) {
      case 0:  // left, reading upwards
        canvas->SetTextAlign(taLeft | taBottom);
        x = a.Left - RoundHalfEvenInt(12 * scale.SX);
        // Bottom-aligned text reading upwards starts half its length below the axes' centre, which
        // centres it vertically.
        y = (a.Top + a.Bottom + size.cx) / 2;
        if (!draw) extent.Left = std::min(extent.Left, x - size.cy), extent.Right = std::max(extent.Right, x);
        break;
      case 1:  // right, reading downwards
        canvas->SetTextAlign(taLeft | taBottom);
        x = a.Right + RoundHalfEvenInt(12 * scale.SX);
        y = (a.Top + a.Bottom - size.cx) / 2;
        if (!draw) extent.Left = std::min(extent.Left, x), extent.Right = std::max(extent.Right, x + size.cy);
        break;
      case 2:  // top
        canvas->SetTextAlign(taCenter | taBottom);
        x = (a.Left + a.Right) / 2;
        // The top title sits one and a half gaps above the axes: 18 pixels at scale 1, against 12
        // for the other three.
        y = a.Top - RoundHalfEvenInt(12 * 1.5L * scale.SY);
        if (!draw) extent.Top = std::min(extent.Top, y - size.cy), extent.Bottom = std::max(extent.Bottom, y);
        break;
      default:  // bottom
        canvas->SetTextAlign(taCenter | taTop);
        x = (a.Left + a.Right) / 2;
        y = a.Bottom + RoundHalfEvenInt(12 * scale.SY);
        if (!draw) extent.Top = std::min(extent.Top, y), extent.Bottom = std::max(extent.Bottom, y + size.cy);
        break;
    }
    if (draw) {
      canvas->SetBkMode(bkTransparent);
      canvas->TextOut(x, y, text);
    }
    canvas->SetTextAlign(taLeft | taTop);
    canvas->Font().SetData(saved);
  }
}

// Every graph's text is measured, visible or not, to get one column width and one row height; draw
// mode then paints a row for each visible graph, and measure mode only lowers the extent's bottom.
void TGraphManager::PaintLegend(bool draw, TRect& extent) {
  TCanvas* canvas = Canvas();
  if (!canvas) return;
  const TDocPropsRecord& s = DrawSettings();
  const TLineBoxScale& scale = LineBoxScale();
  ApplyFontRecord(canvas, s.LegendFont);
  int width = 0;
  int height = 0;
  for (int i = 0; i < GraphCount(); ++i) {
    const TSize size = canvas->TextExtent(LegendText(*GetGraph(i)));
    width = std::max(width, size.cx);
    height = std::max(height, size.cy);
  }
  // At scale 1 the sample takes 3 + 68 = 71 pixels before the text.
  const int sampleWidth =
      s.LegendSamples ? RoundHalfEvenInt(3 * scale.SX) + RoundHalfEvenInt(68 * scale.SX) : 0;
  width += sampleWidth;
  // Rows are at least 16 high plus a 2-pixel gap: text 13 high gives 18 at scale 1, text 20 high
  // gives 22.
  if (height < RoundHalfEvenInt(16 * scale.SY)) {
    height = RoundHalfEvenInt(16 * scale.SY) + RoundHalfEvenInt(2 * scale.SY);
  } else {
    height += RoundHalfEvenInt(2 * scale.SY);
  }
  const TRect a = GetAxesRect();
  if (draw) {
    // A negative title depth is clamped to zero, so the legend never starts above the bottom gap.
    FTitleDepth = std::max(FTitleDepth, 0);
    const int y0 = a.Bottom + FTitleDepth + RoundHalfEvenInt(8 * scale.SY);
    int x0 = a.Left;
    if (s.LegendPosition == 1) x0 = (a.Right + a.Left - width) / 2;
    if (s.LegendPosition == 2) x0 = a.Right - width;
    canvas->SetTextAlign(taLeft | taTop);
    // The text alignment is reset before this check, so a hidden legend still leaves the canvas
    // aligned top-left.
    if (!s.LegendShown) return;
    int row = 0;
    for (int i = 0; i < GraphCount(); ++i) {
      TGraph* graph = GetGraph(i);
      if (!graph->Record().Visible) continue;
      // The font is reapplied for every row, because a colour taken from the previous graph would
      // otherwise stay on the canvas.
      ApplyFontRecord(canvas, s.LegendFont);
      canvas->SetBkMode(bkTransparent);
      if (s.LegendColorAsGraphs) canvas->Font().SetColor(graph->Record().Color);
      const std::string text = LegendText(*graph);
      // Rows are numbered by visible graphs only, so hidden graphs leave no gap.
      const int centre = y0 + row * height + height / 2;
      canvas->TextOut(x0 + sampleWidth, centre - canvas->TextHeight(text) / 2, text);
      // The graph list's sample with its four markers, on the document's own background.
      if (s.LegendSamples)
        DrawGraphListSample(*canvas, x0, false, graph->Record(), &FSettings, 4,
                            RoundHalfEvenInt(68 * scale.SX), RoundHalfEvenInt(16 * scale.SY), centre);
      ++row;
    }
    return;
  }
  if (!s.LegendShown) return;
  int rows = 0;
  for (int i = 0; i < GraphCount(); ++i) rows += GetGraph(i)->Record().Visible ? 1 : 0;
  extent.Bottom += rows * height;
  // The 9 extra pixels at scale 1 are added only when at least one row is shown.
  if (rows > 0) extent.Bottom += RoundHalfEvenInt(1 * scale.SY) + RoundHalfEvenInt(8 * scale.SY);
}

// Each label draws through its own canvas, so that canvas is switched to the document's for the
// call and then put back.
void TGraphManager::PaintAnnotations() {
  TCanvas* canvas = Canvas();
  if (!canvas) return;
  for (int i = 0; i < AnnotationCount(); ++i) {
    TAnnotation* annotation = GetAnnotation(i);
    TCanvas* saved = annotation->Canvas();
    annotation->SetCanvas(canvas);
    annotation->Draw(GetPlotRect());
    annotation->SetCanvas(saved);
  }
}
