// The "Options" dialog of the general program options.
#pragma once

#include "platform/Forms.h"
#include "platform/StdCtrls.h"

class TCommonOptionsForm : public TForm {
 public:
  explicit TCommonOptionsForm(TComponent* owner);

  TGroupBox* ConfirmationsGroupBox = nullptr;
  TCheckBox* GraphPanelDelCheckBox = nullptr;
  TGroupBox* OthersGroupBox = nullptr;
  TCheckBox* GraphNewColorCheckBox = nullptr;
  TCheckBox* ShowBackGroundCheckBox = nullptr;
  TCheckBox* ChangeStepsCheckBox = nullptr;
  TCheckBox* ShowSplashCheckBox = nullptr;
  TButton* OKButton = nullptr;
  TButton* CancelButton = nullptr;
  TButton* HelpButton = nullptr;

  // The check boxes from the options.
  void LoadOptions();
  // Stores the check boxes into the options and closes the dialog.
  void OKButtonClick(TObject* sender);
  void HelpButtonClick(TObject* sender);
};
