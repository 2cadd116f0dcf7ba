// Date-times as the runtime counts them: days since 1899-12-30 in a double, the time of day as
// the fraction. Negative values count days before the epoch; their fraction is still the time
// of day (-1.25 is 1899-12-29 06:00).
#pragma once

#include <cstdint>

namespace halvenk {

using TDateTime = double;

constexpr int HoursPerDay = 24;
constexpr int MinsPerDay = 24 * 60;
constexpr int SecsPerDay = MinsPerDay * 60;
constexpr int MSecsPerDay = SecsPerDay * 1000;
// Day number of 1899-12-30 counted from 0001-01-01 as day 1.
constexpr int DateDelta = 693594;

// The calendar runs from 0001-01-01 00:00 to 9999-12-31 23:59:59.999.
constexpr double MinDateTime = -693593;  // 0001-01-01
constexpr double MaxDateTime = 2958465;  // 9999-12-31
// Whether the value is a moment of the calendar (false for NaN, infinities and anything
// before 0001-01-01 or after the last millisecond of 9999-12-31).
bool IsInCalendar(TDateTime value);

struct TDateParts {
  int Year = 0, Month = 0, Day = 0;
};
struct TTimeParts {
  int Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);

bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result);
// Raise EConvertError "Invalid argument to date encode" / "Invalid argument to time encode".
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int msec);

// Decoding rounds the time to the nearest millisecond; a time that rounds up to midnight
// belongs to the next day. Any value outside the calendar (NaN, infinities, 1e300, a day
// before 0001-01-01) decodes to all-zero parts: month 0, never a month or hour out of range.
TDateParts DecodeDate(TDateTime value);
TTimeParts DecodeTime(TDateTime value);
void DecodeDateTime(TDateTime value, TDateParts& date, TTimeParts& time);
// 1 = Sunday ... 7 = Saturday; a value outside the calendar counts as day 0 (Saturday).
int DayOfWeek(TDateTime value);

TDateTime DateOf(TDateTime value);  // whole-day part (truncated towards zero)
TDateTime TimeOf(TDateTime value);  // absolute value of the fraction

// The current local time and UTC, from the system services (tests fix them).
TDateTime Now();
TDateTime NowUTC();
TDateTime Date();

// Conversions from calendar time; used by the system services.
TDateTime UnixTimeToDateTime(double seconds_since_1970);

}  // namespace halvenk
