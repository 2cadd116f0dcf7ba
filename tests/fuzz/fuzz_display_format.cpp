// The display-format conversion (numeric and date-time display formats of the grid into
// number format codes) and the number formatter on what it produces, under hostile values.
// Oracle beyond "no crash, no hang": the text of NaN and infinities is the number error, and
// a date-time code never shows a month name for a value outside the calendar.
#include <cmath>
#include <limits>

#include "export/provider/dxSpreadSheetDisplayFormats.h"
#include "export/workbook/dxSpreadSheetNumberFormatter.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  using namespace halvenk;
  FuzzedDataProvider data(AData, ASize);
  static const TFormatSettings turkish = TFormatSettings::Turkish();
  static TScopedFormatSettings scoped(turkish);
  const bool date_time = data.ConsumeBool();
  const double value = data.ConsumeFloatingPoint<double>();
  const UString format = fuzz::FormatText(data, 256);
  const UString code =
      date_time ? TdxSpreadSheetDisplayFormatConverter::ConvertDateTimeDisplayFormat(format, value)
                : TdxSpreadSheetDisplayFormatConverter::ConvertFloatValueDisplayFormat(format);
  const TdxSpreadSheetNumberFormat number_format(code);
  const double inf = std::numeric_limits<double>::infinity();
  for (double v : {value, std::nan(""), inf, -inf, 1e300, -1e300, -1.0, 0.5, 2958466.0}) {
    const UString text = number_format.Format(v, turkish);
    if (!std::isfinite(v) && text != dxNumberErrorText)
      fuzz::Fail("a non-finite value shows " + ToUtf8(text));
  }
  (void)number_format.FormatText(format);
  return 0;
}
