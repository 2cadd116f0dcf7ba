#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

#include "WorkbookTestSupport.h"
#include "export/workbook/dxSpreadSheetNumberFormats.h"
#include "export/workbook/dxSpreadSheetNumberFormatter.h"
#include "platform/rtl/Conversions.h"

namespace halvenk {
namespace {

// The C library's locale set for a test and put back after it.
class TScopedCLocale {
 public:
  explicit TScopedCLocale(const char* ALocale) : FSaved(std::setlocale(LC_ALL, nullptr)) {
    FActive = std::setlocale(LC_ALL, ALocale) != nullptr;
  }
  ~TScopedCLocale() { std::setlocale(LC_ALL, FSaved.c_str()); }
  bool Active() const { return FActive; }

 private:
  std::string FSaved;
  bool FActive = false;
};

// The workbook shows an amount under the regional currency codes (5 to 8) as the runtime's
// own currency text shows it, for every layout the regional settings can name: the symbol on
// the same side, the sign or parentheses where the runtime puts them. A positive amount keeps
// a blank on the right ("_)"), so that it lines up with a negative one in parentheses.
TEST(CurrencyFormatHelper, shouldShowAmountsInEveryRegionalLayoutAsTheRuntimeDoes) {
  for (const char16_t* symbol : {u"₺", u"€", u"TL"}) {
    for (uint8_t pos = 0; pos < 4; ++pos)
      for (uint8_t neg = 0; neg < 16; ++neg) {
        SCOPED_TRACE(testing::Message() << ToUtf8(symbol) << " " << int(pos) << "/" << int(neg));
        TFormatSettings settings = TFormatSettings::Turkish();
        settings.CurrencyString = symbol;
        settings.CurrencyFormat = pos;
        settings.NegCurrFormat = neg;
        const TdxSpreadSheetCurrencyFormatHelper helper(settings);
        auto shown = [&](int AId, double AValue) {
          return TdxSpreadSheetNumberFormat(helper.GetFormatCode(AId)).Format(AValue, settings);
        };
        auto runtime = [&](double AValue, int ADecimals) {
          return FloatToStrF(AValue, TFloatFormat::ffCurrency, 15, ADecimals, settings);
        };
        EXPECT_EQ(shown(5, 98765), runtime(98765, 0) + u" ");
        EXPECT_EQ(shown(5, -98765), runtime(-98765, 0));
        for (int id : {7, 8}) {
          EXPECT_EQ(shown(id, 1234.5), runtime(1234.5, 2) + u" ") << id;
          EXPECT_EQ(shown(id, -1234.5), runtime(-1234.5, 2)) << id;
        }
        // The accounting codes without a symbol hold its place ("_" and the symbol) where the
        // negative layout puts it after the amount, which a character's width can do only for
        // a symbol of one character.
        const UString layout = NegativeCurrencyLayout(neg, u"C", u"P");
        const bool after = layout.find(u'C') > layout.find(u'P');
        const bool held = after && UStringView(symbol).size() == 1;
        EXPECT_EQ(helper.GetSymbol(false), held ? u"_" + UString(symbol) : UString());
      }
  }
  EXPECT_EQ(TdxSpreadSheetCurrencyFormatHelper(u"", 0, 0).GetSymbol(true), u"");
  EXPECT_EQ(TdxSpreadSheetCurrencyFormatHelper(u"₺", 0, 1).GetFormatCode(9), u"");
}

// In the accounting codes the fill stands between the symbol and the amount, so the layouts
// that open with a parenthesis or a sign before the symbol move the symbol to the front: the
// symbol stays at the cell's left edge and the amount at its right.
TEST(CurrencyFormatHelper, shouldPutTheSymbolBeforeTheFillInTheAccountingCodes) {
  struct Case {
    uint8_t neg;
    const char16_t* code;   // 44: the symbol shown, two decimals
    const char16_t* shown;  // -1234.5 (the fill takes no width in the measured text)
  } cases[] = {
      {0, u"_(\"₺\"* #,##0.00_);_(\"₺\"* (#,##0.00);_(\"₺\"* \"-\"??_);_(@_)", u" ₺(1.234,50)"},
      {1, u"_(\"₺\"* #,##0.00_);_(\"₺\"* -#,##0.00;_(\"₺\"* \"-\"??_);_(@_)", u" ₺-1.234,50"},
      {14, u"_(\"₺\"* #,##0.00_);_(\"₺\" * (#,##0.00);_(\"₺\"* \"-\"??_);_(@_)", u" ₺ (1.234,50)"},
      {2, u"_(\"₺\"* #,##0.00_);_(\"₺\"-* #,##0.00;_(\"₺\"* \"-\"??_);_(@_)", u" ₺-1.234,50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.neg));
    TFormatSettings settings = TFormatSettings::Turkish();
    settings.NegCurrFormat = c.neg;
    const UString code = TdxSpreadSheetCurrencyFormatHelper(settings).GetFormatCode(44);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(TdxSpreadSheetNumberFormat(code).Format(-1234.5, settings), c.shown);
  }
}

TEST(CurrencyFormatHelper, shouldGiveTheTurkishAndAnAfterTheValueCodes) {
  struct Case {
    int id;
    const char16_t* turkish;  // "₺", positive 0, negative 1
    const char16_t* after;    // "€", positive 3, negative 8
  } cases[] = {
      {5, u"\"₺\"#,##0_);-\"₺\"#,##0", u"#,##0 \"€\"_);-#,##0 \"€\""},
      {6, u"\"₺\"#,##0_);[Red]-\"₺\"#,##0", u"#,##0 \"€\"_);[Red]-#,##0 \"€\""},
      {7, u"\"₺\"#,##0.00_);-\"₺\"#,##0.00", u"#,##0.00 \"€\"_);-#,##0.00 \"€\""},
      {8, u"\"₺\"#,##0.00_);[Red]-\"₺\"#,##0.00", u"#,##0.00 \"€\"_);[Red]-#,##0.00 \"€\""},
      {41, u"_(* #,##0_);_(* -#,##0;_(* \"-\"_);_(@_)",
       u"_(* #,##0 _€_);_(-* #,##0 _€;_(* \"-\" _€_);_(@_)"},
      {42, u"_(\"₺\"* #,##0_);_(\"₺\"* -#,##0;_(\"₺\"* \"-\"_);_(@_)",
       u"_(* #,##0 \"€\"_);_(-* #,##0 \"€\";_(* \"-\" \"€\"_);_(@_)"},
      {43, u"_(* #,##0.00_);_(* -#,##0.00;_(* \"-\"??_);_(@_)",
       u"_(* #,##0.00 _€_);_(-* #,##0.00 _€;_(* \"-\"?? _€_);_(@_)"},
      {44, u"_(\"₺\"* #,##0.00_);_(\"₺\"* -#,##0.00;_(\"₺\"* \"-\"??_);_(@_)",
       u"_(* #,##0.00 \"€\"_);_(-* #,##0.00 \"€\";_(* \"-\"?? \"€\"_);_(@_)"},
  };
  TFormatSettings after = TFormatSettings::Turkish();
  after.CurrencyString = u"€";
  after.CurrencyFormat = 3;
  after.NegCurrFormat = 8;
  TdxSpreadSheetFormats turkish(TFormatSettings::Turkish());
  TdxSpreadSheetFormats german(after);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(turkish.PredefinedFormats().GetFormatHandleByID(c.id)->FormatCode(), c.turkish);
    EXPECT_EQ(german.PredefinedFormats().GetFormatHandleByID(c.id)->FormatCode(), c.after);
  }
}

TEST(PredefinedFormats, shouldListTheBuiltInFormatsInCreationOrder) {
  TdxSpreadSheetFormats formats(TFormatSettings::Turkish());
  const TdxSpreadSheetPredefinedFormats& list = formats.PredefinedFormats();
  std::vector<int> ids;
  for (int i = 0; i < list.Count(); ++i) ids.push_back(list.Items(i)->FormatCodeID());
  EXPECT_EQ(ids, (std::vector<int>{0,  1,  2,  3,  4,  5,  6,  7,  8,  41, 42, 43,
                                   44, 9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                   20, 21, 22, 37, 38, 39, 40, 45, 46, 47, 48, 49}));
  EXPECT_EQ(list.GetFormatHandleByID(13)->FormatCode(), u"# ?\?/??");
  EXPECT_EQ(list.GetFormatHandleByID(40)->FormatCode(), u"#,##0.00_);[Red](#,##0.00)");
  EXPECT_EQ(formats.DefaultFormat(), list.Items(0));
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Items(i)->RefCount(), 1) << i;
}

TEST(NumberFormat, shouldClassifyCodes) {
  struct Case {
    const char16_t* code;
    bool dateTime;
    bool text;
  } cases[] = {
      {u"GENERAL", false, false},
      {u"0.00", false, false},
      {u"@", false, true},
      {u"m/d/yy", true, false},
      {u"h:mm AM/PM", true, false},
      {u"[h]:mm:ss", true, false},
      {u"dd.mm.yyyy", true, false},
      {u"\"day\" 0", false, false},
      {u"#,##0 \"TL\"", false, false},
      {u"0;-0;;@", false, false},
      {u"[Red]0.00", false, false},
      {u"\\d0", false, false},
      {u"mm:ss.0", true, false},
      {u"\"₺\"#,##0_);-\"₺\"#,##0", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.code));
    TdxSpreadSheetNumberFormat f(c.code);
    EXPECT_EQ(f.IsDateTime(), c.dateTime);
    EXPECT_EQ(f.IsText(), c.text);
  }
}

