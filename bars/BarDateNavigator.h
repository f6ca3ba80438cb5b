// The calendars of the date items: the date routines they share, the calendar base with its day-range
// selection, the date navigator (month panels with Today and Clear buttons) that the date combo drops
// down, and the list of months that opens over a month's title.
#pragma once

#include <string>

#include "bars/Bars.h"
#include "platform/Controls.h"
#include "platform/DateUtils.h"

class TAMonthListBox;

// The absence of a date (an empty edit, a cleared selection).
constexpr TDateTime NullDate = -700000.0;

// ---------------------------------------------------------------------------------------------
// Date routines

// December goes to January of the next year and back.
void NextMonth(int& year, int& month);
void PrevMonth(int& year, int& month);
// Moves by count months (either sign).
void ShiftMonths(int& year, int& month, int count);
enum TDatePart { dpYear = 1, dpMonth = 2, dpDay = 3 };
// The year, month or day of a date; -1 for any other kind.
int GetDatePart(int kind, TDateTime date);
int DaysPerMonth(int year, int month);
// The day kept within the month: at least 1, at most the month's length.
int ClampDay(int year, int month, int day);
// The whole day of a date (a date just below a whole number counts as that day).
TDateTime DayOfDate(TDateTime date);
// The first day of the week, 0 Sunday .. 6 Saturday, as the locale says; read by the extra items'
// start.
int BarFirstDayOfWeek();
void SetBarFirstDayOfWeek(int day);
// The column (0..6) of a date in a week that starts on the first day of the week.
int ColOfDate(TDateTime date);
// The first date a month panel shows: the month's first day moved back to the start of its week, a
// whole week earlier when the month itself starts the week.
TDateTime FirstShownDate(int year, int month);
// The locale's short date text; empty for the null date.
std::string DateToText(TDateTime date);
// Dots read as blanks, then the text as a date; the null date when it is none.
TDateTime TextToDate(const std::string& text);

// ---------------------------------------------------------------------------------------------
// TBarCustomCalendar

// A calendar that selects a range of days with the mouse: the press sets the anchor, moving with the
// button down moves the end, leaving the window restores the selection of the press.
class TBarCustomCalendar : public TCustomControl {
 public:
  explicit TBarCustomCalendar(TComponent* owner);
  ~TBarCustomCalendar() override;

  // The first day of the first month shown.
  TDateTime FirstDate() const { return FFirstDate; }
  virtual void SetFirstDate(TDateTime value);
  // The earlier and the later end of the selection (the null date when nothing is selected).
  TDateTime SelStart() const;
  TDateTime SelFinish() const;
  // Selects the days from anchor to end (a single day when they are equal).
  void SetSelection(TDateTime anchor, TDateTime end);
  // 0 or 1 (the look of the 3-D styles); drawn with more room with 1.
  int Look() const { return FLook; }
  void SetLook(int value);
  // The look the calendar draws with (a navigator on a flat bar says 2).
  virtual int CurrentLook() const { return FLook; }

  // The user chose the selection.
  TNotifyEvent OnDateChange;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  // The day under a client point, the null date when there is none.
  virtual TDateTime PosToDate(TPoint point) const = 0;
  // The selection changed: repaint.
  virtual void SelectionChanged();
  // The user made the choice.
  virtual void DoChoice();
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  // Tracking ends without a release (capture lost, cancel mode).
  void CancelTracking();

  TDateTime FFirstDate;
  TDateTime FAnchorDate;
  TDateTime FEndDate;
  TDateTime FPressSelStart = NullDate;
  int FLook = 1;
  bool FTracking = false;
  // Set while a release of the left button is dispatched.
  bool FReleasing = false;
};

// ---------------------------------------------------------------------------------------------
// TBarDateNavigator

class TBarDateNavigator : public TBarCustomCalendar {
 public:
  explicit TBarDateNavigator(TComponent* owner);
  ~TBarDateNavigator() override;

