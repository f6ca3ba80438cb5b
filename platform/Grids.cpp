// Grids of cells drawn by us, with an in-place editor and scroll bars.
#include "platform/Grids.h"

#include <QScrollBar>
#include <QString>
#include <algorithm>

#include "platform/Restore.h"
#include "platform/WinApi.h"
#include "platform/WindowImpl.h"

namespace {

// Counts the bytes whose top two bits are not 10, that is every byte that is not a UTF-8
// continuation byte, so each character counts once whatever its byte length: "a" plus a two-byte
// letter is 3 bytes but 2. Every caller compares this count with SelStart or SelLength, or passes
// it to SetSelStart, so all of them work in the same units.
int CodePoints(const std::string& text) {
  int count = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

// Marked noreturn, so after a failed bounds check the callers' indexing of a vector or cell is
// never reached.
[[noreturn]] void IndexOutOfRange() {
  throw EInvalidGridOperation("Grid index out of range");
}

// Text in a rectangle: the rectangle is filled with the brush and the text clipped to it.
void TextRect(TCanvas& canvas, const TRect& rect, int x, int y, const std::string& text) {
  // The old clip region is saved and restored, so text longer than the rectangle is cut at its
  // edge and later drawing on the same canvas keeps its old clip.
  const TClipRegion saved = canvas.ClipRegion();
  canvas.IntersectClipRect(rect);
  canvas.FillRect(rect);
  canvas.TextOut(x, y, text);
  canvas.SetClipRegion(saved);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scroll bars of a grid: they never take the focus and report to the grid.

class TCustomGrid::TGridScrollBar : public TScrollBar {
 public:
  // The bar stays hidden until PlaceScrollBars decides it is needed.
  TGridScrollBar(TCustomGrid* grid, bool vertical) : TScrollBar(grid) {
    SetKind(vertical ? sbVertical : sbHorizontal);
    SetTabStop(false);
    SetVisible(false);
    // pos is passed by reference, so Scrolled can write back the position the grid actually moved
    // to after clamping.
    OnScroll = [grid, vertical](TObject*, TScrollCode code, int& pos) {
      grid->Scrolled(vertical, code, pos);
    };
  }

 protected:
  // The native widget exists only once the window is created, so the focus policy is set here:
  // clicking a bar then leaves the focus on the grid or its editor.
  void WindowCreated() override {
    TScrollBar::WindowCreated();
    if (winlayer::TWindowRecord* r = winlayer::Record(Handle()); r && r->Native)
      r->Native->setFocusPolicy(Qt::NoFocus);
  }
};

// ---------------------------------------------------------------------------------------------
// TInplaceEdit

TInplaceEdit::TInplaceEdit(TCustomGrid* grid) : TCustomEdit(grid), FGrid(grid) {
  // The editor is drawn over the current cell by UpdateEdit, which sets its bounds and shows it;
  // until then it stays hidden and out of the tab order.
  SetBorderStyle(bsNone);
  SetTabStop(false);
  SetVisible(false);
}

// Each case runs the inherited handler first and then adjusts the result or tells the grid.
void TInplaceEdit::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      TCustomEdit::Dispatch(message);
      // With goTabs the edit asks for Tab, so KeyDown receives it and hands it to the grid to move
      // between cells.
      if (FGrid->Options() & goTabs) message.Result |= DLGC_WANTTAB;
      return;
    case WM_KILLFOCUS: {
      TCustomEdit::Dispatch(message);
      // For WM_KILLFOCUS the WParam is the window that receives the focus.
      const auto next = static_cast<HWND>(message.WParam);
      // Focus passing back to the grid keeps the editor as it is; going anywhere else commits the
      // text to the cell, repaints it, and hides the editor unless goAlwaysShowEditor is set.
      if (!FGrid->HandleAllocated() || next != FGrid->Handle()) {
        FGrid->UpdateText();
        FGrid->InvalidateCell(FGrid->Col(), FGrid->Row());
        if (!(FGrid->Options() & goAlwaysShowEditor)) FGrid->HideEditor();
      }
      return;
    }
    case WM_SETFOCUS:
      TCustomEdit::Dispatch(message);
      // Repaints the current cell, because IsActiveControl also counts the editor's focus when
      // cells are painted.
      FGrid->InvalidateCell(FGrid->Col(), FGrid->Row());
      return;
    default:
      TCustomEdit::Dispatch(message);
      return;
  }
}

// Navigation keys go to the grid's KeyDown through toGrid, which then clears key so the edit
// ignores them. Left, Right, Home and End leave the edit only in goAlwaysShowEditor mode;
// otherwise they move the caret.
void TInplaceEdit::KeyDown(std::uint16_t& key, TShiftState shift) {
  // The grid's KeyDown and OnKeyDown can run user code, so self is tested afterwards and nothing
  // more is done once it reports the editor gone.
  TGuardedPtr<TInplaceEdit> self(this);
  auto toGrid = [&] {
    FGrid->KeyDown(key, shift);
    key = 0;
  };
  const bool forward = (FGrid->Options() & goAlwaysShowEditor) != 0;
  const bool ctrl = shift.Contains(ssCtrl);
  const int length = CodePoints(Text());
  const int start = SelStart();
  const int selected = SelLength();
  // True when nothing is selected or the whole text is selected, the two states in which an arrow
  // key at an edge may leave the edit.
  const bool whole = selected == 0 || selected == length;
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE:
      toGrid();
      break;
    case VK_LEFT:
      // With text "abc", caret at 0 and no selection, or all three characters selected from 0,
      // Left moves to the previous cell; with the caret at 1 it stays in the edit.
      if (forward && (ctrl || (start == 0 && whole))) toGrid();
      break;
    case VK_RIGHT:
      // start + selected equals length when the caret is at the end (3 + 0 for "abc") or when all
      // text is selected (0 + 3); either case passes Right to the grid.
      if (forward && (ctrl || (start + selected == length && whole))) toGrid();
      break;
    case VK_HOME:
    case VK_END:
      if (forward && ctrl) toGrid();
      break;
    case VK_TAB:
      if (!shift.Contains(ssAlt)) toGrid();
      break;
    case VK_F2:
      // UpdateEdit opens the editor with everything selected, so F2 then puts the caret at the
      // end. The key is not cleared and still reaches OnKeyDown and the edit.
      if (selected == length && length > 0) {
        SetSelStart(length);
        SetSelLength(0);
      }
      break;
    default:
      break;
  }
  // Stops when the grid consumed the key or the editor no longer exists.
  if (key == 0 || !self) return;
  // The grid's key handler sees the keys of its editor.
  if (FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, key, shift);
  // self is tested again because the handler may have destroyed the editor.
  if (key != 0 && self) TCustomEdit::KeyDown(key, shift);
}

void TInplaceEdit::KeyPress(char32_t& key) {
  TGuardedPtr<TInplaceEdit> self(this);
  // The grid sees every character first; its KeyPress clears Enter when it toggles the editor, so
  // the Enter case below runs only when the grid left it alone, as with goAlwaysShowEditor.
  FGrid->KeyPress(key);
  if (!self) return;
  switch (key) {
    // Tab and Escape characters are dropped so the edit never inserts them.
    case 9:
    case 27:
      key = 0;
      break;
    case 13:
      // Enter toggles between selecting the whole text and a bare caret at the end of it.
      if (SelLength() == 0) {
        SelectAll();
      } else {
        SetSelStart(CodePoints(Text()));
        SetSelLength(0);
      }
      key = 0;
      break;
    default:
      break;
  }
  if (key != 0) TCustomEdit::KeyPress(key);
}

// Every change of the text is written to the cell at once.
void TInplaceEdit::Change() {
  TCustomEdit::Change();
  // FLoading is set while the grid loads a cell's text into the edit, so that load is not written
  // straight back.
  if (!FLoading) FGrid->UpdateText();
}

