// One document: its graphs, labels and settings, its computation runs, output scale, transforms
// and layout. The painting is in PaintAxes.cpp and PaintDocument.cpp.
#include "document/GraphManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "document/DocFile.h"
#include "document/GraphKinds.h"
#include "document/LineBox.h"
#include "document/Liner.h"
#include "document/NumberText.h"
#include "document/RecentFileServices.h"
#include "document/SaveDialogServices.h"
#include "document/StatusServices.h"
#include "document/Utilities.h"
#include "formula/Ipunit.h"
#include "localization/TransUnit.h"
#include "platform/Restore.h"
#include "platform/SysUtils.h"

namespace {

// A setting's integer value at the output scale, kept in a range no drawing overflows with.
std::int32_t ScaleInt(std::int32_t value, Extended factor) {
  // Rounds half to even after scaling, then clamps to plus or minus 1000000 before the cast, so a
  // huge factor cannot overflow the int32 cast; e.g. width 2 at factor 3.25 gives 6.5, which
  // rounds to 6.
  const Extended scaled = RoundHalfEven(static_cast<Extended>(value) * factor);
  return static_cast<std::int32_t>(std::clamp<Extended>(scaled, -1000000, 1000000));
}

// Formulas compare without case and surrounding blanks: " sin(x) " and "SIN(X)" both become
// "SIN(X)".
std::string Formula(const std::string& text) {
  return UpCaseString(Trim(text));
}

int StepCountOf(const TFunctionSettings& own, const TDocPropsRecord& settings) {
  // The document's step count applies when the graph uses the document defaults; the cast to
  // uint16_t wraps the value into 0..65535 before it widens to int.
  return static_cast<std::uint16_t>(own.UseDocDefaults ? settings.StepsNum : own.StepsNum);
}

int StepCountOf(const TCurveSettings& own, const TDocPropsRecord& settings) {
  return static_cast<std::uint16_t>(own.UseDocDefaults ? settings.StepsNum : own.StepsNum);
}

// Whether two settings blocks of one kind sample alike, apart from the intervals on the view's axes:
// the same steps (a curve also over the same parameter interval), or the same grid.
bool SameSampling(const TFunctionSettings& a, const TFunctionSettings& b, const TDocPropsRecord& s) {
  // Two graphs that both follow the document defaults always match; otherwise the effective counts
  // are compared, so an own count equal to the document count also matches.
  return (a.UseDocDefaults && b.UseDocDefaults) || StepCountOf(a, s) == StepCountOf(b, s);
}

bool SameSampling(const TCurveSettings& a, const TCurveSettings& b, const TDocPropsRecord& s) {
  // A curve also needs its parameter interval From..To to be exactly equal before the step counts
  // are compared.
  return a.From == b.From && a.To == b.To &&
         ((a.UseDocDefaults && b.UseDocDefaults) || StepCountOf(a, s) == StepCountOf(b, s));
}

// Chosen for any settings type with Columns and Rows members: grid kinds sample alike when both
// dimensions agree, and the document settings play no part.
template <class Settings>
requires requires(const Settings& grid) {
  grid.Columns;
  grid.Rows;
}
bool SameSampling(const Settings& a, const Settings& b, const TDocPropsRecord& /*s*/) {
  return a.Columns == b.Columns && a.Rows == b.Rows;
}

// The progress of a graph's computation in the main window: the status texts "Graph N k: p%" and
// the Esc hint, the hourglass, and Esc through the keyboard poll of long computations.
class TGraphProgress : public TCalcProgress {
 public:
  // FNumber is the zero-based graph index; Text shows it one-based.
  explicit TGraphProgress(int number) : FNumber(number) {}

  // Runs at the start of a graph's computation: 0%, the Esc hint and the hourglass. Like the
  // status methods below, it does nothing when StatusServices() is null.
  void Begin() override {
    if (TStatusServices* shell = StatusServices()) {
      shell->SetStatusText1(Text(0));
      shell->SetStatusText2(TranslateString("Press Esc to interrupt the calculation"));
      shell->SetHourglassCursor(true);
    }
  }
  void Progress(int percent) override {
    if (TStatusServices* shell = StatusServices()) {
      shell->SetStatusText1(Text(percent));
      // Updates the window right away so each new percentage becomes visible during the
      // computation.
      shell->Update();
    }
  }
  // The :: qualifier calls the global keyboard poll instead of recursing into this member.
  bool EscapePressed() override { return ::EscapePressed(); }
  // "Ready", the Esc hint cleared, the window updated, the default cursor.
  void End() override {
    if (TStatusServices* shell = StatusServices()) {
      shell->SetStatusText1(TranslateString("Ready"));
      shell->ClearStatusPanel2();
      shell->Update();
      shell->SetHourglassCursor(false);
    }
  }
  void Update() override {
    if (TStatusServices* shell = StatusServices()) shell->Update();
  }
  void Warning(const std::string& text) override {
    if (TStatusServices* shell = StatusServices()) shell->ShowWarning(text);
  }

