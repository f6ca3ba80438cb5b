// One graph of a document: its record, its computed points, its effective ranges and their computation.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/GraphContext.h"
#include "document/Records.h"
#include "formula/Extended.h"
#include "platform/Types.h"

class TLiner;
class TNodeGrid;
struct TClipBox;

// The most memory one array of a graph may take (its point block, the node grid of an equation, the
// segment list of an equation); at most two exist at once. A computation that needs more is treated
// as running out of memory.
constexpr std::int64_t MaxGraphArrayBytes = std::int64_t{128} << 20;

// The rows of a table graph, indexed from 0 (row 1 of the table is element 0).
using TTableRows = std::array<TTablePoint, TablePointCount>;

// The cubic of one interval of a smoothed table coordinate: v + b (t - t0) + c (t - t0)^2 +
// d (t - t0)^3 for t0 <= t <= the next knot.
struct TLocalCubic {
  Extended V = 0;
  Extended B = 0;
  Extended C = 0;
  Extended D = 0;
};

// The view bounds of a document, rounded (RoundMantissa) as the drawing compares points with them.
struct TRoundedView {
  Extended MinX, MaxX, MinY, MaxY;

  explicit TRoundedView(const TDocPropsRecord& settings);
  bool Holds(Extended x, Extended y) const { return x >= MinX && x <= MaxX && y >= MinY && y <= MaxY; }
};

// A graph and its block of computed points. The block is a sequence of extended values ("slots",
// numbered from 1), except for inequality regions, which hold one 16-bit code per cell. Its size in
// bytes is PointsSize, counted as in the file layout (10 bytes per slot, 2 per cell code); 0 means
// not computed. Layout by kind (N steps, Nx columns, Ny rows):
//   0, 1          slot i: the function's world value at node i; (N + 1) slots
//   2, 3          slots 2i - 1, 2i: X and Y of point i, world values; 2 (N + 1) slots
//   4, "=0"       slots 4r + 1 .. 4r + 4: X1, Y1, X2, Y2 of segment r (from 0), axis coordinates
//   4, "<0" ">0"  cell code of cell (i, j) at (i - 1) Ny + j: 0 outside, 0xFFFF inside, otherwise
//                 bit 4 (a - 1) + (b - 1) for each inside sub-cell (a, b) of a 4 x 4 split
//   5             slot (i - 1) Ny + j: the slope at the centre of cell (i, j)
//   6             slots 2r - 1, 2r: X and Y of row r in sorted order (2000 rows, 40000 bytes); when
//                 smoothed also the spline coefficients (slots 4001 .. 20000) and the row count
//                 (200004 bytes)
// A missing value is +infinity everywhere.
class TGraph {
 public:
  // A graph computes and draws from the contexts its caller hands it; it knows no document.
  TGraph() = default;
  TGraph(const TGraph&) = delete;
  TGraph& operator=(const TGraph&) = delete;

  TGraphRecord& Record() { return FRecord; }
  const TGraphRecord& Record() const { return FRecord; }

  // ---- The computed block ----

  std::int32_t PointsSize() const { return FPointsSize; }
  // Kinds 0 to 3: the last computed node lies beyond the end of the interval.
  bool PastEnd() const { return FPastEnd; }
  // Empties the block, keeping its memory for the next computation; the graph is then not computed.
  void FreePoints();

  // Slot i (from 1); callers stay inside the block.
  Extended GetValue(int i) const { return FValues[static_cast<std::size_t>(i) - 1]; }
  void SetValue(int i, Extended v) { FValues[static_cast<std::size_t>(i) - 1] = v; }
  // The node grid an equation holds while it is computed: node (i, j) at slot (i - 1) (2 Ny + 1) + j.
  Extended GetGridValue(int i, int j) const { return FValues[GridIndex(i, j)]; }
  void SetGridValue(int i, int j, Extended v) { FValues[GridIndex(i, j)] = v; }
  // Functions and curves: the number of points the block holds (PointSlots of the kind's row per
  // point); 0 for the other kinds.
  int ComputedPointCount() const;
  // Cell code k (from 1) of an inequality region.
  std::uint16_t GetCellCode(int k) const { return FCellCodes[static_cast<std::size_t>(k) - 1]; }
  void SetCellCode(int k, std::uint16_t code) { FCellCodes[static_cast<std::size_t>(k) - 1] = code; }
  // The whole block: the slots (element 0 is slot 1), or the cell codes of a region.
  const std::vector<Extended>& Values() const { return FValues; }
  const std::vector<std::uint16_t>& CellCodes() const { return FCellCodes; }

  // ---- Ranges, steps, mappings ----

  // True when the formula of the graph's kind is blank (kind 3: either formula); tables never are.
  bool IsEmpty() const;