// ---------------------------------------------------------------------------------------------
// TCustomGrid

TCustomGrid::TCustomGrid(TComponent* owner) : TCustomControl(owner) {
  // csClickEvents is cleared; Click is raised by FocusCell when the current cell moves.
  SetControlStyle((ControlStyle() | csCaptureMouse | csOpaque | csDoubleClicks) & ~csClickEvents);
  TControl::SetColor(clWindow);
  SetTabStop(true);
  // One width per column and one height per row, resized together with the counts in ChangeSize.
  FColWidths.assign(static_cast<std::size_t>(FColCount), FDefaultColWidth);
  FRowHeights.assign(static_cast<std::size_t>(FRowCount), FDefaultRowHeight);
  // PlaceScrollBars returns at once until both bars exist.
  FVertBar = new TGridScrollBar(this, true);
  FVertBar->SetParent(this);
  FHorzBar = new TGridScrollBar(this, false);
  FHorzBar->SetParent(this);
  SetBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid() = default;

// ---- Geometry ----

int TCustomGrid::LineAfter(bool cols, int index) const {
  // Width of the line drawn after cell index: the fixed or the normal line option is chosen by
  // whether the cell is fixed, and an unset option gives 0. With FFixedCols 1, column 0 uses
  // goFixedVertLine and column 1 goVertLine.
  const bool fixed = index < (cols ? FFixedCols : FFixedRows);
  const TGridOptions option =
      cols ? (fixed ? goFixedVertLine : goVertLine) : (fixed ? goFixedHorzLine : goHorzLine);
  return (FOptions & option) ? FGridLineWidth : 0;
}

int TCustomGrid::Extent(bool cols, int index) const {
  // A cell's extent is its size plus its trailing line; all position arithmetic sums extents.
  return (cols ? ColWidths(index) : RowHeights(index)) + LineAfter(cols, index);
}

// Pixels taken by the fixed columns or rows, which never scroll and always start at 0.
int TCustomGrid::FixedExtent(bool cols) const {
  int total = 0;
  const int fixed = cols ? FFixedCols : FFixedRows;
  for (int i = 0; i < fixed; ++i) total += Extent(cols, i);
  return total;
}

TRect TCustomGrid::DataRect() const {
  TRect rect = ClientRect();
  // std::max keeps the rectangle from turning inside out when the client area is narrower than a
  // bar.
  if (FVertBar && FVertBar->Visible()) rect.Right = std::max(rect.Left, rect.Right - FVertBar->Width());
  if (FHorzBar && FHorzBar->Visible()) rect.Bottom = std::max(rect.Top, rect.Bottom - FHorzBar->Height());
  return rect;
}

// Finds the smallest first scrolling index for which every cell from it to the last still fits
// within limit, walking back from the last cell. With a fixed extent of 20, cells of 50 plus a
// 1-pixel line, 5 cells and limit 130: taking cells 4 and 3 uses 122 pixels, adding cell 2 would
// need 173, so the answer is 3.
int TCustomGrid::MaxTopLeftWithin(bool cols, int limit) const {
  const int count = cols ? FColCount : FRowCount;
  const int fixed = cols ? FFixedCols : FFixedRows;
  int used = FixedExtent(cols);
  int index = count;
  while (index > fixed) {
    const int extent = Extent(cols, index - 1);
    // index < count forces the last cell to be taken even if it alone exceeds limit, so a grid
    // never scrolls past its last cell.
    if (used + extent > limit && index < count) break;
    used += extent;
    --index;
  }
  // A result equal to fixed means everything fits; PlaceScrollBars shows a bar only when the
  // result is greater.
  return std::clamp(index, fixed, std::max(fixed, count - 1));
}

int TCustomGrid::MaxTopLeft(bool cols) const {
  const TRect data = DataRect();
  // Right and Bottom serve as the limit because cell positions are measured from 0.
  return MaxTopLeftWithin(cols, cols ? data.Right : data.Bottom);
}

// Counts the scrolling cells from the top-left one that fit wholly; the line after a cell is not
// needed to fit, a partly shown last cell is not counted, and fixed cells never are.
int TCustomGrid::VisibleCount(bool cols) const {
  const TRect data = DataRect();
  const int limit = cols ? data.Right : data.Bottom;
  const int count = cols ? FColCount : FRowCount;
  int pos = FixedExtent(cols);
  int visible = 0;
  for (int i = cols ? FTopLeft.X : FTopLeft.Y; i < count; ++i) {
    const int size = cols ? ColWidths(i) : RowHeights(i);
    // Only the cell's own size is tested against limit; its trailing line is then added to reach
    // the next cell.
    if (pos + size > limit) break;
    ++visible;
    pos += Extent(cols, i);
  }
  return visible;
}

int TCustomGrid::VisibleColCount() const {
  return VisibleCount(true);
}

int TCustomGrid::VisibleRowCount() const {
  return VisibleCount(false);
}

// Pixel start of a cell on one axis. Fixed cells sit at their summed extents and are not checked
// against the data area; scrolling cells before the top-left one or starting at or beyond the data
// area's edge give -1.
int TCustomGrid::CellStart(bool cols, int index) const {
  const int fixed = cols ? FFixedCols : FFixedRows;
  if (index < fixed) {
    int pos = 0;
    for (int i = 0; i < index; ++i) pos += Extent(cols, i);
    return pos;
  }
  const int top = cols ? FTopLeft.X : FTopLeft.Y;
  // Cells scrolled off before the top-left one have no position.
  if (index < top) return -1;
  const TRect data = DataRect();
  const int limit = cols ? data.Right : data.Bottom;
  int pos = FixedExtent(cols);
  for (int i = top; i < index; ++i) {
    pos += Extent(cols, i);
    // A cell pushed past the data area is hidden, so the loop stops early instead of walking on.
    if (pos >= limit) return -1;
  }
  return pos < limit ? pos : -1;
}

// Maps a pixel to the cell whose extent contains it, its trailing line included. With fixed column
// 0 of extent 21, top-left column 3 and extents of 51, x = 30 falls in column 3; pixels outside
// the data area or past the last cell give -1.
int TCustomGrid::CellAt(bool cols, int pos) const {
  if (pos < 0) return -1;
  const int count = cols ? FColCount : FRowCount;
  const int fixed = cols ? FFixedCols : FFixedRows;
  const TRect data = DataRect();
  const int limit = cols ? data.Right : data.Bottom;
  if (pos >= limit) return -1;
  int start = 0;
  for (int i = 0; i < fixed; ++i) {
    start += Extent(cols, i);
    if (pos < start) return i;
  }
  for (int i = cols ? FTopLeft.X : FTopLeft.Y; i < count; ++i) {
    start += Extent(cols, i);
    if (pos < start) return i;
  }
  return -1;
}

TRect TCustomGrid::CellRect(int col, int row) const {
  // A default, empty TRect marks a cell that is off the grid or out of view; InvalidateCell tests
  // for it.
  if (col < 0 || row < 0 || col >= FColCount || row >= FRowCount) return TRect{};
  const int x = CellStart(true, col);
  const int y = CellStart(false, row);
  // The cell's trailing line is not part of its rectangle.
  if (x < 0 || y < 0) return TRect{};
  return TRect{x, y, x + ColWidths(col), y + RowHeights(row)};
}

void TCustomGrid::MouseToCell(int x, int y, int& col, int& row) const {
  const TGridCoord cell = MouseCoord(x, y);
  col = cell.X;
  row = cell.Y;
}

// Both coordinates become -1 when either axis misses, so callers test a single value.
TGridCoord TCustomGrid::MouseCoord(int x, int y) const {
  const int col = CellAt(true, x);
  const int row = CellAt(false, y);
  if (col < 0 || row < 0) return TGridCoord{-1, -1};
  return TGridCoord{col, row};
}

// ---- Properties ----

void TCustomGrid::CheckFixed(int fixedCols, int fixedRows, int colCount, int rowCount) const {
  // At least one column and one row must stay scrollable: fixed counts run from 0 to count - 1.
  // Throws before anything is changed.
  if (fixedCols < 0 || fixedCols >= colCount)
    throw EInvalidGridOperation("Fixed column count must be less than column count");
  if (fixedRows < 0 || fixedRows >= rowCount)
    throw EInvalidGridOperation("Fixed row count must be less than row count");
}

void TCustomGrid::ChangeSize(int colCount, int rowCount) {
  // Both counts must be at least 1; setting the current size again does nothing.
  if (colCount < 1 || rowCount < 1) IndexOutOfRange();
  if (colCount == FColCount && rowCount == FRowCount) return;
  const int oldCols = FColCount;
  const int oldRows = FRowCount;
  FColCount = colCount;
  FRowCount = rowCount;
  // New columns and rows get the default size; surviving ones keep theirs.
  FColWidths.resize(static_cast<std::size_t>(colCount), FDefaultColWidth);
  FRowHeights.resize(static_cast<std::size_t>(rowCount), FDefaultRowHeight);
  // Fixed counts shrink so that one scrolling column and row remain.
  FFixedCols = std::min(FFixedCols, colCount - 1);
  FFixedRows = std::min(FFixedRows, rowCount - 1);
  auto clampCell = [this](TGridCoord& cell) {
    cell.X = std::clamp(cell.X, FFixedCols, FColCount - 1);
    cell.Y = std::clamp(cell.Y, FFixedRows, FRowCount - 1);
  };
  // Current cell, anchor and top-left move back into the scrolling area: with 5 columns,
  // FFixedCols 1 and the current column 4, shrinking to 3 columns makes it 2.
  clampCell(FCurrent);
  clampCell(FAnchor);
  clampCell(FTopLeft);
  // Runs after the counts are stored, so a derived class can rebuild its storage for the new size
  // before the bars and the editor read from it.
  SizeChanged(oldCols, oldRows);
  UpdateScrollBars();
  Invalidate();
  // When the editor's cell no longer exists the editor forgets it, so UpdateEdit loads the current
  // cell rather than committing to a removed one.
  if (FInplaceCol >= FColCount || FInplaceRow >= FRowCount) FInplaceCol = FInplaceRow = -1;
  UpdateEdit();
}

void TCustomGrid::SetColCount(int value) {
  ChangeSize(value, FRowCount);
}

void TCustomGrid::SetRowCount(int value) {
  ChangeSize(FColCount, value);
}

void TCustomGrid::SetFixedCols(int value) {
  // Checked first, so an invalid value throws with nothing changed.
  CheckFixed(value, FFixedRows, FColCount, FRowCount);
  if (value == FFixedCols) return;
  FFixedCols = value;
  // Raising the fixed count pushes the current cell, anchor and top-left past it, because fixed
  // cells can be neither selected nor scrolled.
  FCurrent.X = std::max(FCurrent.X, value);
  FAnchor.X = std::max(FAnchor.X, value);
  FTopLeft.X = std::max(FTopLeft.X, value);
  UpdateScrollBars();
  Invalidate();
  UpdateEdit();
}

void TCustomGrid::SetFixedRows(int value) {
  CheckFixed(FFixedCols, value, FColCount, FRowCount);
  if (value == FFixedRows) return;
  FFixedRows = value;
  FCurrent.Y = std::max(FCurrent.Y, value);
  FAnchor.Y = std::max(FAnchor.Y, value);
  FTopLeft.Y = std::max(FTopLeft.Y, value);
  UpdateScrollBars();
  Invalidate();
  UpdateEdit();
}

void TCustomGrid::SetDefaultColWidth(int value) {
  // Negative sizes become 0.
  FDefaultColWidth = std::max(value, 0);
  // Every column takes the new default, which discards any width set per column.
  std::fill(FColWidths.begin(), FColWidths.end(), FDefaultColWidth);
  UpdateScrollBars();
  Invalidate();
  UpdateEdit();
}

void TCustomGrid::SetDefaultRowHeight(int value) {
  FDefaultRowHeight = std::max(value, 0);
  std::fill(FRowHeights.begin(), FRowHeights.end(), FDefaultRowHeight);
  UpdateScrollBars();
  Invalidate();
  UpdateEdit();
}

int TCustomGrid::ColWidths(int index) const {
  // Every geometry method reads widths through here, so a bad index throws instead of reading
  // outside the vector.
  if (index < 0 || index >= FColCount) IndexOutOfRange();
  return FColWidths[static_cast<std::size_t>(index)];
}

void TCustomGrid::SetColWidths(int index, int value) {
  if (index < 0 || index >= FColCount) IndexOutOfRange();
  FColWidths[static_cast<std::size_t>(index)] = std::max(value, 0);
  UpdateScrollBars();
  Invalidate();
  UpdateEdit();
}

int TCustomGrid::RowHeights(int index) const {
  if (index < 0 || index >= FRowCount) IndexOutOfRange();
  return FRowHeights[static_cast<std::size_t>(index)];
}

void TCustomGrid::SetRowHeights(int index, int value) {
  if (index < 0 || index >= FRowCount) IndexOutOfRange();
  FRowHeights[static_cast<std::size_t>(index)] = std::max(value, 0);
  UpdateScrollBars();
  Invalidate();
  UpdateEdit();
}

void TCustomGrid::SetGridLineWidth(int value) {
  if (value == FGridLineWidth) return;
  FGridLineWidth = std::max(value, 0);
  UpdateScrollBars();
  Invalidate();
  UpdateEdit();
}

void TCustomGrid::SetOptions(TGridOptions value) {
  if (value == FOptions) return;
  const bool wasAlways = (FOptions & goAlwaysShowEditor) != 0;
  FOptions = value;
  // The editor is hidden when editing is switched off, row selection switched on, or
  // goAlwaysShowEditor removed.
  if (!(FOptions & goEditing) || (FOptions & goRowSelect) || (wasAlways && !(FOptions & goAlwaysShowEditor)))
    HideEditor();
  // With row selection the anchor takes the current column, so anchor and current cell differ at
  // most in row.
  if (FOptions & goRowSelect) FAnchor = TGridCoord{FCurrent.X, FAnchor.Y};
  UpdateScrollBars();
  Invalidate();
  UpdateEdit();
}

void TCustomGrid::SetScrollBars(TScrollStyle value) {
  if (value == FScrollBars) return;
  FScrollBars = value;
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  // The border is a window style read by CreateParams, so it takes effect only when the window is
  // created again.
  RecreateWnd();
}

void TCustomGrid::SetFixedColor(TColor value) {
  if (value == FFixedColor) return;
  FFixedColor = value;
  Invalidate();
}

void TCustomGrid::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // bsSingle adds WS_EX_CLIENTEDGE to the window's extended style.
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

// ---- Current cell, selection and scrolling ----

TGridRect TCustomGrid::Selection() const {
  // Normalises anchor and current cell into a rectangle: anchor (3,5) and current (1,2) give Left
  // 1, Top 2, Right 3, Bottom 5.
  TGridRect rect{std::min(FAnchor.X, FCurrent.X), std::min(FAnchor.Y, FCurrent.Y),
                 std::max(FAnchor.X, FCurrent.X), std::max(FAnchor.Y, FCurrent.Y)};
  // Row selection widens the range to every scrolling column.
  if (FOptions & goRowSelect) {
    rect.Left = FFixedCols;
    rect.Right = FColCount - 1;
  }
  return rect;
}

void TCustomGrid::SetSelection(const TGridRect& value) {
  const TGridRect old = Selection();
  // Left and Top become the anchor and Right and Bottom the current cell, each clamped into the
  // scrolling area; OnSelectCell is not asked and Click is not raised.
  FAnchor = TGridCoord{std::clamp(value.Left, FFixedCols, FColCount - 1),
                       std::clamp(value.Top, FFixedRows, FRowCount - 1)};
  FCurrent = TGridCoord{std::clamp(value.Right, FFixedCols, FColCount - 1),
                        std::clamp(value.Bottom, FFixedRows, FRowCount - 1)};
  // Scrolls the new current cell into view before both ranges are repainted.
  ClampInView();
  InvalidateSelection(old);
  InvalidateSelection(Selection());
  UpdateEdit();
}

void TCustomGrid::SetCol(int value) {
  // Goes through FocusCell with moveAnchor true, so any range collapses to the new cell; fixed or
  // out-of-range indexes throw in MoveCurrent.
  if (value != FCurrent.X) FocusCell(value, FCurrent.Y, true);
}

void TCustomGrid::SetRow(int value) {
  if (value != FCurrent.Y) FocusCell(FCurrent.X, value, true);
}

void TCustomGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show) {
  // Only scrolling cells can become current.
  if (col < FFixedCols || row < FFixedRows || col >= FColCount || row >= FRowCount) IndexOutOfRange();
  TGuardedPtr<TCustomGrid> self(this);
  // OnSelectCell may veto the move, in which case nothing changes; a handler that destroys the
  // grid also ends it.
  if (!SelectCell(col, row) || !self) return;
  const TGridRect old = Selection();
  FCurrent = TGridCoord{col, row};
  // The anchor stays put only when the caller asks for it and goRangeSelect is on; this is how
  // shift-clicks, shift-keys and mouse drags grow a range.
  if (moveAnchor || !(FOptions & goRangeSelect)) FAnchor = FCurrent;
  if (FOptions & goRowSelect) FAnchor.X = col;
  // show scrolls the new cell into view.
  if (show) ClampInView();
  InvalidateSelection(old);
  InvalidateSelection(Selection());
}

