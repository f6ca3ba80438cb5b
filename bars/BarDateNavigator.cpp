// The date routines, the calendar base, the date navigator and the month list.
#include "bars/BarDateNavigator.h"

#include <algorithm>
#include <cmath>

#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/CustomBarControl.h"
#include "platform/Restore.h"
#include "platform/WinApi.h"

namespace {

int Mod7(int value) {
  // The result is kept within 0..6 for negative input too, for example -2 % 7 = -2, then +7 gives
  // 5, then % 7 gives 5.
  return ((value % 7) + 7) % 7;
}

TDateTime FirstOfMonth(int year, int month) {
  TDateTime date = NullDate;
  // If the year or month cannot be encoded, the date stays null.
  TryEncodeDate(year, month, 1, date);
  return date;
}

int gFirstDayOfWeek = 0;

// Timers of the navigator and the month list.
constexpr UINT_PTR kPrevMonthTimer = 1;
constexpr UINT_PTR kNextMonthTimer = 2;
constexpr UINT kArrowRepeat = 170;
constexpr UINT_PTR kMonthListScrollTimer = 1;

void FillRectColour(TCanvas& canvas, const TRect& rect, TColor colour) {
  if (rect.IsEmpty()) return;
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(colour);
  canvas.FillRect(rect);
}

// A text centred in a rectangle, in the colour, on what is there.
void CentredText(TCanvas& canvas, const TRect& rect, const std::string& text, TColor colour) {
  canvas.SetBkMode(bkTransparent);
  canvas.Font().SetColor(colour);
  const TSize size = canvas.TextExtent(text);
  canvas.TextOut((rect.Left + rect.Right - size.cx) / 2, (rect.Top + rect.Bottom - size.cy) / 2, text);
  canvas.SetBkMode(bkOpaque);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Date routines

void NextMonth(int& year, int& month) {
  if (month == 12) {
    month = 1;
    ++year;
  } else {
    ++month;
  }
}

void PrevMonth(int& year, int& month) {
  if (month == 1) {
    month = 12;
    --year;
  } else {
    --month;
  }
}

void ShiftMonths(int& year, int& month, int count) {
  // C++ truncates the remainder toward zero, so a negative count can push the month below 1, and
  // the checks below carry it back. For example, month 2 with count -3 gives month -1, which
  // becomes 11 of the year before.
  year += count / 12;
  month += count % 12;
  if (month < 1) {
    month += 12;
    --year;
  } else if (month > 12) {
    month -= 12;
    ++year;
  }
}

int GetDatePart(int kind, TDateTime date) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  switch (kind) {
    case dpYear:
      return y;
    case dpMonth:
      return m;
    case dpDay:
      return d;
    default:
      // Any other kind gives -1.
      return -1;
  }
}

int DaysPerMonth(int year, int month) {
  return DaysInAMonth(year, month);
}

int ClampDay(int year, int month, int day) {
  // The upper bound is kept at no less than 1, so std::clamp always gets lo <= hi, even if
  // DaysPerMonth gives 0.
  return std::clamp(day, 1, std::max(DaysPerMonth(year, month), 1));
}

TDateTime DayOfDate(TDateTime date) {
  // The tiny addition means a value just below a whole day number truncates to that day instead of
  // the day before.
  return std::trunc(date + 1e-11);
}

int BarFirstDayOfWeek() {
  return gFirstDayOfWeek;
}

void SetBarFirstDayOfWeek(int day) {
  // Any value is stored as 0..6, so 9 and -5 both become 2.
  gFirstDayOfWeek = Mod7(day);
}

int ColOfDate(TDateTime date) {
  // Kept within 0..6 for every first day of the week (a plain remainder goes negative).
  return Mod7(DayOfWeek(date) - gFirstDayOfWeek - 1);
}

TDateTime FirstShownDate(int year, int month) {
  const TDateTime first = FirstOfMonth(year, month);
  const int col = ColOfDate(first);
  // When the month begins in column 0, the grid starts a whole week earlier, so the first row
  // always shows days of the month before. Column 3 starts the grid 3 days before the 1st.
  return first - (col == 0 ? 7 : col);
}

std::string DateToText(TDateTime date) {
  return date == NullDate ? std::string() : DateToStr(date);
}

TDateTime TextToDate(const std::string& text) {
  std::string blanks = text;
  // Dots become blanks before TryStrToDate parses the text. Text that cannot be parsed gives the
  // null date.
  std::replace(blanks.begin(), blanks.end(), '.', ' ');
  TDateTime date = NullDate;
  return TryStrToDate(blanks, date) ? date : NullDate;
}

// ---------------------------------------------------------------------------------------------
// TBarCustomCalendar

TBarCustomCalendar::TBarCustomCalendar(TComponent* owner) : TCustomControl(owner) {
  // The anchor and end both start at today, so the selection starts as today alone.
  FFirstDate = Date();
  FAnchorDate = FFirstDate;
  FEndDate = FFirstDate;
  // With csOpaque set and WM_ERASEBKGND answered in Dispatch, Paint alone covers the whole client
  // area.
  SetControlStyle(ControlStyle() | csOpaque);
}

TBarCustomCalendar::~TBarCustomCalendar() = default;

void TBarCustomCalendar::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style |= WS_CLIPCHILDREN;
}

