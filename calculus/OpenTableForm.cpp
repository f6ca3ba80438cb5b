// The "Table File Format" dialog.
#include "calculus/OpenTableForm.h"

// The radio button named Hor is labelled "Vertical (columns)" and Vert is labelled "Horizontal
// (rows)". The demo list shows the chosen layout.
TOpenTableForm::TOpenTableForm(TComponent* owner) : TToolDialog(owner) {
  SetName("OpenTableForm");
  SetCaption("Table File Format");
  SetHelpContext(220);
  SetClientSize(361, 145);

  RadioGroup1 = MakeGroupBox(this, "RadioGroup1", "File Format", 8, 8, 161, 65);
  HorRadioButton = MakeRadioButton(RadioGroup1, "HorRadioButton", "Vertical (columns)", 12, 20, 140);
  HorRadioButton->SetChecked(true);
  HorRadioButton->OnClick = [this](TObject* sender) { HorRadioButtonClick(sender); };
  HorRadioButton->OnDblClick = [this](TObject* sender) { RadioButtonDblClick(sender); };
  VertRadioButton = MakeRadioButton(RadioGroup1, "VertRadioButton", "Horizontal (rows)", 12, 42, 140);
  VertRadioButton->OnClick = [this](TObject* sender) { VertRadioButtonClick(sender); };
  VertRadioButton->OnDblClick = [this](TObject* sender) { RadioButtonDblClick(sender); };

  GroupBox1 = MakeGroupBox(this, "GroupBox1", "File Form", 176, 8, 177, 97);
  DemoListBox = Make<TListBox>(GroupBox1, "DemoListBox", 12, 20, 153, 65);
  DemoListBox->OnExit = [this](TObject* sender) { DemoListBoxExit(sender); };

  OKButton = MakeButton(this, "OKButton", "OK", 194, 114, mrOk);
  OKButton->SetDefault(true);
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 278, 114, mrCancel);
  CancelButton->SetCancel(true);
  // This must come after DemoListBox exists; it fills the sample for the initially checked choice.
  HorRadioButtonClick(this);
}

// The column layout sample: one X and Y pair per line, then an ellipsis line.
void TOpenTableForm::HorRadioButtonClick(TObject* /*sender*/) {
  TStrings& lines = DemoListBox->Items();
  lines.Clear();
  for (const char* line : {"      X1          Y1", "      X2          Y2", "      X3          Y3",
                           " . . . . . . . . . . . . . . . ."})
    lines.Add(line);
}

// The row layout sample: all X values on one line, all Y values on the next.
void TOpenTableForm::VertRadioButtonClick(TObject* /*sender*/) {
  TStrings& lines = DemoListBox->Items();
  lines.Clear();
  lines.Add(" X1  X2  X3  X4 . . .");
  lines.Add(" Y1  Y2  Y3  Y4 . . .");
}

// Double-clicking either choice accepts the dialog.
void TOpenTableForm::RadioButtonDblClick(TObject* /*sender*/) {
  SetModalResult(mrOk);
}

void TOpenTableForm::DemoListBoxExit(TObject* /*sender*/) {
  // The list is only a sample, so its selection is cleared when the focus leaves it.
  DemoListBox->SetItemIndex(-1);
}