void TCustomGrid::FocusCell(int col, int row, bool moveAnchor) {
  TGuardedPtr<TCustomGrid> self(this);
  // MoveCurrent alone neither moves the editor nor raises Click; this wrapper adds both.
  MoveCurrent(col, row, moveAnchor, true);
  if (!self) return;
  UpdateEdit();
  // Click may run user code, so self is tested first.
  if (self) Click();
}

void TCustomGrid::ClampInView() {
  // Gives, for one axis, the top-left index that shows the current cell wholly while scrolling as
  // little as possible.
  auto clampAxis = [this](bool cols) {
    const int current = cols ? FCurrent.X : FCurrent.Y;
    const int top = cols ? FTopLeft.X : FTopLeft.Y;
    // A current cell before the top-left one becomes the new top-left.
    if (current < top) return current;
    // The first scrolling cell that lets the current one be wholly shown.
    const TRect data = DataRect();
    const int limit = cols ? data.Right : data.Bottom;
    const int fixed = cols ? FFixedCols : FFixedRows;
    int used = FixedExtent(cols) + (cols ? ColWidths(current) : RowHeights(current));
    int first = current;
    // A cell larger than the whole area becomes the first scrolling cell itself.
    if (used > limit) return current;
    // Walks back from the current cell while earlier cells still fit. With fixed extent 21,
    // extents of 51, limit 130, top-left 3 and current 6, only cell 5 fits before it, so the
    // top-left becomes 5; with current 4 the top-left stays 3.
    while (first > fixed && first > top) {
      const int extent = Extent(cols, first - 1);
      if (used + extent > limit) break;
      used += extent;
      --first;
    }
    // Never scrolls backwards: a current cell already shown keeps the top-left.
    return std::max(first, top);
  };
  MoveTopLeft(clampAxis(true), clampAxis(false));
}