TEST(NumberFormat, shouldShowValuesAsACellDoes) {
  TFormatSettings tr = TFormatSettings::Turkish();
  struct Case {
    const char16_t* code;
    double value;
    const char16_t* shown;
  } cases[] = {
      {u"GENERAL", 1.5, u"1,5"},
      {u"GENERAL", 1e20, u"1E+20"},
      {u"GENERAL", -0.25, u"-0,25"},
      {u"0", 2.5, u"3"},
      {u"0.00", 1234.5, u"1234,50"},
      {u"#,##0.00", 1234567.891, u"1.234.567,89"},
      {u"#,##0", -1234, u"-1.234"},
      {u"#,##0_);(#,##0)", -1234, u"(1.234)"},
      {u"0%", 0.256, u"26%"},
      {u"0.00E+00", 12345, u"1,23E+04"},
      {u"##0.0E+0", 12345, u"12,3E+3"},
      {u"#.##", 3, u"3,"},
      {u"0.0#", 2.5, u"2,5"},
      {u"\"₺\"#,##0.00_);-\"₺\"#,##0.00", -12.5, u"-₺12,50"},
      {u"0;-0;\"zero\"", 0, u"zero"},
      {u"# ?/?", 1.5, u"1 1/2"},
      {u"m/d/yy", 45000, u"3/15/23"},
      {u"dd.mm.yyyy hh:mm", 45000.5, u"15.03.2023 12:00"},
      {u"d mmmm yyyy dddd", 45000, u"15 Mart 2023 Çarşamba"},
      {u"h:mm AM/PM", 0.75, u"6:00 ÖS"},
      {u"[h]:mm:ss", 1.5, u"36:00:00"},
      {u"mm:ss.0", 0.5 / 86400, u"00:00,5"},
      {u"m/d/yy", 1, u"1/1/00"},  // serial 1 is 1900-01-01
  };
  // The C library's locale takes no part: the program runs under a Turkish LC_NUMERIC, whose
  // "," as decimal point must not reach the digits (scripts/test makes tr_TR.UTF-8).
  for (const char* locale : {"C", "tr_TR.UTF-8"}) {
    SCOPED_TRACE(locale);
    TScopedCLocale scoped(locale);
    ASSERT_TRUE(scoped.Active()) << "the locale " << locale << " is not installed";
    for (const Case& c : cases) {
      SCOPED_TRACE(ToUtf8(c.code));
      EXPECT_EQ(TdxSpreadSheetNumberFormat(c.code).Format(c.value, tr), c.shown);
    }
  }
  EXPECT_EQ(TdxSpreadSheetNumberFormat(u"0;0;0;\"<\"@\">\"").FormatText(u"x"), u"<x>");
  EXPECT_EQ(TdxSpreadSheetNumberFormat(u"0.00").FormatText(u"x"), u"x");
}

