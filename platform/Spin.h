// Number fields with up and down buttons.
#pragma once

#include "platform/StdCtrls.h"

// A field for a whole number between MinValue and MaxValue (no limits when both are 0), changed by
// typing or by Increment with its buttons and the arrow keys.
class TSpinEdit : public TWinControl {
 public:
  explicit TSpinEdit(TComponent* owner);

  int Value() const;
  void SetValue(int value);
  int MinValue() const { return FMinValue; }
  void SetMinValue(int value);
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int value);
  int Increment() const { return FIncrement; }
  void SetIncrement(int value);
  // Whether the number can be typed (otherwise only the buttons change it).
  bool EditorEnabled() const { return FEditorEnabled; }
  void SetEditorEnabled(bool value);

  TNotifyEvent OnChange;

  void Dispatch(TMessage& message) override;

 protected:
  void WindowCreated() override;
  const std::string& GetTextValue() const override;

 private:
  int Clamp(int value) const;
  void Apply();

  int FValue = 0;
  int FMinValue = 0;
  int FMaxValue = 0;
  int FIncrement = 1;
  bool FEditorEnabled = true;
  bool FApplying = false;
  mutable std::string FTextCache;
};