void TCustomGrid::SetLeftCol(int value) {
  MoveTopLeft(value, FTopLeft.Y);
}

void TCustomGrid::SetTopRow(int value) {
  MoveTopLeft(FTopLeft.X, value);
}

void TCustomGrid::MoveTopLeft(int left, int top) {
  // Clamped between the fixed count and MaxTopLeft, so the view cannot scroll past the point where
  // the last cell reaches the edge.
  left = std::clamp(left, FFixedCols, std::max(FFixedCols, MaxTopLeft(true)));
  top = std::clamp(top, FFixedRows, std::max(FFixedRows, MaxTopLeft(false)));
  // An unchanged position skips the repaint and OnTopLeftChanged.
  if (left == FTopLeft.X && top == FTopLeft.Y) return;
  FTopLeft = TGridCoord{left, top};
  Invalidate();
  UpdateScrollBars();
  UpdateEdit();
  // Runs last, so OnTopLeftChanged sees the bars and the editor already moved.
  TopLeftChanged();
}

void TCustomGrid::TopLeftChanged() {
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

// Called by ChangeSize after the counts change; TStringGrid overrides it to rearrange its cells.
void TCustomGrid::SizeChanged(int /*oldColCount*/, int /*oldRowCount*/) {}

void TCustomGrid::InvalidateCell(int col, int row) {
  const TRect cell = CellRect(col, row);
  // Skips the empty rectangle CellRect returns for cells that are not shown.
  if (cell.IsEmpty() && cell.Left == 0 && cell.Right == 0) return;
  // The rectangle is widened by the line width so the lines after the cell are repainted too.
  InvalidateRect(TRect{cell.Left, cell.Top, cell.Right + FGridLineWidth, cell.Bottom + FGridLineWidth});
}

void TCustomGrid::InvalidateRow(int row) {
  // Hidden cells are skipped by InvalidateCell.
  for (int col = 0; col < FColCount; ++col) InvalidateCell(col, row);
}

void TCustomGrid::InvalidateCol(int col) {
  for (int row = 0; row < FRowCount; ++row) InvalidateCell(col, row);
}

void TCustomGrid::InvalidateSelection(const TGridRect& rect) {
  // Only the shown cells of the range.
  const TRect data = DataRect();
  // Starts at the top-left row and column, since earlier ones are scrolled away, and stops at the
  // first one that starts outside the data area.
  for (int row = std::max(rect.Top, FTopLeft.Y); row <= rect.Bottom; ++row) {
    const int y = CellStart(false, row);
    // CellStart gives -1 or a position past the edge for every later row too, so the loop can stop
    // here.
    if (y < 0 || y >= data.Bottom) break;
    for (int col = std::max(rect.Left, FTopLeft.X); col <= rect.Right; ++col) {
      const int x = CellStart(true, col);
      if (x < 0 || x >= data.Right) break;
      InvalidateCell(col, row);
    }
  }
}

void TCustomGrid::UpdateScrollBars() {
  PlaceScrollBars();
}

void TCustomGrid::PlaceScrollBars() {
  // FPlacingBars keeps a nested call, made while the bars are being moved and shown, from starting
  // the layout again.
  if (FPlacingBars || !FVertBar || !FHorzBar) return;
  FPlacingBars = true;
  const TRect client = ClientRect();
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  const bool wantVert = FScrollBars == ssVertical || FScrollBars == ssBoth;
  const bool wantHorz = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
  bool vert = false;
  bool horz = false;
  // Each bar takes room from the other direction, so decide twice.
  for (int pass = 0; pass < 2; ++pass) {
    // The first pass measures with the whole client area; the second reserves room for the bars
    // the first pass chose. Example: rows fit exactly but columns overflow, so pass one shows only
    // the horizontal bar, which takes height and makes the rows overflow, and pass two adds the
    // vertical bar.
    const int right = client.Right - (vert ? barWidth : 0);
    const int bottom = client.Bottom - (horz ? barHeight : 0);
    // A bar is needed only when not everything fits, that is when the largest top-left index is
    // past the fixed cells.
    vert = wantVert && MaxTopLeftWithin(false, bottom) > FFixedRows;
    horz = wantHorz && MaxTopLeftWithin(true, right) > FFixedCols;
  }
  // Each bar is shortened by the other one's thickness when both are shown, leaving the corner
  // Paint fills.
  FVertBar->SetBounds(client.Right - barWidth, 0, barWidth,
                      std::max(0, client.Height() - (horz ? barHeight : 0)));
  FHorzBar->SetBounds(0, client.Bottom - barHeight, std::max(0, client.Width() - (vert ? barWidth : 0)),
                      barHeight);
  FVertBar->SetVisible(vert);
  FHorzBar->SetVisible(horz);
  // A smaller area may leave room for more cells than the top-left corner shows.
  FTopLeft.X = std::clamp(FTopLeft.X, FFixedCols, std::max(FFixedCols, MaxTopLeft(true)));
  FTopLeft.Y = std::clamp(FTopLeft.Y, FFixedRows, std::max(FFixedRows, MaxTopLeft(false)));
  if (vert) {
    const int maxTop = MaxTopLeft(false);
    // The page is the number of top positions from maxTop to the last cell: 20 rows with maxTop 12
    // give 8.
    FVertBar->SetPageSize(std::max(1, FRowCount - maxTop));
    FVertBar->SetParams(FTopLeft.Y, FFixedRows, FRowCount - 1);
    FVertBar->SetSmallChange(1);
    // A large step moves by the number of wholly visible rows, the same step Scrolled uses for a
    // page.
    FVertBar->SetLargeChange(std::max(1, VisibleRowCount()));
  }
  if (horz) {
    const int maxLeft = MaxTopLeft(true);
    FHorzBar->SetPageSize(std::max(1, FColCount - maxLeft));
    FHorzBar->SetParams(FTopLeft.X, FFixedCols, FColCount - 1);
    FHorzBar->SetSmallChange(1);
    FHorzBar->SetLargeChange(std::max(1, VisibleColCount()));
  }
  FPlacingBars = false;
}

void TCustomGrid::Scrolled(bool vertical, TScrollCode code, int& pos) {
  const int current = vertical ? FTopLeft.Y : FTopLeft.X;
  // VisibleCount takes a columns flag, so a vertical bar counts rows.
  const int page = std::max(1, VisibleCount(!vertical));
  int target = current;
  switch (code) {
    case scLineUp:
      target = current - 1;
      break;
    case scLineDown:
      target = current + 1;
      break;
    case scPageUp:
      target = current - page;
      break;
    case scPageDown:
      target = current + page;
      break;
    case scTop:
      // scTop and scBottom aim past the ends on purpose; MoveTopLeft clamps them to the fixed
      // count and MaxTopLeft.
      target = 0;
      break;
    case scBottom:
      target = vertical ? FRowCount : FColCount;
      break;
    case scTrack:
      // Without goThumbTracking dragging the thumb does nothing, and the grid moves only at
      // scPosition when the thumb is released.
      if (!(FOptions & goThumbTracking)) return;
      target = pos;
      break;
    case scPosition:
      target = pos;
      break;
    case scEndScroll:
      return;
  }
  if (vertical) {
    MoveTopLeft(FTopLeft.X, target);
  } else {
    MoveTopLeft(target, FTopLeft.Y);
  }
  // The bar receives the position after clamping, so its thumb matches the view.
  pos = vertical ? FTopLeft.Y : FTopLeft.X;
}

void TCustomGrid::Resize() {
  // Bars and editor are fitted to the new size before the inherited Resize runs.
  UpdateScrollBars();
  UpdateEdit();
  TCustomControl::Resize();
}

void TCustomGrid::WindowCreated() {
  TCustomControl::WindowCreated();
  // The window handle now exists, which CanEditShow requires.
  UpdateScrollBars();
  UpdateEdit();
}

void TCustomGrid::Loaded() {
  TCustomControl::Loaded();
  // Layout is computed once all loaded properties are in place; during loading UpdateEdit refuses
  // to act.
  UpdateScrollBars();
}

// ---- Editing ----

bool TCustomGrid::SelectCell(int col, int row) {
  bool canSelect = true;
  // The handler can set canSelect to false to veto the move.
  if (OnSelectCell) OnSelectCell(this, col, row, canSelect);
  return canSelect;
}

std::string TCustomGrid::GetEditText(int col, int row) {
  std::string value;
  // Without a handler the editor starts empty.
  if (OnGetEditText) OnGetEditText(this, col, row, value);
  return value;
}

void TCustomGrid::SetEditText(int col, int row, const std::string& value) {
  if (OnSetEditText) OnSetEditText(this, col, row, value);
}

void TCustomGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

TInplaceEdit* TCustomGrid::CreateEditor() {
  // UpdateEdit calls this once, on first need, and parents the result to the grid.
  return new TInplaceEdit(this);
}

bool TCustomGrid::IsActiveControl() const {
  // The grid counts as active while either it or its editor has the focus; this decides the
  // focused state in Paint.
  return Focused() || (FInplaceEdit && FInplaceEdit->Focused());
}

bool TCustomGrid::CanEditShow() const {
  // Editing needs goEditing and is never offered with row selection.
  if (!(FOptions & goEditing) || (FOptions & goRowSelect)) return false;
  if (!(FOptions & goAlwaysShowEditor) && !FEditorMode) return false;
  // Nothing is shown while the component is being loaded or destroyed.
  if (ComponentState() & (csLoading | csDestroying)) return false;
  if (!HandleAllocated()) return false;
  // In goAlwaysShowEditor mode the editor shows without focus; otherwise the grid or its editor
  // must have it.
  return (FOptions & goAlwaysShowEditor) || IsActiveControl();
}

void TCustomGrid::SetEditorMode(bool value) {
  if (value) {
    ShowEditor();
  } else {
    HideEditor();
  }
}

void TCustomGrid::ShowEditor() {
  // The mode is kept even when UpdateEdit cannot show the editor yet, so it appears once the grid
  // gains focus and WM_SETFOCUS calls UpdateEdit.
  FEditorMode = true;
  UpdateEdit();
}

void TCustomGrid::HideEditor() {
  // HideEdit commits the text before hiding.
  FEditorMode = false;
  HideEdit();
}

void TCustomGrid::ShowEditorChar(char32_t key) {
  ShowEditor();
  // Does nothing when the editor could not be shown.
  if (!FInplaceEdit || !FInplaceEdit->Visible()) return;
  std::string text;
  // Backspace (8) starts editing with an empty text; any other character replaces the cell's text
  // with itself.
  if (key != 8) {
    const QString one = QString::fromUcs4(&key, 1);
    // QString::toStdString gives UTF-8, the encoding CodePoints counts.
    text = one.toStdString();
  }
  // FLoading is not set, so Change writes the new text into the cell at once.
  FInplaceEdit->SetText(text);
  FInplaceEdit->SetSelStart(CodePoints(text));
  FInplaceEdit->SetSelLength(0);
  FInplaceEdit->SetModified(true);
}

void TCustomGrid::UpdateText() {
  // Needs an editor bound to a cell; FUpdatingText stops nested calls.
  if (!FInplaceEdit || FInplaceCol < 0 || FInplaceRow < 0 || FUpdatingText) return;
  // FUpdatingText, set here, makes CellTextChanged and nested UpdateText calls return early, so
  // writing the cell does not reload the editor being read.
  const TRestore updatingText(FUpdatingText, true);
  SetEditText(FInplaceCol, FInplaceRow, FInplaceEdit->Text());
}

void TCustomGrid::CellTextChanged(int col, int row) {
  // Reloads the editor only when the changed cell is the one it shows and the change did not come
  // from the editor itself.
  if (FUpdatingText || !FInplaceEdit || col != FInplaceCol || row != FInplaceRow) return;
  // FLoading keeps Change from writing the loaded text straight back.
  FInplaceEdit->FLoading = true;
  FInplaceEdit->SetText(GetEditText(col, row));
  FInplaceEdit->FLoading = false;
}

void TCustomGrid::UpdateEdit() {
  // Does nothing unless CanEditShow allows the editor.
  if (!CanEditShow()) return;
  TGuardedPtr<TCustomGrid> self(this);
  // The editor is created on first use and starts bound to no cell.
  if (!FInplaceEdit) {
    FInplaceEdit = CreateEditor();
    FInplaceEdit->SetParent(this);
    FInplaceCol = FInplaceRow = -1;
  }
  // A move to another cell first commits the old cell's text, then loads the new one with all text
  // selected.
  if (FInplaceCol != FCurrent.X || FInplaceRow != FCurrent.Y) {
    // UpdateText runs OnSetEditText, which may destroy the grid, hence the test of self that
    // follows.
    if (FInplaceCol >= 0 && FInplaceRow >= 0) UpdateText();
    if (!self) return;
    FInplaceCol = FCurrent.X;
    FInplaceRow = FCurrent.Y;
    const std::string text = GetEditText(FInplaceCol, FInplaceRow);
    FInplaceEdit->FLoading = true;
    FInplaceEdit->SetText(text);
    FInplaceEdit->FLoading = false;
    FInplaceEdit->SelectAll();
  }
  // The editor covers the part of the current cell inside the data area; a cell partly under a
  // scroll bar gets a smaller editor.
  const TRect cell = IntersectRects(CellRect(FCurrent.X, FCurrent.Y), DataRect());
  if (cell.IsEmpty()) {
    // The cell is scrolled out of view: the editor keeps the focus but shows nothing.
    FInplaceEdit->SetBounds(0, 0, 0, 0);
  } else {
    FInplaceEdit->SetBounds(cell.Left, cell.Top, cell.Width(), cell.Height());
  }
  FInplaceEdit->SetVisible(true);
  // Focus moves to the editor only when the grid has it; otherwise it stays where it is.
  if (Focused()) FInplaceEdit->SetFocus();
}

void TCustomGrid::HideEdit() {
  if (!FInplaceEdit) return;
  // Text is committed even if the editor is already hidden.
  UpdateText();
  // Forgetting the cell makes the next UpdateEdit reload it instead of trusting old text.
  FInplaceCol = FInplaceRow = -1;
  if (!FInplaceEdit->Visible()) return;
  // When the editor holds the focus, the grid takes it before the editor is hidden, so focus is
  // not left on a hidden control.
  if (FInplaceEdit->Focused() && CanFocus()) SetFocus();
  FInplaceEdit->SetVisible(false);
  // The grid's own drawing replaces the editor in that cell.
  InvalidateCell(FCurrent.X, FCurrent.Y);
}

// ---- Input ----

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Focusing the grid, FocusCell and ShowEditor can all run user code, so self is tested after
  // each.
  TGuardedPtr<TCustomGrid> self(this);
  // Only single left clicks act; double clicks go straight to the inherited handler.
  if (button == mbLeft && !shift.Contains(ssDouble)) {
    if (CanFocus() && !IsActiveControl()) {
      SetFocus();
      if (!self) return;
      // If the grid did not get the focus, the mouse capture is released and the click ends there.
      if (!IsActiveControl()) {
        SetMouseCapture(false);
        return;
      }
    }
    const TGridCoord cell = MouseCoord(x, y);
    if (cell.X >= FFixedCols && cell.Y >= FFixedRows) {
      // Clicking the current cell again opens the editor instead of moving.
      if ((FOptions & goEditing) && !(FOptions & goRowSelect) && cell == FCurrent) {
        ShowEditor();
      } else {
        // Shift-click grows the range from the anchor when goRangeSelect is set; otherwise the
        // anchor moves too.
        const bool extend = shift.Contains(ssShift) && (FOptions & goRangeSelect);
        FocusCell(cell.X, cell.Y, !extend);
        if (!self) return;
        // Marks a drag in progress, which MouseMove extends and MouseUp ends.
        FSelecting = true;
      }
    }
  }
  if (self) TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomGrid::MouseMove(TShiftState shift, int x, int y) {
  // Only while a drag started by MouseDown holds the left button.
  if (FSelecting && shift.Contains(ssLeft)) {
    const TGridCoord cell = MouseCoord(x, y);
    if (cell.X >= FFixedCols && cell.Y >= FFixedRows && !(cell == FCurrent)) {
      TGuardedPtr<TCustomGrid> self(this);
      // The anchor stays, so with goRangeSelect the range follows the mouse; MoveCurrent also
      // scrolls a partly shown cell into view.
      MoveCurrent(cell.X, cell.Y, false, true);
      if (!self) return;
    }
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TCustomGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && FSelecting) {
    // MoveCurrent does not move the editor, so it is placed once on the cell where the drag ended.
    FSelecting = false;
    TGuardedPtr<TCustomGrid> self(this);
    UpdateEdit();
    if (!self) return;
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

bool TCustomGrid::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  // The inherited handler gets the wheel first; when it reports the event handled, the grid does
  // nothing.
  if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
  // Each 120 units is one row: +240 moves the current row up by 2. A delta under 120 in size does
  // nothing and reports the wheel unhandled.
  const int steps = wheelDelta / 120;
  if (steps == 0) return false;
  // The wheel moves the current row, clamped to the scrolling rows, and the view follows through
  // FocusCell.
  const int row = std::clamp(FCurrent.Y - steps, FFixedRows, FRowCount - 1);
  if (row != FCurrent.Y) FocusCell(FCurrent.X, row, true);
  return true;
}

void TCustomGrid::KeyDown(std::uint16_t& key, TShiftState shift) {
  TGuardedPtr<TCustomGrid> self(this);
  // The inherited handler runs first and may clear the key.
  TCustomControl::KeyDown(key, shift);
  if (!self || key == 0) return;
  const bool ctrl = shift.Contains(ssCtrl);
  const bool rowSelect = (FOptions & goRowSelect) != 0;
  const int page = std::max(1, VisibleRowCount());
  const int lastCol = FColCount - 1;
  const int lastRow = FRowCount - 1;
  TGridCoord target = FCurrent;
  bool extend = shift.Contains(ssShift) && (FOptions & goRangeSelect);
  switch (key) {
    case VK_UP:
      target.Y -= 1;
      break;
    case VK_DOWN:
      target.Y += 1;
      break;
    case VK_LEFT:
      // With row selection Left and Right scroll columns instead of moving the current cell.
      if (rowSelect) {
        SetLeftCol(FTopLeft.X - 1);
        return;
      }
      target.X -= 1;
      break;
    case VK_RIGHT:
      if (rowSelect) {
        SetLeftCol(FTopLeft.X + 1);
        return;
      }
      target.X += 1;
      break;
    case VK_PRIOR:
      // Page keys move both the top row and the current row by the number of wholly visible rows;
      // FocusCell then adjusts the view to the clamped cell.
      target.Y -= page;
      SetTopRow(FTopLeft.Y - page);
      break;
    case VK_NEXT:
      target.Y += page;
      SetTopRow(FTopLeft.Y + page);
      break;
    case VK_HOME:
      target.X = FFixedCols;
      if (ctrl) target.Y = FFixedRows;
      break;
    case VK_END:
      target.X = lastCol;
      if (ctrl) target.Y = lastRow;
      break;
    case VK_TAB:
      // Tab acts only with goTabs and never with Alt; it always collapses the range.
      if (!(FOptions & goTabs) || shift.Contains(ssAlt)) return;
      extend = false;
      // Tab wraps between rows: with 5 columns, FFixedCols 1 and the current cell (4,2), Tab goes
      // to (1,3) and Shift+Tab from (1,3) back to (4,2). At the first or last cell it stays put.
      if (shift.Contains(ssShift)) {
        if (target.X > FFixedCols) {
          --target.X;
        } else if (target.Y > FFixedRows) {
          target.X = lastCol;
          --target.Y;
        }
      } else if (target.X < lastCol) {
        ++target.X;
      } else if (target.Y < lastRow) {
        target.X = FFixedCols;
        ++target.Y;
      }
      break;
    case VK_F2:
      if ((FOptions & goEditing) && !rowSelect) ShowEditor();
      return;
    default:
      return;
  }
  if (!self) return;
  // Targets are clamped into the scrolling area, so Up on the first scrolling row changes nothing.
  target.X = std::clamp(target.X, FFixedCols, lastCol);
  target.Y = std::clamp(target.Y, FFixedRows, lastRow);
  // An unchanged target skips FocusCell, so no Click or OnSelectCell is raised.
  if (!(target == FCurrent)) FocusCell(target.X, target.Y, !extend);
}

void TCustomGrid::KeyPress(char32_t& key) {
  TGuardedPtr<TCustomGrid> self(this);
  TCustomControl::KeyPress(key);
  // Only Enter is handled here, after the inherited handler.
  if (!self || key != 13) return;
  // In goAlwaysShowEditor mode Enter is left to the editor's own KeyPress.
  if (!(FOptions & goEditing) || (FOptions & goRowSelect) || (FOptions & goAlwaysShowEditor)) return;
  if (FEditorMode) {
    HideEditor();
  } else {
    ShowEditor();
  }
  key = 0;
}

void TCustomGrid::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE: {
      // Arrows are always wanted; Tab only with goTabs and no row selection, characters only with
      // goEditing.
      LRESULT code = DLGC_WANTARROWS;
      if (!(FOptions & goRowSelect) && (FOptions & goTabs)) code |= DLGC_WANTTAB;
      if (FOptions & goEditing) code |= DLGC_WANTCHARS;
      message.Result = code;
      return;
    }
    case WM_CHAR: {
      // A character typed into the grid starts editing with it.
      const auto key = static_cast<char32_t>(message.WParam);
      // Backspace and printable characters, DEL (127) excluded, open the editor holding that
      // character and are not passed on.
      if ((FOptions & goEditing) && !(FOptions & goRowSelect) && (key == 8 || key >= 32) && key != 127) {
        ShowEditorChar(key);
        return;
      }
      break;
    }
    case WM_SETFOCUS: {
      TGuardedPtr<TCustomGrid> self(this);
      TCustomControl::Dispatch(message);
      if (!self) return;
      // The current cell is repainted for its focused state and the editor shown if editor mode is
      // on; UpdateEdit then passes the focus to it.
      InvalidateCell(FCurrent.X, FCurrent.Y);
      UpdateEdit();
      return;
    }
    case WM_KILLFOCUS: {
      TGuardedPtr<TCustomGrid> self(this);
      TCustomControl::Dispatch(message);
      if (!self) return;
      // The selection is repainted because its drawing depends on IsActiveControl.
      InvalidateSelection(Selection());
      const auto next = static_cast<HWND>(message.WParam);
      // Focus moving into the grid's own editor keeps everything as it is; any other target
      // commits the text and, unless goAlwaysShowEditor is set, hides the editor.
      const bool toEditor = FInplaceEdit && FInplaceEdit->HandleAllocated() && next == FInplaceEdit->Handle();
      if (!toEditor) {
        UpdateText();
        if (!(FOptions & goAlwaysShowEditor)) HideEditor();
      }
      return;
    }
    default:
      break;
  }
  TCustomControl::Dispatch(message);
}