 private:
  // E.g. FNumber 2 at 45 percent gives the translated "Graph N" followed by " 3: 45%".
  std::string Text(int percent) const {
    return TranslateString("Graph N") + " " + IntToStr(FNumber + 1) + ": " + IntToStr(percent) + "%";
  }

  int FNumber;
};

}  // namespace

// FDraw starts as a copy of settings, and PrepareDrawSettings then adjusts it to the current
// output scale; only a window supplies a canvas here.
TGraphManager::TGraphManager(const TDocPropsRecord& settings, TDocumentWindow* window)
    : FSettings(settings),
      FDraw(settings),
      FWindow(window),
      FTracePointer(std::make_unique<TTracePointer>(this)) {
  if (window) FCanvas = window->WindowCanvas();
  PrepareDrawSettings();
}

// Labels go first, which also drops the drag state pointing at one of them, then the graphs.
TGraphManager::~TGraphManager() {
  ClearAnnotations();
  ClearGraphs();
}

// FDraw is derived from FSettings, so settings changes go through here to keep the two in step.
void TGraphManager::SetSettings(const TDocPropsRecord& settings) {
  FSettings = settings;
  PrepareDrawSettings();
}

// ---- Graphs ----

TGraph* TGraphManager::GetGraph(int index) const {
  // Throws EListError naming the index; DeleteGraph and MoveGraph call GetGraph just for this
  // check.
  if (index < 0 || index >= GraphCount())
    throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  return FGraphs[static_cast<std::size_t>(index)].get();
}

// Linear search by pointer identity; -1 for null or for a graph not held by this manager.
int TGraphManager::IndexOfGraph(const TGraph* graph) const {
  for (int i = 0; i < GraphCount(); ++i)
    if (FGraphs[static_cast<std::size_t>(i)].get() == graph) return i;
  return -1;
}

TGraph* TGraphManager::AddGraph(const TGraphRecord& record) {
  // Appending is inserting at GraphCount(), the one index past the end that InsertGraph accepts.
  return InsertGraph(record, GraphCount());
}

TGraph* TGraphManager::InsertGraph(const TGraphRecord& record, int index) {
  // Any index outside 0..GraphCount() throws before a graph is created.
  if (index < 0 || index > GraphCount())
    throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  auto graph = std::make_unique<TGraph>();
  // The record is applied before the graph enters the list, so if SetGraphRecord throws the list
  // is unchanged and the unique_ptr frees the graph.
  SetGraphRecord(graph.get(), record);
  // The raw pointer is taken before the move; from then on the list owns the graph.
  TGraph* result = graph.get();
  FGraphs.insert(FGraphs.begin() + index, std::move(graph));
  return result;
}

void TGraphManager::DeleteGraph(int index) {
  GetGraph(index);  // checks the index
  // Erasing destroys the graph, so pointers to it held elsewhere dangle afterwards.
  FGraphs.erase(FGraphs.begin() + index);
}

void TGraphManager::MoveGraph(int from, int to) {
  GetGraph(from);
  GetGraph(to);
  // Both indexes must be in range; after erasing at from, inserting at to leaves the graph at
  // index to, e.g. from 0 to 2 in [A,B,C] gives [B,C,A].
  std::unique_ptr<TGraph> graph = std::move(FGraphs[static_cast<std::size_t>(from)]);
  FGraphs.erase(FGraphs.begin() + from);
  FGraphs.insert(FGraphs.begin() + to, std::move(graph));
}

void TGraphManager::ClearGraphs() {
  FGraphs.clear();
}

// ---- Labels ----

TAnnotation* TGraphManager::GetAnnotation(int index) const {
  if (index < 0 || index >= AnnotationCount())
    throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  return FAnnotations[static_cast<std::size_t>(index)].get();
}

