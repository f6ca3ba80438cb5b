// The table of a table graph as the graph properties dialog's string grid holds it.
#pragma once

#include <string>

#include "calculus/TableCells.h"
#include "platform/Grids.h"

// The table as a string grid shows it (the graph properties dialog's): selecting a cell makes it the
// grid's current cell and focuses the grid.
class TGridTableCells : public TTableCells {
 public:
  explicit TGridTableCells(TStringGrid* grid) : FGrid(grid) {}
  std::string Cell(int col, int row) const override { return FGrid->Cells(col, row); }
  void SetCell(int col, int row, const std::string& text) override { FGrid->SetCells(col, row, text); }
  int Col() const override { return FGrid->Col(); }
  int Row() const override { return FGrid->Row(); }
  void SelectCell(int col, int row) override;

 private:
  TStringGrid* FGrid;
};