// ---- Painting ----

void TCustomGrid::Paint() {
  // Paints the cells that are shown, fixed ones first on each axis, clipped to the data area; each
  // gets a background, DrawCell, a raised edge if fixed, a focus rectangle, and the lines after
  // it. The area past the last cell is then filled.
  TCanvas& canvas = Canvas();
  const TRect client = ClientRect();
  const TRect data = DataRect();
  const TRect clip = canvas.ClipRect();
  const TGridRect selection = Selection();
  // Read once, since the focused state of the current cell depends on it.
  const bool active = IsActiveControl();
  const bool editorShown = FInplaceEdit && FInplaceEdit->Visible();

  // The corner between two scroll bars.
  if (data.Right < client.Right && data.Bottom < client.Bottom) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(TRect{data.Right, data.Bottom, client.Right, client.Bottom});
  }

  // Lists each shown index with its start pixel and returns the position just past the last listed
  // cell; a cell starting inside the area is listed even if cut off at the edge.
  auto shown = [this, &data](bool cols) {
    std::vector<std::pair<int, int>> list;  // index, start
    const int fixed = cols ? FFixedCols : FFixedRows;
    const int count = cols ? FColCount : FRowCount;
    const int limit = cols ? data.Right : data.Bottom;
    int pos = 0;
    // Fixed cells come first, then scrolling ones from the top-left index on.
    for (int i = 0; i < fixed && pos < limit; ++i) {
      list.emplace_back(i, pos);
      pos += Extent(cols, i);
    }
    for (int i = cols ? FTopLeft.X : FTopLeft.Y; i < count && pos < limit; ++i) {
      list.emplace_back(i, pos);
      pos += Extent(cols, i);
    }
    return std::make_pair(list, pos);
  };
  const auto [cols, right] = shown(true);
  const auto [rows, bottom] = shown(false);

  const TClipRegion saved = canvas.ClipRegion();
  // Cells are clipped to the data area, so they never paint over the scroll bars or the corner.
  canvas.IntersectClipRect(data);
  for (const auto& [row, y] : rows) {
    const int height = RowHeights(row);
    const int rowLine = LineAfter(false, row);
    // Rows and columns entirely outside the invalid area are skipped, line included.
    if (y >= clip.Bottom || y + height + rowLine <= clip.Top) continue;
    for (const auto& [col, x] : cols) {
      const int width = ColWidths(col);
      const int colLine = LineAfter(true, col);
      if (x >= clip.Right || x + width + colLine <= clip.Left) continue;
      const TRect cell{x, y, x + width, y + height};
      const bool fixed = col < FFixedCols || row < FFixedRows;
      TGridDrawState state = 0;
      if (fixed) {
        state |= gdFixed;
      } else {
        if (selection.Contains(col, row)) state |= gdSelected;
        if (active && col == FCurrent.X && row == FCurrent.Y) state |= gdFocused;
      }
      // The font is reset for each cell because the highlight colour or DrawCell may have changed
      // it.
      canvas.Font().Assign(&Font());
      canvas.Brush().SetStyle(bsSolid);
      // A selected cell is highlighted unless it is the focused one and neither
      // goDrawFocusSelected nor goRowSelect is set; that cell keeps the normal colour and gets a
      // focus rectangle instead.
      if (fixed) {
        canvas.Brush().SetColor(FFixedColor);
      } else if ((state & gdSelected) &&
                 (!(state & gdFocused) || (FOptions & (goDrawFocusSelected | goRowSelect)))) {
        canvas.Brush().SetColor(clHighlight);
        canvas.Font().SetColor(clHighlightText);
      } else {
        canvas.Brush().SetColor(Color());
      }
      // With FDefaultDrawing off, DrawCell receives a cell whose brush is set but nothing is
      // filled.
      if (FDefaultDrawing) canvas.FillRect(cell);
      // DrawCell runs after the background and before the edge and focus rectangle, so those are
      // drawn over whatever it paints.
      DrawCell(col, row, cell, state);
      if (FDefaultDrawing && fixed) {
        TRect edge = cell;
        DrawEdge(canvas, edge, BDR_RAISEDINNER, BF_RECT);
      }
      // No focus rectangle while the editor is shown, since the editor covers the cell.
      if (FDefaultDrawing && (state & gdFocused) && !editorShown &&
          !(FOptions & (goDrawFocusSelected | goRowSelect)))
        DrawFocusRect(canvas, cell);
      // The lines after the cell.
      canvas.Brush().SetStyle(bsSolid);
      // Lines after fixed cells are black, the others silver.
      canvas.Brush().SetColor(fixed ? clBlack : clSilver);
      // The vertical line also covers the crossing with the row line below, so crossings are
      // filled once.
      if (colLine > 0) canvas.FillRect(TRect{cell.Right, y, cell.Right + colLine, cell.Bottom + rowLine});
      if (rowLine > 0) canvas.FillRect(TRect{x, cell.Bottom, cell.Right + colLine, cell.Bottom + rowLine});
    }
  }
  // What lies beyond the last column and row.
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  // The column of space right of the last column, full height of the data area.
  if (right < data.Right) canvas.FillRect(TRect{right, data.Top, data.Right, data.Bottom});
  // The space below the last row stops at the right edge of the last column, since the part to its
  // right was just filled.
  if (bottom < data.Bottom)
    canvas.FillRect(TRect{data.Left, bottom, std::min(right, data.Right), data.Bottom});
  // Restores the clip saved before the cell loop.
  canvas.SetClipRegion(saved);
}

