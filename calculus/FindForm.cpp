// The "Find" dialog of the numeric table.
#include "calculus/FindForm.h"

#include "document/NumberText.h"
#include "document/Options.h"

// Forward is checked here, but FormActivate resets the direction from the options each time the
// dialog is activated. The OK button sets no modal result of its own, so OKButtonClick decides
// whether the dialog closes; Cancel closes it with mrCancel.
TFindForm::TFindForm(TComponent* owner) : TToolDialog(owner) {
  SetName("FindForm");
  SetCaption("Find");
  SetHelpContext(1570);
  SetKeyPreview(true);
  SetClientSize(313, 105);

  ValueEdit = Make<TEdit>(this, "ValueEdit", 120, 8, 185, 21);
  MakeLabel(this, "ValueLabel", "Value to find", 8, 12, ValueEdit);
  GroupBox1 = MakeGroupBox(this, "GroupBox1", "Direction", 8, 36, 185, 61);
  ForwardRadioButton = MakeRadioButton(GroupBox1, "ForwardRadioButton", "Forward", 12, 18, 160);
  ForwardRadioButton->SetChecked(true);
  BackwardRadioButton = MakeRadioButton(GroupBox1, "BackwardRadioButton", "Backward", 12, 38, 160);
  OKButton = MakeButton(this, "OKButton", "OK", 230, 40);
  OKButton->SetDefault(true);
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 230, 72, mrCancel);
  CancelButton->SetCancel(true);
}

// The ReplaceDirection option being true stands for forward.
void TFindForm::FormActivate() {
  if (ProgramOptions.ReplaceDirection)
    ForwardRadioButton->SetChecked(true);
  else
    BackwardRadioButton->SetChecked(true);
}

void TFindForm::OKButtonClick(TObject* /*sender*/) {
  // An invalid value shows its fault at the edit box and returns, leaving the dialog open and the
  // options unchanged.
  if (TInputCheck fault = CheckTableValue(ValueEdit->Text(), tfValue, false)) {
    ShowFault(*fault, ValueEdit);
    return;
  }
  Hide();
  const Extended target = StrToNumber(ValueEdit->Text());
  TCellPos found;
  // The search starts from the table's current cell; with no Table set, this reports "Value not
  // found".
  if (Table && FindTableValue(*Table, TCellPos{Table->Col(), Table->Row()}, ForwardRadioButton->Checked(),
                              target, found))
    Table->SelectCell(found.Col, found.Row);
  else
    ToolMessageDlg("Value not found", mtInformation, {mbOK});
  // The direction is stored even when nothing was found.
  ProgramOptions.ReplaceDirection = ForwardRadioButton->Checked();
  SetModalResult(mrOk);
}
