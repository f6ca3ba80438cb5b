// Day numbers, calendar dates and the locale's date texts.
#include "platform/DateUtils.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/QtText.h"
#include "platform/SysUtils.h"

namespace {

// Day numbers of the first and the last supported date (1 January 1, 31 December 9999).
constexpr std::int64_t kMinDay = -693593;
constexpr std::int64_t kMaxDay = 2958465;

// Days from 1 March of year 0 counted the proleptic Gregorian way; day 0 of our numbering is
// 30 December 1899.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Counting the year from March puts any leap day at its end, so January and February belong to
  // the year before; 15 February 2000 is worked as a month of shifted year 1999.
  y -= m <= 2 ? 1 : 0;
  // Floor division into 400-year eras of 146097 days each; the -399 makes negative years round
  // down, so year -1 falls in era -1 with year of era 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the shifted year with March as 0; (153*mp+2)/5 gives the days before each month of the
  // 31/30 pattern. Worked: 1 January 1900 is shifted month 10 of 1899, doy 306, doe 109513, era 4,
  // and 584388 + 109513 - 693899 = 2, two days after day 0.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 693899;  // counted from 30 December 1899
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  // Shifting back to 1 March of year 0 makes every era start on a March, undoing the offset in
  // DaysFromCivil.
  z += 693899;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Removing the leap days seen so far (one per 1460 days, given back per 36524, removed again at
  // 146096) lets a plain division by 365 give the year of era, 0 to 399.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February gain their year back, undoing the shift in DaysFromCivil.
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0));
}

std::int64_t DayNumber(TDateTime date) {
  // NaN is the only value unequal to itself, and it maps to day 0.
  if (!(date == date)) return 0;  // not a number
  // Truncation goes toward zero, so -1.5 gives day -1 and any time of day is dropped; the result
  // is then clamped to the supported range.
  const double whole = std::trunc(date);
  if (whole < static_cast<double>(kMinDay)) return kMinDay;
  if (whole > static_cast<double>(kMaxDay)) return kMaxDay;
  return static_cast<std::int64_t>(whole);
}

std::string& LocaleName() {
  // An empty name means the system locale; SetDateLocale writes it, and each later call to
  // DateLocale reads it afresh.
  static std::string name;
  return name;
}

QLocale DateLocale() {
  return LocaleName().empty() ? QLocale::system() : QLocale(ToQString(LocaleName()));
}

// Qt numbers the days 1 Monday .. 7 Sunday.
int QtDay(int day) {
  // Our days run 1 Sunday .. 7 Saturday, as DayOfWeek returns them; 1 maps to 7 and 2, Monday, to
  // 1.
  return day == 1 ? 7 : day - 1;
}

}  // namespace

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInAMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // An invalid month gives 0, so any day then fails the range test in TryEncodeDate.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  // Day 31 of month 2, month 13 or year 0 all return false without touching date.
  if (year < 1 || year > 9999 || day < 1 || day > DaysInAMonth(year, month)) return false;
  date = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime date = 0;
  if (!TryEncodeDate(year, month, day, date)) throw EConvertError("Invalid argument to date encode");
  return date;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
  CivilFromDays(DayNumber(date), year, month, day);
}

int DayOfWeek(TDateTime date) {
  // Day 0, 30 December 1899, was a Saturday.
  const std::int64_t n = DayNumber(date);
  // Adding 7 before the second modulo keeps negative days in range: day 0 gives 7 (Saturday), day
  // -1 gives 6, day 1 gives 1 (Sunday).
  return static_cast<int>(((n + 6) % 7 + 7) % 7) + 1;
}

TDateTime Date() {
  const QDate today = QDate::currentDate();
  return EncodeDate(today.year(), today.month(), today.day());
}

void SetDateLocale(const std::string& name) {
  LocaleName() = name;
}

int LocaleFirstDayOfWeek() {
  // Qt numbers Monday 1 .. Sunday 7, so Monday comes out as 0 and Sunday as 6, unlike the
  // Sunday-first numbering of DayOfWeek.
  return static_cast<int>(DateLocale().firstDayOfWeek()) - 1;
}

std::string ShortDayName(int day) {
  return FromQString(DateLocale().standaloneDayName(QtDay(day), QLocale::ShortFormat));
}

std::string LongDayName(int day) {
  return FromQString(DateLocale().standaloneDayName(QtDay(day), QLocale::LongFormat));
}

std::string ShortMonthName(int month) {
  return FromQString(DateLocale().standaloneMonthName(month, QLocale::ShortFormat));
}

std::string LongMonthName(int month) {
  return FromQString(DateLocale().standaloneMonthName(month, QLocale::LongFormat));
}

std::string ShortDateFormat() {
  std::string format = FromQString(DateLocale().dateFormat(QLocale::ShortFormat));
  // A run of "y" shorter than four becomes "yyyy".
  std::string result;
  for (std::size_t i = 0; i < format.size();) {
    if (format[i] != 'y') {
      result += format[i++];
      continue;
    }
    std::size_t run = 0;
    while (i + run < format.size() && format[i + run] == 'y') ++run;
    // "d/M/yy" becomes "d/M/yyyy", and a lone "y" also grows to four; runs of four or more stay as
    // they are.
    result += run < 4 ? std::string("yyyy") : format.substr(i, run);
    i += run;
  }
  return result;
}

