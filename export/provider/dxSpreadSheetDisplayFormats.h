// Display formats of the grid (date edits, numeric and date-time fields) turned into number
// format codes of the spreadsheet, and the default code of a date-time value that comes
// without a format. Stateless; every conversion reads the regional settings in use
// (FormatSettings()) at the moment it runs.
#pragma once

#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"

namespace halvenk {

class TdxSpreadSheetDisplayFormatConverter {
 public:
  // Date-time letters: "AMPM" (any case) becomes "AM/PM", "n" the minutes "m", "t"/"tt" the
  // short and long times, "z" runs the fraction of a second, "ddddd"/"dddddd" and "C" expand
  // to the converted regional formats ("C" adds the long time only when `AValue` has a time
  // part). Everything else is copied, quoted text included.
  static UString ConvertDateTimeDisplayFormat(UStringView AFormat, TDateTime AValue);
  // Number formats section by section: placeholders, signs and exponents stay, "%" and
  // literal text are escaped or quoted, a thousands separator gets one placeholder before it
  // and three after it.
  static UString ConvertFloatValueDisplayFormat(UStringView AFormat);
};

class TdxSpreadSheetDateTimeFormatHelper {
 public:
  // "C" for a date with a time, the short date for a whole day, the short time for a value
  // without a day part; converted as above.
  static UString GetDefaultFormat(TDateTime AValue);
};

class TdxSpreadSheetNumberFormatSplitter {
 public:
  // The ";"-separated sections of a number format; a ";" inside double quotes or after a
  // backslash does not split. An empty code has no sections; the last section is kept even
  // when empty ("0;" gives "0" and "").
  static std::vector<UString> Split(UStringView AFormatCode);
};

namespace detail {
// One section of a number format, converted (no ";" inside).
UString ConvertFloatValueDisplayFormatSection(UStringView ASection);
}  // namespace detail

}  // namespace halvenk
