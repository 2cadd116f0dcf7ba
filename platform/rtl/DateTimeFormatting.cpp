// Date-times to text with the format letters and the regional settings.
#include "platform/rtl/Conversions.h"

namespace halvenk {

namespace {

void AppendNumber(UString& AOut, int AValue, int AMinDigits) {
  UString digits = UIntToStr(uint64_t(AValue < 0 ? 0 : AValue));
  while (int(digits.size()) < AMinDigits) digits.insert(digits.begin(), u'0');
  AOut += digits;
}

bool StartsWithNoCase(UStringView AText, size_t APos, UStringView AWhat) {
  if (APos + AWhat.size() > AText.size()) return false;
  return SameText(AText.substr(APos, AWhat.size()), AWhat);
}

// Whether an am/pm specifier follows in the rest of the format (12-hour clock).
bool HasAmPmAhead(UStringView AFormat, size_t APos) {
  char16_t quote = 0;
  for (size_t i = APos; i < AFormat.size(); ++i) {
    char16_t c = AFormat[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
      continue;
    }
    if (c == u'a' || c == u'A') {
      if (StartsWithNoCase(AFormat, i, u"am/pm") || StartsWithNoCase(AFormat, i, u"a/p") ||
          StartsWithNoCase(AFormat, i, u"ampm"))
        return true;
    }
  }
  return false;
}

// Writes one format into AOut, a group of format letters at a time. "c", "ddddd", "dddddd"
// and "t"/"tt" write the regional formats, nested two levels deep at most.
class TDateTimeWriter {
 public:
  TDateTimeWriter(UString& AOut, TDateTime AValue, const TFormatSettings& AFormatSettings)
      : FOut(AOut), FValue(AValue), FFormatSettings(AFormatSettings) {
    DecodeDateTime(AValue, FDate, FTime);
  }

  void Write(UStringView AFormat);

 private:
  size_t WriteGroup(char16_t AToken, char16_t AChar);
  // The length of the run of ALetter (either case) that starts at the current position.
  size_t Run(char16_t ALetter) const;
  size_t WriteYear();
  size_t WriteMonth();
  size_t WriteDay();
  size_t WriteHour();
  // Minutes ("n", or "m" after an hour), seconds and milliseconds.
  size_t WriteTimePart(char16_t ALetter, int AValue, int AWideDigits);
  size_t WriteRegionalTime();
  size_t WriteRegionalDateTime();
  size_t WriteAmPm();
  size_t WriteQuoted(char16_t AQuote);
  void WriteNested(UStringView AFormat);