std::string DateToStr(TDateTime date) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  return FromQString(DateLocale().toString(QDate(y, m, d), ToQString(ShortDateFormat())));
}

bool TryStrToDate(const std::string& text, TDateTime& date) {
  const QLocale locale = DateLocale();
  const QString q = ToQString(text);
  // Words and numbers, in order.
  std::vector<QString> numbers;
  std::vector<int> numberLengths;
  int namedMonth = 0;
  // Splits the text into digit runs and letter runs; each letter run must be a month or day name,
  // and separators are skipped.
  for (qsizetype i = 0; i < q.size();) {
    const QChar c = q[i];
    if (c.isDigit()) {
      qsizetype j = i;
      while (j < q.size() && q[j].isDigit()) ++j;
      numbers.push_back(q.mid(i, j - i));
      i = j;
    } else if (c.isLetter()) {
      qsizetype j = i;
      while (j < q.size() && q[j].isLetter()) ++j;
      const QString word = q.mid(i, j - i);
      i = j;
      int month = 0;
      for (int m = 1; m <= 12 && month == 0; ++m)
        for (const QString& name :
             {locale.monthName(m, QLocale::LongFormat), locale.monthName(m, QLocale::ShortFormat),
              locale.standaloneMonthName(m, QLocale::LongFormat),
              locale.standaloneMonthName(m, QLocale::ShortFormat)}) {
          QString bare = name;
          bare.remove(QLatin1Char('.'));
          // Dots are dropped from the locale names so that an abbreviation written with a dot
          // matches the bare word; case is ignored.
          if (!bare.isEmpty() && bare.compare(word, Qt::CaseInsensitive) == 0) month = m;
        }
      if (month != 0) {
        // A second month name makes the text ambiguous, so it fails.
        if (namedMonth != 0) return false;
        namedMonth = month;
        continue;
      }
      bool dayName = false;
      for (int d = 1; d <= 7 && !dayName; ++d)
        for (const QString& name :
             {locale.dayName(d, QLocale::LongFormat), locale.dayName(d, QLocale::ShortFormat),
              locale.standaloneDayName(d, QLocale::ShortFormat)}) {
          QString bare = name;
          bare.remove(QLatin1Char('.'));
          if (!bare.isEmpty() && bare.compare(word, Qt::CaseInsensitive) == 0) dayName = true;
        }
      // Day names are accepted and ignored; any other word fails.
      if (!dayName) return false;
    } else if (c.isSpace() || c.isPunct() || c.isSymbol()) {
      ++i;
    } else {
      return false;
    }
  }
  for (const QString& n : numbers)
    if (n.size() > 4) return false;
  // The order of day, month and year in the short format.
  const std::string format = ShortDateFormat();
  const auto dPos = format.find('d'), mPos = format.find('M'), yPos = format.find('y');
  // Sorting by position in the short format gives the order of day, month and year; a letter
  // missing from the format has position npos and sorts last.
  std::vector<std::pair<std::size_t, char>> order = {{dPos, 'd'}, {mPos, 'M'}, {yPos, 'y'}};
  std::sort(order.begin(), order.end());
  int year = 0, month = 0, day = 0;
  bool shortYear = false;
  auto take = [&](char part, const QString& number) {
    const int value = number.toInt();
    if (part == 'd') day = value;
    if (part == 'M') month = value;
    if (part == 'y') {
      year = value;
      // Two digits or fewer mark a year that is widened later.
      shortYear = number.size() <= 2;
    }
  };
  const int today = QDate::currentDate().year();
  if (namedMonth != 0) {
    month = namedMonth;
    if (numbers.size() == 1) {
      take('d', numbers[0]);
      year = today;
    } else if (numbers.size() == 2) {
      // A year of more than two digits may stand first.
      const bool yearFirst = numbers[0].size() > 2;
      take('d', numbers[yearFirst ? 1 : 0]);
      take('y', numbers[yearFirst ? 0 : 1]);
    } else {
      return false;
    }
  } else if (numbers.size() == 3) {
    // For "dd/MM/yyyy", "5/3/2024" gives 5 March 2024.
    for (std::size_t k = 0; k < 3; ++k) take(order[k].second, numbers[k]);
  } else if (numbers.size() == 2) {
    // Two numbers fill day and month in format order, and the year is the current one.
    std::size_t k = 0;
    for (const auto& [pos, part] : order)
      if (part != 'y') take(part, numbers[k++]);
    year = today;
  } else {
    return false;
  }
  // Years 0 to 29 go to 2000 onward and 30 to 99 to 1900 onward: "24" gives 2024, "30" gives 1930.
  if (shortYear) year += year < 30 ? 2000 : 1900;
  // TryEncodeDate rejects impossible results such as 31 February and leaves date unchanged.
  return TryEncodeDate(year, month, day, date);
}
