// The "Table File Format" dialog: how the numbers of a table text file are laid out, with a sample
// of each layout. The main window's table import shows it.
#pragma once

#include "calculus/ToolDialog.h"

class TOpenTableForm : public TToolDialog {
 public:
  explicit TOpenTableForm(TComponent* owner);

  // The sample of the chosen layout.
  void HorRadioButtonClick(TObject* sender);
  void VertRadioButtonClick(TObject* sender);
  // A double click on a layout takes it.
  void RadioButtonDblClick(TObject* sender);
  // Leaving the sample clears its selection.
  void DemoListBoxExit(TObject* sender);

  // The layout chosen: one point per line (the columns layout), else a line of X over a line of Y.
  bool PointPerLine() const { return HorRadioButton->Checked(); }

  TGroupBox* RadioGroup1;
  TRadioButton* HorRadioButton;
  TRadioButton* VertRadioButton;
  TGroupBox* GroupBox1;
  TListBox* DemoListBox;
  TButton* OKButton;
  TButton* CancelButton;
};
