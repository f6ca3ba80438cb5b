// Spin edits: edits that hold a whole or a floating number with limits, a step and a text before or
// after it, with up and down buttons that step the number once per click and repeatedly while held.
#pragma once

#include <functional>
#include <string>

#include "bars/BarItem.h"
#include "bars/BarWinControl.h"
#include "platform/WinApi.h"

enum TBarSpinEditValueType : std::uint8_t { svtInteger, svtFloat };
enum TBarSpinEditPrefixPlace : std::uint8_t { ppStart, ppEnd };
// Button 1 steps up, 2 down.
using TBarSpinEditButtonClickEvent = std::function<void(TObject* sender, int button)>;

class TBarSpinEdit : public TBarEdit {
 public:
  explicit TBarSpinEdit(TComponent* owner);

  TBarSpinEditValueType ValueType() const { return FValueType; }
  // Keeps the number; a whole-number edit truncates its step, limits and number.
  void SetValueType(TBarSpinEditValueType value);
  long double Increment() const { return FIncrement; }
  // A step below 1 (whole numbers, after truncation) or not above 0 (floating) becomes 1.
  void SetIncrement(long double value);
  long double MaxValue() const { return FMaxValue; }
  // The other limit follows when it would pass this one; the number is kept within them.
  void SetMaxValue(long double value);
  long double MinValue() const { return FMinValue; }
  void SetMinValue(long double value);
  // The limits hold unless both are 0.
  bool LimitsActive() const { return FMinValue != 0 || FMaxValue != 0; }
  const std::string& Prefix() const { return FPrefix; }
  void SetPrefix(const std::string& value);
  TBarSpinEditPrefixPlace PrefixPlace() const { return FPrefixPlace; }
  void SetPrefixPlace(TBarSpinEditPrefixPlace value);

  // The number Text shows.
  long double Value() const;
  void SetValue(long double value);
  // The number of the text being edited (of Text when no link edits).
  long double CurValue() const;
  void SetCurValue(long double value);
  // A number text (the prefix may be left out) becomes the text of the number kept within the
  // limits; any other text leaves the item as it was.
  void SetText(const std::string& value) override;

  // The number of a text without its prefix; false for a text that is no number of the kind.
  bool TryTextToValue(const std::string& text, long double& value) const;
  // The text of a number with the prefix before or after it.
  std::string ValueToText(long double value) const;
  // Truncation for whole numbers, then the limits.
  long double Clamp(long double value) const;
  // Button 1 adds the step to the number being edited, 2 subtracts it; then OnButtonClick.
  void Step(int button);
  // Whether a typed character may enter the text: backspace, digits, "-" when the lower limit is
  // negative, the decimal point for floating numbers.
  bool AcceptsChar(char32_t key) const;

  TBarSpinEditButtonClickEvent OnButtonClick;

 private:
  long double Truncated(long double value) const;
  void ReclampValues();

  TBarSpinEditValueType FValueType = svtInteger;
  long double FIncrement = 1;
  long double FMaxValue = 0;
  long double FMinValue = 0;
  std::string FPrefix;
  TBarSpinEditPrefixPlace FPrefixPlace = ppEnd;
};

class TBarSpinEditControl : public TBarEditControl {
 public:
  explicit TBarSpinEditControl(TBarItemLink* link);
  ~TBarSpinEditControl() override;

  // 0 outside the buttons (or for a read-only item), 1 the upper half, 2 the lower half; the point
  // is in the bar window's client coordinates.
  int HitTest(TPoint point) const;
  const TRect& ButtonsRect() const { return FButtonsRect; }
  int PressedButton() const { return FPressedButton; }
  bool PressedUnderMouse() const { return FUnderMouse; }
  bool Repeating() const { return FTimer != 0; }

  void Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) override;

  // The width the buttons take off a box of the height, 0 when they do not fit a control of the
  // width.
  static int ButtonsWidth(int boxHeight, int controlWidth);

 protected:
  TRect CalcEditRect() const override;
  void WndProc(TMessage& message) override;

 private:
  TBarSpinEdit* SpinEdit() const;
  void Release();
  void ShowPressed(int button);

  TRect FButtonsRect;
  int FPressedButton = 0;
  bool FUnderMouse = false;
  UINT_PTR FTimer = 0;
  // Set while the arrow keys hold a button down.
  bool FKeyPressed = false;
};