void TBarCustomCalendar::SetFirstDate(TDateTime value) {
  if (FFirstDate == value) return;
  FFirstDate = value;
  Invalidate();
}

TDateTime TBarCustomCalendar::SelStart() const {
  // If one end is null, the other end is the whole selection. If both are null, the result is the
  // null date.
  if (FEndDate == NullDate) return FAnchorDate;
  if (FAnchorDate == NullDate) return FEndDate;
  return std::min(FAnchorDate, FEndDate);
}

TDateTime TBarCustomCalendar::SelFinish() const {
  if (FEndDate == NullDate) return FAnchorDate;
  if (FAnchorDate == NullDate) return FEndDate;
  return std::max(FAnchorDate, FEndDate);
}

void TBarCustomCalendar::SetSelection(TDateTime anchor, TDateTime end) {
  if (FAnchorDate == anchor && FEndDate == end) return;
  FAnchorDate = anchor;
  FEndDate = end;
  SelectionChanged();
}

void TBarCustomCalendar::SetLook(int value) {
  // Only looks 0 and 1 can be set. Any other value, or an unchanged one, is ignored.
  if (value < 0 || value > 1 || FLook == value) return;
  FLook = value;
  Invalidate();
}

void TBarCustomCalendar::SelectionChanged() {
  Invalidate();
}

void TBarCustomCalendar::DoChoice() {
  if (OnDateChange) OnDateChange(this);
}

void TBarCustomCalendar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  // The selection of the press is kept, so leaving the control or releasing outside every day can
  // restore it. Double-clicks start nothing.
  if (button != mbLeft || shift.Contains(ssDouble)) return;
  FPressSelStart = SelStart();
  FTracking = true;
  const TDateTime day = PosToDate(Point(x, y));
  if (day != NullDate) SetSelection(day, day);
}

void TBarCustomCalendar::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  if (!FTracking || !MouseCapture()) return;
  if (!ClientRect().Contains(x, y)) {
    // While the cursor is outside the control, the selection of the press is shown.
    SetSelection(FPressSelStart, FPressSelStart);
    return;
  }
  const TDateTime day = PosToDate(Point(x, y));
  // The anchor stays where the press was, and the end follows the cursor, so dragging selects a
  // range.
  if (day != NullDate) SetSelection(FAnchorDate, day);
}

void TBarCustomCalendar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // FTracking is cleared before the inherited MouseUp, so the inherited call sees the tracking as
  // finished.
  if (button == mbLeft) FTracking = false;
  TCustomControl::MouseUp(button, shift, x, y);
}

void TBarCustomCalendar::CancelTracking() {
  if (!FTracking || FReleasing) return;
  // A release outside every day: the selection of the press comes back.
  Perform(WM_LBUTTONUP, 0, MakeLParam(-1, -1));
}

void TBarCustomCalendar::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      // A result of 1 means the background needs no erasing, because Paint fills it.
      message.Result = 1;
      return;
    case WM_LBUTTONUP: {
      // The release gives the capture up before it reaches MouseUp: that is no cancel.
      const TRestore releasing(FReleasing, true);
      TCustomControl::Dispatch(message);
      return;
    }
    case WM_CAPTURECHANGED:
      TCustomControl::Dispatch(message);
      // LParam is the window that gains the capture. Losing the capture to any other window
      // cancels the drag.
      if (HandleAllocated() && static_cast<HWND>(message.LParam) != Handle()) CancelTracking();
      return;
    case WM_CANCELMODE:
      TCustomControl::Dispatch(message);
      CancelTracking();
      return;
    default:
      TCustomControl::Dispatch(message);
  }
}

// ---------------------------------------------------------------------------------------------
// TBarDateNavigator

TBarDateNavigator::TBarDateNavigator(TComponent* owner) : TBarCustomCalendar(owner) {
  // The navigator is hidden until its owner shows it.
  SetVisible(false);
  CalcMetrics();
  const TDateTime today = Date();
  // The base class set the first date to today. The navigator's panels begin on the 1st of the
  // current month instead.
  FFirstDate = FirstOfMonth(GetDatePart(dpYear, today), GetDatePart(dpMonth, today));
  const TSize size = CalcSize();
  SetBounds(0, 0, size.cx, size.cy);
}

TBarDateNavigator::~TBarDateNavigator() {
  // The month list is closed and the timer stopped while the handle may still exist, and the free
  // notification on the item is removed.
  CloseMonthList();
  StopArrowTimer();
  SetDateItem(nullptr);
}

void TBarDateNavigator::CreateParams(TCreateParams& params) {
  TBarCustomCalendar::CreateParams(params);
  // The border is the frame of 2 that CalcSize adds.
  params.Style |= WS_BORDER;
  if (FPopup) {
    // A drop-down: a top-most tool window that never takes the activation.
    params.Style = WS_POPUP | WS_BORDER | WS_CLIPCHILDREN;
    params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    params.WindowClassStyle |= CS_SAVEBITS;
  }
}