int TGraphManager::IndexOfAnnotation(const TAnnotation* annotation) const {
  for (int i = 0; i < AnnotationCount(); ++i)
    if (FAnnotations[static_cast<std::size_t>(i)].get() == annotation) return i;
  return -1;
}

TAnnotation* TGraphManager::AddAnnotation(const TAnnotationRecord& record) {
  // Unlike InsertAnnotation, appending does not invalidate the label's area; the label gets the
  // manager's canvas.
  auto annotation = std::make_unique<TAnnotation>();
  annotation->SetRecord(record);
  annotation->SetCanvas(FCanvas);
  FAnnotations.push_back(std::move(annotation));
  return FAnnotations.back().get();
}

TAnnotation* TGraphManager::InsertAnnotation(const TAnnotationRecord& record, int index) {
  if (index < 0 || index > AnnotationCount())
    throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  auto annotation = std::make_unique<TAnnotation>();
  annotation->SetRecord(record);
  annotation->SetCanvas(FCanvas);
  TAnnotation* result = annotation.get();
  FAnnotations.insert(FAnnotations.begin() + index, std::move(annotation));
  // Repaints only the new label's bounds in the window.
  InvalidateAnnotation(result);
  return result;
}

void TGraphManager::DeleteAnnotation(TAnnotation* annotation) {
  // A label not in the list is ignored; a dragged label's drag state is cleared before erasing so
  // it never points at a destroyed label.
  const int index = IndexOfAnnotation(annotation);
  if (index < 0) return;
  if (FLabelDrag.Current == annotation) {
    FLabelDrag.Current = nullptr;
    FLabelDrag.Dragging = false;
  }
  FAnnotations.erase(FAnnotations.begin() + index);
}

void TGraphManager::ClearAnnotations() {
  FLabelDrag.Current = nullptr;
  FLabelDrag.Dragging = false;
  FAnnotations.clear();
}

TAnnotation* TGraphManager::AnnotationAt(int x, int y) {
  // Hit tests need a canvas; the search runs from the end of the list, so among overlapping labels
  // the latest one wins.
  if (!FCanvas) return nullptr;
  for (int i = AnnotationCount() - 1; i >= 0; --i) {
    TAnnotation* annotation = FAnnotations[static_cast<std::size_t>(i)].get();
    // The label's own canvas is swapped for the manager's just for the test and restored
    // afterwards.
    TCanvas* saved = annotation->Canvas();
    annotation->SetCanvas(FCanvas);
    const bool hit = annotation->HitTest(x, y, FPlotRect);
    annotation->SetCanvas(saved);
    if (hit) return annotation;
  }
  return nullptr;
}

void TGraphManager::InvalidateAnnotation(TAnnotation* annotation) {
  // Invalidating needs a window, and measuring the bounds needs a label and a canvas.
  if (!FWindow || !annotation || !FCanvas) return;
  TCanvas* saved = annotation->Canvas();
  annotation->SetCanvas(FCanvas);
  const TRect bounds = annotation->GetBounds(FPlotRect);
  annotation->SetCanvas(saved);
  FWindow->InvalidateRect(bounds);
}

// ---- Computation runs ----

bool TGraphManager::PointsStillValid(const TGraph* graph, const TGraphRecord& newRecord) const {
  // Decides whether the graph's computed points can be kept when its record becomes newRecord; a
  // different kind always means recomputation.
  const TGraphRecord& old = graph->Record();
  if (old.Kind != newRecord.Kind) return false;
  // A graph holding the new record answers for the new ranges.
  TGraph temporary;
  temporary.Record() = newRecord;
  const TDocPropsRecord& s = FSettings;
  bool valid = true;
  VisitGraphKind(old.Kind, [&](const auto& kind) {
    if constexpr (IsTableKindPart<decltype(kind)>) {
      // Table kinds hold their points in the record: the options must match, and each point's X
      // and Y are compared with SameExtendedBits rather than ==.
      valid = old.TableOptions == newRecord.TableOptions;
      for (std::size_t i = 0; valid && i < old.TablePoints.size(); ++i) {
        valid = SameExtendedBits(old.TablePoints[i].X, newRecord.TablePoints[i].X) &&
                SameExtendedBits(old.TablePoints[i].Y, newRecord.TablePoints[i].Y);
      }
    } else {
      // Every formula of the kind must match after Formula's trimming and upper-casing.
      for (int i = 0; valid && i < kind.FormulaCount(); ++i)
        valid = Formula(kind.Formula(old, i)) == Formula(kind.Formula(newRecord, i));
      // Only kinds with a choice value return a pointer, and the new record's value is then read
      // through the same kind.
      if (const std::int32_t* choice = kind.Choice(old)) valid = valid && *choice == *kind.Choice(newRecord);
      // The graph's effective interval on each axis where its kind can hold one of its own.
      const TKindAxes axes = kind.Row().OwnAxes;
      if (axes & kaX)
        valid =
            valid && graph->GetXMin(s) == temporary.GetXMin(s) && graph->GetXMax(s) == temporary.GetXMax(s);
      if (axes & kaY)
        valid =
            valid && graph->GetYMin(s) == temporary.GetYMin(s) && graph->GetYMax(s) == temporary.GetYMax(s);
      // Sampling is compared last; SameSampling leaves out the intervals on the view's axes.
      valid = valid && SameSampling(kind.SettingsOf(old), kind.SettingsOf(newRecord), s);
    }
  });
  return valid;
}

