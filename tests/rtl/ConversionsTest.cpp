/*
 * Tests the runtime's text conversions under fixed regional settings. It covers reading dates,
 * times, floating point numbers, 64-bit integers and currency from text, and writing numbers and
 * date-times in the general form and through format strings. It also covers message texts built
 * from placeholders. Most tests are tables of cases run in a loop, with SCOPED_TRACE naming the
 * row, so a failure points at one case. The Turkish settings are the base, and SlashSettings and
 * Invariant vary the separators. Error cases check the exact EConvertError message, not only that
 * one is thrown.
 */
#include "platform/rtl/Conversions.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace halvenk {
namespace {

// Turkish settings with the date separator and short date format switched to slashes, so that an
// otherwise valid dotted Turkish text no longer matches; the 'slash separator' rejection row uses
// it.
TFormatSettings SlashSettings() {
  TFormatSettings fs = TFormatSettings::Turkish();
  fs.DateSeparator = u'/';
  fs.ShortDateFormat = u"dd/mm/yyyy";
  return fs;
}

// Rows cover a full date-time, a date alone, single-digit day, month and hour with no seconds, a
// moment after day 0 and a bare time, which must equal EncodeTime's value with no day part.
TEST(StrToDateTime, shouldParseTheDateEditorsTextUnderTheTurkishSettings) {
  const TFormatSettings tr = TFormatSettings::Turkish();
  struct Case {
    const char16_t* text;
    TDateTime expected;
  } cases[] = {
      {u"01.02.2023 00:00:00", EncodeDateTime(2023, 2, 1, 0, 0, 0, 0)},
      {u"10.02.2023 23:59:59", EncodeDateTime(2023, 2, 10, 23, 59, 59, 0)},
      {u"29.02.2024", EncodeDate(2024, 2, 29)},
      {u"1.2.2023 7:05", EncodeDateTime(2023, 2, 1, 7, 5, 0, 0)},
      {u"31.12.1899 12:00:00", EncodeDateTime(1899, 12, 31, 12, 0, 0, 0)},
      {u"08:30:15", EncodeTime(8, 30, 15, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so a time built from fractions of a
    // day still compares equal to the value EncodeDateTime builds.
    EXPECT_DOUBLE_EQ(StrToDateTime(c.text, tr), c.expected);
  }
}

// Dates are read in the order the whole short date format names day, month and year (the date
// editors type digits in the same order); a format that does not name all three reads them
// in the Turkish order.
TEST(StrToDateTime, shouldReadDatesInTheOrderTheShortDateFormatNames) {
  // order is the three letters DateOrder should return; full and day_month are the same 1 February
  // written in that order with the case's separator, e.g. en_US reads "2/1/23" as month 2, day 1.
  struct Case {
    const char* name;
    const char16_t* format;  // in the runtime's letters
    char16_t separator;
    const char* order;
    const char16_t* full;       // 1 February 2023
    const char16_t* day_month;  // 1 February of this year
  };
  const Case cases[] = {
      {"en_US", u"m/d/yy", u'/', "mdy", u"2/1/23", u"2/1"},
      {"ISO y-MM-dd", u"yyyy-mm-dd", u'-', "ymd", u"2023-02-01", u"02-01"},
      {"tr_TR", u"d.mm.yyyy", u'.', "dmy", u"1.02.2023", u"1.02"},
      {"year, day, month", u"yyyy.dd.mm", u'.', "ydm", u"2023.01.02", u"01.02"},
      {"no year", u"dd/mm", u'/', "dmy", u"01/02/2023", u"01/02"},
      {"empty", u"", u'/', "dmy", u"01/02/2023", u"01/02"},
  };
  // A text with only day and month is expected to land in the year Now() reports, so the
  // expectation follows that year rather than a fixed one.
  const int this_year = DecodeDate(Now()).Year;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The order is checked on its own before parsing, so a wrong order can be told apart from a
    // wrong parse.
    const std::array<char, 3> order = DateOrder(c.format);
    EXPECT_EQ(std::string(order.begin(), order.end()), c.order);
    TFormatSettings fs = TFormatSettings::Turkish();
    fs.ShortDateFormat = c.format;
    fs.DateSeparator = c.separator;
    TDateTime value = 0;
    // ASSERT ends the test at the first text that fails to parse, since value would then still
    // hold an earlier date and the next check would mislead.
    ASSERT_TRUE(TryStrToDate(c.full, value, fs));
    EXPECT_EQ(value, EncodeDate(2023, 2, 1));
    ASSERT_TRUE(TryStrToDate(c.day_month, value, fs));
    EXPECT_EQ(value, EncodeDate(this_year, 2, 1));
  }
}

// The slash row fails on the separator alone; the others fail on range (31 February, month 13,
// hour 24), on trailing words or on emptiness. Each message quotes the text exactly as given.
TEST(StrToDateTime, shouldRejectTextsTheSettingsDoNotAcceptWithTheExactMessage) {
  struct Case {
    const char* name;
    const char16_t* text;
    TFormatSettings fs;
  } cases[] = {
      {"slash separator", u"01.02.2023 00:00:00", SlashSettings()},
      {"impossible date", u"31.02.2023 00:00:00", TFormatSettings::Turkish()},
      {"month 13", u"01.13.2023", TFormatSettings::Turkish()},
      {"hour 24", u"01.02.2023 24:00:00", TFormatSettings::Turkish()},
      {"trailing text", u"01.02.2023 00:00:00 x", TFormatSettings::Turkish()},
      {"empty", u"", TFormatSettings::Turkish()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      StrToDateTime(c.text, c.fs);
      // Reached only when no exception was thrown; an exception of another type escapes the catch
      // and fails the test as uncaught.
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, u"'" + UString(c.text) + u"' is not a valid date and time");
    }
  }
}

// Each value is written under both settings, so the columns differ only in the decimal separator:
// 0.1 gives "0,1" and "0.1". Negative zero loses its sign. Fifteen integer digits stay fixed,
// while 1e15 turns to E form. 8.43f widened to double shows the float's error at 15 significant
// digits.
TEST(FloatToStr, shouldWriteTheGeneralFormWithFifteenDigits) {
  const TFormatSettings tr = TFormatSettings::Turkish();
  const TFormatSettings inv = TFormatSettings::Invariant();
  struct Case {
    double value;
    const char16_t* turkish;
    const char16_t* invariant;
  } cases[] = {
      {1234567, u"1234567", u"1234567"},
      {0.1, u"0,1", u"0.1"},
      {1e20, u"1E20", u"1E20"},
      {-0.5, u"-0,5", u"-0.5"},
      {0, u"0", u"0"},
      {-0.0, u"0", u"0"},
      {12.5, u"12,5", u"12.5"},
      {45000.25, u"45000,25", u"45000.25"},
      {1.5e-7, u"1,5E-7", u"1.5E-7"},
      {0.0001, u"0,0001", u"0.0001"},
      {1e15, u"1E15", u"1E15"},
      {123456789012345.0, u"123456789012345", u"123456789012345"},
      {double(8.43f), u"8,43000030517578", u"8.43000030517578"},
      {9.140625, u"9,140625", u"9.140625"},
      {1.0 / 3, u"0,333333333333333", u"0.333333333333333"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FloatToStr(c.value, tr), c.turkish);
    EXPECT_EQ(FloatToStr(c.value, inv), c.invariant);
  }
}

// In the format, ',' asks for grouping and '.' for the decimal point; the Turkish settings write
// them as '.' and ','. So '#,##0.00' on 1234.5 gives "1.234,50". '#' drops a zero integer part (0
// gives " ₺"), and 2.5 under '0' rounds up to "3". 0.001 takes the zero section because it rounds
// to 0,00. An empty negative section falls back to the first one with a minus, and an empty format
// gives the general form.
TEST(FormatFloat, shouldApplyFormatStringsWithTheRegionalSeparators) {
  const TFormatSettings tr = TFormatSettings::Turkish();
  struct Case {
    const char16_t* format;
    double value;
    const char16_t* expected;
  } cases[] = {
      {u"###,## ₺", 1234567.891, u"1.234.568 ₺"},
      {u"###,## ₺", 0, u" ₺"},
      {u"###,## ₺", 950, u"950 ₺"},
      {u"###,## ₺", -1500, u"-1.500 ₺"},
      {u"#,##0.00", 1234.5, u"1.234,50"},
      {u"#,##0.00", -1234.5, u"-1.234,50"},
      {u"#,##0.00", 0.005, u"0,01"},
      {u"#,##0.00", 2.5, u"2,50"},
      {u"0", 2.5, u"3"},
      {u"0.00%", 0.5, u"0,50%"},
      {u"0.##", 1, u"1"},
      {u"#.##", 0.5, u",5"},
      {u"00000", 42, u"00042"},
      {u"0.00;(0.00)", -3.14159, u"(3,14)"},
      {u"0.00;(0.00);\"sıfır\"", 0, u"sıfır"},
      {u"0.00;(0.00);\"sıfır\"", 0.001, u"sıfır"},
      {u"0.00;;'zero'", -2, u"-2,00"},
      {u"'Tutar: '#,##0", 1000000, u"Tutar: 1.000.000"},
      {u"0.00E+00", 12345, u"1,23E+04"},
      {u"0.0E-0", 0.000123, u"1,2E-4"},
      {u"", 1.5, u"1,5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.format) + " / " + std::to_string(c.value));
    EXPECT_EQ(FormatFloat(c.format, c.value, tr), c.expected);
  }
}

// v is 14:05:09.007, so every letter has a distinct number to show. 'mm' right after 'hh' reads as
// minutes ("14:05"), and 'c' drops the time at exact midnight. '/' writes the regional separator
// and quoted text is copied as is. Day, month and 'ampm' names come from the Turkish settings,
// while 'am/pm' and 'a/p' keep their own letters and case.
TEST(FormatDateTime, shouldWriteEveryFormatLetter) {
  const TFormatSettings tr = TFormatSettings::Turkish();
  const TDateTime v = EncodeDateTime(2023, 2, 1, 14, 5, 9, 7);  // a Wednesday
  const TDateTime midnight = EncodeDate(2023, 2, 1);
  struct Case {
    const char16_t* format;
    TDateTime value;
    const char16_t* expected;
  } cases[] = {
      {u"d dd ddd dddd", v, u"1 01 Çar Çarşamba"},
      {u"ddddd", v, u"01.02.2023"},
      {u"dddddd", v, u"1 Şubat 2023 Çarşamba"},
      {u"m mm mmm mmmm", v, u"2 02 Şub Şubat"},
      {u"yy yyyy", v, u"23 2023"},
      {u"h hh n nn s ss", v, u"14 14 5 05 9 09"},
      {u"hh:mm", v, u"14:05"},
      {u"z zzz", v, u"7 007"},
      {u"hh:nn am/pm", v, u"02:05 pm"},
      {u"h:nn AM/PM", EncodeTime(0, 30, 0, 0), u"12:30 AM"},
      {u"h a/p", v, u"2 p"},
      {u"hh ampm", v, u"02 ÖS"},
      {u"c", v, u"01.02.2023 14:05:09"},
      {u"c", midnight, u"01.02.2023"},
      {u"t", v, u"14:05"},
      {u"tt", v, u"14:05:09"},
      {u"dd/mm/yyyy", v, u"01.02.2023"},
      {u"'Tarih:' dd \"mm\"", v, u"Tarih: 01 mm"},
      {u"dd.mm.yyyy hh:nn:ss", EncodeDateTime(1899, 12, 30, 0, 0, 0, 0), u"30.12.1899 00:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.format));
    EXPECT_EQ(FormatDateTime(c.format, c.value, tr), c.expected);
  }
}

// Only the regional decimal comma is read; a dot, a thousands separator, an empty text and an
// exponent with no digits are refused. Surrounding spaces are accepted and the exponent scales the
// value: "-1,5E3" is -1500. The throwing form quotes the text in its message.
TEST(StrToFloat, shouldReadTheRegionalDecimalSeparatorOnly) {
  const TFormatSettings tr = TFormatSettings::Turkish();
  double v = 0;
  EXPECT_TRUE(TryStrToFloat(u" 12,5 ", v, tr));
  EXPECT_DOUBLE_EQ(v, 12.5);
  EXPECT_TRUE(TryStrToFloat(u"-1,5E3", v, tr));
  EXPECT_DOUBLE_EQ(v, -1500);
  EXPECT_FALSE(TryStrToFloat(u"12.5", v, tr));
  EXPECT_FALSE(TryStrToFloat(u"1.234,5", v, tr));
  EXPECT_FALSE(TryStrToFloat(u"", v, tr));
  EXPECT_FALSE(TryStrToFloat(u"1e", v, tr));
  try {
    StrToFloat(u"abc", tr);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, u"'abc' is not a valid floating point value");
  }
}

// Currency is an int64 in units of 1/10,000. "12,34565" has a fifth decimal of 5, so it rounds up
// to 123457, and "-0,00005" rounds away from zero to -1. CurrToStr divides back and drops trailing
// zeros, so 123450 is "12,345". ffCurrency puts the minus before the currency symbol.
TEST(Currency, shouldScaleExactlyAndRoundHalfAwayFromZero) {
  const TFormatSettings tr = TFormatSettings::Turkish();
  int64_t c = 0;
  EXPECT_TRUE(TryStrToCurr(u"12,34565", c, tr));
  EXPECT_EQ(c, 123457);
  EXPECT_TRUE(TryStrToCurr(u"-0,00005", c, tr));
  EXPECT_EQ(c, -1);
  EXPECT_EQ(CurrToStr(123450, tr), u"12,345");
  EXPECT_EQ(CurrToStr(-10000, tr), u"-1");
  EXPECT_EQ(FloatToStrF(-1234.5, TFloatFormat::ffCurrency, 15, 2, tr), u"-₺1.234,50");
}

// Whole numbers and currency texts at the edges of 64 bits: the largest and smallest values
// are read, one step beyond them is refused, however many digits the text has.
TEST(StrToInt64, shouldReadTheEdgesOf64BitsAndRefuseOneBeyond) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  struct Case {
    const char16_t* text;
    bool ok;
    int64_t value;
  };
  // Decimal texts past the int64 range are refused, even when they would fit an unsigned 64-bit
  // word, rather than wrapping. Hexadecimal texts after '$' or '0x' are read as a 64-bit pattern,
  // so sixteen F digits give -1 and 0x8000000000000000 gives kMin. With a leading '-' the
  // magnitude may be at most 2^63, and a seventeenth significant hex digit is refused.
  const Case whole[] = {
      {u"9223372036854775807", true, kMax},
      {u"9223372036854775808", false, 0},
      {u"-9223372036854775808", true, kMin},
      {u"-9223372036854775809", false, 0},
      {u"18446744073709551615", false, 0},
      {u"18446744073709551616", false, 0},
      {u"184467440737095516160", false, 0},
      {u"$FFFFFFFFFFFFFFFF", true, -1},  // hexadecimal: the bit pattern
      {u"0x8000000000000000", true, kMin},
      {u"$10000000000000000", false, 0},
      {u"-$8000000000000000", true, kMin},
      {u"-$8000000000000001", false, 0},
  };
  for (const Case& c : whole) {
    SCOPED_TRACE(ToUtf8(c.text));
    int64_t v = 0;
    EXPECT_EQ(TryStrToInt64(c.text, v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
  // Currency is scaled by 10,000 and rounded half away from zero at the fifth decimal.
  const Case currency[] = {
      {u"922337203685477,5807", true, kMax},  {u"922337203685477,58074", true, kMax},
      {u"922337203685477,58075", false, 0},   {u"922337203685477,5808", false, 0},
      {u"-922337203685477,5808", true, kMin}, {u"-922337203685477,58075", true, kMin},
      {u"-922337203685477,5809", false, 0},   {u"1844674407370955,1615", false, 0},
      {u"1844674407370955,1616", false, 0},   {u"99999999999999999999999", false, 0},
  };
  const TFormatSettings tr = TFormatSettings::Turkish();
  // At the top edge "...58074" rounds down to kMax, while "...58075" would round up one unit past
  // it and is refused; the negative edge mirrors this, so "-...58075" still rounds to kMin.
  for (const Case& c : currency) {
    SCOPED_TRACE(ToUtf8(c.text));
    int64_t v = 0;
    EXPECT_EQ(TryStrToCurr(c.text, v, tr), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
}

// '%5d' pads on the left and '%-3s' on the right, and '%.4x' writes at least four upper-case hex
// digits. '%0:s' picks an argument by index. A placeholder given an argument of the wrong kind, or
// left with no argument, throws EConvertError.
TEST(Format, shouldFormatTheMessagePlaceholders) {
  EXPECT_EQ(Format(u"List index out of bounds (%d)", {-7}), u"List index out of bounds (-7)");
  EXPECT_EQ(Format(u"0x%.4x", {0xd800}), u"0xD800");
  EXPECT_EQ(Format(u"%0:s_);%1:s", {u"a", u"b"}), u"a_);b");
  EXPECT_EQ(Format(u"Sheet%d", {3}), u"Sheet3");
  EXPECT_EQ(Format(u"[%5d|%-3s]", {42, u"x"}), u"[   42|x  ]");
  EXPECT_THROW(Format(u"%d", {u"text"}), EConvertError);
  EXPECT_THROW(Format(u"%s %s", {u"one"}), EConvertError);
}

// A width, precision or index too long to be meant is refused as an invalid directive, never
// read into an overflowing number.
TEST(Format, shouldRefuseALongWidthPrecisionOrIndex) {
  // A width of 999999 is still honoured, so the result is 999999 characters plus the two brackets;
  // '%1000000s' in the loop shows that one more digit's worth is refused.
  EXPECT_EQ(Format(u"[%999999.1d]", {7}).size(), size_t(999999 + 2));
  for (const char16_t* format : {u"%9999999999d", u"%.99999999999d", u"%1000000s",
                                 u"%99999999999:s", u"%-2147483648d", u"%.4294967296x"}) {
    SCOPED_TRACE(ToUtf8(format));
    try {
      Format(format, {1});
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
      // The message quotes the whole format string, not only the failing directive.
      EXPECT_EQ(e.Message,
                UString(u"Format '") + format + u"' invalid or incompatible with argument");
    }
  }
}

// A value that is no moment of the calendar is written as its number, under every
// format; month and day names are never looked up out of range.
TEST(FormatDateTime, shouldWriteValuesOutsideTheCalendarAsTheirNumber) {
  // Numbers outside the calendar print as the general form under the same settings, hence the
  // comma in "-693594,5". The last two rows show the range is inclusive: 0001-01-01 and 9999-12-31
  // still format as dates, with names looked up normally.
  const TFormatSettings tr = TFormatSettings::Turkish();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    const char16_t* format;
    TDateTime value;
    const char16_t* expected;
  } cases[] = {
      {"NaN", u"dd.mm.yyyy hh:nn", std::numeric_limits<double>::quiet_NaN(), u"NAN"},
      {"+inf", u"c", inf, u"INF"},
      {"-inf", u"mmmm", -inf, u"-INF"},
      {"1e300", u"d mmmm yyyy dddd", 1e300, u"1E300"},
      {"-1e300", u"ddddd", -1e300, u"-1E300"},
      {"day before 0001-01-01", u"mmm", -693594, u"-693594"},
      {"half a day before it", u"mmmm", -693594.5, u"-693594,5"},
      {"10000-01-01", u"dd.mm.yyyy", 2958466, u"2958466"},
      {"0001-01-01", u"d mmm yyyy dddd", -693593, u"1 Oca 0001 Pazartesi"},
      {"9999-12-31", u"d mmmm yyyy ddd", 2958465, u"31 Aralık 9999 Cum"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToUtf8(FormatDateTime(c.format, c.value, tr)), ToUtf8(c.expected));
  }
}

}  // namespace
}  // namespace halvenk