// ---------------------------------------------------------------------------------------------
// TStringGrid

class TStringGrid::TLineStrings : public TStrings {
 public:
  // Shows one row (IsRow) or one column of the grid as a string list; all reads and writes go to
  // the grid's cells, and nothing is stored here but the grid, the axis and the index.
  TLineStrings(TStringGrid* grid, bool row, int index) : Grid(grid), IsRow(row), Index(index) {}

  TStringGrid* Grid;
  bool IsRow;
  int Index;

  // A row has one entry per column, a column one per row; the count follows the grid's size.
  int Count() const override { return IsRow ? Grid->ColCount() : Grid->RowCount(); }
  std::string Strings(int index) const override {
    Check(index);
    return IsRow ? Grid->Cells(index, Index) : Grid->Cells(Index, index);
  }
  void SetStrings(int index, const std::string& text) override {
    Check(index);
    if (IsRow) {
      Grid->SetCells(index, Index, text);
    } else {
      Grid->SetCells(Index, index, text);
    }
  }
  TObject* Objects(int index) const override {
    Check(index);
    return IsRow ? Grid->Objects(index, Index) : Grid->Objects(Index, index);
  }
  void SetObjects(int index, TObject* object) override {
    Check(index);
    if (IsRow) {
      Grid->SetObjects(index, Index, object);
    } else {
      Grid->SetObjects(Index, index, object);
    }
  }
  // The line has a fixed length, so Add fills the first empty cell and returns its index, or -1
  // when every cell holds text.
  int Add(const std::string& text) override {
    for (int i = 0; i < Count(); ++i) {
      if (Strings(i).empty()) {
        SetStrings(i, text);
        return i;
      }
    }
    return -1;
  }
  void Insert(int /*index*/, const std::string& /*text*/) override {
    // Inserting or deleting would change the number of cells in one line only, so both throw.
    throw EInvalidGridOperation("A grid's row or column has a fixed number of cells");
  }
  void Delete(int /*index*/) override {
    throw EInvalidGridOperation("A grid's row or column has a fixed number of cells");
  }
  // Clears the text and object of every cell in the line; the cells remain.
  void Clear() override {
    for (int i = 0; i < Count(); ++i) {
      SetStrings(i, "");
      SetObjects(i, nullptr);
    }
  }