void TGraphManager::FinishCalculation() {
  // Calculates only graphs with no points yet; a graph that already has points passes the running
  // completeness flag on. Paints before the run and again after it.
  RunCalculation([this] { Paint(); },
                 [](TGraph& graph, const TComputeContext& context) {
                   return graph.PointsSize() == 0 ? graph.Calculate(context) : context.RunComplete;
                 });
  Paint();
}

bool TGraphManager::RunCalculation(int first, int last, const std::function<void()>& before,
                                   const TGraphStep& step) {
  SetCalculating(true);
  // TScopeExit resets the calculating flag even when a step throws.
  const TScopeExit calculatingEnd([this]() noexcept { SetCalculating(false); });
  if (before) before();
  // The flag threads through the steps: each step gets the value so far in its context, its return
  // value replaces it, and the run returns the last one.
  FCalcComplete = true;
  // Stops at last or at the end of the list, whichever comes first; e.g. first 0 and last 5 with
  // three graphs runs graphs 0..2, and first > last runs none.
  for (int i = first; i <= last && i < GraphCount(); ++i) {
    // A fresh progress object per graph, so the status shows that graph's number.
    const std::unique_ptr<TCalcProgress> progress = GraphProgress(i);
    FCalcComplete = step(*GetGraph(i), TComputeContext{FSettings, *progress, FCalcComplete});
  }
  return FCalcComplete;
}

bool TGraphManager::RunCalculation(const std::function<void()>& before, const TGraphStep& step) {
  // With no graphs last is -1, no step runs and the result is true.
  return RunCalculation(0, GraphCount() - 1, before, step);
}

std::unique_ptr<TCalcProgress> TGraphManager::GraphProgress(int number) {
  return std::make_unique<TGraphProgress>(number);
}

void TGraphManager::ApplyOptions(const TDocPropsRecord& newSettings) {
  // An undo entry holding the old settings is recorded, and the document marked modified, only
  // when the settings really differ.
  if (!SameDocProps(newSettings, FSettings)) {
    FModified = true;
    FUndoManager->AddUndo(ukChangeOptions, &FSettings);
  }
  bool changed = false;
  // Stops at the first graph that needs recalculation; the check reads the old FSettings, so it
  // must run before SetSettings.
  for (int i = 0; i < GraphCount() && !changed; ++i)
    changed = GetGraph(i)->NeedsRecalculation(FSettings, newSettings);
  // A copy, because SetSettings overwrites FSettings while CalculateIfNeeded still compares
  // against the old settings.
  const TDocPropsRecord old = FSettings;
  SetSettings(newSettings);
  RunCalculation(
      [this, changed] {
        if (changed) Paint();
      },
      [&old](TGraph& graph, const TComputeContext& context) {
        return graph.CalculateIfNeeded(old, context);
      });
  // A recalculation repaints the graphs; otherwise invalidating the window is enough.
  if (changed) {
    PaintGraphs();
  } else if (FWindow) {
    FWindow->Invalidate();
  }
}

// ---- Output ----

void TGraphManager::BeginScaledOutput(Extended scale) {
  BeginScaledOutput(scale, scale, scale);
}

void TGraphManager::BeginScaledOutput(Extended pen, Extended x, Extended y) {
  // pen scales line widths and fonts, x and y the horizontal and vertical sizes.
  SetLineBoxScale(pen, x, y);
  // The pen scale is rounded and kept within 1..1000, e.g. P 2.5 gives 2 and P 0.3 gives 1.
  FPenScale = std::max(1, RoundHalfEvenInt(std::min<Extended>(LineBoxScale().P, 1000)));
  SetPatternScale(FPenScale);
  PrepareDrawSettings();
}

