// The "Export Table" dialog: a table graph of the active document written to a text file, with a
// choice of number form and decimal separator.
#pragma once

#include "calculus/ToolDialog.h"
#include "platform/CommonDialogs.h"

class TSaveTableForm : public TToolDialog {
 public:
  explicit TSaveTableForm(TComponent* owner);

  // The chosen file name goes to the file field.
  void BrowseButtonClick(TObject* sender);
  // Asks before replacing an existing file, then writes the chosen table and closes. Without a
  // document or a table graph there is nothing to write and the dialog stays.
  void OKButtonClick(TObject* sender);

  TComboBox* TableComboBox;
  TEdit* FileNameEdit;
  TButton* BrowseButton;
  TSaveDialog* SaveTableDialog;
  TGroupBox* GroupBox1;
  TRadioButton* Form1RadioButton;
  TRadioButton* Form2RadioButton;
  TComboBox* DecimalComboBox;
  TButton* OKButton;
  TButton* CancelButton;

 protected:
  // The decimal separator from the options, the file name from the document window's caption, and
  // the table graphs with the current one chosen.
  void FormActivate() override;
};
