// The "Options" dialog.
#include "shell/CommonOpt.h"

#include "document/HelpTopics.h"
#include "document/Options.h"
#include "document/Utilities.h"

// Builds the whole dialog in code and reads no options itself, so LoadOptions has to run before
// the dialog is shown for the boxes to match the current options.
TCommonOptionsForm::TCommonOptionsForm(TComponent* owner) : TForm(owner) {
  SetName("CommonOptionsForm");
  SetCaption("Options");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetHelpContext(204);
  SetClientSize(298, 214);

  // Every group shares the left edge 8 and width 282, which ends at 290 of the 298-pixel client
  // width; only the top and height vary.
  auto group = [this](const char* name, const char* caption, int top, int height) {
    auto* box = new TGroupBox(this);
    box->SetName(name);
    box->SetParent(this);
    box->SetCaption(caption);
    box->SetBounds(8, top, 282, height);
    return box;
  };
  // Each check box is placed inside its group, 22 pixels below the one before (tops 20, 42, 64,
  // 86). Its owner is the form, not the group.
  auto check = [this](TWinControl* parent, const char* name, const char* caption, int top) {
    auto* box = new TCheckBox(this);
    box->SetName(name);
    box->SetParent(parent);
    box->SetCaption(caption);
    box->SetBounds(12, top, 258, 17);
    return box;
  };
  ConfirmationsGroupBox = group("ConfirmationsGroupBox", "Confirmations", 8, 46);
  GraphPanelDelCheckBox = check(ConfirmationsGroupBox, "GraphPanelDelCheckBox", "Delete graph", 20);
  OthersGroupBox = group("OthersGroupBox", "Others", 60, 112);
  GraphNewColorCheckBox = check(OthersGroupBox, "GraphNewColorCheckBox", "New color for new graph", 20);
  ShowBackGroundCheckBox =
      check(OthersGroupBox, "ShowBackGroundCheckBox", "Show background in the graph list", 42);
  ChangeStepsCheckBox =
      check(OthersGroupBox, "ChangeStepsCheckBox", "Change steps when intervals changed", 64);
  ShowSplashCheckBox = check(OthersGroupBox, "ShowSplashCheckBox", "Show splash screen", 86);

  // All three buttons sit at top 181 and are 75 wide with 6-pixel gaps: 53 + 75 + 6 = 134 and 134
  // + 75 + 6 = 215. 215 + 75 = 290 lines up with the groups' right edge.
  auto button = [this](const char* name, const char* caption, int left) {
    auto* result = new TButton(this);
    result->SetName(name);
    result->SetParent(this);
    result->SetCaption(caption);
    result->SetBounds(left, 181, 75, 25);
    return result;
  };
  OKButton = button("OKButton", "OK", 53);
  OKButton->SetDefault(true);
  CancelButton = button("CancelButton", "Cancel", 134);
  CancelButton->SetCancel(true);
  // Cancel closes through its modal result alone. OK gets no modal result, so it closes only from
  // OKButtonClick, after the options are stored.
  CancelButton->SetModalResult(mrCancel);
  HelpButton = button("HelpButton", "Help", 215);

  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
  HelpButton->OnClick = [this](TObject* sender) { HelpButtonClick(sender); };
}

// Works field for field as the reverse of OKButtonClick; a new option needs a line in both.
void TCommonOptionsForm::LoadOptions() {
  const TProgramOptions& options = ProgramOptions;
  GraphPanelDelCheckBox->SetChecked(options.GraphPanelDelConfirmation);
  GraphNewColorCheckBox->SetChecked(options.GraphNewColor);
  ShowBackGroundCheckBox->SetChecked(options.ShowBackGround);
  ChangeStepsCheckBox->SetChecked(options.ChangeSteps);
  ShowSplashCheckBox->SetChecked(options.ShowSplash);
}

void TCommonOptionsForm::OKButtonClick(TObject* /*sender*/) {
  TProgramOptions& options = ProgramOptions;
  options.GraphPanelDelConfirmation = GraphPanelDelCheckBox->Checked();
  options.GraphNewColor = GraphNewColorCheckBox->Checked();
  options.ShowBackGround = ShowBackGroundCheckBox->Checked();
  options.ChangeSteps = ChangeStepsCheckBox->Checked();
  options.ShowSplash = ShowSplashCheckBox->Checked();
  // Set last, so by the time ShowModal returns mrOk, ProgramOptions already holds every box.
  SetModalResult(mrOk);
}

void TCommonOptionsForm::HelpButtonClick(TObject* /*sender*/) {
  ShowHelpTopic(HelpTopicOptions);
}
