// Display format conversion: date-time formats, default date-time codes, section splitting and
// number formats, each under the Turkish regional settings unless a case says otherwise.
#include "export/provider/dxSpreadSheetDisplayFormats.h"

#include <gtest/gtest.h>

#include "platform/rtl/FormatSettings.h"

namespace halvenk {
namespace {

// The member is built before each test body and sets the Turkish regional settings that the
// expected codes assume, such as the short date dd.mm.yyyy.
class DisplayFormatsTest : public ::testing::Test {
 protected:
  TScopedFormatSettings turkish_{TFormatSettings::Turkish()};
};

TEST_F(DisplayFormatsTest, ConvertDateTimeDisplayFormat) {
  struct Case {
    const char* name;
    const char16_t* format;
    TDateTime value;
    const char16_t* expected;
  };
  // In these cases n becomes m for minutes, z becomes 0 for fractions of a second, D is lowered to
  // d while M keeps its case, and five or more d expand to a regional date.
  const Case cases[] = {
      {"ampm becomes AM/PM", u"hh:nn:ss ampm", 45000.5, u"hh:mm:ss AM/PM"},
      {"AMPM in any case", u"h:n AmPm", 45000.5, u"h:m AM/PM"},
      {"m stays m", u"dd.mm.yyyy", 45000.5, u"dd.mm.yyyy"},
      {"upper-case days and months", u"DD/MM", 45000, u"dd/MM"},
      {"runs of different case are separate", u"dDd", 45000, u"ddd"},
      {"fraction after a separator", u"hh:nn:ss.zzz", 45000.5, u"hh:mm:ss.000"},
      {"fraction after a digit keeps it", u"s0zz", 45000.5, u"s0.00"},
      {"fraction at the start", u"Z", 45000.5, u".0"},
      {"five d are the short date", u"ddddd", 45000, u"dd.mm.yyyy"},
      {"six d are the long date", u"dddddd", 45000, u"d mmmm yyyy dddd"},
      {"eight d are the long date", u"dddddddd", 45000, u"d mmmm yyyy dddd"},
      {"C without a time part", u"C", 45000, u"dd.mm.yyyy"},
      {"C with a time part", u"C", 45000.25, u"dd.mm.yyyy hh:mm:ss"},
      {"a run of C is one C", u"CC", 45000.25, u"dd.mm.yyyy hh:mm:ss"},
      {"lower-case c is a literal", u"c", 45000.25, u"c"},
      {"t is the short time", u"t", 0.5, u"h:mm"},
      {"tt is the long time", u"tt", 0.5, u"h:mm:ss"},
      {"quotes are not special", u"\"n\" 'd'", 0.5, u"\"m\" 'd'"},
      {"empty", u"", 0.5, u""},
  };
  // The value changes only the outcome of C, which adds the long time just when the value has a
  // time part.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TdxSpreadSheetDisplayFormatConverter::ConvertDateTimeDisplayFormat(c.format, c.value),
              UString(c.expected));
  }
}

// The expansion is done once. A short date of "ddddd" stays literal, and C at 1.5 becomes short
// date, a space, then long time, giving "ddddd C" with no further expansion.
TEST_F(DisplayFormatsTest, RegionalFormatThatNamesItselfDoesNotRecurseForever) {
  TFormatSettings fs = TFormatSettings::Turkish();
  fs.ShortDateFormat = u"ddddd";
  fs.LongTimeFormat = u"C";
  TScopedFormatSettings scoped(fs);
  EXPECT_EQ(TdxSpreadSheetDisplayFormatConverter::ConvertDateTimeDisplayFormat(u"ddddd", 1.0),
            u"ddddd");
  EXPECT_EQ(TdxSpreadSheetDisplayFormatConverter::ConvertDateTimeDisplayFormat(u"C", 1.5),
            u"ddddd C");
}

