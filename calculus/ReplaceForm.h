// The "Replace" dialog of the numeric table: cells that hold a value get another (or none), one
// match or all of them, with or without a question for each.
#pragma once

#include "calculus/TableCells.h"
#include "calculus/ToolDialog.h"

class TReplaceForm : public TToolDialog {
 public:
  explicit TReplaceForm(TComponent* owner);

  // The table to edit, set by the caller before showing (not owned).
  TTableCells* Table = nullptr;

  // Checks both values, hides the dialog and replaces from the cell after the current one; "Value
  // not found" when nothing matched. Direction, prompt and all become the options.
  void OKButtonClick(TObject* sender);

  // Where the question "Replace this value?" opens (-1: centred); it opens again where the user left
  // it, as long as the program runs.
  int PromptLeft() const { return FPromptLeft; }
  int PromptTop() const { return FPromptTop; }

  TEdit* ValueEdit;
  TEdit* ReplaceEdit;
  TGroupBox* GroupBox1;
  TRadioButton* ForwardRadioButton;
  TRadioButton* BackwardRadioButton;
  TGroupBox* GroupBox2;
  TCheckBox* PromptCheckBox;
  TCheckBox* AllCheckBox;
  TButton* OKButton;
  TButton* CancelButton;

 protected:
  // Direction, prompt and all from the options.
  void FormActivate() override;

 private:
  int FPromptLeft = -1;
  int FPromptTop = -1;
};