// Every value under every code gives a defined text. NaN and infinities (an infinite
// sum reaches the formatter when column widths are measured) show the number error; a
// date-time code shows "#" for serials it cannot place; fractions take their denominator from
// continued fractions, so ten denominator digits cost no more than one.
TEST(NumberFormat, shouldGiveADefinedTextForHostileValuesAndCodes) {
  TFormatSettings tr = TFormatSettings::Turkish();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double denormal = std::numeric_limits<double>::denorm_min();
  struct Case {
    const char* name;
    const char16_t* code;
    double value;
    UString shown;
  } cases[] = {
      {"NaN, two sections", u"0;0", nan, u"#NUM!"},
      {"NaN, three sections", u"0;-0;\"zero\"", nan, u"#NUM!"},
      {"NaN, general", u"General", nan, u"#NUM!"},
      {"+inf, general", u"General", inf, u"#NUM!"},
      {"-inf, general", u"General", -inf, u"#NUM!"},
      {"+inf, scientific", u"0.00E+00", inf, u"#NUM!"},
      {"-inf, scientific", u"0.00E+00", -inf, u"#NUM!"},
      {"-inf, two sections", u"#,##0;(#,##0)", -inf, u"#NUM!"},
      {"NaN, date", u"dd.mm.yyyy", nan, u"#NUM!"},
      {"inf, fraction", u"# ?/?", inf, u"#NUM!"},
      {"overflow by percent", u"0%%%%%%%%%%", 1e300, u"#NUM!"},
      {"huge, date", u"dd.mm.yyyy", 1e300, u"#"},
      {"after 9999-12-31, month name", u"d mmmm yyyy", 2958466, u"#"},
      {"huge, elapsed hours", u"[h]:mm", 1e300, u"#"},
      {"negative, month name", u"mmm", -1, u"#"},
      {"last day", u"d mmm yyyy", 2958465, u"31 Ara 9999"},
      {"huge, scientific", u"0.00E+00", 1e300, u"1,00E+300"},
      {"denormal, scientific", u"0.00E+00", denormal, u"4,94E-324"},
      {"huge, engineering", u"##0.0E+0", 1e300, u"1,0E+300"},
      {"denormal, general", u"General", -denormal, u"-4,94066E-324"},
      {"40 decimals", u"0.0000000000000000000000000000000000000000", 1.5,
       u"1," + UString(u"5") + UString(39, u'0')},
      {"10 denominator digits", u"#/##########", 0.5, u"1/2"},
      {"12 denominator digits", u"#/############", 0.75, u"3/4"},
      {"9 denominator digits, pi", u"# #/#########", 3.141592653589793, u"3 121642183/859099536"},
      {"best fraction is a semiconvergent", u"#/#", 0.7, u"5/7"},
      {"three digits, pi",
       u"# ???"
       u"/???",
       3.141592653589793, u"3 16/113"},
      {"huge without whole part", u"#/#", 1e20, u"100000000000000000000/1"},
      {"huge with whole part", u"# #/#", 1e20, u"100000000000000000000 "},
      {"fixed denominator", u"# ?/100", 1.5, u"1 50/100"},
      {"fixed denominator beyond a 32-bit int", u"# #/10000000000", 0.5, u"5000000000/10000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToUtf8(TdxSpreadSheetNumberFormat(c.code).Format(c.value, tr)), ToUtf8(c.shown));
  }
}

}  // namespace
}  // namespace halvenk