  int ColCount() const { return FColCount; }
  int RowCount() const { return FRowCount; }
  // Panels of months side by side and one below another (at least 1 each).
  void SetPanels(int colCount, int rowCount);
  // A pop-up navigator is a window of its own that drops down; it keeps Today and Clear buttons.
  bool IsPopup() const { return FPopup; }
  void SetPopup(bool value);
  bool ShowTodayButton() const { return FShowToday; }
  void SetShowTodayButton(bool value);
  bool ShowClearButton() const { return FShowClear; }
  void SetShowClearButton(bool value);
  // The date item whose drop-down this is (its bar's font and style), or nullptr.
  TBarItem* DateItem() const { return FDateItem; }
  void SetDateItem(TBarItem* item);

  int CurrentLook() const override;
  // Metrics from the font, and the size the navigator wants.
  void CalcMetrics();
  TSize CalcSize();
  // Takes the metrics and size again (after a font or style change).
  void UpdateSize();
  // Shows the months so that the date is in the first panel and selects it alone.
  void ShowDate(TDateTime date);

  // ---- geometry (client coordinates)
  TRect PanelRect(int col, int row) const;
  TRect HeaderRect(int col, int row) const;
  TRect TitleRect(int col, int row) const;
  TRect PrevArrowRect() const;
  TRect NextArrowRect() const;
  // The cell of day index 0..41 of a panel.
  TRect DayRect(int col, int row, int index) const;
  TRect TodayButtonRect() const;
  TRect ClearButtonRect() const;
  int CellWidth() const { return FCellWidth; }
  int RowHeight() const { return FRowHeight; }
  TAMonthListBox* MonthList() const { return FMonthList; }
  // The year and month a panel shows.
  void PanelMonth(int col, int row, int& year, int& month) const;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  TDateTime PosToDate(TPoint point) const override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Notification(TComponent* component, TOperation operation) override;
  void FontChanged() override;

 private:
  enum TButton { nbNone, nbToday, nbClear };
  bool ButtonsShown() const { return FPopup && (FShowToday || FShowClear); }
  TButton ButtonAt(TPoint point) const;
  void KeyDownMessage(TMessage& message);
  // Moves the selection to one day, the months following it.
  void MoveSelection(TDateTime date);
  void ShiftFirstMonth(int count);
  void StopArrowTimer();
  void CloseMonthList();
  void PaintPanel(TCanvas& canvas, int col, int row);
  void PaintButton(TCanvas& canvas, const TRect& rect, const std::string& caption, bool pressed, bool hot);

  int FColCount = 1;
  int FRowCount = 1;
  int FCellWidth = 0;
  int FSideMargin = 0;
  int FRowHeight = 0;
  int FHeaderHeight = 0;
  int FDayNamesHeight = 0;
  int FTodayWidth = 0;
  int FClearWidth = 0;
  int FButtonGap = 0;
  int FButtonHeight = 0;
  int FButtonAreaHeight = 0;
  bool FPopup = false;
  bool FShowToday = true;
  bool FShowClear = false;
  TButton FPressedButton = nbNone;
  TButton FHotButton = nbNone;
  // 1 while the previous-month arrow repeats, 2 for the next-month arrow.
  int FArrowTimer = 0;
  bool FDoubleClicked = false;
  TBarItem* FDateItem = nullptr;
  TAMonthListBox* FMonthList = nullptr;
  int FMonthListCol = 0;
  int FMonthListRow = 0;
};

// ---------------------------------------------------------------------------------------------
// TAMonthListBox

// Seven months, one per row, over a panel's title; the mouse above or below it scrolls it.
class TAMonthListBox : public TCustomControl {
 public:
  TAMonthListBox(TComponent* owner, TBarDateNavigator* navigator);
  ~TAMonthListBox() override;

  // The month of the first row (its first day).
  TDateTime MonthDate() const { return FMonthDate; }
  void SetMonthDate(TDateTime value);
  int SelectedRow() const { return FSelectedRow; }
  int RowHeight() const { return FRowHeight; }
  // The first day of the selected row's month, or the null date.
  TDateTime ChosenDate() const;
  // The speed the list scrolls at (months per tick, negative upwards; 0 still) and its interval.
  int ScrollSpeed() const { return FScrollSpeed; }
  static int ScrollInterval(int speed);
  // The mouse at a screen point while the navigator holds the capture.
  void TrackMouse(TPoint screen);

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;

 private:
  void SetScrollSpeed(int speed);

  TDateTime FMonthDate = NullDate;
  int FSelectedRow = -1;
  int FRowHeight = 0;
  int FScrollSpeed = 0;
};
