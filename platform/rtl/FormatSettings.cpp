#include "platform/rtl/FormatSettings.h"

#include <optional>

namespace halvenk {

namespace {

std::optional<TFormatSettings>& Current() {
  static std::optional<TFormatSettings> current;
  return current;
}

}  // namespace

TFormatSettings TFormatSettings::Turkish() {
  TFormatSettings fs;
  fs.CurrencyFormat = 0;  // "₺1"
  fs.NegCurrFormat = 1;   // "-₺1"
  fs.ThousandSeparator = u'.';
  fs.DecimalSeparator = u',';
  fs.CurrencyDecimals = 2;
  fs.DateSeparator = u'.';
  fs.TimeSeparator = u':';
  fs.ListSeparator = u';';
  fs.CurrencyString = u"₺";
  fs.ShortDateFormat = u"dd.mm.yyyy";
  fs.LongDateFormat = u"d mmmm yyyy dddd";
  fs.TimeAMString = u"ÖÖ";
  fs.TimePMString = u"ÖS";
  fs.ShortTimeFormat = u"hh:nn";
  fs.LongTimeFormat = u"hh:nn:ss";
  fs.ShortMonthNames = {u"Oca", u"Şub", u"Mar", u"Nis", u"May", u"Haz",
                        u"Tem", u"Ağu", u"Eyl", u"Eki", u"Kas", u"Ara"};
  fs.LongMonthNames = {u"Ocak",   u"Şubat",   u"Mart",  u"Nisan", u"Mayıs", u"Haziran",
                       u"Temmuz", u"Ağustos", u"Eylül", u"Ekim",  u"Kasım", u"Aralık"};
  fs.ShortDayNames = {u"Paz", u"Pzt", u"Sal", u"Çar", u"Per", u"Cum", u"Cmt"};
  fs.LongDayNames = {u"Pazar", u"Pazartesi", u"Salı", u"Çarşamba",
                     u"Perşembe", u"Cuma", u"Cumartesi"};
  return fs;
}

TFormatSettings TFormatSettings::Invariant() {
  TFormatSettings fs;
  fs.CurrencyFormat = 0;
  fs.NegCurrFormat = 0;
  fs.ThousandSeparator = u',';
  fs.DecimalSeparator = u'.';
  fs.CurrencyDecimals = 2;
  fs.DateSeparator = u'/';
  fs.TimeSeparator = u':';
  fs.ListSeparator = u',';
  fs.CurrencyString = u"\u00A4";
  fs.ShortDateFormat = u"MM/dd/yyyy";
  fs.LongDateFormat = u"dddd, dd MMMMM yyyy HH:mm:ss";
  fs.TimeAMString = u"AM";
  fs.TimePMString = u"PM";
  fs.ShortTimeFormat = u"HH:mm";
  fs.LongTimeFormat = u"HH:mm:ss";
  fs.ShortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                        u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  fs.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                       u"July",    u"August",   u"September", u"October", u"November", u"December"};
  fs.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  fs.LongDayNames = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday",
                     u"Thursday", u"Friday", u"Saturday"};
  return fs;
}

const TFormatSettings& FormatSettings() {
  auto& current = Current();
  if (!current) current = TFormatSettings::Turkish();
  return *current;
}

void SetFormatSettings(const TFormatSettings& settings) { Current() = settings; }

TScopedFormatSettings::TScopedFormatSettings(const TFormatSettings& settings)
    : previous_(FormatSettings()) {
  SetFormatSettings(settings);
}
TScopedFormatSettings::~TScopedFormatSettings() { SetFormatSettings(previous_); }

}  // namespace halvenk
