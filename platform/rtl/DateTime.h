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
bool IsInCalendar(TDateTime AValue);

struct TDateParts {
  int Year = 0, Month = 0, Day = 0;
};
struct TTimeParts {
  int Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};

bool IsLeapYear(int AYear);
int DaysInAMonth(int AYear, int AMonth);

bool TryEncodeDate(int AYear, int AMonth, int ADay, TDateTime& AResult);
bool TryEncodeTime(int AHour, int AMinute, int ASecond, int AMsec, TDateTime& AResult);
// Raise EConvertError "Invalid argument to date encode" / "Invalid argument to time encode".
TDateTime EncodeDate(int AYear, int AMonth, int ADay);
TDateTime EncodeTime(int AHour, int AMinute, int ASecond, int AMsec);
TDateTime EncodeDateTime(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond,
                         int AMsec);
bool TryEncodeDateTime(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond,
                       int AMsec, TDateTime& AResult);
// A date (a whole day count) and a time of day (a fraction) as one date-time. The fraction is
// the time of day on either side of 1899-12-30: it is added to a later date and subtracted
// from an earlier one, so 1899-12-29 12:00 is -1.5.
TDateTime ComposeDateTime(TDateTime ADate, TDateTime ATime);

// Decoding rounds the time to the nearest millisecond; a time that rounds up to midnight
// belongs to the next day. Any value outside the calendar (NaN, infinities, 1e300, a day
// before 0001-01-01) decodes to all-zero parts: month 0, never a month or hour out of range.
TDateParts DecodeDate(TDateTime AValue);
TTimeParts DecodeTime(TDateTime AValue);
void DecodeDateTime(TDateTime AValue, TDateParts& ADate, TTimeParts& ATime);
// 1 = Sunday ... 7 = Saturday; a value outside the calendar counts as day 0 (Saturday).
int DayOfWeek(TDateTime AValue);

TDateTime DateOf(TDateTime AValue);  // whole-day part (truncated towards zero)
TDateTime TimeOf(TDateTime AValue);  // absolute value of the fraction

// The current local time and UTC, from the system services (tests fix them).
TDateTime Now();
TDateTime NowUTC();
TDateTime Date();

// Conversions from calendar time; used by the system services.
TDateTime UnixTimeToDateTime(double ASecondsSince1970);

}  // namespace halvenk
