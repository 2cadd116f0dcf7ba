// Text to date-time, FormatFloat and FormatDateTime under varied regional settings (Turkish,
// day/month/year with "/", month first with AM/PM, year first with "-"). Oracle: a date-time
// of the calendar formatted with the Turkish date and time parses back to the same second.
#include <cmath>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/fuzz/FuzzSupport.h"

namespace halvenk {
namespace {

// Kind 0, and any other value, keeps the Turkish settings. Kinds 1 to 3 each change separators,
// date order or the AM/PM time format.
TFormatSettings Settings(int AKind) {
  TFormatSettings fs = TFormatSettings::Turkish();
  switch (AKind) {
    case 1:
      fs.DateSeparator = u'/';
      fs.ShortDateFormat = u"dd/mm/yyyy";
      break;
    case 2:
      fs.DateSeparator = u'/';
      fs.ShortDateFormat = u"m/d/yy";
      fs.LongTimeFormat = u"h:nn:ss AMPM";
      fs.TimeAMString = u"AM";
      fs.TimePMString = u"PM";
      fs.DecimalSeparator = u'.';
      fs.ThousandSeparator = u',';
      break;
    case 3:
      fs.DateSeparator = u'-';
      fs.ShortDateFormat = u"yyyy-mm-dd";
      fs.TimeSeparator = u'.';
      fs.TwoDigitYearCenturyWindow = 50;
      break;
    default: break;
  }
  return fs;
}

// Formats to whole seconds with the Turkish settings, parses the text back, and compares it with
// the value's own second encoded with zero milliseconds. Values outside the calendar are skipped.
void CheckTurkishRoundTrip(double AValue) {
  if (!IsInCalendar(AValue)) return;
  static const TFormatSettings tr = TFormatSettings::Turkish();
  const UString text = FormatDateTime(u"dd.mm.yyyy hh:nn:ss", AValue, tr);
  TDateTime back = 0;
  if (!TryStrToDateTime(text, back, tr)) fuzz::Fail("'" + ToUtf8(text) + "' does not parse back");
  TDateParts d;
  TTimeParts t;
  DecodeDateTime(AValue, d, t);
  if (d.Year == 0) return;  // rounds past the last millisecond of 9999
  const TDateTime second = EncodeDateTime(d.Year, d.Month, d.Day, t.Hour, t.Minute, t.Second, 0);
  if (back != second) fuzz::Fail("'" + ToUtf8(text) + "' parses to another second");
}

}  // namespace
}  // namespace halvenk

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  using namespace halvenk;
  FuzzedDataProvider data(AData, ASize);
  // The first input bytes pick the regional settings for the rest of the run.
  const TFormatSettings fs = Settings(data.ConsumeIntegralInRange(0, 3));
  // Half the runs use any double, including NaN and infinities, and the other half a range around
  // the calendar.
  const double value = data.ConsumeBool() ? data.ConsumeFloatingPoint<double>()
                                          : data.ConsumeFloatingPointInRange(-700000.0, 3000000.0);
  CheckTurkishRoundTrip(value);
  // The results are discarded; these calls only have to finish without a crash.
  const UString format = fuzz::FormatText(data, 128);
  (void)FormatDateTime(format, value, fs);
  (void)FormatFloat(format, value, fs);
  const UString text = fuzz::FormatText(data, 64);
  TDateTime parsed;
  // Any text that parses must land inside the calendar. The other parsers' results are not
  // checked.
  if (TryStrToDateTime(text, parsed, fs) && !IsInCalendar(parsed))
    fuzz::Fail("parsed outside the calendar");
  (void)TryStrToDate(text, parsed, fs);
  (void)TryStrToTime(text, parsed, fs);
  double number;
  (void)TryStrToFloat(text, number, fs);
  return 0;
}