void TGraphManager::EndScaledOutput() {
  // Pairs with BeginScaledOutput: unit scale again, and FDraw back to a plain copy of the
  // settings.
  SetLineBoxScale(1, 1, 1);
  SetPatternScale(1);
  FPenScale = 1;
  PrepareDrawSettings();
}

void TGraphManager::PrepareDrawSettings() {
  FDraw = FSettings;
  const TLineBoxScale& scale = LineBoxScale();
  // At unit scale FDraw stays an exact copy of FSettings.
  if (scale.P == 1 && scale.SX == 1 && scale.SY == 1) return;
  // Horizontal lines' widths and the X axis' tick lengths extend vertically, so they take SY; the
  // vertical counterparts take SX.
  FDraw.HorLinesWidth = ScaleInt(FSettings.HorLinesWidth, scale.SY);
  FDraw.AxisXWidth = ScaleInt(FSettings.AxisXWidth, scale.SY);
  FDraw.TickLengthX = ScaleInt(FSettings.TickLengthX, scale.SY);
  FDraw.VertLinesWidth = ScaleInt(FSettings.VertLinesWidth, scale.SX);
  FDraw.AxisYWidth = ScaleInt(FSettings.AxisYWidth, scale.SX);
  FDraw.TickLengthY = ScaleInt(FSettings.TickLengthY, scale.SX);
  // Circles, rays and every font size listed take the pen factor.
  FDraw.CirclesWidth = ScaleInt(FSettings.CirclesWidth, scale.P);
  FDraw.RaysWidth = ScaleInt(FSettings.RaysWidth, scale.P);
  for (TFontRecord* font :
       {&FDraw.AxisXNameFont, &FDraw.AxisYNameFont, &FDraw.NumsXFont, &FDraw.NumsYFont, &FDraw.TopTitle.Font,
        &FDraw.BottomTitle.Font, &FDraw.LeftTitle.Font, &FDraw.RightTitle.Font, &FDraw.LegendFont}) {
    font->Size = ScaleInt(font->Size, scale.P);
  }
}

// ---- Transforms ----

TDrawContext TGraphManager::GraphDrawContext(TCalcProgress& progress) const {
  // The transforms come from FSettings, while the pen and axis factors come from the current
  // output scale.
  const TLineBoxScale& scale = LineBoxScale();
  return TDrawContext{FCanvas,  FSettings, XPixels(), YPixels(), XScale(),
                      YScale(), FPenScale, scale.SX,  scale.SY,  progress};
}

Extended TGraphManager::XScale() const {
  // Pixels per unit of X; e.g. a 400-pixel plot over -10..10 gives 20.
  return (FPlotRect.Right - FPlotRect.Left) / (FSettings.MaxX - FSettings.MinX);
}

Extended TGraphManager::YScale() const {
  return (FPlotRect.Bottom - FPlotRect.Top) / (FSettings.MaxY - FSettings.MinY);
}

int TGraphManager::XToScreen(Extended x) const {
  std::int64_t pixel = 0;
  // Throws ERangeError when AxisToPixel fails; TryXToScreen reports failure through its return
  // value instead.
  if (!AxisToPixel(x, FSettings.MinX, XScale(), FPlotRect.Left, FPlotRect.Right,
                   FSettings.AxisXDirection != 0, static_cast<Extended>(INT_MAX), pixel)) {
    throw ERangeError("Range check error");
  }
  return static_cast<int>(pixel);
}

// Rows grow downwards: with Y increasing upwards the distance is counted back from the bottom.
int TGraphManager::YToScreen(Extended y) const {
  std::int64_t pixel = 0;
  if (!AxisToPixel(y, FSettings.MinY, YScale(), FPlotRect.Top, FPlotRect.Bottom,
                   FSettings.AxisYDirection == 0, static_cast<Extended>(INT_MAX), pixel)) {
    throw ERangeError("Range check error");
  }
  return static_cast<int>(pixel);
}

bool TGraphManager::TryXToScreen(Extended x, int& column) const {
  return XPixels()(x, column);
}

bool TGraphManager::TryYToScreen(Extended y, int& row) const {
  return YPixels()(y, row);
}

