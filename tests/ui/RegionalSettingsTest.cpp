/*
 * Checks that the workbook's format settings are read from a toolkit locale, and that the process
 * locale is chosen from the environment. The first test builds settings for four locales and
 * compares their separators, currency conventions and a formatted date; it then reads a date and
 * time back through StrToDateTime. The second test sets LC_ALL, LC_TIME and LANG case by case,
 * reads ProcessLocale, and finally restores the saved environment.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include <cstdlib>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/RegionalSettings.h"

namespace halvenk {
namespace {

// Each case lists every convention the locale must yield, so one row fails with its locale name in
// the trace.
TEST(FormatSettingsFromLocale, shouldReadTheLocalesCldrConventions) {
  struct Case {
    const char* locale;
    const char16_t* short_date;
    char16_t date_sep, time_sep, decimal, thousands, list;
    const char16_t* currency;
    int currency_format, neg_curr_format;
    const char16_t* a_date;  // 1 February 2023 in the short date
  } cases[] = {
      // The C locale keeps the workstation's Turkish settings.
      {"C", u"dd.mm.yyyy", u'.', u':', u',', u'.', u';', u"₺", 0, 1, u"01.02.2023"},
      {"tr_TR", u"d.mm.yyyy", u'.', u':', u',', u'.', u';', u"₺", 0, 1, u"1.02.2023"},
      {"en_US", u"m/d/yy", u'/', u':', u'.', u',', u',', u"$", 0, 1, u"2/1/23"},
      {"de_DE", u"dd.mm.yy", u'.', u':', u',', u'.', u';', u"€", 3, 8, u"01.02.23"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // A fresh QLocale is built from the Latin-1 name for each case, so no state carries over from
    // the previous row.
    const TFormatSettings fs = FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale)));
    EXPECT_EQ(fs.ShortDateFormat, c.short_date);
    EXPECT_EQ(fs.DateSeparator, c.date_sep);
    EXPECT_EQ(fs.TimeSeparator, c.time_sep);
    EXPECT_EQ(fs.DecimalSeparator, c.decimal);
    EXPECT_EQ(fs.ThousandSeparator, c.thousands);
    EXPECT_EQ(fs.ListSeparator, c.list);
    EXPECT_EQ(fs.CurrencyString, c.currency);
    EXPECT_EQ(fs.CurrencyFormat, c.currency_format);
    EXPECT_EQ(fs.NegCurrFormat, c.neg_curr_format);
    EXPECT_EQ(fs.CurrencyDecimals, 2);
    // The same date yields different texts per locale: "1.02.2023" for tr_TR, "2/1/23" for en_US
    // and "01.02.23" for de_DE, which follow from each locale's short date format.
    const TDateTime date = EncodeDate(2023, 2, 1);
    EXPECT_EQ(DateToStr(date, fs), c.a_date);
    // What the settings write, the conversion of the dated runs reads back.
    EXPECT_EQ(StrToDateTime(DateToStr(date, fs) + u" " + u"23" + fs.TimeSeparator + u"59" +
                                fs.TimeSeparator + u"59",
                            fs),
              date + EncodeTime(23, 59, 59, 0));
  }
  // Name tables are checked only for tr_TR; index 0 of the day names is Sunday, and index 1 of the
  // month names is February.
  const TFormatSettings tr = FormatSettingsFromLocale(QLocale(QStringLiteral("tr_TR")));
  EXPECT_EQ(tr.LongMonthNames[1], u"Şubat");
  EXPECT_EQ(tr.LongDayNames[0], u"Pazar");  // Sunday first
  EXPECT_EQ(tr.LongTimeFormat, u"hh:nn:ss");
}

TEST(ProcessLocale, shouldFollowLcAllThenLcTimeThenLang) {
  struct Case {
    const char *lc_all, *lc_time, *lang, *expected;
  } cases[] = {
      {"tr_TR.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "tr_TR"},
      {nullptr, "en_US.UTF-8", "tr_TR.UTF-8", "en_US"},
      {nullptr, nullptr, "de_DE.UTF-8@euro", "de_DE"},
      {"C.UTF-8", nullptr, "tr_TR.UTF-8", "C"},
      {nullptr, nullptr, nullptr, "C"},
  };
  // qgetenv gives a null array for an unset variable, which the restore loop below uses to tell
  // unsetting apart from writing back a value.
  const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_TIME"), qgetenv("LANG")};
  const char* names[] = {"LC_ALL", "LC_TIME", "LANG"};
  for (const Case& c : cases) {
    const char* values[] = {c.lc_all, c.lc_time, c.lang};
    for (int i = 0; i < 3; ++i) {
      // A null case entry unsets the variable, so a value left over from the previous case cannot
      // decide the result.
      if (values[i]) qputenv(names[i], values[i]);
      else qunsetenv(names[i]);
    }
    // The expected name drops the codeset and modifier, e.g. "de_DE.UTF-8@euro" gives "de_DE", and
    // a set LC_ALL wins even when LC_TIME and LANG are also set.
    EXPECT_EQ(ProcessLocale().name(), QString::fromLatin1(c.expected)) << c.expected;
  }
  for (int i = 0; i < 3; ++i) {
    if (saved[i].isNull()) qunsetenv(names[i]);
    else qputenv(names[i], saved[i]);
  }
}

}  // namespace
}  // namespace halvenk
