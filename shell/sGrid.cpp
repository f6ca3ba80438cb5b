// The table grid of the graph properties dialog.
#include "shell/sGrid.h"

namespace {

// Enter and Esc belong to the grid (its owner gives them their meaning), typed in the grid or in its
// editor.
bool IsGridKey(WPARAM key) {
  return key == VK_RETURN || key == VK_ESCAPE;
}

class TSGridEditor : public TInplaceEdit {
 public:
  explicit TSGridEditor(TCustomGrid* grid) : TInplaceEdit(grid) {}

  void Dispatch(TMessage& message) override {
    if (message.Msg == CM_WANTSPECIALKEY && IsGridKey(message.WParam)) {
      message.Result = 1;
      return;
    }
    TInplaceEdit::Dispatch(message);
  }
};

}  // namespace

TSGrid::TSGrid(TComponent* owner) : TStringGrid(owner) {}

void TSGrid::Dispatch(TMessage& message) {
  if (message.Msg == CM_WANTSPECIALKEY && IsGridKey(message.WParam)) {
    message.Result = 1;
    return;
  }
  TStringGrid::Dispatch(message);
}

TInplaceEdit* TSGrid::CreateEditor() {
  return new TSGridEditor(this);
}

void TSGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  TCanvas& canvas = Canvas();
  if (!(state & gdFixed)) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(rect);
    canvas.Font().SetColor(Font().Color());
    TStringGrid::DrawCell(col, row, rect, state);
    return;
  }
  const bool current = (row >= FixedRows() && row == Row()) || (col >= FixedCols() && col == Col());
  if (!current) {
    TStringGrid::DrawCell(col, row, rect, state);
    return;
  }
  const TFontStyles style = canvas.Font().Style();
  canvas.Font().SetStyle(style | fsBold);
  TStringGrid::DrawCell(col, row, rect, state);
  canvas.Font().SetStyle(style);
}

bool TSGrid::SelectCell(int col, int row) {
  if (!TStringGrid::SelectCell(col, row)) return false;
  // The header cells of the row and the column that lose the current cell, and of those that get it.
  InvalidateCell(0, Row());
  InvalidateCell(Col(), 0);
  InvalidateCell(0, row);
  InvalidateCell(col, 0);
  return true;
}