TAxisPixels TGraphManager::XPixels() const {
  return TAxisPixels(FSettings.MinX, XScale(), FPlotRect.Left, FPlotRect.Right,
                     FSettings.AxisXDirection != 0);
}

TAxisPixels TGraphManager::YPixels() const {
  return TAxisPixels(FSettings.MinY, YScale(), FPlotRect.Top, FPlotRect.Bottom,
                     FSettings.AxisYDirection == 0);
}

bool TGraphManager::PlotLargeEnough() const {
  // Below 10 pixels in either direction ScreenToX and ScreenToY return the view's minimum instead
  // of dividing.
  return FPlotRect.Bottom - FPlotRect.Top >= 10 && FPlotRect.Right - FPlotRect.Left >= 10;
}

Extended TGraphManager::ScreenToX(int column) const {
  if (!PlotLargeEnough()) return FSettings.MinX;
  // E.g. counting from the left, a plot from 100 to 500 over 0..20 has scale 20, so column 300
  // gives 200 / 20 + 0 = 10.
  const Extended offset = FSettings.AxisXDirection ? column - FPlotRect.Left : FPlotRect.Right - column;
  return offset / XScale() + FSettings.MinX;
}

Extended TGraphManager::ScreenToY(int row) const {
  if (!PlotLargeEnough()) return FSettings.MinY;
  const Extended offset = FSettings.AxisYDirection ? FPlotRect.Bottom - row : row - FPlotRect.Top;
  return offset / YScale() + FSettings.MinY;
}

Extended TGraphManager::XAxisPosition() const {
  const TDocPropsRecord& s = FSettings;
  // The X axis lies at 0 when 0 is in view, else at the nearer edge: 2..8 gives 2, -8..-2 gives
  // -2. A log scale pins it to MinY, boxed axes to the edge chosen by the direction.
  Extended y = s.MinY > 0 ? s.MinY : s.MaxY < 0 ? s.MaxY : 0;
  if (s.LogY) y = s.MinY;
  if (s.BoxedAxes) y = s.AxisYDirection ? s.MinY : s.MaxY;
  return y;
}

Extended TGraphManager::YAxisPosition() const {
  const TDocPropsRecord& s = FSettings;
  // The same rule places the Y axis on X.
  Extended x = s.MinX > 0 ? s.MinX : s.MaxX < 0 ? s.MaxX : 0;
  if (s.LogX) x = s.MinX;
  if (s.BoxedAxes) x = s.AxisXDirection ? s.MinX : s.MaxX;
  return x;
}

// ---- Layout ----

TRect TGraphManager::OutputArea() const {
  // Off-screen output uses FOutputRect; on screen the window's client area, else the canvas
  // target's surface, else an empty rectangle.
  if (!FPaintToScreen) return FOutputRect;
  if (FWindow) return FWindow->ClientRect();
  if (FCanvas && FCanvas->Target()) {
    const TSize size = FCanvas->Target()->SurfaceSize();
    return TRect{0, 0, size.cx, size.cy};
  }
  return TRect{};
}

// Moves the plot's sides inwards until the extent keeps a gap to the area's edges, keeping the plot
// at least 20 pixels in each direction.
void TGraphManager::FitExtent(const TRect& area, const TRect& extent) {
  const TLineBoxScale& scale = LineBoxScale();
  // The gap is an eightieth of the area's height (integer division) times the square root of the
  // scale, plus 6 scaled pixels; e.g. 800 high at scale 1 gives 10 + 6 = 16.
  const int gY = RoundHalfEvenInt(std::sqrt(scale.SY) * ((area.Bottom - area.Top) / 80)) +
                 RoundHalfEvenInt(6 * scale.SY);
  // A positive overshoot means the extent reaches into the bottom gap, so the plot's bottom moves
  // up by that much; at the top a negative value means the same.
  int over = extent.Bottom - (area.Bottom - gY);
  if (over > 0) {
    FPlotRect.Bottom -= over;
    if (FPlotRect.Bottom - FPlotRect.Top < 20) FPlotRect.Bottom = FPlotRect.Top + 20;
  }
  over = extent.Top - (area.Top + gY);
  if (over < 0) {
    FPlotRect.Top -= over;
    if (FPlotRect.Bottom - FPlotRect.Top < 20) FPlotRect.Top = FPlotRect.Bottom - 20;
  }
  const int gX = RoundHalfEvenInt(std::sqrt(scale.SX) * ((area.Right - area.Left) / 80)) +
                 RoundHalfEvenInt(6 * scale.SX);
  over = extent.Right - (area.Right - gX);
  if (over > 0) {
    FPlotRect.Right -= over;
    if (FPlotRect.Right - FPlotRect.Left < 20) FPlotRect.Right = FPlotRect.Left + 20;
  }
  over = extent.Left - (area.Left + gX);
  if (over < 0) {
    FPlotRect.Left -= over;
    if (FPlotRect.Right - FPlotRect.Left < 20) FPlotRect.Left = FPlotRect.Right - 20;
  }
}

