/*
 * Encodes calendar parts into day-count doubles and decodes them back, using the Gregorian leap
 * rule and one month-length table. Encoding counts days from 0001-01-01 and subtracts DateDelta.
 * Decoding first goes through ToTimeStampMs, which gives whole milliseconds from 0001-01-01, so a
 * rounded time can carry into the next day before the date is split off. Values outside
 * IsInCalendar decode to all-zero parts.
 */
#include "platform/rtl/DateTime.h"

#include <cmath>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SystemServices.h"

namespace halvenk {

namespace {

// Row 1 holds the leap-year lengths and is chosen by IsLeapYear, so February has 29 days there.
constexpr int kDaysInMonth[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                     {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Milliseconds since 0001-01-01 00:00 (day 1) of a date-time, the time part rounded. Only
// called with values inside the calendar (IsInCalendar), so every conversion is defined.
int64_t ToTimeStampMs(TDateTime AValue) {
  double whole = std::trunc(AValue);
  // The fraction is taken as an absolute value because a negative value's fraction is still the
  // time of day: -1.25 gives frac 0.25, and days becomes -1 + 693594 = 693593, which is
  // 1899-12-29.
  double frac = std::fabs(AValue - whole);
  int64_t time_ms = int64_t(std::llround(frac * MSecsPerDay));
  int64_t days = int64_t(whole) + DateDelta;
  return days * MSecsPerDay + time_ms;
}

}  // namespace

bool IsInCalendar(TDateTime AValue) {
  // NaN fails both comparisons.
  return AValue > MinDateTime - 1 && AValue < MaxDateTime + 1;
}

bool IsLeapYear(int AYear) {
  return (AYear % 4 == 0) && ((AYear % 100 != 0) || (AYear % 400 == 0));
}

int DaysInAMonth(int AYear, int AMonth) {
  return kDaysInMonth[IsLeapYear(AYear) ? 1 : 0][AMonth - 1];
}

bool TryEncodeDate(int AYear, int AMonth, int ADay, TDateTime& AResult) {
  if (AYear < 1 || AYear > 9999 || AMonth < 1 || AMonth > 12) return false;
  if (ADay < 1 || ADay > DaysInAMonth(AYear, AMonth)) return false;
  const int* table = kDaysInMonth[IsLeapYear(AYear) ? 1 : 0];
  for (int m = 0; m < AMonth - 1; ++m) ADay += table[m];
  int y = AYear - 1;
  // This counts the days before year AYear: 365 per year plus the leap days y/4 - y/100 + y/400.
  // For example, 0001-01-01 has y = 0 and ADay = 1, which gives 1 - 693594 = -693593, equal to
  // MinDateTime.
  int64_t days = int64_t(y) * 365 + y / 4 - y / 100 + y / 400 + ADay - DateDelta;
  AResult = double(days);
  return true;
}

bool TryEncodeTime(int AHour, int AMinute, int ASecond, int AMsec, TDateTime& AResult) {
  if (AHour < 0 || AHour >= 24 || AMinute < 0 || AMinute >= 60 || ASecond < 0 || ASecond >= 60 ||
      AMsec < 0 || AMsec >= 1000)
    return false;
  AResult =
      (double(AHour) * 3600000.0 + AMinute * 60000.0 + ASecond * 1000.0 + AMsec) / MSecsPerDay;
  return true;
}

TDateTime EncodeDate(int AYear, int AMonth, int ADay) {
  TDateTime r;
  if (!TryEncodeDate(AYear, AMonth, ADay, r))
    throw EConvertError(u"Invalid argument to date encode");
  return r;
}

TDateTime EncodeTime(int AHour, int AMinute, int ASecond, int AMsec) {
  TDateTime r;
  if (!TryEncodeTime(AHour, AMinute, ASecond, AMsec, r))
    throw EConvertError(u"Invalid argument to time encode");
  return r;
}

TDateTime EncodeDateTime(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond,
                         int AMsec) {
  return ComposeDateTime(EncodeDate(AYear, AMonth, ADay),
                         EncodeTime(AHour, AMinute, ASecond, AMsec));
}

bool TryEncodeDateTime(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond,
                       int AMsec, TDateTime& AResult) {
  TDateTime date, time;
  if (!TryEncodeDate(AYear, AMonth, ADay, date) ||
      !TryEncodeTime(AHour, AMinute, ASecond, AMsec, time))
    return false;
  AResult = ComposeDateTime(date, time);
  return true;
}

TDateTime ComposeDateTime(TDateTime ADate, TDateTime ATime) {
  // A zero date counts as a later date, so the time is added to it.
  return ADate >= 0 ? ADate + ATime : ADate - ATime;
}

void DecodeDateTime(TDateTime AValue, TDateParts& ADate, TTimeParts& ATime) {
  if (!IsInCalendar(AValue)) {
    ADate = {};
    ATime = {};
    return;
  }
  int64_t ms = ToTimeStampMs(AValue);
  int64_t days = ms / MSecsPerDay;  // day 1 = 0001-01-01
  int64_t in_day = ms % MSecsPerDay;
  ATime.Hour = int(in_day / 3600000);
  ATime.Minute = int(in_day / 60000 % 60);
  ATime.Second = int(in_day / 1000 % 60);
  ATime.MilliSecond = int(in_day % 1000);
  // Rounding the last instant of 9999-12-31 up can reach the day after MaxDateTime, and that day
  // is rejected here with the zero days too.
  if (days <= 0 || days > int64_t(MaxDateTime) + DateDelta) {
    ADate = {};
    ATime = {};
    return;
  }
  // Civil-from-days on the proleptic Gregorian calendar.
  int64_t t = days - 1;
  int y = 1;
  int64_t n400 = t / 146097;
  t %= 146097;
  int64_t n100 = t / 36524;
  // The caps are needed because a 400-year cycle holds 146097 days, not 4 × 36524, and a 4-year
  // cycle holds 1461 days, not 4 × 365. The last day of each cycle would otherwise count as a
  // fifth century or year; with the cap it stays as day 366 of the final leap year.
  if (n100 == 4) n100 = 3;
  t -= n100 * 36524;
  int64_t n4 = t / 1461;
  t %= 1461;
  int64_t n1 = t / 365;
  if (n1 == 4) n1 = 3;
  t -= n1 * 365;
  y += int(n400 * 400 + n100 * 100 + n4 * 4 + n1);
  const int* table = kDaysInMonth[IsLeapYear(y) ? 1 : 0];
  int m = 0;
  while (t >= table[m]) {
    t -= table[m];
    ++m;
  }
  ADate.Year = y;
  ADate.Month = m + 1;
  ADate.Day = int(t) + 1;
}

TDateParts DecodeDate(TDateTime AValue) {
  TDateParts d;
  TTimeParts t;
  DecodeDateTime(AValue, d, t);
  return d;
}

TTimeParts DecodeTime(TDateTime AValue) {
  TDateParts d;
  TTimeParts t;
  DecodeDateTime(AValue, d, t);
  return t;
}

int DayOfWeek(TDateTime AValue) {
  if (!IsInCalendar(AValue)) AValue = 0;
  int64_t days = ToTimeStampMs(AValue) / MSecsPerDay;
  // Day 1 (0001-01-01) was a Monday, so a remainder of 1 maps to 2. For value 0, days is 693594
  // and 693594 % 7 = 6, which gives 7, Saturday, matching 1899-12-30.
  return int((days % 7 + 7) % 7) + 1;
}

TDateTime DateOf(TDateTime AValue) { return std::trunc(AValue); }
TDateTime TimeOf(TDateTime AValue) { return std::fabs(AValue - std::trunc(AValue)); }

TDateTime Now() { return SystemServices().Now(); }
TDateTime NowUTC() { return SystemServices().NowUTC(); }
TDateTime Date() { return DateOf(Now()); }

// 25569 is the number of days from 1899-12-30 to 1970-01-01.
TDateTime UnixTimeToDateTime(double ASeconds) { return 25569.0 + ASeconds / SecsPerDay; }

}  // namespace halvenk
