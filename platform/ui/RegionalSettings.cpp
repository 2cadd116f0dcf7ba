#include "platform/ui/RegionalSettings.h"

#include <QLocale>
#include <QString>

#include "platform/ui/QtStrings.h"

namespace halvenk {

namespace {

// Turns a CLDR date or time pattern ("d.MM.y", "HH:mm") into the runtime's letters
// ("d.mm.yyyy", "hh:nn") and reports the first literal between two fields as the separator.
UString FromLocalePattern(const QString& APattern, char16_t& ASeparator) {
  UString out;
  bool separator_seen = false;
  for (qsizetype i = 0; i < APattern.size();) {
    const QChar c = APattern[i];
    qsizetype run = 1;
    while (i + run < APattern.size() && APattern[i + run] == c) ++run;
    switch (c.unicode()) {
      case u'd': out += run >= 2 ? u"dd" : u"d"; break;
      case u'M':
      case u'L': out += run >= 4 ? u"mmmm" : run == 3 ? u"mmm" : run == 2 ? u"mm" : u"m"; break;
      case u'y': out += run == 2 ? u"yy" : u"yyyy"; break;
      case u'H':
      case u'h': out += run >= 2 ? u"hh" : u"h"; break;
      case u'm': out += run >= 2 ? u"nn" : u"n"; break;
      case u's': out += run >= 2 ? u"ss" : u"s"; break;
      case u'a':
      case u'A': out += u"ampm"; break;
      case u'\'': {
        qsizetype close = APattern.indexOf(QChar(u'\''), i + 1);
        if (close < 0) close = APattern.size();
        out += FromQString(APattern.mid(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
      default:
        if (c.isLetter()) break;  // fields the runtime has no letter for (era, zone, week day)
        for (qsizetype k = 0; k < run; ++k) out.push_back(char16_t(c.unicode()));
        if (!separator_seen && !c.isSpace()) {
          ASeparator = char16_t(c.unicode());
          separator_seen = true;
        }
        break;
    }
    i += run;
  }
  return out;
}

// Spaces of any width as the plain blank, the minus sign as the hyphen, so that the layouts
// below compare with the text the locale writes.
QString Normalized(QString AText, const QLocale& ALocale) {
  AText.replace(QChar(0x00A0), QChar(u' '));
  AText.replace(QChar(0x202F), QChar(u' '));
  AText.replace(ALocale.negativeSign(), QStringLiteral("-"));
  return AText;
}

// The position of the amount and the symbol in the locale's own writing of one unit, as the
// runtime's layout number. A negative amount is that layout after the minus sign, as CLDR's
// standard currency patterns have it (the toolkit writes negatives in the accounting style,
// in parentheses, for some locales).
void ReadCurrencyLayouts(const QLocale& ALocale, TFormatSettings& ASettings) {
  const QString symbol = ALocale.currencySymbol(QLocale::CurrencySymbol);
  if (symbol.isEmpty()) return;
  QString positive = Normalized(ALocale.toCurrencyString(1.0, symbol, 0), ALocale);
  positive.replace(symbol, QStringLiteral("$"));
  positive.replace(ALocale.toString(1), QStringLiteral("1"));
  struct TLayout {
    const char* Text;
    uint8_t Positive, Negative;
  };
  static const TLayout kLayouts[] = {{"$1", 0, 1}, {"1$", 1, 5}, {"$ 1", 2, 9}, {"1 $", 3, 8}};
  for (const TLayout& layout : kLayouts)
    if (positive == QLatin1String(layout.Text)) {
      ASettings.CurrencyFormat = layout.Positive;
      ASettings.NegCurrFormat = layout.Negative;
    }
  // The currency's digits: those the locale writes after the decimal separator by default.
  const QString amount = ALocale.toCurrencyString(1.0, symbol);
  const qsizetype point = amount.indexOf(ALocale.decimalPoint());
  int digits = 0;
  if (point >= 0)
    for (qsizetype i = point + ALocale.decimalPoint().size();
         i < amount.size() && amount[i].isDigit(); ++i)
      ++digits;
  if (digits <= 4) ASettings.CurrencyDecimals = uint8_t(digits);
  ASettings.CurrencyString = FromQString(symbol);
}

char16_t FirstUnit(const QString& AText, char16_t AFallback) {
  return AText.isEmpty() ? AFallback : char16_t(AText.at(0).unicode());
}

}  // namespace

TFormatSettings FormatSettingsFromLocale(const QLocale& ALocale) {
  TFormatSettings fs = TFormatSettings::Turkish();
  if (ALocale.language() == QLocale::C) return fs;

  char16_t date_separator = fs.DateSeparator;
  fs.ShortDateFormat = FromLocalePattern(ALocale.dateFormat(QLocale::ShortFormat), date_separator);
  fs.DateSeparator = date_separator;
  char16_t ignored = 0;
  fs.LongDateFormat = FromLocalePattern(ALocale.dateFormat(QLocale::LongFormat), ignored);
  char16_t time_separator = fs.TimeSeparator;
  fs.ShortTimeFormat = FromLocalePattern(ALocale.timeFormat(QLocale::ShortFormat), time_separator);
  fs.TimeSeparator = time_separator;
  // The long time adds the seconds to the short one (the locale's long time names the zone).
  {
    UString long_time = fs.ShortTimeFormat;
    const size_t minutes = long_time.find(u"nn");
    if (minutes != UString::npos)
      long_time.insert(minutes + 2, UString(1, fs.TimeSeparator) + u"ss");
    fs.LongTimeFormat = long_time;
  }
  fs.TimeAMString = FromQString(ALocale.amText());
  fs.TimePMString = FromQString(ALocale.pmText());

  fs.DecimalSeparator = FirstUnit(ALocale.decimalPoint(), fs.DecimalSeparator);
  fs.ThousandSeparator =
      FirstUnit(ALocale.groupSeparator(), fs.DecimalSeparator == u',' ? u'.' : u',');
  fs.ListSeparator = fs.DecimalSeparator == u',' ? u';' : u',';
  ReadCurrencyLayouts(ALocale, fs);

  for (int m = 0; m < 12; ++m) {
    fs.ShortMonthNames[size_t(m)] = FromQString(ALocale.monthName(m + 1, QLocale::ShortFormat));
    fs.LongMonthNames[size_t(m)] = FromQString(ALocale.monthName(m + 1, QLocale::LongFormat));
  }
  // The toolkit counts days from Monday (1) to Sunday (7); the runtime from Sunday.
  for (int d = 0; d < 7; ++d) {
    const int day = d == 0 ? 7 : d;
    fs.ShortDayNames[size_t(d)] = FromQString(ALocale.dayName(day, QLocale::ShortFormat));
    fs.LongDayNames[size_t(d)] = FromQString(ALocale.dayName(day, QLocale::LongFormat));
  }
  return fs;
}

QLocale ProcessLocale() {
  // The date order is the one that matters most; LC_TIME names it unless LC_ALL overrides.
  for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
    QByteArray value = qgetenv(name);
    if (value.isEmpty()) continue;
    const qsizetype dot = value.indexOf('.');
    if (dot >= 0) value.truncate(dot);
    const qsizetype at = value.indexOf('@');
    if (at >= 0) value.truncate(at);
    if (value == "C" || value == "POSIX") return QLocale::c();
    return QLocale(QString::fromLatin1(value));
  }
  return QLocale::c();
}

void InstallRegionalSettings() { SetFormatSettings(FormatSettingsFromLocale(ProcessLocale())); }

}  // namespace halvenk