void TBarDateNavigator::SetPanels(int colCount, int rowCount) {
  // There is always at least one panel in each direction.
  colCount = std::max(colCount, 1);
  rowCount = std::max(rowCount, 1);
  if (colCount == FColCount && rowCount == FRowCount) return;
  FColCount = colCount;
  FRowCount = rowCount;
  UpdateSize();
}

void TBarDateNavigator::SetPopup(bool value) {
  if (FPopup == value) return;
  FPopup = value;
  // The window style depends on FPopup, so an existing window is recreated to take the new style.
  if (HandleAllocated()) RecreateWnd();
  UpdateSize();
}

void TBarDateNavigator::SetShowTodayButton(bool value) {
  if (FShowToday == value) return;
  FShowToday = value;
  UpdateSize();
}

void TBarDateNavigator::SetShowClearButton(bool value) {
  if (FShowClear == value) return;
  FShowClear = value;
  UpdateSize();
}

void TBarDateNavigator::SetDateItem(TBarItem* item) {
  if (FDateItem == item) return;
  // FreeNotification lets Notification clear FDateItem when the item is freed.
  if (FDateItem) FDateItem->RemoveFreeNotification(this);
  FDateItem = item;
  if (FDateItem) {
    FDateItem->FreeNotification(this);
    // The font of the bar that shows the item.
    if (TBarItemLink* link = FDateItem->FocusedLink(); link && link->Control() && link->Control()->Parent())
      Font().Assign(&link->Control()->Parent()->GetFont());
  }
  UpdateSize();
}

void TBarDateNavigator::Notification(TComponent* component, TOperation operation) {
  TBarCustomCalendar::Notification(component, operation);
  if (operation == opRemove && component == FDateItem) FDateItem = nullptr;
}

int TBarDateNavigator::CurrentLook() const {
  // Look 1 becomes the flat look 2 when the item's manager is flat. Only CurrentLook reports 2,
  // and SetLook never stores it.
  if (FLook == 1 && FDateItem && FDateItem->BarManager() && FDateItem->BarManager()->IsFlat()) return 2;
  return FLook;
}

void TBarDateNavigator::FontChanged() {
  TBarCustomCalendar::FontChanged();
  UpdateSize();
}

void TBarDateNavigator::CalcMetrics() {
  // A 1 x 1 bitmap gives a canvas to measure on before the navigator has a handle.
  TBitmap scratch(1, 1);
  TCanvas& canvas = scratch.Canvas();
  canvas.Font().Assign(&Font());
  const TSize zero = canvas.TextExtent("0");
  // Sizes follow the width of "0". For example, a "0" 7 wide and 13 high gives cells 21 wide,
  // margins of 14, rows of 15, a header of 17 (18 when the look is not 0) and day names 16 high.
  FCellWidth = 3 * zero.cx;
  FSideMargin = 2 * zero.cx;
  FRowHeight = zero.cy + 2;
  FHeaderHeight = FRowHeight + 2 + (CurrentLook() != 0 ? 1 : 0);
  FDayNamesHeight = FRowHeight + 1;
  FTodayWidth = canvas.TextWidth(LoadBarString(sBarToday)) + FCellWidth;
  FClearWidth = canvas.TextWidth(LoadBarString(sBarClear)) + FCellWidth;
  const int size = std::max(Font().Size(), 1);
  FButtonGap = size / 2;
  // The button metrics follow the font's size. For example, size 8 gives a gap of 4, a button 20
  // high and a button area of 6 + 4 + 20 = 30.
  FButtonHeight = MulDiv(size, 5, 2);
  FButtonAreaHeight = size * 3 / 4 + FButtonGap + FButtonHeight;
}

TSize TBarDateNavigator::CalcSize() {
  const int frame = 2;  // the one-pixel border on each side
  const int panelWidth = 2 * FSideMargin + 7 * FCellWidth;
  // PanelRect repeats this panel size, and the two must agree. With the example metrics in look 0,
  // one panel is 2*14 + 7*21 = 175 wide and 17 + 16 + 90 + 1 + 1 = 125 high, so a 1 x 1 navigator
  // is 177 x 127, plus 30 when the buttons are shown.
  const int panelHeight = FHeaderHeight + FDayNamesHeight + 6 * FRowHeight + 1 + (CurrentLook() == 0 ? 1 : 0);
  TSize size{frame + FColCount * panelWidth, frame + FRowCount * panelHeight};
  if (ButtonsShown()) size.cy += FButtonAreaHeight;
  return size;
}

void TBarDateNavigator::UpdateSize() {
  CalcMetrics();
  const TSize size = CalcSize();
  // The navigator keeps its position and takes the size computed from the current font, look,
  // panels and buttons.
  SetBounds(Left(), Top(), size.cx, size.cy);
  Invalidate();
}

void TBarDateNavigator::ShowDate(TDateTime date) {
  const TDateTime day = DayOfDate(date);
  // The first panel shows the date's month, and the date alone is selected.
  SetFirstDate(FirstOfMonth(GetDatePart(dpYear, day), GetDatePart(dpMonth, day)));
  SetSelection(day, day);
}

