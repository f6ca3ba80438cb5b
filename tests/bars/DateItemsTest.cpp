// The date routines, the date navigator and its month list.
#include <gtest/gtest.h>

#include "bars/BarDateNavigator.h"
#include "platform/WinApi.h"
#include "tests/bars/ExtItemsTestSupport.h"

using curvella::test::ExtItemsFixture;

namespace {

// Formats a date as year-month-day without zero padding, so 5 December 2024 becomes "2024-12-5",
// and NullDate becomes "null", so that failures read plainly.
std::string Ymd(TDateTime date) {
  if (date == NullDate) return "null";
  int y, m, d;
  DecodeDate(date, y, m, d);
  return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
}

}  // namespace

TEST(DateRoutines, MonthsYearsAndDays) {
  const struct {
    int year, month, shift;
    int wantYear, wantMonth;
  } shifts[] = {{2000, 12, 1, 2001, 1},  {2001, 1, -1, 2000, 12},  {2000, 3, -13, 1999, 2},
                {2000, 12, 13, 2002, 1}, {2000, 6, 0, 2000, 6},    {2000, 6, -6, 1999, 12},
                {2000, 6, 6, 2000, 12},  {2000, 1, -25, 1997, 12}, {2000, 12, 12, 2001, 12},
                {2000, 1, 11, 2000, 12}};
  // Each shift moves the year and the month together. For example, 1 March 2000 minus 13 months:
  // month index 2000*12+2 minus 13 is 1999*12+1, which is February 1999.
  for (const auto& c : shifts) {
    int y = c.year, m = c.month;
    ShiftMonths(y, m, c.shift);
    // The year and the month are compared as one number, y*100+m, so an error in either one fails
    // the same check.
    EXPECT_EQ(y * 100 + m, c.wantYear * 100 + c.wantMonth) << c.year << "-" << c.month << " " << c.shift;
    // Shifts of one month are also checked against NextMonth and PrevMonth, which must agree with
    // ShiftMonths.
    if (c.shift == 1 || c.shift == -1) {
      int y1 = c.year, m1 = c.month;
      if (c.shift == 1)
        NextMonth(y1, m1);
      else
        PrevMonth(y1, m1);
      EXPECT_EQ(y1 * 100 + m1, c.wantYear * 100 + c.wantMonth);
    }
  }
  const struct {
    int year, month, days;
  } lengths[] = {{1900, 2, 28}, {2000, 2, 29}, {2024, 2, 29}, {2023, 2, 28}, {2024, 4, 30}, {2024, 12, 31}};
  for (const auto& c : lengths) EXPECT_EQ(DaysPerMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
  // ClampDay pulls a day into 1..DaysPerMonth: 31 becomes 28 or 29 in February, 0 becomes 1, and a
  // day within the range is kept.
  EXPECT_EQ(ClampDay(2023, 2, 31), 28);
  EXPECT_EQ(ClampDay(2024, 2, 31), 29);
  EXPECT_EQ(ClampDay(2024, 5, 0), 1);
  EXPECT_EQ(ClampDay(2024, 5, 17), 17);
  const TDateTime date = EncodeDate(2024, 12, 31);
  EXPECT_EQ(GetDatePart(dpYear, date), 2024);
  EXPECT_EQ(GetDatePart(dpMonth, date), 12);
  EXPECT_EQ(GetDatePart(dpDay, date), 31);
  // Values outside the three parts, such as 0 and 4, give -1.
  EXPECT_EQ(GetDatePart(4, date), -1);
  EXPECT_EQ(GetDatePart(0, date), -1);
  // A day number just below a whole number is that whole day; a time of day is dropped.
  EXPECT_EQ(DayOfDate(date - 1e-12), date);
  EXPECT_EQ(DayOfDate(date + 0.75), date);
}

TEST(DateRoutines, ColumnsStayInTheWeekWhateverItsFirstDay) {
  // Sunday 29 December 2024, Wednesday 1 January 2025, Saturday 4 January 2025.
  const TDateTime sunday = EncodeDate(2024, 12, 29), wednesday = EncodeDate(2025, 1, 1),
                  saturday = EncodeDate(2025, 1, 4);
  const struct {
    int firstDay;  // 0 Sunday .. 6 Saturday
    int sundayCol, wednesdayCol, saturdayCol;
  } cases[] = {{0, 0, 3, 6}, {1, 6, 2, 5}, {2, 5, 1, 4}, {3, 4, 0, 3},
               {4, 3, 6, 2}, {5, 2, 5, 1}, {6, 1, 4, 0}};
  // The expected columns follow (weekday - firstDay + 7) mod 7 with Sunday as weekday 0. For
  // example, Wednesday (3) with firstDay 4 gives 6, and Sunday with firstDay 1 gives 6.
  for (const auto& c : cases) {
    SetBarFirstDayOfWeek(c.firstDay);
    EXPECT_EQ(ColOfDate(sunday), c.sundayCol) << c.firstDay;
    EXPECT_EQ(ColOfDate(wednesday), c.wednesdayCol) << c.firstDay;
    EXPECT_EQ(ColOfDate(saturday), c.saturdayCol) << c.firstDay;
  }
  // The first date a month shows: a month that starts on the first day of the week begins a week
  // earlier, with the last week of the month before.
  const struct {
    int firstDay, year, month;
    const char* shown;
  } firstShown[] = {{0, 2024, 9, "2024-8-25"},   {1, 2024, 9, "2024-8-26"},   {1, 2024, 7, "2024-6-24"},
                    {0, 2024, 12, "2024-11-24"}, {1, 2024, 12, "2024-11-25"}, {6, 2024, 6, "2024-5-25"}};
  // 1 December 2024 is a Sunday, so with firstDay 0 the grid begins on 24 November, and with
  // firstDay 1 it begins on Monday 25 November. 1 July 2024 is a Monday, so firstDay 1 begins the
  // grid on 24 June.
  for (const auto& c : firstShown) {
    SetBarFirstDayOfWeek(c.firstDay);
    EXPECT_EQ(Ymd(FirstShownDate(c.year, c.month)), c.shown) << c.firstDay << " " << c.year << "-" << c.month;
  }
  // The first day of the week is shared state, also read by the navigator tests, so it is put back
  // to Sunday.
  SetBarFirstDayOfWeek(0);
}

TEST(DateRoutines, TheFirstDayOfTheWeekComesFromTheLocale) {
  const struct {
    const char* locale;
    int firstDay;
  } cases[] = {{"en_US", 0}, {"de_DE", 1}, {"ru_RU", 1}, {"ar_EG", 6}};
  // Each locale is set and its first day is read back, using the same numbering as the column
  // table: 0 for Sunday, 1 for Monday, 6 for Saturday.
  for (const auto& c : cases) {
    SetDateLocale(c.locale);
    EXPECT_EQ(ReadLocaleFirstDayOfWeek(), c.firstDay) << c.locale;
  }
}

TEST(DateRoutines, TextsOfDates) {
  // NullDate gives an empty text; a date is written month/day/year without leading zeros.
  EXPECT_EQ(DateToText(NullDate), "");
  EXPECT_EQ(DateToText(EncodeDate(2000, 2, 29)), "2/29/2000");
  const struct {
    const char* locale;
    const char* text;
    const char* date;
  } cases[] = {{"en_US", "2/29/2000", "2000-2-29"},
               {"en_US", "12.31.2024", "2024-12-31"},
               {"de_DE", "31.12.2024", "2024-12-31"},
               {"de_DE", "29.2.1900", "null"},
               {"en_US", "", "null"},
               {"en_US", "soon", "null"}};
  // The order of day and month follows the locale: en_US reads 12.31.2024 month first, and de_DE
  // reads 31.12.2024 day first. 29 February 1900, an empty text and a word all give NullDate.
  for (const auto& c : cases) {
    SetDateLocale(c.locale);
    EXPECT_EQ(Ymd(TextToDate(c.text)), c.date) << c.locale << " '" << c.text << "'";
  }
}

namespace {

// Every navigator test starts from a visible popup navigator with a clear button, placed at
// 100,100 and selecting 18 December 2024. OnDateChange is counted in Choices, and each SelStart it
// reports is recorded in Chosen.
class NavigatorFixture : public ExtItemsFixture {
 protected:
  void SetUp() override {
    ExtItemsFixture::SetUp();
    Navigator = new TBarDateNavigator(Form);
    Navigator->SetPopup(true);
    Navigator->SetParentWindow(Form->Handle());
    Navigator->SetShowClearButton(true);
    Navigator->SetLeft(100);
    Navigator->SetTop(100);
    Navigator->ShowDate(EncodeDate(2024, 12, 18));
    // The handler is attached after ShowDate, so Choices starts at 0 whatever ShowDate does.
    Navigator->OnDateChange = [this](TObject*) {
      ++Choices;
      Chosen = Navigator->SelStart();
    };
    Navigator->SetVisible(true);
    // Pending messages are handled before any test measures or clicks the window.
    Driver.ProcessMessages();
  }

  TPoint Centre(const TRect& r) { return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }
  // The cell of a date of the first panel.
  TRect Cell(TDateTime date) {
    // Offsets are counted from the first shown date of December 2024, so this is valid only while
    // the first panel shows that month. For example, 20 December is 26 days after 24 November,
    // which is cell 26: row 3, column 5.
    return Navigator->DayRect(0, 0, static_cast<int>(date - FirstShownDate(2024, 12)));
  }

  TBarDateNavigator* Navigator = nullptr;
  int Choices = 0;
  TDateTime Chosen = -1;
};

}  // namespace

TEST_F(NavigatorFixture, ItsSizeFollowsItsFont) {
  const TSize zero = curvella::test::BarTextSize(Manager, "0");  // the same font as the form's
  TBitmap scratch(1, 1);
  scratch.Canvas().Font().Assign(&Navigator->Font());
  const TSize digit = scratch.Canvas().TextExtent("0");
  (void)zero;
  // A cell is three digit widths wide, and a row is the digit height plus 2.
  const int cell = 3 * digit.cx, row = digit.cy + 2;
  const int size = Navigator->Font().Size();
  // The area is derived from the font size alone; for size 8 it is 6 + 4 + 20 = 30 pixels.
  const int buttonArea = size * 3 / 4 + size / 2 + (size * 5 + 1) / 2;
  // Width: 2, plus four digit widths, plus seven cells.
  EXPECT_EQ(Navigator->Width(), 2 + 2 * 2 * digit.cx + 7 * cell);
  // Height: 2, then two rows with 3 and 1 added, then six rows, then 1, then the button area.
  EXPECT_EQ(Navigator->Height(), 2 + (row + 3) + (row + 1) + 6 * row + 1 + buttonArea);
  // Without buttons the area goes; two panels side by side double the width of the panels.
  Navigator->SetShowTodayButton(false);
  Navigator->SetShowClearButton(false);
  Navigator->SetPanels(2, 1);
  // Two panels across double the panel part, while the outer 2 is counted once.
  EXPECT_EQ(Navigator->Width(), 2 + 2 * (2 * 2 * digit.cx + 7 * cell));
  EXPECT_EQ(Navigator->Height(), 2 + (row + 3) + (row + 1) + 6 * row + 1);
}

TEST_F(NavigatorFixture, KeysMoveTheSelection) {
  const struct {
    int key;
    bool ctrl;
    const char* from;
    const char* to;
  } cases[] = {
      {VK_LEFT, false, "2024-12-18", "2024-12-17"}, {VK_RIGHT, false, "2024-12-31", "2025-1-1"},
      {VK_UP, false, "2024-12-18", "2024-12-11"},   {VK_DOWN, false, "2024-12-18", "2024-12-25"},
      {VK_HOME, false, "2024-12-18", "2024-12-15"}, {VK_END, false, "2024-12-18", "2024-12-21"},
      {VK_HOME, true, "2024-12-18", "2024-12-1"},   {VK_END, true, "2024-12-18", "2024-12-31"},
      {VK_PRIOR, false, "2024-3-31", "2024-2-29"},  {VK_NEXT, false, "2024-1-31", "2024-2-29"},
      {VK_NEXT, false, "2024-12-18", "2025-1-18"},  {VK_PRIOR, false, "2025-1-18", "2024-12-18"},
  };
  for (const auto& c : cases) {
    int y, m, d;
    std::sscanf(c.from, "%d-%d-%d", &y, &m, &d);
    Navigator->ShowDate(EncodeDate(y, m, d));
    // Control is held only for its own case and is always released after the key, so later cases
    // see no Ctrl.
    if (c.ctrl) Driver.SetKeyState(VK_CONTROL, true);
    Navigator->Perform(WM_KEYDOWN, static_cast<WPARAM>(c.key));
    Driver.SetKeyState(VK_CONTROL, false);
    // 18 December 2024 is a Wednesday, so with Sunday first Home and End go to the 15th and the
    // 21st. Ctrl+Home and Ctrl+End go to the month's first and last day. Page Up and Page Down
    // move one month and clamp the day, e.g. 31 March becomes 29 February.
    EXPECT_EQ(Ymd(Navigator->SelStart()), c.to) << c.from << " key " << c.key << (c.ctrl ? " ctrl" : "");
    // The months shown follow the selection.
    int fy, fm, fd;
    DecodeDate(Navigator->FirstDate(), fy, fm, fd);
    // The first shown month must be the month of the new selection, so moving out of December
    // scrolls the navigator.
    EXPECT_EQ(fy * 100 + fm,
              GetDatePart(dpYear, Navigator->SelStart()) * 100 + GetDatePart(dpMonth, Navigator->SelStart()))
        << c.from << " key " << c.key;
  }
  // The week starts on Monday: Home goes to Monday.
  SetBarFirstDayOfWeek(1);
  Navigator->ShowDate(EncodeDate(2024, 12, 18));
  // With Monday first, Home from Wednesday the 18th goes back two days to the 16th.
  Navigator->Perform(WM_KEYDOWN, VK_HOME);
  EXPECT_EQ(Ymd(Navigator->SelStart()), "2024-12-16");
  SetBarFirstDayOfWeek(0);
  // Moving the selection by keys reported nothing; Enter reports once, with the selected day.
  EXPECT_EQ(Choices, 0);
  Navigator->Perform(WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(Choices, 1);
  EXPECT_EQ(Ymd(Chosen), "2024-12-16");
}

TEST_F(NavigatorFixture, AClickChoosesADayAndADragARange) {
  const TPoint day10 = Centre(Cell(EncodeDate(2024, 12, 10)));
  Driver.Click(Navigator, day10.X, day10.Y);
  EXPECT_EQ(Choices, 1);
  EXPECT_EQ(Ymd(Chosen), "2024-12-10");
  // A drag from the 20th back to the 12th selects the range, the earlier day first.
  const TPoint day20 = Centre(Cell(EncodeDate(2024, 12, 20)));
  const TPoint day12 = Centre(Cell(EncodeDate(2024, 12, 12)));
  Driver.Drag(Navigator, day20, day12);
  EXPECT_EQ(Choices, 2);
  // The range is held in date order even though the drag ran backwards.
  EXPECT_EQ(Ymd(Navigator->SelStart()), "2024-12-12");
  EXPECT_EQ(Ymd(Navigator->SelFinish()), "2024-12-20");
  // Released outside the window the selection of the press comes back and nothing is chosen.
  Navigator->ShowDate(EncodeDate(2024, 12, 5));
  // The drag is dropped at -30,-30, outside the window, so it is undone back to the 5th set by
  // ShowDate and no choice is reported.
  Driver.Drag(Navigator, day20, Point(-30, -30));
  EXPECT_EQ(Choices, 2);
  EXPECT_EQ(Ymd(Navigator->SelStart()), "2024-12-5");
  EXPECT_EQ(Ymd(Navigator->SelFinish()), "2024-12-5");
  // Losing the capture in the middle of a drag also restores it.
  Driver.MouseDown(Navigator, mbLeft, day20.X, day20.Y);
  // The capture is taken away between the press and the release, so the release changes nothing.
  ReleaseCapture();
  Driver.MouseUp(Navigator, mbLeft, day20.X, day20.Y);
  EXPECT_EQ(Ymd(Navigator->SelStart()), "2024-12-5");
}

TEST_F(NavigatorFixture, TodayAndClearButtons) {
  // Today's left edge equals the gap between Today and Clear.
  EXPECT_EQ(Navigator->ClearButtonRect().Left - Navigator->TodayButtonRect().Right,
            Navigator->TodayButtonRect().Left);  // three equal gaps (within rounding)
  Driver.Click(Navigator, Centre(Navigator->ClearButtonRect()).X, Centre(Navigator->ClearButtonRect()).Y);
  EXPECT_EQ(Choices, 1);
  // Clear reports NullDate as the chosen day; Today, below, reports today's date.
  EXPECT_EQ(Chosen, NullDate);
  Driver.Click(Navigator, Centre(Navigator->TodayButtonRect()).X, Centre(Navigator->TodayButtonRect()).Y);
  EXPECT_EQ(Choices, 2);
  EXPECT_EQ(Chosen, Date());
  // A press on Today released elsewhere does nothing.
  Navigator->ShowDate(EncodeDate(2024, 12, 5));
  // The press is released at 5,5, off the button, so it chooses nothing and the selection stays.
  Driver.Drag(Navigator, Centre(Navigator->TodayButtonRect()), Point(5, 5));
  EXPECT_EQ(Choices, 2);
  EXPECT_EQ(Ymd(Navigator->SelStart()), "2024-12-5");
}

TEST_F(NavigatorFixture, ArrowsRepeatWhileHeldAndTheTitleOpensTheMonths) {
  const TPoint next = Centre(Navigator->NextArrowRect());
  // The press itself moves the first date by one month, from December 2024 to January 2025.
  Driver.MouseDown(Navigator, mbLeft, next.X, next.Y);
  EXPECT_EQ(Ymd(Navigator->FirstDate()), "2025-1-1");
  // While the button is held, each further 170 ms moves one more month: one step after 170 ms,
  // then two more after 340 ms.
  Driver.AdvanceTime(170);
  EXPECT_EQ(Ymd(Navigator->FirstDate()), "2025-2-1");
  Driver.AdvanceTime(170 * 2);
  EXPECT_EQ(Ymd(Navigator->FirstDate()), "2025-4-1");
  Driver.MouseUp(Navigator, mbLeft, next.X, next.Y);
  // After the release, time passes with no further moves.
  Driver.AdvanceTime(1000);
  EXPECT_EQ(Ymd(Navigator->FirstDate()), "2025-4-1");
  EXPECT_EQ(Choices, 0);

  // The title: the list shows three months before the panel's month first; the sixth row is chosen.
  const TPoint title = Centre(Navigator->TitleRect(0, 0));
  Driver.MouseDown(Navigator, mbLeft, title.X, title.Y);
  TAMonthListBox* list = Navigator->MonthList();
  ASSERT_NE(list, nullptr);
  // The arrows left April 2025 shown, so the list begins three months earlier, at January 2025,
  // and row 3 is April.
  EXPECT_EQ(Ymd(list->MonthDate()), "2025-1-1");
  EXPECT_EQ(list->SelectedRow(), 3);  // the press lies on the panel's own month
  const TPoint listOrigin = list->ClientToScreen(Point(0, 0));
  const TPoint row5 =
      Navigator->ScreenToClient(Point(listOrigin.X + 10, listOrigin.Y + 5 * list->RowHeight() + 1));
  Driver.MouseMove(Navigator, row5.X, row5.Y, TShiftState{ssLeft});
  EXPECT_EQ(list->SelectedRow(), 5);
  Driver.MouseUp(Navigator, mbLeft, row5.X, row5.Y);
  EXPECT_EQ(Navigator->MonthList(), nullptr);
  // Row 5 is two rows past April, so the navigator jumps to June 2025 without reporting a choice.
  EXPECT_EQ(Ymd(Navigator->FirstDate()), "2025-6-1");
  EXPECT_EQ(Choices, 0);
}

TEST_F(NavigatorFixture, TheMonthListScrollsFasterFurtherAway) {
  const TPoint title = Centre(Navigator->TitleRect(0, 0));
  Driver.MouseDown(Navigator, mbLeft, title.X, title.Y);
  TAMonthListBox* list = Navigator->MonthList();
  ASSERT_NE(list, nullptr);
  const TPoint top = list->ClientToScreen(Point(5, 0));
  const struct {
    int above;  // pixels above the list (negative: below its bottom)
    int speed;
  } cases[] = {{1, -1}, {11, -1}, {12, -2}, {30, -3}, {100, -4}};
  for (const auto& c : cases) {
    list->TrackMouse(Point(top.X, top.Y - c.above));
    EXPECT_EQ(list->ScrollSpeed(), c.speed) << c.above;
    EXPECT_EQ(list->SelectedRow(), -1) << c.above;
  }
  // The interval depends only on the size of the speed: 500, 250, 100 and 50 ms for sizes 1 to 4.
  EXPECT_EQ(TAMonthListBox::ScrollInterval(1), 500);
  EXPECT_EQ(TAMonthListBox::ScrollInterval(-2), 250);
  EXPECT_EQ(TAMonthListBox::ScrollInterval(3), 100);
  EXPECT_EQ(TAMonthListBox::ScrollInterval(-4), 50);
  // Above by 12 pixels: one month up every 250 ms.
  list->TrackMouse(Point(top.X, top.Y - 12));
  const TDateTime before = list->MonthDate();
  // At speed -2 the list moves one month every 250 ms, so 750 ms take it three months back.
  Driver.AdvanceTime(250 * 3);
  int y, m, d;
  DecodeDate(before, y, m, d);
  ShiftMonths(y, m, -3);
  EXPECT_EQ(list->MonthDate(), EncodeDate(y, m, 1));
  // Back inside: a row is selected and the list stands still.
  list->TrackMouse(list->ClientToScreen(Point(5, 1)));
  EXPECT_EQ(list->ScrollSpeed(), 0);
  EXPECT_EQ(list->SelectedRow(), 0);
  // The release is made far outside the list to end the press.
  Driver.MouseUp(Navigator, mbLeft, -50, -50);
}
