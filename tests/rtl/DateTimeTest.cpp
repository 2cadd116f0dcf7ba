#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"

namespace halvenk {
namespace {

TEST(DateTime, shouldCountDaysFromTheLastDaysOf1899) {
  struct Case {
    int y, m, d;
    double serial;
  } cases[] = {
      {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 1, 1, 2}, {1900, 3, 1, 61},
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

TEST(DateTime, shouldRefuseImpossibleDatesAndTimes) {
  TDateTime r;
  EXPECT_FALSE(TryEncodeDate(2023, 2, 29, r));
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, r));
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29, r));
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, r));
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, r));
  EXPECT_THROW(EncodeDate(2023, 13, 1), EConvertError);
}

}  // namespace
}  // namespace halvenk
