// Regional settings: how dates, times, numbers and amounts are written and read.
#pragma once

#include <array>

#include "platform/rtl/Strings.h"

namespace halvenk {

struct TFormatSettings {
  // Positive amount layout: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
  uint8_t CurrencyFormat = 0;
  // Negative amount layout 0..15: 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$",
  // 6 "1-$", 7 "1$-", 8 "-1 $", 9 "-$ 1", 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $",
  // 14 "($ 1)", 15 "(1 $)".
  uint8_t NegCurrFormat = 1;
  char16_t ThousandSeparator = u'.';
  char16_t DecimalSeparator = u',';
  uint8_t CurrencyDecimals = 2;
  char16_t DateSeparator = u'.';
  char16_t TimeSeparator = u':';
  char16_t ListSeparator = u';';
  UString CurrencyString;
  UString ShortDateFormat;
  UString LongDateFormat;
  UString TimeAMString;
  UString TimePMString;
  UString ShortTimeFormat;
  UString LongTimeFormat;
  std::array<UString, 12> ShortMonthNames;
  std::array<UString, 12> LongMonthNames;
  std::array<UString, 7> ShortDayNames;  // Sunday first
  std::array<UString, 7> LongDayNames;
  int TwoDigitYearCenturyWindow = 50;

  // The Turkish regional settings of the workstation: dd.mm.yyyy, "." and ":" separators,
  // "," decimal, "." thousands, "₺" before the amount, ";" list separator.
  static TFormatSettings Turkish();
  // Culture-neutral settings: "." decimal, "," thousands, mm/dd/yyyy, English names.
  static TFormatSettings Invariant();
};

// The order of day, month and year in a short date format, as the letters 'd', 'm' and 'y' in
// the order the format first names each (either letter case), read over the whole format:
// "d.mm.yyyy" is dmy, "m/d/yy" mdy, "yyyy-mm-dd" ymd. A format that does not name all three
// gives the workstation's Turkish order, dmy. Dates are read and typed in this order.
std::array<char, 3> DateOrder(UStringView AShortDateFormat);

// The settings in use by the program. A program with the window toolkit reads them from the
// locale data of the process locale at start-up and installs them here; until then, and in a
// program that installs none, the Turkish settings hold. The C library's locale tables are not
// read: their Turkish date is written %d-%m-%Y, which no editor of this program produces.
const TFormatSettings& FormatSettings();
// Replaces the settings in use (start-up and tests).
void SetFormatSettings(const TFormatSettings& ASettings);

// Installs settings for the lifetime of the object and restores the previous ones (tests).
class TScopedFormatSettings {
 public:
  explicit TScopedFormatSettings(const TFormatSettings& ASettings);
  ~TScopedFormatSettings();
  TScopedFormatSettings(const TScopedFormatSettings&) = delete;
  TScopedFormatSettings& operator=(const TScopedFormatSettings&) = delete;

 private:
  TFormatSettings FPrevious;
};

}  // namespace halvenk
