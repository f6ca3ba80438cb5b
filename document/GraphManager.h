// One document: its graphs, labels and settings, its computation runs, the transforms between axis
// coordinates and pixels, its layout and its painting.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/Annotations.h"
#include "document/AxisPixels.h"
#include "document/Graph.h"
#include "document/Records.h"
#include "document/TracePointer.h"
#include "document/UndoMan.h"
#include "formula/Extended.h"
#include "platform/Graphics.h"
#include "platform/SysUtils.h"
#include "platform/Types.h"

// What a document needs of the window that shows it.
class TDocumentWindow {
 public:
  virtual ~TDocumentWindow() = default;
  // The canvas the window is painted with.
  virtual TCanvas* WindowCanvas() = 0;
  // The client area in the canvas's pixels.
  virtual TRect ClientRect() const = 0;
  // Set once the window has decided to close; nothing is painted then.
  virtual bool Closing() const = 0;
  // Marks a part of the client area, or all of it, for repainting without erasing it first.
  virtual void InvalidateRect(const TRect& rect) = 0;
  virtual void Invalidate() = 0;
  // The window's title, which names the document's file once it has one.
  virtual void SetCaption(const std::string& caption) { (void)caption; }
};

// The state of a label being dragged with the mouse; the window reads and writes it.
struct TLabelDrag {
  TAnnotation* Current = nullptr;  // the label under the mouse at the last press
  bool Dragging = false;
  bool FrameDrawn = false;
  TPoint Start;   // the label's left and top at the press
  TPoint Frame;   // the drawn frame's left and top
  TSize Size;     // the label's width and height
  TPoint Offset;  // the mouse inside the label at the press
};

class TGraphManager final : public TTracePointerOwner, public TUndoOwner {
 public:
  // A document with a copy of the settings, shown in the window (none for documents painted only
  // onto external canvases, as in tests and tools).
  explicit TGraphManager(const TDocPropsRecord& settings, TDocumentWindow* window = nullptr);
  ~TGraphManager() override;
  TGraphManager(const TGraphManager&) = delete;
  TGraphManager& operator=(const TGraphManager&) = delete;

  // ---- Model ----