  // The effective x range (kinds 0, 4, 5) and y range (kinds 1, 4, 5): the view's bound, or the own
  // bound limited to the view when the record does not span the whole view. Other kinds get the view.
  Extended GetXMin(const TDocPropsRecord& settings) const;
  Extended GetXMax(const TDocPropsRecord& settings) const;
  Extended GetYMin(const TDocPropsRecord& settings) const;
  Extended GetYMax(const TDocPropsRecord& settings) const;
  // Kinds 0 to 3: the low 16 bits of the document's or the record's own step count; other kinds 0.
  int GetStepCount(const TDocPropsRecord& settings) const;
  // Percent of the view that one drawn segment may span: kinds 0 to 3 the document's or the own
  // value, kind 4 the equation's, tables (and direction fields, which have none) 1,000,000.
  std::int32_t GetBreakThreshold(const TDocPropsRecord& settings) const;

  // Axis coordinates (exponents on a logarithmic axis) to world values and back; a world value that
  // has no logarithm gives +infinity.
  static Extended AxisToWorldX(const TDocPropsRecord& settings, Extended v);
  static Extended AxisToWorldY(const TDocPropsRecord& settings, Extended v);
  static Extended WorldToAxisX(const TDocPropsRecord& settings, Extended w);
  static Extended WorldToAxisY(const TDocPropsRecord& settings, Extended w);

  // ---- Computation ----

  // Computes the block with a copy of the context's settings. False when Esc interrupted the
  // computation or the run was already interrupted (RunComplete false); true otherwise, also when
  // nothing could be computed.
  bool Calculate(const TComputeContext& context);

  // ---- Tables ----

  // The order of two rows under the record's sort mode: rows with a missing coordinate come first,
  // complete rows ascend by X (mode 0) or Y (mode 1); other modes do not order.
  bool PointLess(const TTablePoint& p, const TTablePoint& q) const;
  // Sorts the record's rows l .. r (from 1) in place.
  void QuickSortPoints(int l, int r);
  // Moves the usable rows of a work array to its front, in their order, and returns their count. Of
  // rows that repeat the row kept before them (mode 0 equal X, mode 1 equal Y, otherwise both equal)
  // the later one is kept in the earlier one's place. The rows after the count are missing.
  int CompactTable(TTableRows& rows) const;
  // Smoothed table: the number of rows the spline runs through (stored after the coefficients); 0
  // when the rows give no rising parameter (the table is then drawn unsmoothed).
  std::int32_t SmoothedCount() const { return FSmoothedCount; }
  // The spline's parameter at usable row k (1 .. SmoothedCount).
  Extended SplineKnot(int k) const { return FSplineKnots[static_cast<std::size_t>(k) - 1]; }
  // The smoothed coordinate (0 X, 1 Y) at t on interval k (1 .. SmoothedCount - 1, when SmoothedCount
  // is at least 3), evaluated in the interval's own local form, which keeps its precision where the
  // stored power form cannot.
  Extended SplineValue(int coordinate, int k, Extended t) const;

  // ---- Drawing ----

  // Draws the computed points on the context's canvas in the graph's style: lines and points of
  // curves and tables, the region or curve of an equation, the segments of a direction field.
  // Nothing while the graph is not computed. Esc (the context's poll) ends the drawing.
  void Draw(const TDrawContext& context);
  void DrawLines(const TDrawContext& context);
  void DrawPoints(const TDrawContext& context);
  void DrawSmoothedTable(const TDrawContext& context);
  void DrawEquationCurve(const TDrawContext& context);
  void FillInequality(const TDrawContext& context);
  void DrawDirectionField(const TDrawContext& context);
  // A segment between two points in axis coordinates, clipped to the view and left out when it
  // spans more than the break threshold; drawn with the canvas pen, respectively with the liner.
  void DrawClippedSegment(const TDrawContext& context, Extended x0, Extended y0, Extended x1, Extended y1);
  void DrawClippedPatternSegment(const TDrawContext& context, TLiner& liner, Extended x0, Extended y0,
                                 Extended x1, Extended y1);
  // Rounds and clips the segment to the view of the settings; false when nothing of it is to be drawn.
  bool ClipSegment(const TDocPropsRecord& settings, Extended& x0, Extended& y0, Extended& x1,
                   Extended& y1) const;

  // True when the points computed under the old settings do not hold under the new ones.
  bool NeedsRecalculation(const TDocPropsRecord& oldSettings, const TDocPropsRecord& newSettings) const;
  // Computes the graph under the context's (new) settings when it needs it; false when Esc interrupted
  // that.
  bool CalculateIfNeeded(const TDocPropsRecord& oldSettings, const TComputeContext& context);
  // The one-line description of the graph (GetGraphDescription of its record).
  std::string GetDescription() const;

