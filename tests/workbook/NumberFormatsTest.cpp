#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

#include "WorkbookTestSupport.h"
#include "export/workbook/dxSpreadSheetNumberFormats.h"
#include "export/workbook/dxSpreadSheetNumberFormatter.h"

namespace halvenk {
namespace {

// The positive part of a pattern P with symbol C, by positive currency format number.
const char16_t* const kPositive[4] = {u"CP", u"PC", u"C P", u"P C"};
// The negative part by negative currency format number, for a pattern without a fill.
const char16_t* const kNegative[16] = {
    u"(CP)", u"-CP", u"C-P", u"CP-", u"(PC)", u"-PC", u"P-C", u"PC-",
    u"-P C", u"-C P", u"P C-", u"C P-", u"C -P", u"P- C", u"(C P)", u"(P C)"};
// The wrapped rows (0, 1, 14) for a pattern that begins with a fill asterisk: the symbol and
// the fill go first.
const char16_t* const kNegativeFill[16] = {
    u"C* (R)", u"C* -R", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, u"C * (R)", nullptr};

UString Fill(UStringView AShape, UStringView APattern, UStringView ASymbol) {
  UString out;
  for (char16_t c : AShape) {
    if (c == u'C') out += ASymbol;
    else if (c == u'P') out += APattern;
    else if (c == u'R') out += APattern.substr(2);  // the pattern after its "* "
    else out += c;
  }
  return out;
}

UString Negative(int ANeg, UStringView APattern, UStringView ASymbol) {
  if (APattern.starts_with(u"*") && kNegativeFill[ANeg]) return Fill(kNegativeFill[ANeg], APattern, ASymbol);
  return Fill(kNegative[ANeg], APattern, ASymbol);
}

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

TEST(CurrencyFormatHelper, shouldBuildEveryPositiveAndNegativeLayout) {
  const UString first[] = {u"#,##0", u"* #,##0"};
  for (const char16_t* symbol : {u"₺", u"€"}) {
    for (int pos = 0; pos < 4; ++pos)
      for (int neg = 0; neg < 16; ++neg) {
        SCOPED_TRACE(testing::Message() << ToUtf8(symbol) << " " << pos << "/" << neg);
        TdxSpreadSheetCurrencyFormatHelper helper(symbol, pos, neg);
        UString shown = u"\"" + UString(symbol) + u"\"";
        EXPECT_EQ(helper.GetSymbol(true), shown);
        // Hidden: "_" and a one-character symbol placed after the value, else nothing.
        bool after = neg == 4 || neg == 5 || neg == 6 || neg == 7 || neg == 8 || neg == 10 ||
                     neg == 13 || neg == 15;
        EXPECT_EQ(helper.GetSymbol(false), after ? u"_" + UString(symbol) : UString());
        for (const UString& p : first) {
          EXPECT_EQ(helper.GetPositivePart(p, shown), Fill(kPositive[pos], p, shown));
          EXPECT_EQ(helper.GetNegativePart(p, shown), Negative(neg, p, shown));
        }
        // The codes are the templates filled with those parts.
        UString c = helper.GetSymbol(true), h = helper.GetSymbol(false);
        auto pos_ = [&](UStringView p, UStringView s) { return Fill(kPositive[pos], p, s); };
        auto neg_ = [&](UStringView p, UStringView s) { return Negative(neg, p, s); };
        EXPECT_EQ(helper.GetFormatCode(5), pos_(u"#,##0", c) + u"_);" + neg_(u"#,##0", c));
        EXPECT_EQ(helper.GetFormatCode(6), pos_(u"#,##0", c) + u"_);[Red]" + neg_(u"#,##0", c));
        EXPECT_EQ(helper.GetFormatCode(7), pos_(u"#,##0.00", c) + u"_);" + neg_(u"#,##0.00", c));
        EXPECT_EQ(helper.GetFormatCode(8), pos_(u"#,##0.00", c) + u"_);[Red]" + neg_(u"#,##0.00", c));
        for (int id : {41, 42, 43, 44}) {
          UString s = id == 42 || id == 44 ? c : h;
          UString p1 = id <= 42 ? u"* #,##0" : u"* #,##0.00";
          UString p2 = id <= 42 ? u"* \"-\"" : u"* \"-\"??";
          EXPECT_EQ(helper.GetFormatCode(id),
                    u"_(" + pos_(p1, s) + u"_);_(" + neg_(p1, s) + u";_(" + pos_(p2, s) + u"_);_(@_)");
        }
      }
  }
  EXPECT_EQ(TdxSpreadSheetCurrencyFormatHelper(u"TL", 3, 8).GetSymbol(false), u"");  // two characters
  EXPECT_EQ(TdxSpreadSheetCurrencyFormatHelper(u"", 0, 0).GetSymbol(true), u"");
  EXPECT_EQ(TdxSpreadSheetCurrencyFormatHelper(u"₺", 0, 1).GetFormatCode(9), u"");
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
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 41, 42, 43, 44, 9, 10, 11, 12, 13, 14, 15,
                                   16, 17, 18, 19, 20, 21, 22, 37, 38, 39, 40, 45, 46, 47, 48, 49}));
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
      {u"GENERAL", false, false},    {u"0.00", false, false},        {u"@", false, true},
      {u"m/d/yy", true, false},      {u"h:mm AM/PM", true, false},   {u"[h]:mm:ss", true, false},
      {u"dd.mm.yyyy", true, false},  {u"\"day\" 0", false, false},   {u"#,##0 \"TL\"", false, false},
      {u"0;-0;;@", false, false},    {u"[Red]0.00", false, false},   {u"\\d0", false, false},
      {u"mm:ss.0", true, false},     {u"\"₺\"#,##0_);-\"₺\"#,##0", false, false},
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
      {"three digits, pi", u"# ???" u"/???", 3.141592653589793, u"3 16/113"},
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
