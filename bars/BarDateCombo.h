// Date combos: an edit that holds a date as the short day name and the locale's date text, whose
// drop-down is a date navigator with Today and Clear buttons; "+" and "-" move the typed date by a day.
#pragma once

#include <string>

#include "bars/BarDateNavigator.h"
#include "bars/BarItem.h"
#include "bars/BarWinControl.h"

class TBarDateCombo : public TCustomBarCombo {
 public:
  explicit TBarDateCombo(TComponent* owner);
  ~TBarDateCombo() override;

  // The date of Text (the null date when there is none).
  TDateTime Date() const { return DateOfText(Text()); }
  void SetDate(TDateTime value);
  // The navigator shows its Today and Clear buttons.
  bool ShowTodayButton() const { return FShowTodayButton; }
  void SetShowTodayButton(bool value) { FShowTodayButton = value; }
  bool ShowClearButton() const { return FShowClearButton; }
  void SetShowClearButton(bool value) { FShowClearButton = value; }
  TBarDateNavigator* Navigator() const { return FNavigator; }

  // The text of a date: the short day name, a blank and the locale's date text; empty for the null
  // date.
  static std::string TextOfDate(TDateTime date);
  // The date of such a text: what stands before the first blank goes, the rest is read as a date.
  static TDateTime DateOfText(const std::string& text);
  // Any text becomes the text of its date, or empty when it holds none.
  void SetText(const std::string& value) override;

  bool CheckKeyForDropDownWindow(int key, unsigned shift) override;
  HWND GetDropDownWindow() override;
  void DropDown(int x, int y) override;
  void CloseUp() override;
  void DropDownKey(int key) override;
  // The inherited click; without a handler of its own a dialog with a navigator picks the date.
  void DoClick() override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void NavigatorChoice();

  bool FShowTodayButton = true;
  bool FShowClearButton = true;
  TBarDateNavigator* FNavigator = nullptr;
};

class TBarDateComboControl : public TCustomBarComboControl {
 public:
  explicit TBarDateComboControl(TBarItemLink* link) : TCustomBarComboControl(link) {}

 protected:
  void WndProc(TMessage& message) override;
};