 private:
  void Check(int index) const {
    // A line whose Index no longer exists after the grid shrinks throws from FindCell on access,
    // even when index passes here.
    if (index < 0 || index >= Count()) IndexError(index);
  }
};

TStringGrid::TStringGrid(TComponent* owner) : TDrawGrid(owner) {
  // FStoredCols is the row stride of FCells; it is kept apart from ColCount because ChangeSize
  // updates the count before SizeChanged rebuilds the storage.
  FStoredCols = ColCount();
  FCells.resize(static_cast<std::size_t>(ColCount() * RowCount()));
}

TStringGrid::~TStringGrid() = default;

const TStringGrid::TCell* TStringGrid::FindCell(int col, int row) const {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) IndexOutOfRange();
  // Row-major: with a stride of 5, cell (2,3) is at 3 * 5 + 2 = 17.
  return &FCells[static_cast<std::size_t>(row * FStoredCols + col)];
}

TStringGrid::TCell& TStringGrid::CellRef(int col, int row) {
  // Reuses the bounds check of FindCell; FCells belongs to this non-const object, so the cast does
  // not write to a const one.
  return const_cast<TCell&>(*FindCell(col, row));
}

void TStringGrid::SizeChanged(int oldColCount, int oldRowCount) {
  // Builds the new storage and moves in the block both sizes share; every other cell starts empty.
  std::vector<TCell> cells(static_cast<std::size_t>(ColCount() * RowCount()));
  const int cols = std::min(oldColCount, ColCount());
  const int rows = std::min(oldRowCount, RowCount());
  // Going from 5 columns to 3, cell (2,1) moves from 1 * 5 + 2 = 7 to 1 * 3 + 2 = 5.
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col)
      cells[static_cast<std::size_t>(row * ColCount() + col)] =
          std::move(FCells[static_cast<std::size_t>(row * FStoredCols + col)]);
  FCells = std::move(cells);
  // From here on the new column count is the stride.
  FStoredCols = ColCount();
  // Runs the inherited hook after the storage matches the new size.
  TDrawGrid::SizeChanged(oldColCount, oldRowCount);
}