void TBarDateNavigator::PanelMonth(int col, int row, int& year, int& month) const {
  year = GetDatePart(dpYear, FFirstDate);
  month = GetDatePart(dpMonth, FFirstDate);
  // Panels are numbered row by row from the first month. In a 2-column grid, panel (1, 1) is 2*1 +
  // 1 = 3 months after the first.
  ShiftMonths(year, month, row * FColCount + col);
}

TRect TBarDateNavigator::PanelRect(int col, int row) const {
  const int width = 2 * FSideMargin + 7 * FCellWidth;
  const int height = FHeaderHeight + FDayNamesHeight + 6 * FRowHeight + 1 + (CurrentLook() == 0 ? 1 : 0);
  return TRect{col * width, row * height, (col + 1) * width, (row + 1) * height};
}

TRect TBarDateNavigator::HeaderRect(int col, int row) const {
  const TRect panel = PanelRect(col, row);
  return TRect{panel.Left, panel.Top, panel.Right, panel.Top + FHeaderHeight};
}

TRect TBarDateNavigator::TitleRect(int col, int row) const {
  int year, month;
  PanelMonth(col, row, year, month);
  TBitmap scratch(1, 1);
  scratch.Canvas().Font().Assign(&Font());
  // Only the title text is a title, centred in the header, so only a press on the text opens the
  // month list.
  const int width = scratch.Canvas().TextWidth(LongMonthName(month) + " " + std::to_string(year));
  const TRect header = HeaderRect(col, row);
  const int left = (header.Left + header.Right - width) / 2;
  return TRect{left, header.Top, left + width, header.Bottom};
}

TRect TBarDateNavigator::PrevArrowRect() const {
  const TRect header = HeaderRect(0, 0);
  // Only the top-left panel has a previous arrow and only the top-right panel has a next arrow, so
  // one pair of arrows moves all the panels together.
  return TRect{header.Left, header.Top, header.Left + FSideMargin + FCellWidth, header.Bottom};
}

TRect TBarDateNavigator::NextArrowRect() const {
  const TRect header = HeaderRect(FColCount - 1, 0);
  return TRect{header.Right - FSideMargin - FCellWidth, header.Top, header.Right, header.Bottom};
}

TRect TBarDateNavigator::DayRect(int col, int row, int index) const {
  const TRect panel = PanelRect(col, row);
  // Cells are numbered 0..41 row by row. Index 10 is column 3 of week row 1.
  const int x = panel.Left + FSideMargin + (index % 7) * FCellWidth;
  const int y = panel.Top + FHeaderHeight + FDayNamesHeight + (index / 7) * FRowHeight;
  return TRect{x, y, x + FCellWidth, y + FRowHeight};
}

TRect TBarDateNavigator::TodayButtonRect() const {
  // A hidden button has an empty rectangle. ButtonAt never matches an empty rectangle, and
  // PaintButton skips it.
  if (!ButtonsShown() || !FShowToday) return TRect{};
  const TRect panels = PanelRect(FColCount - 1, FRowCount - 1);
  const int width = ClientWidth();
  const int top = panels.Bottom + (FButtonAreaHeight - FButtonHeight) / 2;
  // With both buttons shown, the free width is split into three equal gaps. For a width of 177,
  // Today 50 and Clear 45, the gap is 27, so Today spans 27..77 and Clear spans 104..149.
  const int left = FShowClear ? (width - FTodayWidth - FClearWidth) / 3 : (width - FTodayWidth) / 2;
  return TRect{left, top, left + FTodayWidth, top + FButtonHeight};
}

TRect TBarDateNavigator::ClearButtonRect() const {
  if (!ButtonsShown() || !FShowClear) return TRect{};
  const TRect panels = PanelRect(FColCount - 1, FRowCount - 1);
  const int width = ClientWidth();
  const int top = panels.Bottom + (FButtonAreaHeight - FButtonHeight) / 2;
  int left;
  if (FShowToday) {
    const int gap = (width - FTodayWidth - FClearWidth) / 3;
    left = gap + FTodayWidth + gap;
  } else {
    left = (width - FClearWidth) / 2;
  }
  return TRect{left, top, left + FClearWidth, top + FButtonHeight};
}

TBarDateNavigator::TButton TBarDateNavigator::ButtonAt(TPoint point) const {
  if (TodayButtonRect().Contains(point.X, point.Y)) return nbToday;
  if (ClearButtonRect().Contains(point.X, point.Y)) return nbClear;
  return nbNone;
}

TDateTime TBarDateNavigator::PosToDate(TPoint point) const {
  for (int row = 0; row < FRowCount; ++row)
    for (int col = 0; col < FColCount; ++col) {
      const TRect first = DayRect(col, row, 0);
      // The panel's day area runs from the top left of cell 0 to the bottom right of cell 41.
      const TRect last = DayRect(col, row, 41);
      if (point.X < first.Left || point.X >= last.Right || point.Y < first.Top || point.Y >= last.Bottom)
        continue;
      int year, month;
      PanelMonth(col, row, year, month);
      // With cells 21 wide and rows 15 high, a point 30 right of and 20 below cell 0 falls in row
      // 1, column 1, which is index 8. Grey days of the neighbouring months count as dates too.
      const int index = (point.Y - first.Top) / FRowHeight * 7 + (point.X - first.Left) / FCellWidth;
      return FirstShownDate(year, month) + index;
    }
  return NullDate;
}

