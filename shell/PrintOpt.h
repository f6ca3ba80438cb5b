// The "Print Graphs" dialog: black and white or colour, and the way to the page setup.
#pragma once

#include <functional>

#include "platform/Forms.h"
#include "platform/StdCtrls.h"

class TPrintOptForm : public TForm {
 public:
  explicit TPrintOptForm(TComponent* owner);

  TGroupBox* OptionsGroupBox = nullptr;
  TCheckBox* BlackAndWhiteCheckBox = nullptr;
  TButton* PrintButton = nullptr;
  TButton* PageSetupButton = nullptr;
  TButton* CancelButton = nullptr;

  // The page setup command, which the page setup button runs.
  std::function<void()> PageSetup;

  void FormActivate(TObject* sender);
  void PrintButtonClick(TObject* sender);
  void PageSetupButtonClick(TObject* sender);
};
