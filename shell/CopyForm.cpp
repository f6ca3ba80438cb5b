// The "Copy to Clipboard" dialog.
#include "shell/CopyForm.h"

#include "document/Options.h"

// EMF is checked here only as a starting state. FormActivate loads the stored choice over it each
// time the form is activated.
TCopyBitmapForm::TCopyBitmapForm(TComponent* owner) : TPictureOptionsForm(owner, "Parameters", 121) {
  SetName("CopyBitmapForm");
  SetCaption("Copy to Clipboard");
  SetHelpContext(218);
  EMFRadioButton->SetChecked(true);
  int order = 0;
  // Tab stops follow the list: size group 0, format group 1, OK 2, Cancel 3.
  for (TWinControl* control :
       {static_cast<TWinControl*>(SizeGroupBox), static_cast<TWinControl*>(FormatGroupBox),
        static_cast<TWinControl*>(OKButton), static_cast<TWinControl*>(CancelButton)})
    control->SetTabOrder(order++);
  OnActivate = [this](TObject* sender) { FormActivate(sender); };
}

void TCopyBitmapForm::FormActivate(TObject* /*sender*/) {
  // Passes the negation of the stored metafile flag.
  LoadOptions(!ProgramOptions.CopyToEMF);
}

void TCopyBitmapForm::StoreOptions() {
  TPictureOptionsForm::StoreOptions();
  // The base stores its own fields first; the format choice is then kept from the EMF radio
  // button.
  ProgramOptions.CopyToEMF = MetafileChosen();
}