void TBarDateNavigator::ShiftFirstMonth(int count) {
  int year = GetDatePart(dpYear, FFirstDate);
  int month = GetDatePart(dpMonth, FFirstDate);
  ShiftMonths(year, month, count);
  SetFirstDate(FirstOfMonth(year, month));
}

void TBarDateNavigator::MoveSelection(TDateTime date) {
  if (date == NullDate) return;
  // When the date lies outside the shown months, the panels shift just enough to show it. A date
  // before them becomes the first month, and a date after them becomes the last. For example, with
  // two panels on March and April, a day in June moves the first panel to May.
  const int months = FColCount * FRowCount;
  int year = GetDatePart(dpYear, FFirstDate), month = GetDatePart(dpMonth, FFirstDate);
  const TDateTime first = FirstOfMonth(year, month);
  ShiftMonths(year, month, months);
  const TDateTime afterLast = FirstOfMonth(year, month);
  if (date < first) {
    SetFirstDate(FirstOfMonth(GetDatePart(dpYear, date), GetDatePart(dpMonth, date)));
  } else if (date >= afterLast) {
    int y = GetDatePart(dpYear, date), m = GetDatePart(dpMonth, date);
    ShiftMonths(y, m, 1 - months);
    SetFirstDate(FirstOfMonth(y, m));
  }
  SetSelection(date, date);
}

void TBarDateNavigator::KeyDownMessage(TMessage& message) {
  const auto key = static_cast<std::uint16_t>(message.WParam);
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  // With no selection, keys move from today.
  const TDateTime start = SelStart() == NullDate ? Date() : SelStart();
  int y, m, d;
  DecodeDate(start, y, m, d);
  const int col = ColOfDate(start);
  TDateTime target = NullDate;
  switch (key) {
    case VK_RETURN:
      if (!FMonthList) DoChoice();
      return;
    case VK_LEFT:
      target = start - 1;
      break;
    case VK_RIGHT:
      target = start + 1;
      break;
    case VK_UP:
      target = start - 7;
      break;
    case VK_DOWN:
      target = start + 7;
      break;
    case VK_HOME:
      // Home goes to the start of the week row, or to the month's 1st with Ctrl. End works the
      // same way for the row's end or the month's last day.
      target = ctrl ? FirstOfMonth(y, m) : start - col;
      break;
    case VK_END:
      target = ctrl ? FirstOfMonth(y, m) + DaysPerMonth(y, m) - 1 : start + (6 - col);
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      int year = y, month = m;
      if (key == VK_PRIOR)
        PrevMonth(year, month);
      else
        NextMonth(year, month);
      // The day is clamped to the new month, so PageDown from the 31st lands on the new month's
      // last day. If encoding fails, the target stays null and MoveSelection does nothing.
      TryEncodeDate(year, month, ClampDay(year, month, d), target);
      break;
    }
    default:
      // Other keys return without setting the result.
      return;
  }
  MoveSelection(target);
  // A result of 0 marks the key as handled.
  message.Result = 0;
}

void TBarDateNavigator::StopArrowTimer() {
  if (FArrowTimer != 0 && HandleAllocated())
    KillTimer(Handle(), FArrowTimer == 1 ? kPrevMonthTimer : kNextMonthTimer);
  FArrowTimer = 0;
}

void TBarDateNavigator::CloseMonthList() {
  if (!FMonthList) return;
  TAMonthListBox* list = FMonthList;
  // The pointer is cleared before the delete, so a call made during the delete finds no list and
  // does not free it twice.
  FMonthList = nullptr;
  delete list;
}

void TBarDateNavigator::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  FDoubleClicked = shift.Contains(ssDouble);
  if (button == mbLeft && !FDoubleClicked) {
    // Today and Clear.
    if (const TButton pressed = FPopup ? ButtonAt(Point(x, y)) : nbNone; pressed != nbNone) {
      FPressedButton = FHotButton = pressed;
      FPressSelStart = SelStart();
      FTracking = true;
      Invalidate();
      return;
    }
    // The arrows move the months at once and then while the button stays on them.
    const bool prev = PrevArrowRect().Contains(x, y), next = NextArrowRect().Contains(x, y);
    if (prev || next) {
      ShiftFirstMonth(prev ? -1 : 1);
      FArrowTimer = prev ? 1 : 2;
      // The first shift happens on the press. The timer then repeats it every kArrowRepeat
      // milliseconds.
      SetTimer(Handle(), prev ? kPrevMonthTimer : kNextMonthTimer, kArrowRepeat);
      return;
    }
    // A month's title opens the list of months over it.
    for (int row = 0; row < FRowCount; ++row)
      for (int col = 0; col < FColCount; ++col)
        if (TitleRect(col, row).Contains(x, y)) {
          CloseMonthList();
          FMonthListCol = col;
          FMonthListRow = row;
          FMonthList = new TAMonthListBox(nullptr, this);
          int year, month;
          PanelMonth(col, row, year, month);
          // The list starts three months before the panel's month, so that month is the middle one
          // of its seven rows.
          ShiftMonths(year, month, -3);
          FMonthList->SetMonthDate(FirstOfMonth(year, month));
          const TRect title = TitleRect(col, row);
          const TPoint centre =
              ClientToScreen(Point((title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2));
          FMonthList->SetBounds(centre.X - FMonthList->Width() / 2, centre.Y - FMonthList->Height() / 2,
                                FMonthList->Width(), FMonthList->Height());
          FMonthList->SetVisible(true);
          // The list's row under the cursor is selected at once.
          FMonthList->TrackMouse(ClientToScreen(Point(x, y)));
          return;
        }
  }
  TBarCustomCalendar::MouseDown(button, shift, x, y);
}

