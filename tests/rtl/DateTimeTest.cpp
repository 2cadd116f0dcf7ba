/*
 * Tests the day-count calendar, where a date-time is the number of days from day 0, 1899-12-30,
 * and the time of day is the fraction. It checks encoding against fixed serials and decodes each
 * serial back, so each row tests both directions. It also covers parsing the same moments from
 * Turkish text. It checks the refusal of impossible parts and the total decoding of values outside
 * years 1..9999.
 */
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"

namespace halvenk {
namespace {

// Day 0 is 1899-12-30, so 1900-01-01 is 2 and 1900-03-01 is 2 + 31 + 28 = 61, with no 29 February
// 1900 between them; negative serials count back from day 0.
TEST(DateTime, shouldCountDaysFromTheLastDaysOf1899) {
  struct Case {
    int y, m, d;
    double serial;
  } cases[] = {
      {1899, 12, 30, 0},   {1899, 12, 31, 1},  {1900, 1, 1, 2},      {1900, 3, 1, 61},
      {2023, 2, 1, 44958}, {1899, 12, 29, -1}, {2000, 2, 29, 36585}, {9999, 12, 31, 2958465},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.serial);
    EXPECT_DOUBLE_EQ(EncodeDate(c.y, c.m, c.d), c.serial);
    TDateParts p = DecodeDate(c.serial);
    EXPECT_EQ(p.Year, c.y);
    EXPECT_EQ(p.Month, c.m);
    EXPECT_EQ(p.Day, c.d);
  }
}

// 23:59:59.999 keeps its milliseconds through the round trip, but a value a hair below the next
// day decodes as midnight of the 11th. DayOfWeek counts Sunday as 1, so Wednesday is 4 and day 0,
// a Saturday, is 7.
TEST(DateTime, shouldDecodeTimesToTheMillisecondAndCarryMidnight) {
  TDateTime v = EncodeDateTime(2023, 2, 10, 23, 59, 59, 999);
  TTimeParts t = DecodeTime(v);
  EXPECT_EQ(t.Hour, 23);
  EXPECT_EQ(t.Minute, 59);
  EXPECT_EQ(t.Second, 59);
  EXPECT_EQ(t.MilliSecond, 999);
  TDateParts d = DecodeDate(44967.99999999999);  // rounds up to midnight of the next day
  EXPECT_EQ(d.Day, 11);
  TTimeParts neg = DecodeTime(-1.25);  // 1899-12-29 06:00
  EXPECT_EQ(neg.Hour, 6);
  EXPECT_EQ(DecodeDate(-1.25).Day, 29);
  EXPECT_EQ(DayOfWeek(EncodeDate(2023, 2, 1)), 4);  // Wednesday
  EXPECT_EQ(DayOfWeek(0), 7);                       // Saturday
}

// The time of day is the fraction on either side of day 0: the same rule whether the date-time
// is encoded, read from text or read from a database.
TEST(DateTime, shouldKeepTheTimeOfDayAsTheFractionBeforeAndAfter1899) {
  struct Case {
    const char* name;
    int y, m, d, h, mi;
    const char16_t* text;  // the same date-time in the Turkish short form
    // The integer part names the day and the fraction's size is the time, whatever the sign. So
    // -1.5 is 1899-12-29 at noon and -2.75 is 1899-12-28 at 18:00, not day -3 at 06:00.
    double serial;
  } cases[] = {
      {"noon after day 0", 1900, 1, 1, 12, 0, u"01.01.1900 12:00", 2.5},
      {"morning of day 0", 1899, 12, 30, 6, 0, u"30.12.1899 06:00", 0.25},
      {"noon before day 0", 1899, 12, 29, 12, 0, u"29.12.1899 12:00", -1.5},
      {"evening two days before", 1899, 12, 28, 18, 0, u"28.12.1899 18:00", -2.75},
  };
  const TFormatSettings turkish = TFormatSettings::Turkish();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(EncodeDateTime(c.y, c.m, c.d, c.h, c.mi, 0, 0), c.serial);
    TDateTime encoded = 0;
    ASSERT_TRUE(TryEncodeDateTime(c.y, c.m, c.d, c.h, c.mi, 0, 0, encoded));
    EXPECT_DOUBLE_EQ(encoded, c.serial);
    TDateTime parsed = 0;
    ASSERT_TRUE(TryStrToDateTime(c.text, parsed, turkish));
    EXPECT_DOUBLE_EQ(parsed, c.serial);
    TDateParts date;
    TTimeParts time;
    DecodeDateTime(c.serial, date, time);
    EXPECT_EQ(date.Day, c.d);
    EXPECT_EQ(time.Hour, c.h);
  }
  // A failing TryEncodeDateTime leaves its output as it was, which the preset 7 shows after both
  // refusals.
  TDateTime unchanged = 7;
  EXPECT_FALSE(TryEncodeDateTime(2023, 2, 29, 12, 0, 0, 0, unchanged));
  EXPECT_FALSE(TryEncodeDateTime(2023, 2, 28, 24, 0, 0, 0, unchanged));
  EXPECT_EQ(unchanged, 7);
}

// 1900 is divisible by 100 and not a leap year, while 2000, divisible by 400, is one. Year 0 and
// hour 24 are out of range, and the throwing EncodeDate reports a bad month as EConvertError.
TEST(DateTime, shouldRefuseImpossibleDatesAndTimes) {
  TDateTime r;
  EXPECT_FALSE(TryEncodeDate(2023, 2, 29, r));
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, r));
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29, r));
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, r));
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, r));
  EXPECT_THROW(EncodeDate(2023, 13, 1), EConvertError);
}

// Decoding is total. Outside 0001-01-01 .. 9999-12-31 every part is 0 (so a month
// name is never looked up at index -1) and the weekday is still 1..7.
TEST(DateTime, shouldDecodeValuesOutsideTheCalendarToZeroParts) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double value;
    bool inCalendar;
  } cases[] = {
      {"NaN", std::numeric_limits<double>::quiet_NaN(), false},
      {"+inf", inf, false},
      {"-inf", -inf, false},
      {"1e300", 1e300, false},
      {"-1e300", -1e300, false},
      {"day before 0001-01-01", -693594, false},
      {"0001-01-01", -693593, true},
      {"9999-12-31 23:59", 2958465.999, true},
      {"10000-01-01", 2958466, false},
      {"9999-12-31 23:59:59.9999 rounds into 10000", 2958465.9999999999, false},
  };
  // The last row lies below 10000-01-01 as a number, yet IsInCalendar refuses it, so the check
  // agrees with the decoded date rather than the raw value.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsInCalendar(c.value), c.inCalendar);
    TDateParts d;
    TTimeParts t;
    DecodeDateTime(c.value, d, t);
    int w = DayOfWeek(c.value);
    EXPECT_GE(w, 1);
    EXPECT_LE(w, 7);
    if (c.inCalendar) {
      EXPECT_GE(d.Month, 1);
      EXPECT_LE(d.Month, 12);
      continue;
    }
    EXPECT_EQ(d.Year, 0);
    EXPECT_EQ(d.Month, 0);
    EXPECT_EQ(d.Day, 0);
    EXPECT_EQ(t.Hour, 0);
    EXPECT_EQ(t.MilliSecond, 0);
  }
  // Both edge days decode to their own years, so the calendar range is closed at 1 and at 9999.
  EXPECT_EQ(DecodeDate(-693593).Year, 1);
  EXPECT_EQ(DecodeDate(2958465.999).Year, 9999);
}

}  // namespace
}  // namespace halvenk
