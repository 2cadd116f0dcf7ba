#include "platform/rtl/FormatSettings.h"

#include <langinfo.h>
#include <locale.h>

#include <memory>
#include <optional>
#include <string>

namespace halvenk {

namespace {

std::optional<TFormatSettings>& Current() {
  static std::optional<TFormatSettings> current;
  return current;
}

bool IsCLocale(const char* name) {
  if (!name) return true;
  std::string n = name;
  return n.empty() || n == "C" || n == "POSIX" || n.rfind("C.", 0) == 0;
}

// Converts a strftime date or time pattern into the runtime's format letters.
UString StrftimeToFormat(const std::string& pattern, char16_t& separator) {
  UString out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c != '%') {
      if (c == '/' || c == '.' || c == '-' || c == ':') separator = char16_t(c);
      out.push_back(char16_t(static_cast<unsigned char>(c)));
      continue;
    }
    if (++i >= pattern.size()) break;
    char f = pattern[i];
    if (f == 'E' || f == 'O' || f == '-' || f == '_' || f == '0') {
      if (++i >= pattern.size()) break;
      f = pattern[i];
    }
    switch (f) {
      case 'd': out += u"dd"; break;
      case 'e': out += u"d"; break;
      case 'm': out += u"mm"; break;
      case 'b': case 'h': out += u"mmm"; break;
      case 'B': out += u"mmmm"; break;
      case 'y': out += u"yy"; break;
      case 'Y': out += u"yyyy"; break;
      case 'a': out += u"ddd"; break;
      case 'A': out += u"dddd"; break;
      case 'H': out += u"hh"; break;
      case 'I': out += u"hh"; break;
      case 'l': out += u"h"; break;
      case 'M': out += u"nn"; break;
      case 'S': out += u"ss"; break;
      case 'p': out += u"AMPM"; break;
      case 'T': out += u"hh:nn:ss"; separator = u':'; break;
      case 'R': out += u"hh:nn"; separator = u':'; break;
      case 'D': out += u"mm/dd/yy"; separator = u'/'; break;
      case 'F': out += u"yyyy-mm-dd"; separator = u'-'; break;
      case 'r': out += u"hh:nn:ss AMPM"; separator = u':'; break;
      case '%': out += u"%"; break;
      default: break;
    }
  }
  return out;
}