void TBarDateNavigator::MouseMove(TShiftState shift, int x, int y) {
  if (FMonthList) {
    // While the list is open, every move goes to it, and it selects a row or scrolls.
    FMonthList->TrackMouse(ClientToScreen(Point(x, y)));
    return;
  }
  if (FPressedButton != nbNone) {
    // A pressed button looks hot only while the cursor is over that same button again.
    const TButton hot = ButtonAt(Point(x, y)) == FPressedButton ? FPressedButton : nbNone;
    if (hot != FHotButton) {
      FHotButton = hot;
      Invalidate();
    }
    return;
  }
  // While the arrows repeat, moving the mouse does not drag a selection.
  if (FArrowTimer != 0) return;
  TBarCustomCalendar::MouseMove(shift, x, y);
}

void TBarDateNavigator::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button != mbLeft) {
    TBarCustomCalendar::MouseUp(button, shift, x, y);
    return;
  }
  const bool doubleClick = FDoubleClicked;
  FDoubleClicked = false;
  if (FMonthList) {
    const TDateTime chosen = FMonthList->ChosenDate();
    CloseMonthList();
    FTracking = false;
    if (chosen != NullDate) {
      int year = GetDatePart(dpYear, chosen), month = GetDatePart(dpMonth, chosen);
      // The month goes into the panel whose title was pressed.
      ShiftMonths(year, month, -(FMonthListRow * FColCount + FMonthListCol));
      SetFirstDate(FirstOfMonth(year, month));
    }
    return;
  }
  if (FArrowTimer != 0) {
    StopArrowTimer();
    FTracking = false;
    return;
  }
  const TPoint point = Point(x, y);
  const TButton released =
      FPressedButton != nbNone && ButtonAt(point) == FPressedButton ? FPressedButton : nbNone;
  if (FPressedButton != nbNone) {
    FPressedButton = FHotButton = nbNone;
    Invalidate();
  }
  if (released == nbToday) SetSelection(Date(), Date());
  if (released == nbClear) SetSelection(NullDate, NullDate);
  // FTracking is saved here because the inherited MouseUp clears it.
  const bool tracking = FTracking;
  TBarCustomCalendar::MouseUp(button, shift, x, y);
  if (doubleClick || !tracking) return;
  // A release over a button or any day reports the choice. Any other release restores the
  // selection of the press.
  if (released != nbNone || PosToDate(point) != NullDate) {
    DoChoice();
  } else {
    SetSelection(FPressSelStart, FPressSelStart);
  }
}

void TBarDateNavigator::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_KEYDOWN:
      if (FPopup) {
        // Outside popup mode, keys go to the base class.
        KeyDownMessage(message);
        return;
      }
      break;
    case WM_TIMER:
      if ((message.WParam == kPrevMonthTimer && FArrowTimer == 1) ||
          (message.WParam == kNextMonthTimer && FArrowTimer == 2)) {
        TPoint cursor;
        GetCursorPos(cursor);
        const TPoint client = ScreenToClient(cursor);
        const TRect arrow = FArrowTimer == 1 ? PrevArrowRect() : NextArrowRect();
        // A tick moves a month only while the cursor is over the arrow that started the timer.
        if (arrow.Contains(client.X, client.Y)) ShiftFirstMonth(FArrowTimer == 1 ? -1 : 1);
        return;
      }
      break;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      // During the calendar's own WM_LBUTTONUP, losing the capture is not a cancel.
      if (FReleasing) break;
      StopArrowTimer();
      CloseMonthList();
      if (FPressedButton != nbNone) {
        FPressedButton = FHotButton = nbNone;
        Invalidate();
      }
      // The base Dispatch then cancels any day tracking as well.
      break;
    default:
      break;
  }
  TBarCustomCalendar::Dispatch(message);
}

