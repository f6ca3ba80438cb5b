// Grids of cells drawn by us: TDrawGrid, whose cells the program draws, and TStringGrid, which keeps
// a text and an object per cell and lets the user edit the texts in a field over the current cell.
//
// Geometry: columns 0..FixedCols-1 and rows 0..FixedRows-1 are fixed (headers that never scroll);
// the others scroll, LeftCol and TopRow being the first ones shown. Every cell is followed by a line
// of GridLineWidth pixels on its right and bottom when the options ask for lines there (goVertLine,
// goHorzLine for the scrolling cells; goFixedVertLine, goFixedHorzLine for the fixed ones), so a
// column takes ColWidths(i) plus that line. Scroll bars (ScrollBars) are shown when the cells do not
// fit; they lie inside the client area, along its right and bottom edges.
//
// The current cell (Col, Row) is always a scrolling cell; moving it (from the program, the mouse or
// the keys) asks SelectCell / OnSelectCell first and scrolls it into view. With goRangeSelect, Shift
// and dragging select a range (Selection) from the anchor to the current cell.
//
// Editing (goEditing): the in-place editor, a borderless edit over the current cell, shows
// GetEditText of the cell and passes every change to SetEditText (a string grid writes it into the
// cell and raises OnSetEditText). It appears on Enter, F2, a typed character or a click on the
// current cell, and always with goAlwaysShowEditor. Keys that move (arrows at the text's ends, page
// keys, Tab with goTabs) go from the editor to the grid; the grid's OnKeyDown and OnKeyPress see
// the keys typed in the editor too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/StdCtrls.h"

using TGridOptions = unsigned;
constexpr TGridOptions goFixedVertLine = 1u << 0;
constexpr TGridOptions goFixedHorzLine = 1u << 1;
constexpr TGridOptions goVertLine = 1u << 2;
constexpr TGridOptions goHorzLine = 1u << 3;
constexpr TGridOptions goRangeSelect = 1u << 4;
// The current cell is drawn selected too (otherwise in the normal colours with a focus frame).
constexpr TGridOptions goDrawFocusSelected = 1u << 5;
constexpr TGridOptions goEditing = 1u << 10;
// Tab and Shift+Tab move between cells instead of between controls.
constexpr TGridOptions goTabs = 1u << 11;
// Whole rows are selected; no editing then.
constexpr TGridOptions goRowSelect = 1u << 12;
constexpr TGridOptions goAlwaysShowEditor = 1u << 13;
// The cells follow the scroll box while it is dragged (otherwise when it is dropped).
constexpr TGridOptions goThumbTracking = 1u << 14;

// What a cell being drawn is.
using TGridDrawState = unsigned;
constexpr TGridDrawState gdSelected = 1;
constexpr TGridDrawState gdFocused = 2;  // the current cell of a grid that has the focus
constexpr TGridDrawState gdFixed = 4;

struct TGridCoord {
  int X = 0;  // column
  int Y = 0;  // row
  friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// A range of cells, inclusive on all sides.
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool Contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
  friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

// A wrong column or row count or index.
class EInvalidGridOperation : public Exception {
 public:
  using Exception::Exception;
};

class TCustomGrid;

using TDrawCellEvent =
    std::function<void(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state)>;
using TSelectCellEvent = std::function<void(TObject* sender, int col, int row, bool& canSelect)>;
using TGetEditEvent = std::function<void(TObject* sender, int col, int row, std::string& value)>;
using TSetEditEvent = std::function<void(TObject* sender, int col, int row, const std::string& value)>;

// The field in which the text of a grid's current cell is edited; it belongs to the grid.
class TInplaceEdit : public TCustomEdit {
 public:
  explicit TInplaceEdit(TCustomGrid* grid);

  TCustomGrid* Grid() const { return FGrid; }

  void Dispatch(TMessage& message) override;

 protected:
  void KeyDown(std::uint16_t& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  void Change() override;

 private:
  friend class TCustomGrid;
  TCustomGrid* FGrid;
  bool FLoading = false;
};

// The grid machinery; TDrawGrid and TStringGrid are the grids to use.
class TCustomGrid : public TCustomControl {
 public:
  explicit TCustomGrid(TComponent* owner);
  ~TCustomGrid() override;

