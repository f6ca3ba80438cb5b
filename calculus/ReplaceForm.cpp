// The "Replace" dialog of the numeric table.
#include "calculus/ReplaceForm.h"

#include "document/NumberText.h"
#include "document/Options.h"

TReplaceForm::TReplaceForm(TComponent* owner) : TToolDialog(owner) {
  SetName("ReplaceForm");
  SetCaption("Replace");
  SetHelpContext(1580);
  SetClientSize(313, 167);

  ValueEdit = Make<TEdit>(this, "ValueEdit", 120, 8, 185, 21);
  MakeLabel(this, "ValueLabel", "Value to find", 8, 12, ValueEdit);
  ReplaceEdit = Make<TEdit>(this, "ReplaceEdit", 120, 36, 185, 21);
  MakeLabel(this, "ReplaceLabel", "Replace with", 8, 40, ReplaceEdit);
  GroupBox1 = MakeGroupBox(this, "GroupBox1", "Direction", 8, 64, 137, 61);
  ForwardRadioButton = MakeRadioButton(GroupBox1, "ForwardRadioButton", "Forward", 12, 18, 117);
  ForwardRadioButton->SetChecked(true);
  BackwardRadioButton = MakeRadioButton(GroupBox1, "BackwardRadioButton", "Backward", 12, 38, 117);
  GroupBox2 = MakeGroupBox(this, "GroupBox2", "Options", 152, 64, 153, 61);
  PromptCheckBox = MakeCheckBox(GroupBox2, "PromptCheckBox", "Prompt on replace", 10, 18, 139);
  PromptCheckBox->SetChecked(true);
  AllCheckBox = MakeCheckBox(GroupBox2, "AllCheckBox", "Replace all", 10, 38, 139);
  OKButton = MakeButton(this, "OKButton", "OK", 146, 134);
  OKButton->SetDefault(true);
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 230, 134, mrCancel);
  CancelButton->SetCancel(true);
}

void TReplaceForm::FormActivate() {
  if (ProgramOptions.ReplaceDirection)
    ForwardRadioButton->SetChecked(true);
  else
    BackwardRadioButton->SetChecked(true);
  PromptCheckBox->SetChecked(ProgramOptions.ReplacePrompt);
  AllCheckBox->SetChecked(ProgramOptions.ReplaceAll);
}

void TReplaceForm::OKButtonClick(TObject* /*sender*/) {
  // Validation stops at the first fault, which is shown at its edit. The dialog then stays open,
  // and neither the table nor the options change. The value to find is read with the last argument
  // false and the replacement with true.
  if (TInputCheck fault = CheckTableValue(ValueEdit->Text(), tfValue, false)) {
    ShowFault(*fault, ValueEdit);
    return;
  }
  if (TInputCheck fault = CheckTableValue(ReplaceEdit->Text(), tfReplace, true)) {
    ShowFault(*fault, ReplaceEdit);
    return;
  }
  // The dialog is hidden before the replacement runs, so each "Replace this value?" question
  // appears without the dialog behind it.
  Hide();
  const Extended target = StrToNumber(ValueEdit->Text());
  // With no Table set, the && short-circuits, so matched is false and "Value not found" is shown.
  // The lambda is the per-match question and opens at FPromptLeft and FPromptTop.
  const bool matched =
      Table &&
      ReplaceTableValues(*Table, ForwardRadioButton->Checked(), target, ReplacementText(ReplaceEdit->Text()),
                         PromptCheckBox->Checked(), AllCheckBox->Checked(), [this] {
                           return ToolMessageDlgPos("Replace this value?", mtConfirmation,
                                                    {mbYes, mbNo, mbCancel, mbAll}, FPromptLeft, FPromptTop);
                         });
  // The message comes after the whole replacement, and only when ReplaceTableValues reported no
  // match.
  if (!matched) ToolMessageDlg("Value not found", mtInformation, {mbOK});
  // The options are stored only on this path, after both checks passed. Cancel and a rejected
  // input keep the previous direction, prompt and all.
  ProgramOptions.ReplaceDirection = ForwardRadioButton->Checked();
  ProgramOptions.ReplacePrompt = PromptCheckBox->Checked();
  ProgramOptions.ReplaceAll = AllCheckBox->Checked();
  // mrOk closes the dialog once the run is over, whether or not anything matched.
  SetModalResult(mrOk);
}