void TBarDateNavigator::PaintButton(TCanvas& canvas, const TRect& rect, const std::string& caption,
                                    bool pressed, bool hot) {
  if (rect.IsEmpty()) return;
  TRect face = rect;
  // A button looks pressed only while the cursor is still over it.
  const bool down = pressed && hot;
  if (CurrentLook() == 2) {
    TBarManager* manager = FDateItem ? FDateItem->BarManager() : nullptr;
    FillRectColour(canvas, face, down && manager ? manager->FlatDarkColor() : clBtnFace);
    FrameRect(canvas, face, down ? clHighlight : clBtnShadow);
  } else {
    FillRectColour(canvas, face, clBtnFace);
    DrawEdge(canvas, face, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
  }
  TRect text = rect;
  // In the 3-D looks, the caption shifts one pixel down and right while the button is down.
  if (down && CurrentLook() != 2) text = TRect{text.Left + 1, text.Top + 1, text.Right + 1, text.Bottom + 1};
  CentredText(canvas, text, caption, clBtnText);
}

void TBarDateNavigator::PaintPanel(TCanvas& canvas, int col, int row) {
  int year, month;
  PanelMonth(col, row, year, month);
  const TRect panel = PanelRect(col, row);
  FillRectColour(canvas, panel, clWindow);
  // The header with the title and the arrows of the outer panels.
  TRect header = HeaderRect(col, row);
  FillRectColour(canvas, header, clBtnFace);
  if (CurrentLook() == 1) {
    TRect edge = header;
    DrawEdge(canvas, edge, BDR_RAISEDINNER, BF_RECT);
  } else if (CurrentLook() == 2) {
    FillRectColour(canvas, TRect{header.Left, header.Bottom - 1, header.Right, header.Bottom}, clBtnShadow);
  }
  CentredText(canvas, TitleRect(col, row), LongMonthName(month) + " " + std::to_string(year), clBtnText);
  const int arrow = std::max(FRowHeight / 4, 3);
  auto triangle = [&](const TRect& rect, bool left) {
    const int cx = (rect.Left + rect.Right) / 2, cy = (rect.Top + rect.Bottom) / 2;
    canvas.Pen().SetColor(clBtnText);
    canvas.Brush().SetColor(clBtnText);
    canvas.Brush().SetStyle(bsSolid);
    const TPoint points[] = {left ? Point(cx - arrow / 2, cy) : Point(cx + arrow / 2, cy),
                             left ? Point(cx + arrow / 2, cy - arrow) : Point(cx - arrow / 2, cy - arrow),
                             left ? Point(cx + arrow / 2, cy + arrow) : Point(cx - arrow / 2, cy + arrow)};
    canvas.Polygon(points);
  };
  if (col == 0 && row == 0) triangle(PrevArrowRect(), true);
  if (col == FColCount - 1 && row == 0) triangle(NextArrowRect(), false);
  // The names of the days, from the first day of the week.
  const int namesTop = header.Bottom;
  for (int i = 0; i < 7; ++i) {
    const TRect cell = DayRect(col, row, i);
    const TRect name{cell.Left, namesTop, cell.Right, namesTop + FDayNamesHeight - 1};
    // The day names start at the first day of the week, in the same numbering that ColOfDate uses.
    CentredText(canvas, name, ShortDayName((BarFirstDayOfWeek() + i) % 7 + 1), clWindowText);
  }
  FillRectColour(canvas,
                 TRect{panel.Left + FSideMargin, namesTop + FDayNamesHeight - 1, panel.Right - FSideMargin,
                       namesTop + FDayNamesHeight},
                 clBtnShadow);
  // Six weeks of days.
  const TDateTime first = FirstShownDate(year, month);
  const TDateTime today = Date();
  const TDateTime selStart = SelStart(), selFinish = SelFinish();
  const bool flat = CurrentLook() == 2;
  TBarManager* manager = FDateItem ? FDateItem->BarManager() : nullptr;
  for (int i = 0; i < 42; ++i) {
    const TDateTime day = first + i;
    const TRect cell = DayRect(col, row, i);
    const bool inMonth = GetDatePart(dpMonth, day) == month;
    // The selection runs from SelStart to SelFinish inclusive. A null start means nothing is
    // selected.
    const bool selected = selStart != NullDate && day >= selStart && day <= selFinish;
    TColor text = inMonth ? clWindowText : clGrayText;
    if (selected) {
      if (flat && manager) {
        FillRectColour(canvas, cell, manager->FlatSelColor());
        FrameRect(canvas, cell, clHighlight);
      } else {
        FillRectColour(canvas, cell, clHighlight);
        text = clHighlightText;
      }
    }
    // The today frame is drawn after the selection, so it stays visible on a selected cell.
    if (day == today) FrameRect(canvas, cell, clMaroon);
    CentredText(canvas, cell, std::to_string(GetDatePart(dpDay, day)), text);
  }
}

void TBarDateNavigator::Paint() {
  TCanvas& canvas = Canvas();
  FillRectColour(canvas, ClientRect(), clWindow);
  for (int row = 0; row < FRowCount; ++row)
    for (int col = 0; col < FColCount; ++col) PaintPanel(canvas, col, row);
  if (ButtonsShown()) {
    const TRect panels = PanelRect(FColCount - 1, FRowCount - 1);
    // The button strip fills everything below the last row of panels.
    FillRectColour(canvas, TRect{0, panels.Bottom, ClientWidth(), ClientHeight()}, clBtnFace);
    PaintButton(canvas, TodayButtonRect(), LoadBarString(sBarToday), FPressedButton == nbToday,
                FHotButton == nbToday);
    PaintButton(canvas, ClearButtonRect(), LoadBarString(sBarClear), FPressedButton == nbClear,
                FHotButton == nbClear);
  }
}

// ---------------------------------------------------------------------------------------------
// TAMonthListBox

TAMonthListBox::TAMonthListBox(TComponent* owner, TBarDateNavigator* navigator) : TCustomControl(owner) {
  SetVisible(false);
  Font().Assign(&navigator->Font());
  // List rows are 2 pixels lower than the navigator's rows. Seven of them are shown, 6 cells wide,
  // within a one-pixel border.
  FRowHeight = std::max(navigator->RowHeight() - 2, 1);
  const int border = 1;
  SetBounds(0, 0, 2 * border + 6 * navigator->CellWidth(), 2 * border + 7 * FRowHeight);
  // The navigator's handle becomes the parent window of the popup list, when that handle exists.
  if (navigator->HandleAllocated()) SetParentWindow(navigator->Handle());
}

TAMonthListBox::~TAMonthListBox() {
  // This stops the scroll timer.
  SetScrollSpeed(0);
}

void TAMonthListBox::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style = WS_POPUP | WS_BORDER;
  params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  params.WindowClassStyle |= CS_SAVEBITS;
}

