// Locale-free number texts: the general form with 15 significant digits that cell values and
// float attributes use, checked against fixed texts and against the runtime's own conversion.
#include "export/xml/dxXMLHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/rtl/Conversions.h"

namespace halvenk {
namespace {

std::string Text(double v) {
  char buf[dxNumberTextSize];
  return std::string(dxFloatToText(v, buf));
}

TEST(XmlNumbersTest, GeneralFormWithFifteenDigits) {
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
      {"smallest fixed", 0.0001, "0.0001"},
      {"first scientific small", 0.00001, "1E-5"},
      {"negative small", -1.5E-7, "-1.5E-7"},
      {"big id", 9999999, "9999999"},
      {"width", 12.140625, "12.140625"},
      {"height", 22.5, "22.5"},
      {"narrowed width", double(float(8.43)), "8.43000030517578"},
      {"max double", 1.7976931348623157E308, "1.79769313486232E308"},
      {"denormal", 5E-324, "4.94065645841247E-324"},
      {"not a number", NAN, "NAN"},
      {"infinity", -INFINITY, "-INF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Text(c.value), c.text);
  }
  char buf[dxNumberTextSize];
  EXPECT_EQ(dxIntToText(-9223372036854775807 - 1, buf), "-9223372036854775808");
}

TEST(XmlNumbersTest, AgreesWithTheRuntimeInvariantConversion) {
  const TFormatSettings invariant = TFormatSettings::Invariant();
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-30, 30);
  // Whole numbers, short decimals (widths, heights, prices: few digits, like 12.75) of up to 16
  // digits, and values of full precision, some of them subnormal.
  std::uniform_int_distribution<int64_t> whole(-99999999999999999, 99999999999999999);
  std::uniform_int_distribution<int> digits(1, 17), places(0, 20);
  for (int i = 0; i < 30000; ++i) {
    double v = mantissa(rng) * std::pow(10.0, exponent(rng));
    if (i % 3 == 0) v = std::round(v);
    if (i % 3 == 1)
      v = double(whole(rng) % int64_t(std::pow(10.0, digits(rng)))) / std::pow(10.0, places(rng));
    if (i % 100 == 2) v = mantissa(rng) * 1E-310;
    ASSERT_EQ(Text(v), ToUtf8(FloatToStr(v, invariant))) << "value " << v;
  }
}

TEST(XmlNumbersTest, BooleansAndPreserveRule) {
  EXPECT_EQ(TdxXMLHelper::EncodeBoolean(true), u"true");
  EXPECT_EQ(TdxXMLHelper::EncodeBoolean(false), u"false");
  struct Case {
    const char16_t* text;
    bool preserve;
  } cases[] = {{u"", false},     {u"a", false},     {u"a b", false}, {u" a", true},
               {u"a ", true},    {u"\ta", true},    {u"a\n", true},  {u"\ra", true},
               {u"a\nb", true},  {u"a\rb", true},   {u"a\tb", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    EXPECT_EQ(TdxXMLHelper::IsPreserveSpacesNeeded(c.text), c.preserve);
  }
}

}  // namespace
}  // namespace halvenk
