#include "platform/rtl/DateTime.h"

#include <cmath>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SystemServices.h"

namespace halvenk {

namespace {

constexpr int kDaysInMonth[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                     {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Milliseconds since 0001-01-01 00:00 (day 1) of a date-time, the time part rounded. Only
// called with values inside the calendar (IsInCalendar), so every conversion is defined.
int64_t ToTimeStampMs(TDateTime value) {
  double whole = std::trunc(value);
  double frac = std::fabs(value - whole);
  int64_t time_ms = int64_t(std::llround(frac * MSecsPerDay));
  int64_t days = int64_t(whole) + DateDelta;
  return days * MSecsPerDay + time_ms;
}

}  // namespace

bool IsInCalendar(TDateTime value) {
  // NaN fails both comparisons.
  return value > MinDateTime - 1 && value < MaxDateTime + 1;
}

bool IsLeapYear(int year) { return (year % 4 == 0) && ((year % 100 != 0) || (year % 400 == 0)); }

int DaysInAMonth(int year, int month) { return kDaysInMonth[IsLeapYear(year) ? 1 : 0][month - 1]; }

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
  if (day < 1 || day > DaysInAMonth(year, month)) return false;
  const int* table = kDaysInMonth[IsLeapYear(year) ? 1 : 0];
  for (int m = 0; m < month - 1; ++m) day += table[m];
  int y = year - 1;
  int64_t days = int64_t(y) * 365 + y / 4 - y / 100 + y / 400 + day - DateDelta;
  result = double(days);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result) {
  if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60 ||
      msec < 0 || msec >= 1000)
    return false;
  result = (double(hour) * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / MSecsPerDay;
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime r;
  if (!TryEncodeDate(year, month, day, r)) throw EConvertError(u"Invalid argument to date encode");
  return r;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  TDateTime r;
  if (!TryEncodeTime(hour, minute, second, msec, r))
    throw EConvertError(u"Invalid argument to time encode");
  return r;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int msec) {
  TDateTime d = EncodeDate(year, month, day);
  TDateTime t = EncodeTime(hour, minute, second, msec);
  return d >= 0 ? d + t : d - t;
}

void DecodeDateTime(TDateTime value, TDateParts& date, TTimeParts& time) {
  if (!IsInCalendar(value)) {
    date = {};
    time = {};
    return;
  }
  int64_t ms = ToTimeStampMs(value);
  int64_t days = ms / MSecsPerDay;  // day 1 = 0001-01-01
  int64_t in_day = ms % MSecsPerDay;
  time.Hour = int(in_day / 3600000);
  time.Minute = int(in_day / 60000 % 60);
  time.Second = int(in_day / 1000 % 60);
  time.MilliSecond = int(in_day % 1000);
  if (days <= 0 || days > int64_t(MaxDateTime) + DateDelta) {
    date = {};
    time = {};
    return;
  }
  // Civil-from-days on the proleptic Gregorian calendar.
  int64_t t = days - 1;
  int y = 1;
  int64_t n400 = t / 146097;
  t %= 146097;
  int64_t n100 = t / 36524;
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
  date.Year = y;
  date.Month = m + 1;
  date.Day = int(t) + 1;
}

TDateParts DecodeDate(TDateTime value) {
  TDateParts d;
  TTimeParts t;
  DecodeDateTime(value, d, t);
  return d;
}

TTimeParts DecodeTime(TDateTime value) {
  TDateParts d;
  TTimeParts t;
  DecodeDateTime(value, d, t);
  return t;
}

int DayOfWeek(TDateTime value) {
  if (!IsInCalendar(value)) value = 0;
  int64_t days = ToTimeStampMs(value) / MSecsPerDay;
  return int((days % 7 + 7) % 7) + 1;
}

TDateTime DateOf(TDateTime value) { return std::trunc(value); }
TDateTime TimeOf(TDateTime value) { return std::fabs(value - std::trunc(value)); }

TDateTime Now() { return SystemServices().Now(); }
TDateTime NowUTC() { return SystemServices().NowUTC(); }
TDateTime Date() { return DateOf(Now()); }

TDateTime UnixTimeToDateTime(double seconds) { return 25569.0 + seconds / SecsPerDay; }

}  // namespace halvenk
