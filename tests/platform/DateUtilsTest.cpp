// Day numbers and the locale's date texts.
#include <gtest/gtest.h>

#include <array>

#include "platform/DateUtils.h"
#include "platform/SysUtils.h"

// Day 0 is 1899-12-30, and each case goes both ways: EncodeDate gives the day number, DecodeDate
// gives the date back, and DayOfWeek gives the weekday. For example, 1900-01-01 is day 2, and
// adding 31 days of January and 28 of February gives day 61 for 1900-03-01, since 1900 is no leap
// year.
TEST(DateUtils, DayNumbersOfCalendarDates) {
  const struct {
    int y, m, d;
    double day;
    // Day 0 is a Saturday, so it has the value 7.
    int dayOfWeek;  // 1 Sunday .. 7 Saturday
  } cases[] = {
      {1899, 12, 30, 0, 7},     {1899, 12, 29, -1, 6},  {1900, 1, 1, 2, 2},
      {1900, 3, 1, 61, 5},      {2000, 1, 1, 36526, 7}, {2000, 2, 29, 36585, 3},
      {2024, 12, 31, 45657, 3}, {1, 1, 1, -693593, 2},  {9999, 12, 31, 2958465, 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.day) << c.y << "-" << c.m << "-" << c.d;
    int y = 0, m = 0, d = 0;
    DecodeDate(c.day, y, m, d);
    // Packing the date into one number, such as 20241231, reports a wrong year, month or day in a
    // single failure.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << c.day;
    EXPECT_EQ(DayOfWeek(c.day), c.dayOfWeek) << c.day;
  }
  // The time of day does not move the date, before day 0 either.
  int y = 0, m = 0, d = 0;
  // Here -1.75 is day -1, the 29th; the date comes from truncating toward zero, because flooring
  // would give day -2, the 28th.
  DecodeDate(-1.75, y, m, d);
  EXPECT_EQ(d, 29);
  // A fraction near 1 must not round up into 2025-01-01.
  DecodeDate(45657.99, y, m, d);
  EXPECT_EQ(d, 31);
  // Dates that do not exist.
  TDateTime date = 0;
  // These cover February 29 in non-leap years, month 13, April 31, day 0, and years 0 and 10000
  // outside the accepted range.
  for (const auto& bad : {std::array<int, 3>{1900, 2, 29},
                          {2023, 2, 29},
                          {2024, 13, 1},
                          {2024, 4, 31},
                          {0, 1, 1},
                          {10000, 1, 1},
                          {2024, 1, 0}})
    EXPECT_FALSE(TryEncodeDate(bad[0], bad[1], bad[2], date)) << bad[0] << "-" << bad[1] << "-" << bad[2];
  // Where TryEncodeDate returns false, EncodeDate throws.
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_EQ(DaysInAMonth(1900, 2), 28);
  EXPECT_EQ(DaysInAMonth(2000, 2), 29);
  // A month out of range gives 0 days instead of an error.
  EXPECT_EQ(DaysInAMonth(2024, 13), 0);
}

// SetDateLocale changes global state, so each case sets its own locale first. firstDay counts from
// 0 for Monday, unlike DayOfWeek, which counts from 1 for Sunday.
TEST(DateUtils, TheLocaleNamesDaysAndMonthsAndStartsTheWeek) {
  const struct {
    const char* locale;
    int firstDay;  // 0 Monday .. 6 Sunday
    const char* january;
    const char* sunday;
    const char* newYearsEve;
  } cases[] = {
      {"en_US", 6, "January", "Sun", "12/31/2024"},
      {"de_DE", 0, "Januar", "So", "31.12.2024"},
      {"ru_RU", 0, "январь", "вс", "31.12.2024"},
  };
  for (const auto& c : cases) {
    SetDateLocale(c.locale);
    EXPECT_EQ(LocaleFirstDayOfWeek(), c.firstDay) << c.locale;
    EXPECT_EQ(LongMonthName(1), c.january) << c.locale;
    EXPECT_EQ(ShortDayName(1), c.sunday) << c.locale;
    EXPECT_EQ(DateToStr(EncodeDate(2024, 12, 31)), c.newYearsEve) << c.locale;
  }
}

TEST(DateUtils, DatesAreReadAsTyped) {
  // A date typed without a year takes the current one, so the expected year is read from Date().
  const int thisYear = [] {
    int y, m, d;
    DecodeDate(Date(), y, m, d);
    return y;
  }();
  // A two-digit year is placed by the parser, so 03 reads as 2003 and 45 as 1945.
  const struct {
    const char* locale;
    const char* text;
    int y, m, d;  // year 0: not a date
  } cases[] = {
      {"en_US", "12/31/2024", 2024, 12, 31},
      {"en_US", "12 31 2024", 2024, 12, 31},
      {"en_US", " 1-2-03 ", 2003, 1, 2},
      {"en_US", "1/2/45", 1945, 1, 2},
      {"en_US", "2/1/1900", 1900, 2, 1},
      {"en_US", "Tue 12/31/2024", 2024, 12, 31},
      {"en_US", "January 5, 2001", 2001, 1, 5},
      {"en_US", "5 jan 2001", 2001, 1, 5},
      {"en_US", "3/4", thisYear, 3, 4},
      {"en_US", "31/12/2024", 0, 0, 0},
      {"en_US", "2/29/2023", 0, 0, 0},
      {"en_US", "1/2/3/4", 0, 0, 0},
      {"en_US", "12/31/20245", 0, 0, 0},
      {"en_US", "hello", 0, 0, 0},
      {"en_US", "", 0, 0, 0},
      {"de_DE", "31 12 2024", 2024, 12, 31},
      {"de_DE", "31.12.2024", 2024, 12, 31},
      {"ru_RU", "1 марта 2000", 2000, 3, 1},
  };
  for (const auto& c : cases) {
    SetDateLocale(c.locale);
    // The date is checked only when the text was read, so its start value only marks a date left
    // unset.
    TDateTime date = -1;
    const bool read = TryStrToDate(c.text, date);
    EXPECT_EQ(read, c.y != 0) << c.locale << " '" << c.text << "'";
    if (read && c.y != 0) EXPECT_EQ(date, EncodeDate(c.y, c.m, c.d)) << c.locale << " '" << c.text << "'";
  }
}
