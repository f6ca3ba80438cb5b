// The table grid of the graph properties dialog: a string grid whose selected cells keep the cell
// colour, whose fixed cells of the current row and column are drawn in bold, and whose key handlers
// get Enter and Esc before the form takes them for its default and cancel buttons.
#pragma once

#include "platform/Grids.h"

class TSGrid : public TStringGrid {
 public:
  explicit TSGrid(TComponent* owner);

  void Dispatch(TMessage& message) override;

 protected:
  // Scrolling cells are filled with the grid's colour and drawn in the grid's font colour, also
  // when selected; the fixed cells of the current row and column are bold.
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  // After the selection moved, the fixed cells of the old and the new row and column are repainted.
  bool SelectCell(int col, int row) override;
  TInplaceEdit* CreateEditor() override;
};