// The plot widened by the room for the arrows, joined with the number labels.
void TGraphManager::CalcAxesRect() {
  const TLineBoxScale& scale = LineBoxScale();
  const TDocPropsRecord& s = FSettings;
  // 6 plus 9 scaled pixels of room for the arrow, and none for boxed or hidden axes.
  const int hx =
      s.BoxedAxes || !s.AxisXShown ? 0 : RoundHalfEvenInt(6 * scale.SX) + RoundHalfEvenInt(9 * scale.SX);
  const int vy =
      s.BoxedAxes || !s.AxisYShown ? 0 : RoundHalfEvenInt(6 * scale.SY) + RoundHalfEvenInt(9 * scale.SY);
  FAxesRect = TRect{FPlotRect.Left - hx, FPlotRect.Top - vy, FPlotRect.Right + hx, FPlotRect.Bottom + vy};
  TRect extent;
  // Called with false to obtain the number labels' extent.
  PaintNumbers(false, extent);
  FAxesRect.Left = std::min(FAxesRect.Left, extent.Left);
  FAxesRect.Top = std::min(FAxesRect.Top, extent.Top);
  FAxesRect.Right = std::max(FAxesRect.Right, extent.Right);
  FAxesRect.Bottom = std::max(FAxesRect.Bottom, extent.Bottom);
}

// Shrinks the longer side of the plot symmetrically until one tick interval has the same length on
// both axes.
void TGraphManager::ApplyEqualScale() {
  const TLineBoxScale& scale = LineBoxScale();
  const TDocPropsRecord& s = FSettings;
  // Tick intervals per axis range; px and py are pixels per interval, divided by the scale so that
  // output scaling does not skew the comparison.
  const Extended ux = (s.MaxX - s.MinX) / s.TickStepX;
  const Extended uy = (s.MaxY - s.MinY) / s.TickStepY;
  const int width = FPlotRect.Right - FPlotRect.Left;
  const int height = FPlotRect.Bottom - FPlotRect.Top;
  const Extended px = (width / ux) / scale.SX;
  const Extended py = (height / uy) / scale.SY;
  // A view or step that gives no positive finite interval length leaves the plot as it is.
  if (!(std::isfinite(px) && std::isfinite(py) && px > 0 && py > 0)) return;
  int dx = 0;
  int dy = 0;
  if (py < px) {
    // E.g. width 600 with px 60 and py 40: dx = (600 - 400) / 2 = 100, leaving 400 pixels so px
    // becomes 40.
    dx = RoundHalfEvenInt((width - (py / px) * width) / 2.0L);
  } else {
    dy = RoundHalfEvenInt((height - (px / py) * height) / 2.0L);
  }
  FPlotRect = TRect{FPlotRect.Left + dx, FPlotRect.Top + dy, FPlotRect.Right - dx, FPlotRect.Bottom - dy};
}

void TGraphManager::CalcLayout() {
  const TRect area = OutputArea();
  const TLineBoxScale& scale = LineBoxScale();
  const TDocPropsRecord& s = FSettings;
  // The starting margin is a fortieth of the area times the root of the scale, plus 6 scaled
  // pixels plus 3, and 9 more for the arrow of a shown unboxed axis; 1000 wide at scale 1 gives 25
  // + 6 + 3 = 34, or 43 with the arrow.
  int mX = RoundHalfEvenInt(std::sqrt(scale.SX) * ((area.Right - area.Left) / 40)) +
           RoundHalfEvenInt(6 * scale.SX) + 3;
  if (!s.BoxedAxes && s.AxisXShown) mX += RoundHalfEvenInt(9 * scale.SX);
  int mY = RoundHalfEvenInt(std::sqrt(scale.SY) * ((area.Bottom - area.Top) / 40)) +
           RoundHalfEvenInt(6 * scale.SY) + 3;
  if (!s.BoxedAxes && s.AxisYShown) mY += RoundHalfEvenInt(9 * scale.SY);
  FPlotRect = TRect{area.Left + mX, area.Top + mY, area.Right - mX, area.Bottom - mY};

  // Order matters: the numbers fit the plot first, then the axes rectangle, which titles and
  // legend are measured against; a second FitExtent makes room for them, and the equal-scale
  // shrink comes last, followed by a fresh axes rectangle.
  TRect extent;
  PaintNumbers(false, extent);
  FitExtent(area, extent);
  CalcAxesRect();

  PaintTitles(false, extent);
  // How far the titles' extent reaches below the axes rectangle.
  FTitleDepth = extent.Bottom - FAxesRect.Bottom;
  PaintLegend(false, extent);
  FitExtent(area, extent);

  if (s.EqualScale) ApplyEqualScale();
  CalcAxesRect();
}