void TAMonthListBox::SetMonthDate(TDateTime value) {
  if (FMonthDate == value) return;
  FMonthDate = value;
  Invalidate();
}

TDateTime TAMonthListBox::ChosenDate() const {
  // Row -1 means no row is chosen, and it gives the null date.
  if (FSelectedRow < 0 || FMonthDate == NullDate) return NullDate;
  int year = GetDatePart(dpYear, FMonthDate), month = GetDatePart(dpMonth, FMonthDate);
  ShiftMonths(year, month, FSelectedRow);
  return FirstOfMonth(year, month);
}

int TAMonthListBox::ScrollInterval(int speed) {
  static constexpr int kIntervals[] = {500, 250, 100, 50};
  // Speed is used as a magnitude from 1 to 4, and each step down the list gives a shorter interval
  // in milliseconds, so the list scrolls faster.
  const int s = std::clamp(speed < 0 ? -speed : speed, 1, 4);
  return kIntervals[s - 1];
}

void TAMonthListBox::SetScrollSpeed(int speed) {
  if (speed == FScrollSpeed) return;
  FScrollSpeed = speed;
  if (!HandleAllocated()) return;
  if (speed == 0)
    KillTimer(Handle(), kMonthListScrollTimer);
  else
    SetTimer(Handle(), kMonthListScrollTimer, static_cast<UINT>(ScrollInterval(speed)));
}

void TAMonthListBox::TrackMouse(TPoint screen) {
  const TPoint point = ScreenToClient(screen);
  const int height = ClientHeight();
  if (point.Y >= 0 && point.Y < height) {
    // Within the list's height but beside it, no row is chosen. The clamp to 6 covers pixels below
    // the seventh row's full height.
    const int row = point.X >= 0 && point.X < ClientWidth() ? std::min(point.Y / FRowHeight, 6) : -1;
    SetScrollSpeed(0);
    if (row != FSelectedRow) {
      FSelectedRow = row;
      Invalidate();
    }
    return;
  }
  // Above or below: no row, and scrolling by the distance.
  const int d = point.Y < 0 ? point.Y : point.Y - height + 1;
  const int sign = d < 0 ? -1 : 1;
  // The speed grows by one for every 12 pixels of distance. 5 pixels above gives -1, the slowest.
  // 30 pixels below gives 30/12 + 1 = 3.
  const int speed = std::clamp(d / 12 + sign, -4, 4);
  if (FSelectedRow != -1) {
    FSelectedRow = -1;
    Invalidate();
  }
  SetScrollSpeed(speed);
}

void TAMonthListBox::Dispatch(TMessage& message) {
  if (message.Msg == WM_TIMER && message.WParam == kMonthListScrollTimer) {
    // Each tick moves the list one month in the direction of the speed.
    if (FScrollSpeed != 0 && FMonthDate != NullDate) {
      int year = GetDatePart(dpYear, FMonthDate), month = GetDatePart(dpMonth, FMonthDate);
      ShiftMonths(year, month, FScrollSpeed < 0 ? -1 : 1);
      SetMonthDate(FirstOfMonth(year, month));
    }
    return;
  }
  if (message.Msg == WM_ERASEBKGND) {
    message.Result = 1;
    return;
  }
  TCustomControl::Dispatch(message);
}

void TAMonthListBox::Paint() {
  TCanvas& canvas = Canvas();
  FillRectColour(canvas, ClientRect(), clWindow);
  if (FMonthDate == NullDate) return;
  int year = GetDatePart(dpYear, FMonthDate), month = GetDatePart(dpMonth, FMonthDate);
  for (int row = 0; row < 7; ++row) {
    const TRect rect{0, row * FRowHeight, ClientWidth(), (row + 1) * FRowHeight};
    const bool selected = row == FSelectedRow;
    if (selected) FillRectColour(canvas, rect, clWindowText);
    CentredText(canvas, rect, LongMonthName(month) + " " + std::to_string(year),
                selected ? clWindow : clWindowText);
    // The list shows seven consecutive months, starting at FMonthDate.
    NextMonth(year, month);
  }
}