 private:
  // The two ways FillInequality fills the cells of the ranges from (xStart, yStart) in steps hx and hy:
  // false when Esc ended the fill.
  bool FillInequalityCells(const TDrawContext& context, Extended xStart, Extended yStart, Extended hx,
                           Extended hy);
  bool FillInequalityStrips(const TDrawContext& context, Extended xStart, Extended yStart, Extended hx,
                            Extended hy);
  // The graph's own interval of x (kinds 0, 4, 5) or y (kinds 1, 4, 5); false when it takes the view's.
  bool OwnXInterval(Extended& from, Extended& to) const;
  bool OwnYInterval(Extended& from, Extended& to) const;
  // The rounded view and what the break rule lets one segment of this graph span in it.
  TClipBox ClipBox(const TDocPropsRecord& settings) const;
  // The pixels of a clipped segment; false when it is not drawn.
  bool SegmentPixels(const TDrawContext& context, Extended x0, Extended y0, Extended x1, Extended y1,
                     TPoint& a, TPoint& b) const;
  // The line width at the output scale.
  int DrawnLineWidth(const TDrawContext& context) const;
  // Calls visit(x, y) with each point of a curve or table in axis coordinates, a missing one
  // infinite, until it returns false.
  template <class Visit>
  void WalkPoints(const TDocPropsRecord& settings, Visit visit) const;

  std::size_t GridIndex(int i, int j) const;

  // Sizes the block; false when a count is not positive, the block would exceed the cap or the
  // memory runs out (the block is then empty). Memory far larger than the block is given back unless
  // it is to be kept (an equation's segments take the memory of its node grid, which the next
  // computation needs again).
  bool AllocateValues(std::int64_t slots, std::int64_t pointsSize, bool keepLargerMemory = false);
  bool AllocateCellCodes(std::int64_t count);
  // Frame step 6: nothing computed; through the progress the windows repainted and "Not enough
  // memory" shown.
  void ReportOutOfMemory(TCalcProgress& progress);

  // The block a computation in X and Y works in: a value per cell (direction field), a code per cell
  // (inequality region) or a value per node of the doubled grid (equation curve).
  enum class TGridBlock { CellValues, CellCodes, NodeValues };
  // What the start of a computation in X and Y leaves: its ranges, collapsed against the view, and
  // its compiled formula.
  struct TGridStart;
  // Frame steps 1 to 6 of the computations in X and Y over columns x rows: ranges, collapse, checks,
  // compilation and the block. Nothing when the computation goes on; otherwise its result.
  std::optional<bool> StartGridCalculation(const TComputeContext& context, const std::string& formula,
                                           std::int32_t columns, std::int32_t rows, TGridBlock block,
                                           TGridStart& start);

  bool CalculateFunction(const TComputeContext& context);
  bool CalculateCurve(const TComputeContext& context);
  // Kinds 0 to 3, on the allocated block: computes the nodes of the grid on the worker threads, each
  // chunk of them with compute(worker, first index, index past the last, first node), while the
  // calling thread shows the progress and polls Esc after each node; sets PastEnd by the last node
  // computed. False when Esc interrupted it (the block is then freed).
  bool CalculateNodes(TCalcProgress& progress, const TNodeGrid& grid, int threads,
                      const std::function<void(int, int, int, Extended)>& compute);
  bool CalculateDirectionField(const TComputeContext& context);
  bool CalculateInequality(const TComputeContext& context);
  bool CalculateEquation(const TComputeContext& context);
  void CalculateTable(TCalcProgress& progress);
  void SmoothTable();

  TGraphRecord FRecord;
  std::vector<Extended> FValues;
  std::vector<std::uint16_t> FCellCodes;
  std::int32_t FPointsSize = 0;
  bool FPastEnd = false;
  // Set while Calculate runs: the block is being written (by worker threads too) and is not drawn.
  bool FCalculating = false;
  // Smoothed tables: the row count and, for the local evaluation, the knots and the local cubics (those of
  // X, then those of Y).
  std::int32_t FSmoothedCount = 0;
  std::vector<Extended> FSplineKnots;
  std::vector<TLocalCubic> FLocalCubics;
};

// The one-line description of a graph: its kind's prefix and formula (a table: its number of used
// rows), then its comment in brackets when it has one.
std::string GetGraphDescription(const TGraphRecord& record);

// The natural cubic spline through (t(k), v(k)), k = 1 .. n (n >= 3, t rising): the chosen coordinate
// (0 X, 1 Y) of the first n rows. The cubic of interval k is written in powers of t to first[2k - 2],
// first[2k - 1] (a0, a1) and second[2k - 2], second[2k - 1] (a2, a3), and in its local form to cubics[k - 1].
void SolveSplineCoefficients(const TTableRows& rows, int coordinate, int n, const std::vector<Extended>& t,
                             Extended* first, Extended* second, TLocalCubic* cubics);
