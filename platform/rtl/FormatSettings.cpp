/*
 * Holds the program's one set of regional settings in a function-local static optional that stays
 * empty until the first read, when FormatSettings installs the Turkish preset. SetFormatSettings
 * overwrites the stored value, and TScopedFormatSettings saves the settings in use and writes them
 * back when it is destroyed. Turkish and Invariant fill every field except
 * TwoDigitYearCenturyWindow, which keeps its default of 50. DateOrder turns a short date format
 * into the day, month and year order that date parsing uses.
 */
#include "platform/rtl/FormatSettings.h"

#include <algorithm>
#include <optional>

namespace halvenk {

namespace {

// A function-local static is built on its first call, so when it starts does not depend on the
// order in which other files' statics are initialized.
std::optional<TFormatSettings>& Current() {
  static std::optional<TFormatSettings> current;
  return current;
}

}  // namespace

std::array<char, 3> DateOrder(UStringView AShortDateFormat) {
  std::array<char, 3> order{};
  size_t named = 0;
  for (char16_t c : AShortDateFormat) {
    // Only ASCII capitals are lowered, so "MM/dd/yyyy" reads as m, d, y; every letter other than
    // d, m and y is skipped.
    const char16_t lower = (c >= u'A' && c <= u'Z') ? char16_t(c + 0x20) : c;
    if (lower != u'd' && lower != u'm' && lower != u'y') continue;
    const char part = char(lower);
    // A letter already recorded is skipped: in "dd.mm.yyyy" only the first d counts, giving dmy.
    if (std::find(order.begin(), order.begin() + named, part) != order.begin() + named) continue;
    order[named++] = part;
    if (named == order.size()) return order;
  }
  // Fewer than three distinct letters, as in "dd.mm", fall back to dmy.
  return {'d', 'm', 'y'};
}

TFormatSettings TFormatSettings::Turkish() {
  TFormatSettings format_settings;
  format_settings.CurrencyFormat = 0;  // "₺1"
  format_settings.NegCurrFormat = 1;   // "-₺1"
  format_settings.ThousandSeparator = u'.';
  format_settings.DecimalSeparator = u',';
  format_settings.CurrencyDecimals = 2;
  format_settings.DateSeparator = u'.';
  format_settings.TimeSeparator = u':';
  format_settings.ListSeparator = u';';
  format_settings.CurrencyString = u"₺";
  format_settings.ShortDateFormat = u"dd.mm.yyyy";
  format_settings.LongDateFormat = u"d mmmm yyyy dddd";
  format_settings.TimeAMString = u"ÖÖ";
  format_settings.TimePMString = u"ÖS";
  format_settings.ShortTimeFormat = u"hh:nn";
  format_settings.LongTimeFormat = u"hh:nn:ss";
  format_settings.ShortMonthNames = {u"Oca", u"Şub", u"Mar", u"Nis", u"May", u"Haz",
                                     u"Tem", u"Ağu", u"Eyl", u"Eki", u"Kas", u"Ara"};
  format_settings.LongMonthNames = {u"Ocak",   u"Şubat",   u"Mart",  u"Nisan", u"Mayıs", u"Haziran",
                                    u"Temmuz", u"Ağustos", u"Eylül", u"Ekim",  u"Kasım", u"Aralık"};
  format_settings.ShortDayNames = {u"Paz", u"Pzt", u"Sal", u"Çar", u"Per", u"Cum", u"Cmt"};
  format_settings.LongDayNames = {u"Pazar",    u"Pazartesi", u"Salı",     u"Çarşamba",
                                  u"Perşembe", u"Cuma",      u"Cumartesi"};
  return format_settings;
}

TFormatSettings TFormatSettings::Invariant() {
  TFormatSettings format_settings;
  format_settings.CurrencyFormat = 0;
  format_settings.NegCurrFormat = 0;
  format_settings.ThousandSeparator = u',';
  format_settings.DecimalSeparator = u'.';
  format_settings.CurrencyDecimals = 2;
  format_settings.DateSeparator = u'/';
  format_settings.TimeSeparator = u':';
  format_settings.ListSeparator = u',';
  format_settings.CurrencyString = u"\u00A4";
  // Upper-case month letters still count for DateOrder, which gives mdy here.
  format_settings.ShortDateFormat = u"MM/dd/yyyy";
  format_settings.LongDateFormat = u"dddd, dd MMMMM yyyy HH:mm:ss";
  format_settings.TimeAMString = u"AM";
  format_settings.TimePMString = u"PM";
  format_settings.ShortTimeFormat = u"HH:mm";
  format_settings.LongTimeFormat = u"HH:mm:ss";
  format_settings.ShortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                     u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  format_settings.LongMonthNames = {u"January",   u"February", u"March",    u"April",
                                    u"May",       u"June",     u"July",     u"August",
                                    u"September", u"October",  u"November", u"December"};
  format_settings.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  format_settings.LongDayNames = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                  u"Thursday", u"Friday", u"Saturday"};
  return format_settings;
}

const TFormatSettings& FormatSettings() {
  auto& current = Current();
  // Later replacements assign into the same stored object, so a reference returned here sees them.
  if (!current) current = TFormatSettings::Turkish();
  return *current;
}

void SetFormatSettings(const TFormatSettings& ASettings) { Current() = ASettings; }

TScopedFormatSettings::TScopedFormatSettings(const TFormatSettings& ASettings)
    : FPrevious(FormatSettings()) {
  SetFormatSettings(ASettings);
}
TScopedFormatSettings::~TScopedFormatSettings() { SetFormatSettings(FPrevious); }

}  // namespace halvenk