  int ColCount() const { return FColCount; }
  void SetColCount(int value);
  int RowCount() const { return FRowCount; }
  void SetRowCount(int value);
  // Fewer than the column (row) count; EInvalidGridOperation otherwise.
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int value);
  int FixedRows() const { return FFixedRows; }
  void SetFixedRows(int value);
  // Setting a default size gives it to every column (row).
  int DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int value);
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int value);
  int ColWidths(int index) const;
  void SetColWidths(int index, int value);
  int RowHeights(int index) const;
  void SetRowHeights(int index, int value);
  int GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int value);
  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor value);
  // Cells are filled and framed (and a string grid's texts drawn) before DrawCell's handler runs.
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool value) { FDefaultDrawing = value; }

  // The current cell.
  int Col() const { return FCurrent.X; }
  void SetCol(int value);
  int Row() const { return FCurrent.Y; }
  void SetRow(int value);
  // The selected range (the current cell alone unless a range was selected).
  TGridRect Selection() const;
  void SetSelection(const TGridRect& value);
  // The first scrolling column and row shown.
  int LeftCol() const { return FTopLeft.X; }
  void SetLeftCol(int value);
  int TopRow() const { return FTopLeft.Y; }
  void SetTopRow(int value);
  // How many scrolling columns (rows) are wholly shown.
  int VisibleColCount() const;
  int VisibleRowCount() const;

  // The editor is shown (always true with goAlwaysShowEditor while editing is allowed).
  bool EditorMode() const { return FEditorMode; }
  void SetEditorMode(bool value);
  TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }

  // The cell's rectangle in client coordinates, without its lines; empty when it is not shown.
  TRect CellRect(int col, int row) const;
  // The cell at a client point; -1, -1 outside the cells.
  void MouseToCell(int x, int y, int& col, int& row) const;
  TGridCoord MouseCoord(int x, int y) const;

  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TGetEditEvent OnGetEditText;
  TSetEditEvent OnSetEditText;
  TNotifyEvent OnTopLeftChanged;

  void Dispatch(TMessage& message) override;

 protected:
  // Draws a cell; the canvas's brush and font are already those of its state and, with
  // DefaultDrawing, the cell is filled. The base raises OnDrawCell.
  virtual void DrawCell(int col, int row, const TRect& rect, TGridDrawState state);
  // Whether the cell may become the current one; the base asks OnSelectCell.
  virtual bool SelectCell(int col, int row);
  virtual std::string GetEditText(int col, int row);
  virtual void SetEditText(int col, int row, const std::string& value);
  virtual bool CanEditShow() const;
  virtual void TopLeftChanged();
  // The column or row count changed.
  virtual void SizeChanged(int oldColCount, int oldRowCount);
  virtual TInplaceEdit* CreateEditor();

  void InvalidateCell(int col, int row);
  void InvalidateRow(int row);
  void InvalidateCol(int col);
  void InvalidateGrid() { Invalidate(); }
  // Shows the editor (EditorMode) or hides it after passing its text on.
  void ShowEditor();
  void HideEditor();
  // Shows the editor with the typed character as its text.
  void ShowEditorChar(char32_t key);
  // The editor's text goes to SetEditText.
  void UpdateText();
  // A program change of the cell's text reaches the editor showing it.
  void CellTextChanged(int col, int row);

  void Paint() override;
  void CreateParams(TCreateParams& params) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
  void KeyDown(std::uint16_t& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  void Resize() override;
  void Loaded() override;
  void WindowCreated() override;

 private:
  friend class TInplaceEdit;
  class TGridScrollBar;

  // The extents of columns or rows along one axis.
  int Extent(bool cols, int index) const;
  int LineAfter(bool cols, int index) const;
  int FixedExtent(bool cols) const;
  TRect DataRect() const;
  int MaxTopLeft(bool cols) const;
  int MaxTopLeftWithin(bool cols, int limit) const;
  int VisibleCount(bool cols) const;
  // Start of a scrolling cell along the axis, or -1 when it is not shown.
  int CellStart(bool cols, int index) const;
  int CellAt(bool cols, int pos) const;

  void MoveCurrent(int col, int row, bool moveAnchor, bool show);
  void FocusCell(int col, int row, bool moveAnchor);
  void MoveTopLeft(int left, int top);
  void ClampInView();
  void InvalidateSelection(const TGridRect& rect);
  void UpdateScrollBars();
  void PlaceScrollBars();
  void Scrolled(bool vertical, TScrollCode code, int& pos);
  void UpdateEdit();
  void HideEdit();
  bool IsActiveControl() const;
  void CheckFixed(int fixedCols, int fixedRows, int colCount, int rowCount) const;
  void ChangeSize(int colCount, int rowCount);

  int FColCount = 5;
  int FRowCount = 5;
  int FFixedCols = 1;
  int FFixedRows = 1;
  int FDefaultColWidth = 64;
  int FDefaultRowHeight = 24;
  std::vector<int> FColWidths;
  std::vector<int> FRowHeights;
  int FGridLineWidth = 1;
  TGridOptions FOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
  TScrollStyle FScrollBars = ssBoth;
  TBorderStyle FBorderStyle = bsSingle;
  TColor FFixedColor = clBtnFace;
  bool FDefaultDrawing = true;
  TGridCoord FCurrent{1, 1};
  TGridCoord FAnchor{1, 1};
  TGridCoord FTopLeft{1, 1};
  bool FSelecting = false;
  bool FEditorMode = false;
  TInplaceEdit* FInplaceEdit = nullptr;
  int FInplaceCol = -1;
  int FInplaceRow = -1;
  bool FUpdatingText = false;
  TGridScrollBar* FVertBar = nullptr;
  TGridScrollBar* FHorzBar = nullptr;
  bool FPlacingBars = false;
};

// A grid whose cells the program draws in OnDrawCell.
class TDrawGrid : public TCustomGrid {
 public:
  explicit TDrawGrid(TComponent* owner) : TCustomGrid(owner) {}
};

// A grid keeping a text and an object per cell. Rows(i) and Cols(i) give a row's or a column's
// texts as a list of fixed length (Add fills the first empty cell; Clear empties them all).
class TStringGrid : public TDrawGrid {
 public:
  explicit TStringGrid(TComponent* owner);
  ~TStringGrid() override;

  std::string Cells(int col, int row) const;
  void SetCells(int col, int row, const std::string& value);
  TObject* Objects(int col, int row) const;
  void SetObjects(int col, int row, TObject* value);
  TStrings& Rows(int index);
  TStrings& Cols(int index);

 protected:
  // With DefaultDrawing the cell's text, 2 pixels in from its top-left corner, then the base.
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  std::string GetEditText(int col, int row) override;
  void SetEditText(int col, int row, const std::string& value) override;
  void SizeChanged(int oldColCount, int oldRowCount) override;

 private:
  class TLineStrings;
  struct TCell {
    std::string Text;
    TObject* Object = nullptr;
  };
  const TCell* FindCell(int col, int row) const;
  TCell& CellRef(int col, int row);

  // Row by row, ColCount cells each.
  std::vector<TCell> FCells;
  int FStoredCols = 0;
  std::vector<std::unique_ptr<TLineStrings>> FLines;
};
