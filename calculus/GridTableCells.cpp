// The table of a table graph in a string grid.
#include "calculus/GridTableCells.h"

void TGridTableCells::SelectCell(int col, int row) {
  FGrid->SetCol(col);
  FGrid->SetRow(row);
  if (FGrid->CanFocus()) FGrid->SetFocus();
}
