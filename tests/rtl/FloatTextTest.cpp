// The general number form (FloatToStr, FloatToText): fixed texts, and agreement with a slow
// reference that rounds every value to 15 significant digits through the C library. The
// general form of FloatToStrF at 15 digits, written by its own digit-rounding path, is the
// same text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "platform/rtl/Conversions.h"

namespace halvenk {
namespace {

// The value rounded to 15 significant digits by printf, trailing zeros dropped, laid out in
// the general form: fixed while the decimal exponent lies in -4..14, else "dE[-]x".
std::string Reference(double v, char point) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  if (v == 0) return "0";
  char sci[64];
  std::snprintf(sci, sizeof sci, "%.14e", std::fabs(v));
  std::string digits;
  const char* p = sci;
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  const int exponent = std::stoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = v < 0 ? "-" : "";
  const int before = exponent + 1;  // digits before the decimal point
  if (before > 15 || before < -3) {
    out += digits[0];
    if (digits.size() > 1) out += point + digits.substr(1);
    return out + "E" + std::to_string(exponent);
  }
  if (before <= 0) return out + "0" + point + std::string(size_t(-before), '0') + digits;
  if (int(digits.size()) <= before)
    return out + digits + std::string(size_t(before) - digits.size(), '0');
  return out + digits.substr(0, size_t(before)) + point + digits.substr(size_t(before));
}

std::string Text(double v) {
  char buf[FloatTextSize];
  return std::string(buf, FloatToText(v, buf));
}

TEST(FloatToText, shouldWriteTheGeneralFormWithFifteenDigits) {
  struct Case {
    const char* name;
    double value;
    const char* text;
  } cases[] = {
      {"integer", 7, "7"},
      {"currency value", 12.5, "12.5"},
      {"tenth", 0.1, "0.1"},
      {"large", 1E20, "1E20"},
      {"date-time", 45000.25, "45000.25"},
      {"zero", 0, "0"},
      {"negative zero", -0.0, "0"},
      {"negative", -1.5, "-1.5"},
      {"sum rounds at 15 digits", 0.1 + 0.2, "0.3"},
      {"third", 1.0 / 3, "0.333333333333333"},
      {"fifteen integer digits stay fixed", 123456789012345, "123456789012345"},
      {"sixteen turn scientific", 1234567890123456, "1.23456789012346E15"},
      {"1E15", 1E15, "1E15"},
      {"rounding carries into a new digit", 999999999999999.9, "1E15"},
      {"smallest fixed", 0.0001, "0.0001"},
      {"first scientific small", 0.00001, "1E-5"},
      {"negative small", -1.5E-7, "-1.5E-7"},
      {"big id", 9999999, "9999999"},
      {"width", 12.140625, "12.140625"},
      {"height", 22.5, "22.5"},
      {"narrowed width", double(float(8.43)), "8.43000030517578"},
      {"max double", 1.7976931348623157E308, "1.79769313486232E308"},
      {"smallest normal", 2.2250738585072014E-308, "2.2250738585072E-308"},
      {"denormal", 5E-324, "4.94065645841247E-324"},
      {"not a number", NAN, "NAN"},
      {"infinity", -INFINITY, "-INF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Text(c.value), c.text);
    EXPECT_EQ(Reference(c.value, '.'), c.text);
  }
}

// The caller's buffer and FloatToStr carry the regional decimal separator.
TEST(FloatToText, shouldUseTheRegionalDecimalSeparator) {
  const TFormatSettings turkish = TFormatSettings::Turkish();
  char16_t buf[FloatTextSize];
  EXPECT_EQ(UString(buf, FloatToText(-1.5E-7, buf, turkish)), u"-1,5E-7");
  EXPECT_EQ(UString(buf, FloatToText(45000.25, buf, turkish)), u"45000,25");
  char ascii[FloatTextSize];
  EXPECT_EQ(std::string(ascii, FloatToText(0.001, ascii, ',')), "0,001");
}

TEST(FloatToText, shouldAgreeWithTheSlowReferenceOverManyValues) {
  const TFormatSettings turkish = TFormatSettings::Turkish();
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-30, 30);
  // Whole numbers, short decimals (widths, heights, prices: few digits, like 12.75) of up to 17
  // digits, values of full precision, some of them subnormal, and arbitrary bit patterns.
  std::uniform_int_distribution<int64_t> whole(-99999999999999999, 99999999999999999);
  std::uniform_int_distribution<int> digits(1, 17), places(0, 20);
  std::uniform_int_distribution<uint64_t> bits;
  for (int i = 0; i < 40000; ++i) {
    double v = mantissa(rng) * std::pow(10.0, exponent(rng));
    if (i % 4 == 0) v = std::round(v);
    if (i % 4 == 1)
      v = double(whole(rng) % int64_t(std::pow(10.0, digits(rng)))) / std::pow(10.0, places(rng));
    if (i % 4 == 3) {
      const uint64_t b = bits(rng);
      std::memcpy(&v, &b, sizeof v);
    }
    if (i % 100 == 2) v = mantissa(rng) * 1E-310;
    ASSERT_EQ(Text(v), Reference(v, '.')) << "value " << v;
    ASSERT_EQ(ToUtf8(FloatToStrF(v, TFloatFormat::ffGeneral, 15, 0, turkish)), Reference(v, ','))
        << "value " << v;
    if (i % 10 == 0) {
      ASSERT_EQ(ToUtf8(FloatToStr(v, turkish)), Reference(v, ',')) << "value " << v;
    }
  }
}

}  // namespace
}  // namespace halvenk
