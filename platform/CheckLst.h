// List boxes with a check box per item.
#pragma once

#include "platform/StdCtrls.h"

class TCheckListBox : public TCustomListBox {
 public:
  explicit TCheckListBox(TComponent* owner) : TCustomListBox(owner) {}

  bool Checked(int index) const { return State(index) == cbChecked; }
  void SetChecked(int index, bool value) { SetState(index, value ? cbChecked : cbUnchecked); }
  TCheckBoxState State(int index) const;
  void SetState(int index, TCheckBoxState value);
  bool ItemEnabled(int index) const;
  void SetItemEnabled(int index, bool value);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool value) { FAllowGrayed = value; }

  // The user changed the check of an item.
  TNotifyEvent OnClickCheck;

 protected:
  bool HasChecks() const override { return true; }
  void CheckChanged(int index) override;

 private:
  bool FAllowGrayed = false;
};