  UString& FOut;
  TDateTime FValue;
  const TFormatSettings& FFormatSettings;
  TDateParts FDate;
  TTimeParts FTime;
  int FLevel = 0;
  UStringView FFormat;
  size_t FPos = 0;
};

void TDateTimeWriter::Write(UStringView AFormat) {
  FFormat = AFormat;
  FPos = 0;
  char16_t last_token = 0;
  while (FPos < FFormat.size()) {
    const char16_t c = FFormat[FPos];
    char16_t token = (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
    if (token >= u'A' && token <= u'Z') {
      // In an "M" run after an hour, the run means minutes.
      if (token == u'M' && last_token == u'H') token = u'N';
      last_token = token;
    }
    FPos += WriteGroup(token, c);
  }
}

size_t TDateTimeWriter::WriteGroup(char16_t AToken, char16_t AChar) {
  switch (AToken) {
    case u'Y': return WriteYear();
    case u'M': return WriteMonth();
    case u'D': return WriteDay();
    case u'H': return WriteHour();
    case u'N': return WriteTimePart(UpperChar(AChar) == u'N' ? u'N' : u'M', FTime.Minute, 2);
    case u'S': return WriteTimePart(u'S', FTime.Second, 2);
    case u'Z': return WriteTimePart(u'Z', FTime.MilliSecond, 3);
    case u'T': return WriteRegionalTime();
    case u'C': return WriteRegionalDateTime();
    case u'A': return WriteAmPm();
    case u'/':
      if (FFormatSettings.DateSeparator) FOut.push_back(FFormatSettings.DateSeparator);
      return 1;
    case u':':
      if (FFormatSettings.TimeSeparator) FOut.push_back(FFormatSettings.TimeSeparator);
      return 1;
    case u'"':
    case u'\'': return WriteQuoted(AChar);
    default: FOut.push_back(AChar); return 1;
  }
}

size_t TDateTimeWriter::Run(char16_t ALetter) const {
  size_t count = 1;
  // UpperChar maps 'i' specially; the letters counted here are never 'i'.
  while (FPos + count < FFormat.size() && UpperChar(FFormat[FPos + count]) == ALetter) ++count;
  return count;
}

size_t TDateTimeWriter::WriteYear() {
  const size_t count = Run(u'Y');
  if (count <= 2) AppendNumber(FOut, FDate.Year % 100, 2);
  else AppendNumber(FOut, FDate.Year, 4);
  return count;
}

size_t TDateTimeWriter::WriteMonth() {
  const size_t count = Run(u'M');
  const int month = FDate.Month;
  if (count <= 2) AppendNumber(FOut, month, int(count));
  else if (month < 1 || month > 12) {
  }  // no name for a month outside 1..12
  else if (count == 3)
    FOut += FFormatSettings.ShortMonthNames[size_t(month - 1)];
  else FOut += FFormatSettings.LongMonthNames[size_t(month - 1)];
  return count;
}

size_t TDateTimeWriter::WriteDay() {
  const size_t count = Run(u'D');
  if (count <= 2) AppendNumber(FOut, FDate.Day, int(count));
  else if (count == 3) FOut += FFormatSettings.ShortDayNames[size_t(DayOfWeek(FValue) - 1)];
  else if (count == 4) FOut += FFormatSettings.LongDayNames[size_t(DayOfWeek(FValue) - 1)];
  else if (count == 5) WriteNested(FFormatSettings.ShortDateFormat);
  else WriteNested(FFormatSettings.LongDateFormat);
  return count;
}

size_t TDateTimeWriter::WriteHour() {
  const size_t count = Run(u'H');
  int hour = FTime.Hour;
  if (HasAmPmAhead(FFormat, FPos + count)) {
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  AppendNumber(FOut, hour, count >= 2 ? 2 : 1);
  return count;
}

size_t TDateTimeWriter::WriteTimePart(char16_t ALetter, int AValue, int AWideDigits) {
  const size_t count = Run(ALetter);
  AppendNumber(FOut, AValue, count >= 2 ? AWideDigits : 1);
  return count;
}

size_t TDateTimeWriter::WriteRegionalTime() {
  const size_t count = Run(u'T');
  WriteNested(count == 1 ? FFormatSettings.ShortTimeFormat : FFormatSettings.LongTimeFormat);
  return count;
}

// The short date, and the long time when the value has a time of day.
size_t TDateTimeWriter::WriteRegionalDateTime() {
  const size_t count = Run(u'C');
  if (FLevel < 2) {
    WriteNested(FFormatSettings.ShortDateFormat);
    if (TimeOf(FValue) != 0) {
      FOut.push_back(u' ');
      WriteNested(FFormatSettings.LongTimeFormat);
    }
  }
  return count;
}

// "am/pm" and "a/p" write the half of their own text that applies, "ampm" the regional texts;
// any other "a" is literal.
size_t TDateTimeWriter::WriteAmPm() {
  const bool pm = FTime.Hour >= 12;
  if (StartsWithNoCase(FFormat, FPos, u"am/pm")) {
    FOut.append(FFormat.substr(pm ? FPos + 3 : FPos, 2));
    return 5;
  }
  if (StartsWithNoCase(FFormat, FPos, u"a/p")) {
    FOut.push_back(FFormat[pm ? FPos + 2 : FPos]);
    return 3;
  }
  if (StartsWithNoCase(FFormat, FPos, u"ampm")) {
    FOut += pm ? FFormatSettings.TimePMString : FFormatSettings.TimeAMString;
    return 4;
  }
  FOut.push_back(FFormat[FPos]);
  return 1;
}

// Text between quotes as it is; an unclosed quote runs to the end.
size_t TDateTimeWriter::WriteQuoted(char16_t AQuote) {
  const size_t close = FFormat.find(AQuote, FPos + 1);
  const size_t end = close == UStringView::npos ? FFormat.size() : close;
  FOut.append(FFormat.substr(FPos + 1, end - FPos - 1));
  return end + 1 - FPos;
}

void TDateTimeWriter::WriteNested(UStringView AFormat) {
  if (FLevel >= 2) return;
  TDateTimeWriter nested(*this);
  nested.FLevel = FLevel + 1;
  nested.Write(AFormat);
}

}  // namespace

UString FormatDateTime(UStringView AFormat, TDateTime AValue,
                       const TFormatSettings& AFormatSettings) {
  // A value that is no moment of the calendar is shown as the number it is, not as a made-up
  // date ("NAN", "1E300", "-693595").
  if (!IsInCalendar(AValue)) return FloatToStr(AValue, AFormatSettings);
  UString out;
  TDateTimeWriter(out, AValue, AFormatSettings)
      .Write(AFormat.empty() ? UStringView(u"c") : AFormat);
  return out;
}

UString DateTimeToStr(TDateTime AValue, const TFormatSettings& AFormatSettings) {
  return FormatDateTime(u"c", AValue, AFormatSettings);
}
UString DateToStr(TDateTime AValue, const TFormatSettings& AFormatSettings) {
  return FormatDateTime(AFormatSettings.ShortDateFormat, AValue, AFormatSettings);
}
UString TimeToStr(TDateTime AValue, const TFormatSettings& AFormatSettings) {
  return FormatDateTime(AFormatSettings.LongTimeFormat, AValue, AFormatSettings);
}

}  // namespace halvenk
