// The "Print Graphs" dialog.
#include "shell/PrintOpt.h"

#include "document/Options.h"

TPrintOptForm::TPrintOptForm(TComponent* owner) : TForm(owner) {
  SetName("PrintOptForm");
  SetCaption("Print Graphs");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetHelpContext(215);
  // The width fits three 90-pixel buttons at 8, 108 and 208 with 10-pixel gaps and 8-pixel
  // borders.
  SetClientSize(306, 109);

  OptionsGroupBox = new TGroupBox(this);
  OptionsGroupBox->SetName("OptionsGroupBox");
  OptionsGroupBox->SetParent(this);
  OptionsGroupBox->SetCaption("Print Options");
  OptionsGroupBox->SetBounds(8, 8, 290, 56);
  BlackAndWhiteCheckBox = new TCheckBox(this);
  BlackAndWhiteCheckBox->SetName("BlackAndWhiteCheckBox");
  BlackAndWhiteCheckBox->SetParent(OptionsGroupBox);
  BlackAndWhiteCheckBox->SetCaption("Black and white only");
  BlackAndWhiteCheckBox->SetBounds(16, 24, 260, 17);

  auto button = [this](const char* name, const char* caption, int left) {
    auto* result = new TButton(this);
    result->SetName(name);
    result->SetParent(this);
    result->SetCaption(caption);
    result->SetBounds(left, 76, 90, 25);
    return result;
  };
  PrintButton = button("PrintButton", "Print", 8);
  PrintButton->SetDefault(true);
  PageSetupButton = button("PageSetupButton", "Page Setup...", 108);
  CancelButton = button("CancelButton", "Cancel", 208);
  CancelButton->SetCancel(true);
  // Only Cancel closes by its modal result; Print closes in its handler after storing the option.
  CancelButton->SetModalResult(mrCancel);

  OnActivate = [this](TObject* sender) { FormActivate(sender); };
  PrintButton->OnClick = [this](TObject* sender) { PrintButtonClick(sender); };
  PageSetupButton->OnClick = [this](TObject* sender) { PageSetupButtonClick(sender); };
}

// The box is reloaded on every activation, so a change left by Cancel is dropped.
void TPrintOptForm::FormActivate(TObject* /*sender*/) {
  BlackAndWhiteCheckBox->SetChecked(ProgramOptions.BlackAndWhite);
}

void TPrintOptForm::PrintButtonClick(TObject* /*sender*/) {
  // The option is stored before the modal result closes the dialog.
  ProgramOptions.BlackAndWhite = BlackAndWhiteCheckBox->Checked();
  SetModalResult(mrOk);
}

void TPrintOptForm::PageSetupButtonClick(TObject* /*sender*/) {
  // Nothing happens when no page setup action has been given.
  if (PageSetup) PageSetup();
}