// ---- Descriptions ----

std::string GetGraphDescription(const TGraphRecord& record) {
  std::string text;
  VisitGraphKind(record.Kind, [&](const auto& kind) {
    if constexpr (IsTableKindPart<decltype(kind)>) {
      // Only rows whose X and Y are both non-empty as shown are counted, e.g. "Table: 1 item".
      int count = 0;
      for (const TTablePoint& point : record.TablePoints) {
        if (!IsEmptyCell(RoundToShown(point.X)) && !IsEmptyCell(RoundToShown(point.Y))) ++count;
      }
      text = TranslateString("Table:") + " " + IntToStr(count) + " " +
             TranslateString(count == 1 ? "item" : "items");
    } else {
      text = KindFormulaDescription(record);
    }
  });
  // A non-blank comment is appended in brackets as written, without trimming.
  if (!Trim(record.Comment).empty()) text += " [" + record.Comment + "]";
  return text;
}

// ---- Files ----

namespace {

void Warn(const std::string& text) {
  if (TStatusServices* shell = StatusServices()) shell->ShowWarning(text);
}

}  // namespace

bool TGraphManager::LoadFromFile(const std::string& fileName) {
  // The whole file is read before the manager changes, so a failed read only shows a warning; the
  // graphs and labels are appended to any already present.
  TDocumentData document;
  const TDocReadStatus status = ReadDocumentFile(fileName, document);
  if (status != TDocReadStatus::Ok) {
    Warn(DocReadStatusText(status));
    return false;
  }
  // The global CurrentDocProps takes the loaded settings as well as this manager.
  CurrentDocProps = document.Settings;
  SetSettings(document.Settings);
  for (const TGraphRecord& graph : document.Graphs) AddGraph(graph);
  for (const TAnnotationRecord& label : document.Labels) AddAnnotation(label);
  return true;
}

bool TGraphManager::SaveToFile(const std::string& fileName) {
  // Records go out in list order; a failed write shows a warning and returns false.
  TDocumentData document;
  document.Settings = FSettings;
  document.Graphs.reserve(FGraphs.size());
  for (const auto& graph : FGraphs) document.Graphs.push_back(graph->Record());
  for (const auto& label : FAnnotations) document.Labels.push_back(label->Record());
  if (WriteDocumentFile(fileName, document)) return true;
  Warn(CannotSaveFileText);
  return false;
}

bool TGraphManager::Save() {
  // Without a file name Save goes through the dialog; a failed save leaves FModified set.
  if (!FHasFileName) return SaveWithDialog();
  if (!SaveToFile(FFileName)) return false;
  FModified = false;
  return true;
}

void TGraphManager::SaveAs() {
  SaveWithDialog();
}

bool TGraphManager::SaveWithDialog() {
  TSaveDialogServices* dialog = SaveDialogServices();
  if (!dialog) return false;
  // The dialog starts from the current name without its directory; the file is written before the
  // name, recent list and caption change, so a cancel or failed write changes nothing.
  std::string fileName = std::filesystem::path(FFileName).filename().string();
  if (!dialog->ExecuteSaveDialog(fileName) || !SaveToFile(fileName)) return false;
  FFileName = fileName;
  if (TRecentFileServices* recent = RecentFileServices()) {
    recent->AddRecentFile(fileName);
    recent->UpdateRecentFilesItem();
  }
  // The caption shows only the file name part.
  if (FWindow) FWindow->SetCaption(std::filesystem::path(fileName).filename().string());
  FHasFileName = true;
  FModified = false;
  return true;
}