// A whole day gives the short date. A day with a time gives short date plus long time. An integer
// part of zero, including 0.0 itself, gives the short time.
TEST_F(DisplayFormatsTest, GetDefaultFormat) {
  struct Case {
    const char* name;
    TDateTime value;
    const char16_t* expected;
  };
  const Case cases[] = {
      {"whole day: short date", 45000.0, u"dd.mm.yyyy"},
      {"day and time: short date and long time", 45000.5, u"dd.mm.yyyy hh:mm:ss"},
      {"pure time: short time", 0.5, u"hh:mm"},
      {"zero: short time", 0.0, u"hh:mm"},
      // Before 1899-12-30 the fraction is negative: "C" shows only the date.
      {"negative day with time", -1.25, u"dd.mm.yyyy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TdxSpreadSheetDateTimeFormatHelper::GetDefaultFormat(c.value), UString(c.expected));
  }
}

// The regional codes go through the same conversion as a display format. For 0.75, the short time
// "h:nn AMPM" becomes "h:mm AM/PM".
TEST_F(DisplayFormatsTest, GetDefaultFormatReadsTheRegionalSettingsInUse) {
  TFormatSettings fs = TFormatSettings::Turkish();
  fs.ShortDateFormat = u"yyyy-mm-dd";
  fs.ShortTimeFormat = u"h:nn AMPM";
  fs.LongTimeFormat = u"h:nn:ss ampm";
  TScopedFormatSettings scoped(fs);
  EXPECT_EQ(TdxSpreadSheetDateTimeFormatHelper::GetDefaultFormat(0.75), u"h:mm AM/PM");
  EXPECT_EQ(TdxSpreadSheetDateTimeFormatHelper::GetDefaultFormat(45000.75),
            u"yyyy-mm-dd h:mm:ss AM/PM");
}

TEST_F(DisplayFormatsTest, Split) {
  struct Case {
    const char* name;
    const char16_t* code;
    std::vector<UString> expected;
  };
  // Splitting happens at each ";" outside double quotes that is not escaped. In "0\\\\;0" the
  // first backslash escapes the second, so the separator still splits.
  const Case cases[] = {
      {"empty code has no sections", u"", {}},
      {"one section", u"0.00", {u"0.00"}},
      {"trailing empty section is kept", u"0;", {u"0", u""}},
      {"only a separator", u";", {u"", u""}},
      {"three sections", u"0;-0;\"sıfır\"", {u"0", u"-0", u"\"sıfır\""}},
      {"quoted separator", u"\"a;b\";0", {u"\"a;b\"", u"0"}},
      {"escaped separator", u"0\\;0", {u"0\\;0"}},
      {"escaped backslash does not escape", u"0\\\\;0", {u"0\\\\", u"0"}},
      {"backslash inside quotes", u"\"a\\\";b", {u"\"a\\\"", u"b"}},
      {"escaped quote does not open quotes", u"\\\"a;b", {u"\\\"a", u"b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TdxSpreadSheetNumberFormatSplitter::Split(c.code), c.expected);
  }
}

// Group separators are rebuilt as one "#" before and three places after, and non-format characters
// are escaped one at a time or quoted as a run. For example, "0 L" becomes "0 \\L" and "TL"
// becomes "\"TL\"".
TEST_F(DisplayFormatsTest, ConvertFloatValueDisplayFormat) {
  struct Case {
    const char* name;
    const char16_t* format;
    const char16_t* expected;
  };
  const Case cases[] = {
      {"grouped with decimals", u"#,##0.00", u"#,##0.00"},
      {"separator gets one before and three after", u"0,0", u"#,#00"},
      {"separator moves left", u"###,## ₺", u"##,### \\₺"},
      {"leading separator", u",0", u"#,##0"},
      {"separator after the point", u"0.,", u"#,##0."},
      {"percent is escaped", u"0.00%", u"0.00\\%"},
      {"two-letter suffix is quoted", u"#,##0.00 TL", u"#,##0.00 \"TL\""},
      {"one-letter suffix is escaped", u"0 L", u"0 \\L"},
      {"apostrophes become double quotes", u"'TL' 0", u"\"TL\" 0"},
      {"unclosed quote", u"\"abc", u"\"\"\"abc\""},
      {"literal stops before a point with a placeholder", u"0 x.0", u"0 \\x.0"},
      {"literal runs over a point without one", u"0 kg.a", u"0 \"kg.a\""},
      {"exponent", u"0.00E+00", u"0.00E+00"},
      {"three sections", u"#,##0.00;-#,##0.00;\"sıfır\"", u"#,##0.00;-#,##0.00;\"sıfır\""},
      {"quoted separator does not split", u"0;\"a;b\"", u"0;\"a;b\""},
      {"empty middle section", u"0;;0", u"0;;0"},
      {"empty", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TdxSpreadSheetDisplayFormatConverter::ConvertFloatValueDisplayFormat(c.format),
              UString(c.expected));
  }
}

}  // namespace
}  // namespace halvenk