// Drops the seconds of a long time format for the short one ("hh:nn:ss" -> "hh:nn").
UString ShortTimeFrom(const UString& long_time) {
  size_t s = long_time.find(u"ss");
  if (s == UString::npos) return long_time;
  size_t start = s;
  if (start > 0 && (long_time[start - 1] == u':' || long_time[start - 1] == u'.')) --start;
  UString out = long_time.substr(0, start) + long_time.substr(s + 2);
  return out;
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

TFormatSettings TFormatSettings::FromProcessLocale() {
  const char* time_name = setlocale(LC_TIME, nullptr);
  const char* numeric_name = setlocale(LC_NUMERIC, nullptr);
  const char* monetary_name = setlocale(LC_MONETARY, nullptr);
  TFormatSettings fs = Turkish();
  if (IsCLocale(time_name) && IsCLocale(numeric_name) && IsCLocale(monetary_name)) return fs;

  auto query = [](int category_mask, const char* name, auto&& reader) {
    locale_t loc = newlocale(category_mask, name, locale_t(0));
    if (!loc) return;
    reader(loc);
    freelocale(loc);
  };
  if (!IsCLocale(time_name)) {
    query(LC_TIME_MASK, time_name, [&](locale_t loc) {
      char16_t date_sep = fs.DateSeparator;
      fs.ShortDateFormat = StrftimeToFormat(nl_langinfo_l(D_FMT, loc), date_sep);
      fs.DateSeparator = date_sep;
      char16_t time_sep = fs.TimeSeparator;
      fs.LongTimeFormat = StrftimeToFormat(nl_langinfo_l(T_FMT, loc), time_sep);
      fs.TimeSeparator = time_sep;
      fs.ShortTimeFormat = ShortTimeFrom(fs.LongTimeFormat);
      char16_t ignored = 0;
      fs.LongDateFormat = StrftimeToFormat(nl_langinfo_l(D_FMT, loc), ignored);
      fs.TimeAMString = FromUtf8(nl_langinfo_l(AM_STR, loc));
      fs.TimePMString = FromUtf8(nl_langinfo_l(PM_STR, loc));
      for (int m = 0; m < 12; ++m) {
        fs.ShortMonthNames[m] = FromUtf8(nl_langinfo_l(nl_item(ABMON_1 + m), loc));
        fs.LongMonthNames[m] = FromUtf8(nl_langinfo_l(nl_item(MON_1 + m), loc));
      }
      for (int d = 0; d < 7; ++d) {
        fs.ShortDayNames[d] = FromUtf8(nl_langinfo_l(nl_item(ABDAY_1 + d), loc));
        fs.LongDayNames[d] = FromUtf8(nl_langinfo_l(nl_item(DAY_1 + d), loc));
      }
    });
  }
  if (!IsCLocale(numeric_name)) {
    query(LC_NUMERIC_MASK, numeric_name, [&](locale_t loc) {
      UString dec = FromUtf8(nl_langinfo_l(RADIXCHAR, loc));
      UString thou = FromUtf8(nl_langinfo_l(THOUSEP, loc));
      if (!dec.empty()) fs.DecimalSeparator = dec[0];
      fs.ThousandSeparator = thou.empty() ? (fs.DecimalSeparator == u',' ? u'.' : u',') : thou[0];
      fs.ListSeparator = fs.DecimalSeparator == u',' ? u';' : u',';
    });
  }
  if (!IsCLocale(monetary_name)) {
    query(LC_MONETARY_MASK, monetary_name, [&](locale_t loc) {
      fs.CurrencyString = FromUtf8(nl_langinfo_l(CRNCYSTR, loc));
      if (!fs.CurrencyString.empty() &&
          (fs.CurrencyString[0] == u'-' || fs.CurrencyString[0] == u'+' ||
           fs.CurrencyString[0] == u'.'))
        fs.CurrencyString.erase(0, 1);
      int digits = static_cast<unsigned char>(*nl_langinfo_l(__FRAC_DIGITS, loc));
      if (digits >= 0 && digits <= 4) fs.CurrencyDecimals = uint8_t(digits);
      bool p_before = *nl_langinfo_l(__P_CS_PRECEDES, loc) == 1;
      bool p_space = *nl_langinfo_l(__P_SEP_BY_SPACE, loc) == 1;
      bool n_before = *nl_langinfo_l(__N_CS_PRECEDES, loc) == 1;
      bool n_space = *nl_langinfo_l(__N_SEP_BY_SPACE, loc) == 1;
      int n_sign = *nl_langinfo_l(__N_SIGN_POSN, loc);
      fs.CurrencyFormat = uint8_t(p_before ? (p_space ? 2 : 0) : (p_space ? 3 : 1));
      // Sign positions: 0 parentheses, 1 before all, 2 after all, 3 before symbol, 4 after it.
      if (n_before) {
        if (n_sign == 0) fs.NegCurrFormat = n_space ? 14 : 0;
        else if (n_sign == 1 || n_sign == 3) fs.NegCurrFormat = n_space ? 9 : 1;
        else if (n_sign == 2) fs.NegCurrFormat = n_space ? 11 : 3;
        else fs.NegCurrFormat = n_space ? 12 : 2;
      } else {
        if (n_sign == 0) fs.NegCurrFormat = n_space ? 15 : 4;
        else if (n_sign == 1) fs.NegCurrFormat = n_space ? 8 : 5;
        else if (n_sign == 2 || n_sign == 4) fs.NegCurrFormat = n_space ? 10 : 7;
        else fs.NegCurrFormat = n_space ? 13 : 6;
      }
    });
  }
  return fs;
}

const TFormatSettings& FormatSettings() {
  auto& current = Current();
  if (!current) current = TFormatSettings::FromProcessLocale();
  return *current;
}

void SetFormatSettings(const TFormatSettings& settings) { Current() = settings; }

TScopedFormatSettings::TScopedFormatSettings(const TFormatSettings& settings)
    : previous_(FormatSettings()) {
  SetFormatSettings(settings);
}
TScopedFormatSettings::~TScopedFormatSettings() { SetFormatSettings(previous_); }

}  // namespace halvenk