  TDocumentWindow* Window() const { return FWindow; }
  const TDocPropsRecord& Settings() const override { return FSettings; }
  // Replaces the settings without computing or painting (see ApplyOptions).
  void SetSettings(const TDocPropsRecord& settings);

  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& value) { FFileName = value; }
  bool HasFileName() const { return FHasFileName; }
  void SetHasFileName(bool value) { FHasFileName = value; }
  // Unsaved changes exist.
  bool Modified() const { return FModified; }
  void SetModified(bool value) override { FModified = value; }
  // True while graphs are being computed; painting then skips the graphs.
  bool Calculating() const { return FCalculating; }
  void SetCalculating(bool value) { FCalculating = value; }
  // False when the last computation run was interrupted; a graph whose turn comes after that is not
  // computed.
  bool CalcComplete() const { return FCalcComplete; }
  void SetCalcComplete(bool value) { FCalcComplete = value; }
  // The document's default break threshold, percent of the view.
  std::int32_t MaxGap() const { return FSettings.MaxGap; }

  // The graphs in display order, owned by the document. Adding does not enforce the 30-graph limit:
  // the add-graph command does.
  int GraphCount() const override { return static_cast<int>(FGraphs.size()); }
  // The graph at a zero-based index; EListError outside 0 .. count - 1.
  TGraph* GetGraph(int index) const override;
  // The index of a graph of this document, -1 for any other.
  int IndexOfGraph(const TGraph* graph) const;
  // Appends, respectively inserts at 0 .. count, a new, not computed graph holding a copy of the
  // record.
  TGraph* AddGraph(const TGraphRecord& record) override;
  TGraph* InsertGraph(const TGraphRecord& record, int index) override;
  // Frees and removes the graph at the index.
  void DeleteGraph(int index) override;
  // Takes the graph out at from and puts it in at to, both counted in the list without it.
  void MoveGraph(int from, int to) override;
  void GetGraphRecord(TGraphRecord& record, const TGraph* graph) const { record = graph->Record(); }
  // Copies the record into the graph; the computed points stay.
  void SetGraphRecord(TGraph* graph, const TGraphRecord& record) override { graph->Record() = record; }
  void ClearGraphs();

  // The labels in painting order (later ones lie on top), owned by the document.
  int AnnotationCount() const override { return static_cast<int>(FAnnotations.size()); }
  TAnnotation* GetAnnotation(int index) const override;
  int IndexOfAnnotation(const TAnnotation* annotation) const;
  // A new label holding a copy of the record and drawing on the document's canvas, appended or
  // inserted at 0 .. count; inserting also invalidates its box.
  TAnnotation* AddAnnotation(const TAnnotationRecord& record) override;
  TAnnotation* InsertAnnotation(const TAnnotationRecord& record, int index) override;
  // Frees and removes a label of this document; any other pointer is ignored.
  void DeleteAnnotation(TAnnotation* annotation) override;
  void ClearAnnotations();
  // The topmost label whose box holds the pixel; null when none.
  TAnnotation* AnnotationAt(int x, int y);
  // Invalidates the window area of the label's box.
  void InvalidateAnnotation(TAnnotation* annotation) override;

  TLabelDrag& LabelDrag() { return FLabelDrag; }
  TTracePointer& TracePointer() { return *FTracePointer; }

  // ---- Computation runs ----

  // False when the new record needs the graph to be computed again: another kind, formula, range,
  // step or grid count, relation, form or table. Style and comment changes keep the points.
  bool PointsStillValid(const TGraph* graph, const TGraphRecord& newRecord) const override;
  // Computes every graph that has no points yet, in list order, until one is interrupted, between two
  // paints.
  void FinishCalculation();
  // Computes one graph of a run: what TGraph::Calculate gives, or the context's RunComplete when it
  // leaves the graph as it is.
  using TGraphStep = std::function<bool(TGraph& graph, const TComputeContext& context)>;
  // The step that computes every graph it is handed.
  static bool CalculateEach(TGraph& graph, const TComputeContext& context) {
    return graph.Calculate(context);
  }
  // One computation run, the one way the document computes its graphs: marks the document calculating
  // (painting leaves the graphs out), runs before (the painting the caller wants first), starts the
  // run complete and hands the graphs first .. last in list order to step, each with the document's
  // settings, the main window's progress (status "Graph N k: p%" with k the index plus 1, the
  // hourglass, the Esc poll) and the run's state, which the step's result carries on; then ends
  // calculating, also when a step throws. Returns CalcComplete.
  bool RunCalculation(int first, int last, const std::function<void()>& before, const TGraphStep& step);
  // The same with CalculateEach.
  bool RunCalculation(int first, int last, const std::function<void()>& before) override {
    return RunCalculation(first, last, before, CalculateEach);
  }
  // The same over every graph.
  bool RunCalculation(const std::function<void()>& before, const TGraphStep& step = CalculateEach);
  // The progress a computation of graph number (from 0) shows in the main window.
  static std::unique_ptr<TCalcProgress> GraphProgress(int number);
  // What the graphs are drawn with: the canvas, the settings, the transforms, the output scale and
  // the Esc poll, as they stand now; the progress is the caller's.
  TDrawContext GraphDrawContext(TCalcProgress& progress) const;
  // Draws the graph with the drawing context and the Esc poll of painting.
  void DrawGraph(TGraph& graph);
  // Makes the settings the document's: a change marks the document modified and records an undo
  // step; the graphs whose points depend on what changed are computed again.
  void ApplyOptions(const TDocPropsRecord& newSettings) override;

  // ---- Output ----

  // The canvas painting goes to: the window's, or an external one during output to a printer or a
  // picture. The trace pointer and the labels draw on it too.
  TCanvas* Canvas() const override { return FCanvas; }
  void SetCanvas(TCanvas* canvas) { FCanvas = canvas; }
  // True: paint into the window's client area; false: into the output rectangle of the canvas.
  bool PaintToScreen() const { return FPaintToScreen; }
  void SetPaintToScreen(bool value) { FPaintToScreen = value; }
  const TRect& OutputRect() const { return FOutputRect; }
  void SetOutputRect(const TRect& rect) { FOutputRect = rect; }

  // Output onto a device whose pixels are scale times smaller than the screen's: line widths, tick
  // lengths, font sizes, arrows and margins grow by the scale. The document itself is not changed:
  // the scale applies only to what is drawn. EndScaledOutput goes back to the screen's scale.
  void BeginScaledOutput(Extended scale);
  // The same with a scale of its own for each direction (a printer whose pixels are not square):
  // widths across X grow by x, across Y by y, pens, markers and fonts by pen.
  void BeginScaledOutput(Extended pen, Extended x, Extended y);
  void EndScaledOutput();
  // Graph line widths are multiplied by this integer pen scale (1 on the screen).
  int PenScale() const { return FPenScale; }

  // ---- Transforms and layout ----

  TRect GetPlotRect() const { return FPlotRect; }
  TRect GetAxesRect() const { return FAxesRect; }
  // How far the bottom title reaches below the axes rectangle; the legend starts below it.
  int TitleDepth() const { return FTitleDepth; }
  // Pixels per axis unit of the plot rectangle.
  Extended XScale() const;
  Extended YScale() const;
  // The column, respectively row, of an axis coordinate; ERangeError when it does not fit 32 bits.
  int XToScreen(Extended x) const override;
  int YToScreen(Extended y) const override;
  // The same without raising: false when the pixel lies beyond the drawable range (far outside any
  // canvas), or the value or the view is not finite.
  bool TryXToScreen(Extended x, int& column) const;
  bool TryYToScreen(Extended y, int& row) const;
  // The conversions of TryXToScreen and TryYToScreen as they stand now.
  TAxisPixels XPixels() const;
  TAxisPixels YPixels() const;
  // The axis coordinate of a pixel; the view's minimum while the plot is smaller than 10 pixels.
  Extended ScreenToX(int column) const;
  Extended ScreenToY(int row) const;
  // The y coordinate at which the X axis is drawn, and the x coordinate of the Y axis.
  Extended XAxisPosition() const;
  Extended YAxisPosition() const;
  // Places the plot and axes rectangles in the client area or the output rectangle.
  void CalcLayout();

  // ---- Painting ----

  // Paints the whole document: background, grid, axes, ticks, numbers, titles, legend, graphs,
  // labels and the trace pointer. The canvas's clip, font and text alignment are given back.
  void Paint() override;
  void PaintGrid();
  void PaintPolarGrid();
  void PaintAxes();
  void PaintCrossedAxes();
  void PaintBoxedAxes();
  void PaintArrows();
  void PaintTicks();
  // With draw set these paint; otherwise they only join the boxes of their texts to the extent.
  void PaintNumbers(bool draw, TRect& extent);
  void PaintTitles(bool draw, TRect& extent);
  void PaintLegend(bool draw, TRect& extent);
  void PaintAnnotations();
  // The label text of a logarithmic axis: 10^k as a number for base 10, else "base^S".
  std::string LogLabelTextX(const std::string& text) const;
  std::string LogLabelTextY(const std::string& text) const;

  // The settings as drawn: the widths, lengths and font sizes grown by the output scale.
  const TDocPropsRecord& DrawSettings() const { return FDraw; }

  // ---- Undo ----

  // The document's undo and redo lists.
  TUndoManager& UndoManager() { return *FUndoManager; }

  // ---- Files ----

  // Reads a document file of either format (warning "Cannot load file" or "Incorrect format of the
  // file" and false when it cannot). The file is read and validated whole before anything changes;
  // then its settings become the document's and CurrentDocProps, and its graphs and labels are
  // appended. Nothing is computed.
  bool LoadFromFile(const std::string& fileName);
  // Writes the document to the file, atomically; on failure warns "Cannot save file" and returns
  // false, and the file is as it was. The document's flags are not touched.
  bool SaveToFile(const std::string& fileName);
  // Saves to the document's file, or asks for a name first when it has none. True when the document
  // was saved (it is then not modified); false when the user cancelled or writing failed.
  bool Save();
  // Asks for a name, with the current one preset, and saves under it.
  void SaveAs();

 private:
  // Recomputes the drawn settings from the settings and the output scale.
  void PrepareDrawSettings();
  TRect OutputArea() const;
  void FitExtent(const TRect& area, const TRect& extent);
  void CalcAxesRect();
  void ApplyEqualScale();
  bool PlotLargeEnough() const;
  // Whether the number labels of an axis are painted (crossed: with their axis; boxed: with the box).
  bool XNumbersShown() const;
  bool YNumbersShown() const;
  void PaintGraphs();
  void PaintXNumbers(bool draw, TRect& extent, bool showZero, int ya);
  void PaintYNumbers(bool draw, TRect& extent, bool showZero, int xa);
  void PaintOriginNumber(bool draw, TRect& extent, int xa, int ya);

  TDocPropsRecord FSettings;
  TDocPropsRecord FDraw;
  TDocumentWindow* FWindow;
  TCanvas* FCanvas = nullptr;
  std::string FFileName;
  bool FHasFileName = false;
  bool FModified = false;
  bool FCalculating = false;
  bool FCalcComplete = false;
  bool FPaintToScreen = true;
  TRect FOutputRect;
  TRect FPlotRect;
  TRect FAxesRect;
  int FTitleDepth = 0;
  int FPenScale = 1;
  TLabelDrag FLabelDrag;
  std::vector<std::unique_ptr<TGraph>> FGraphs;
  std::vector<std::unique_ptr<TAnnotation>> FAnnotations;
  std::unique_ptr<TTracePointer> FTracePointer;
  std::unique_ptr<TUndoManager> FUndoManager = std::make_unique<TUndoManager>(this);

  // Runs the save dialog and saves under the chosen name; false when cancelled or writing failed.
  bool SaveWithDialog();
};

// Scaled output for the life of the object: BeginScaledOutput at construction and EndScaledOutput
// at destruction, also when painting fails.
class TScaledOutput {
 public:
  TScaledOutput(TGraphManager& manager, Extended scale) : FManager(manager) {
    manager.BeginScaledOutput(scale);
  }
  TScaledOutput(TGraphManager& manager, Extended pen, Extended x, Extended y) : FManager(manager) {
    manager.BeginScaledOutput(pen, x, y);
  }
  ~TScaledOutput() { FManager.EndScaledOutput(); }
  TScaledOutput(const TScaledOutput&) = delete;
  TScaledOutput& operator=(const TScaledOutput&) = delete;

 private:
  TGraphManager& FManager;
};
