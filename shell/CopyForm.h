// The "Copy to Clipboard" dialog: the size, scale factor and format of the picture a document is
// copied as.
#pragma once

#include "shell/PictForm.h"

class TCopyBitmapForm : public TPictureOptionsForm {
 public:
  explicit TCopyBitmapForm(TComponent* owner);

  void FormActivate(TObject* sender);
  bool MetafileChosen() const { return EMFRadioButton->Checked(); }

 protected:
  void StoreOptions() override;
};
