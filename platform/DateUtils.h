// Dates as day numbers counted from 30 December 1899 (day 0), with the time of day as the fraction;
// and what the user's locale says about dates: the first day of the week, day and month names, the
// short date format.
#pragma once

#include <string>

using TDateTime = double;

bool IsLeapYear(int year);
// Days of a month (1..12) of a year; 0 for a month outside 1..12.
int DaysInAMonth(int year, int month);
// The day number of a date of the years 1..9999; false for anything else.
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
// The same, raising EConvertError for a date that does not exist.
TDateTime EncodeDate(int year, int month, int day);
// The calendar date of a day number (its whole part; a negative number's fraction is the time after
// the day's start too). Numbers before 1 January 1 give that day, after 31 December 9999 that day.
void DecodeDate(TDateTime date, int& year, int& month, int& day);
// 1 for Sunday .. 7 for Saturday.
int DayOfWeek(TDateTime date);
// Today, without the time of day.
TDateTime Date();

// The locale the names and formats come from: a name such as "en_US" or "ru_RU", or an empty name
// for the user's own (the default). Tests choose one so that texts do not depend on the machine.
void SetDateLocale(const std::string& name);
// The first day of the week as the system reports it: 0 Monday .. 6 Sunday.
int LocaleFirstDayOfWeek();
// Names of a day of the week (1 Sunday .. 7 Saturday) and of a month (1..12), as a calendar shows
// them standing alone.
std::string ShortDayName(int day);
std::string LongDayName(int day);
std::string ShortMonthName(int month);
std::string LongMonthName(int month);
// The locale's short date format, always with four-digit years (two-digit years would lose the
// century of a date), e.g. "M/d/yyyy" or "dd.MM.yyyy".
std::string ShortDateFormat();
// The date in the short date format.
std::string DateToStr(TDateTime date);
// Reads a date as a person types it: numbers (in the order of the short date format) or a month name,
// separated by blanks or punctuation; two numbers are a day and a month of this year; years of one or
// two digits fall into 1930..2029. Names of week days are skipped. False for anything else.
bool TryStrToDate(const std::string& text, TDateTime& date);