std::string TStringGrid::Cells(int col, int row) const {
  return FindCell(col, row)->Text;
}

void TStringGrid::SetCells(int col, int row, const std::string& value) {
  TCell& cell = CellRef(col, row);
  // Setting the same text does nothing: no repaint and no reload of the editor.
  if (cell.Text == value) return;
  cell.Text = value;
  InvalidateCell(col, row);
  // If the editor shows this cell it reloads the new text.
  CellTextChanged(col, row);
}

TObject* TStringGrid::Objects(int col, int row) const {
  return FindCell(col, row)->Object;
}

void TStringGrid::SetObjects(int col, int row, TObject* value) {
  // Objects are not repainted or reported to the editor; they are only stored.
  CellRef(col, row).Object = value;
}

TStrings& TStringGrid::Rows(int index) {
  if (index < 0 || index >= RowCount()) IndexOutOfRange();
  // One TLineStrings per row or column is created on first request and kept in FLines, so repeat
  // calls return the same object and the reference stays valid as long as the grid.
  for (auto& line : FLines)
    if (line->IsRow && line->Index == index) return *line;
  // Line objects are created only on request and kept in FLines, never rebuilt.
  FLines.push_back(std::make_unique<TLineStrings>(this, true, index));
  return *FLines.back();
}

TStrings& TStringGrid::Cols(int index) {
  if (index < 0 || index >= ColCount()) IndexOutOfRange();
  for (auto& line : FLines)
    if (!line->IsRow && line->Index == index) return *line;
  FLines.push_back(std::make_unique<TLineStrings>(this, false, index));
  return *FLines.back();
}

void TStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  // Draws the cell's text inset 2 pixels and clipped to the cell, before the inherited DrawCell,
  // so OnDrawCell can paint over it.
  if (DefaultDrawing()) TextRect(Canvas(), rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
  TDrawGrid::DrawCell(col, row, rect, state);
}

std::string TStringGrid::GetEditText(int col, int row) {
  // Starts from the cell's text; OnGetEditText may replace it.
  std::string value = Cells(col, row);
  if (OnGetEditText) OnGetEditText(this, col, row, value);
  return value;
}

void TStringGrid::SetEditText(int col, int row, const std::string& value) {
  {
    // The block ends the cell reference before OnSetEditText runs, since a handler that resizes
    // the grid rebuilds FCells.
    TCell& cell = CellRef(col, row);
    if (cell.Text != value) {
      cell.Text = value;
      InvalidateCell(col, row);
    }
  }
  // CellTextChanged is not called because the text came from the editor; the inherited call then
  // raises OnSetEditText.
  TDrawGrid::SetEditText(col, row, value);
}
