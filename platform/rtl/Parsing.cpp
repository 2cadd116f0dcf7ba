// Text to date-times and numbers, with the regional settings.
#include "platform/rtl/Conversions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"

namespace halvenk {

// ---------------------------------------------------------------------------------------------
// Text to date-times.

namespace {

// A cursor over the text. Number and Char skip spaces before reading, but Text does not; each scan
// function saves Pos first and puts it back on failure, so a failed scan consumes nothing.
struct TScanner {
  UStringView Source;
  size_t Pos = 0;

  void Blanks() {
    while (Pos < Source.size() && Source[Pos] == u' ') ++Pos;
  }
  bool Number(int& AValue, int& ALength) {
    Blanks();
    size_t start = Pos;
    int64_t v = 0;
    // At most nine digits are read, so the value fits an int: "1234567890" yields 123456789 with
    // length 9 and leaves the final 0 unread.
    while (Pos < Source.size() && Source[Pos] >= u'0' && Source[Pos] <= u'9' && Pos - start < 9) {
      v = v * 10 + (Source[Pos] - u'0');
      ++Pos;
    }
    ALength = int(Pos - start);
    AValue = int(v);
    return ALength > 0;
  }
  bool Char(char16_t AChar) {
    Blanks();
    if (Pos < Source.size() && Source[Pos] == AChar) {
      ++Pos;
      return true;
    }
    return false;
  }
  bool Text(UStringView AWhat) {
    // An empty marker never matches, and the comparison ignores letter case through AnsiSameText.
    if (AWhat.empty() || Pos + AWhat.size() > Source.size()) return false;
    if (!AnsiSameText(Source.substr(Pos, AWhat.size()), AWhat)) return false;
    Pos += AWhat.size();
    return true;
  }
  bool AtEnd() {
    Blanks();
    return Pos >= Source.size();
  }
};

// Reads two or three numbers split by DateSeparator and assigns them to day, month and year in the
// order DateOrder gives for the short date format.
bool ScanDate(TScanner& AScanner, TDateTime& AResult, const TFormatSettings& AFormatSettings) {
  size_t saved = AScanner.Pos;
  int n1, l1, n2, l2, n3 = 0, l3 = 0;
  if (!AScanner.Number(n1, l1) || !AScanner.Char(AFormatSettings.DateSeparator) ||
      !AScanner.Number(n2, l2)) {
    AScanner.Pos = saved;
    return false;
  }
  bool three = false;
  size_t before_third = AScanner.Pos;
  if (AScanner.Char(AFormatSettings.DateSeparator)) {
    // A separator with no number after it is left unread, so the date is read as day and month and
    // the separator remains for the caller.
    if (AScanner.Number(n3, l3)) three = true;
    else AScanner.Pos = before_third;
  }
  int current_year = DecodeDate(Now()).Year;
  int y = 0, m = 0, d = 0, ylen = 0;
  const std::array<char, 3> order = DateOrder(AFormatSettings.ShortDateFormat);
  if (three) {
    const int values[] = {n1, n2, n3};
    const int lengths[] = {l1, l2, l3};
    for (size_t i = 0; i < order.size(); ++i) {
      if (order[i] == 'd') {
        d = values[i];
      } else if (order[i] == 'm') {
        m = values[i];
      } else {
        y = values[i];
        ylen = lengths[i];
      }
    }
    // One- or two-digit years are put in the century of the base year, which is the current year
    // minus the window. When the window is positive and the result falls below the base, it moves
    // up one century, so the year lands in the hundred years starting at the base. With a window
    // of 0 it stays in the current century.
    if (ylen <= 2) {
      int century_base = current_year - AFormatSettings.TwoDigitYearCenturyWindow;
      y += (century_base / 100) * 100;
      if (AFormatSettings.TwoDigitYearCenturyWindow > 0 && y < century_base) y += 100;
    }
  } else {
    // Day and month alone, in the order the format names them; the year is this one.
    y = current_year;
    // DateOrder always returns all three letters, so both finds succeed; with mdy, "5/12" is month
    // 5, day 12.
    const bool month_first =
        std::find(order.begin(), order.end(), 'm') < std::find(order.begin(), order.end(), 'd');
    m = month_first ? n1 : n2;
    d = month_first ? n2 : n1;
  }
  // Out-of-range parts such as month 13 or day 31 in a 30-day month fail here and restore the
  // position.
  if (!TryEncodeDate(y, m, d, AResult)) {
    AScanner.Pos = saved;
    return false;
  }
  return true;
}

// Accepts hour[:minute[:second[decimal msec]]] followed by an optional AM or PM marker; a bare
// hour counts only with a marker, so "2 PM" is a time but "14" is not.
bool ScanTime(TScanner& AScanner, TDateTime& AResult, const TFormatSettings& AFormatSettings) {
  size_t saved = AScanner.Pos;
  int hour, minute = 0, second = 0, msec = 0, len;
  if (!AScanner.Number(hour, len)) return false;
  bool separated = false;
  if (AScanner.Char(AFormatSettings.TimeSeparator)) {
    separated = true;
    if (!AScanner.Number(minute, len)) {
      AScanner.Pos = saved;
      return false;
    }
    if (AScanner.Char(AFormatSettings.TimeSeparator)) {
      if (!AScanner.Number(second, len)) {
        AScanner.Pos = saved;
        return false;
      }
      if (AScanner.Char(AFormatSettings.DecimalSeparator)) {
        if (!AScanner.Number(msec, len)) {
          AScanner.Pos = saved;
          return false;
        }
      }
    }
  }
  AScanner.Blanks();
  int ampm = 0;  // 1 am, 2 pm
  // The settings' markers are tried before the English ones, so with Turkish settings both "ÖS"
  // and "PM" select the afternoon.
  if (AScanner.Text(AFormatSettings.TimeAMString) || AScanner.Text(u"AM")) ampm = 1;
  else if (AScanner.Text(AFormatSettings.TimePMString) || AScanner.Text(u"PM")) ampm = 2;
  if (!separated && ampm == 0) {
    AScanner.Pos = saved;
    return false;
  }
  if (ampm) {
    // With a marker the hour must be 1 to 12: 12 AM becomes 0, 1 PM becomes 13, and 12 PM stays
    // 12.
    if (hour == 0 || hour > 12) {
      AScanner.Pos = saved;
      return false;
    }
    if (ampm == 1 && hour == 12) hour = 0;
    else if (ampm == 2 && hour < 12) hour += 12;
  }
  if (!TryEncodeTime(hour, minute, second, msec, AResult)) {
    AScanner.Pos = saved;
    return false;
  }
  return true;
}

[[noreturn]] void RaiseConvert(UStringView APattern, UStringView AText) {
  // APattern carries one %s, which is filled with the rejected text.
  throw EConvertError(Format(APattern, {AText}));
}

}  // namespace

bool TryStrToDate(UStringView AText, TDateTime& AValue, const TFormatSettings& AFormatSettings) {
  TScanner sc{AText};
  TDateTime d;
  // The whole text must be consumed, though trailing spaces are allowed.
  if (!ScanDate(sc, d, AFormatSettings) || !sc.AtEnd()) return false;
  AValue = d;
  return true;
}

bool TryStrToTime(UStringView AText, TDateTime& AValue, const TFormatSettings& AFormatSettings) {
  TScanner sc{AText};
  TDateTime t;
  if (!ScanTime(sc, t, AFormatSettings) || !sc.AtEnd()) return false;
  AValue = t;
  return true;
}

bool TryStrToDateTime(UStringView AText, TDateTime& AValue,
                      const TFormatSettings& AFormatSettings) {
  TScanner sc{AText};
  TDateTime d;
  // Without a leading date, the whole text is tried again from the start as a time alone.
  if (!ScanDate(sc, d, AFormatSettings)) return TryStrToTime(AText, AValue, AFormatSettings);
  // A date with nothing after it takes time 0.
  TDateTime t = 0;
  if (!sc.AtEnd()) {
    if (!ScanTime(sc, t, AFormatSettings) || !sc.AtEnd()) return false;
  }
  AValue = ComposeDateTime(d, t);
  return true;
}

TDateTime StrToDateTime(UStringView AText, const TFormatSettings& AFormatSettings) {
  TDateTime v;
  if (!TryStrToDateTime(AText, v, AFormatSettings))
    RaiseConvert(u"'%s' is not a valid date and time", AText);
  return v;
}

TDateTime StrToDate(UStringView AText, const TFormatSettings& AFormatSettings) {
  TDateTime v;
  if (!TryStrToDate(AText, v, AFormatSettings)) RaiseConvert(u"'%s' is not a valid date", AText);
  return v;
}

TDateTime StrToTime(UStringView AText, const TFormatSettings& AFormatSettings) {
  TDateTime v;
  if (!TryStrToTime(AText, v, AFormatSettings)) RaiseConvert(u"'%s' is not a valid time", AText);
  return v;
}

// ---------------------------------------------------------------------------------------------
// Text to numbers.

namespace {

// ABase * AValue + ADigit, false when that does not fit in 64 bits.
bool AppendDigit(uint64_t& AValue, unsigned ABase, unsigned ADigit) {
  // Dividing first keeps the test itself from overflowing: AValue * ABase + ADigit fits exactly
  // when AValue is at most (max - ADigit) / ABase. Base 1 adds ADigit alone, which TryStrToCurr
  // uses to round up.
  if (AValue > (std::numeric_limits<uint64_t>::max() - ADigit) / ABase) return false;
  AValue = AValue * ABase + ADigit;
  return true;
}

// The signed value of a magnitude and a sign, false when it lies outside int64_t.
bool SignedValue(uint64_t AMagnitude, bool ANegative, int64_t& AValue) {
  constexpr uint64_t kLargest = uint64_t(std::numeric_limits<int64_t>::max());
  // A negative value may reach one past the largest int64_t, because the smallest int64_t has that
  // magnitude.
  if (AMagnitude > kLargest + (ANegative ? 1 : 0)) return false;
  // The magnitude of the smallest value has no positive counterpart: negated as unsigned.
  AValue = ANegative ? int64_t(0 - AMagnitude) : int64_t(AMagnitude);
  return true;
}

// The text as an ASCII number in C syntax, or empty when it is not one.
std::string NormalizeNumber(UStringView AText, char16_t ADecimalSeparator) {
  // Every character up to and including space, control characters included, is trimmed from both
  // ends.
  size_t i = 0, n = AText.size();
  while (i < n && AText[i] <= u' ') ++i;
  while (n > i && AText[n - 1] <= u' ') --n;
  std::string out;
  if (i < n && (AText[i] == u'+' || AText[i] == u'-')) {
    if (AText[i] == u'-') out.push_back('-');
    ++i;
  }
  bool digits = false, point = false;
  for (; i < n; ++i) {
    char16_t c = AText[i];
    if (c >= u'0' && c <= u'9') {
      out.push_back(char(c));
      digits = true;
    } else if (c == ADecimalSeparator && !point) {
      out.push_back('.');
      point = true;
    } else {
      break;
    }
  }
  // At least one mantissa digit is required, so "-" or "," alone yields empty.
  if (!digits) return std::string();
  if (i < n && (AText[i] == u'e' || AText[i] == u'E')) {
    out.push_back('e');
    ++i;
    if (i < n && (AText[i] == u'+' || AText[i] == u'-')) out.push_back(char(AText[i++]));
    bool exp_digits = false;
    for (; i < n && AText[i] >= u'0' && AText[i] <= u'9'; ++i) {
      out.push_back(char(AText[i]));
      exp_digits = true;
    }
    // An exponent marker needs digits after it: "1e" and "1e+" yield empty.
    if (!exp_digits) return std::string();
  }
  if (i != n) return std::string();
  return out;
}

}  // namespace

bool TryStrToFloat(UStringView AText, double& AValue, const TFormatSettings& AFormatSettings) {
  std::string number = NormalizeNumber(AText, AFormatSettings.DecimalSeparator);
  if (number.empty()) return false;
  double v;
  // std::from_chars ignores the C locale, which is why the text was rewritten with '.'; an
  // out-of-range value sets an error code and fails.
  auto res = std::from_chars(number.data(), number.data() + number.size(), v);
  if (res.ec != std::errc() || res.ptr != number.data() + number.size()) return false;
  AValue = v;
  return true;
}

double StrToFloat(UStringView AText, const TFormatSettings& AFormatSettings) {
  double v;
  if (!TryStrToFloat(AText, v, AFormatSettings))
    RaiseConvert(u"'%s' is not a valid floating point value", AText);
  return v;
}

// Gives the value scaled by 10000, rounded half away from zero at the fifth decimal.
bool TryStrToCurr(UStringView AText, int64_t& AScaled, const TFormatSettings& AFormatSettings) {
  std::string number = NormalizeNumber(AText, AFormatSettings.DecimalSeparator);
  if (number.empty()) return false;
  // Exact decimal scaling when there is no exponent; otherwise through a double.
  if (number.find('e') == std::string::npos) {
    bool negative = number[0] == '-';
    std::string body = negative ? number.substr(1) : number;
    size_t point = body.find('.');
    // With no separator, substr takes the whole body; ".5" gives an empty integer part and a
    // result of 5000.
    std::string integer = body.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : body.substr(point + 1);
    while (fraction.size() < 5) fraction.push_back('0');
    // With "," as the decimal separator, "12,34567" gives integer "12" and fraction "34567"; the 7
    // rounds up, leaving "3456", so the digits make 123456 and the result is 123457.
    bool round_up = fraction[4] >= '5';
    fraction.resize(4);
    uint64_t v = 0;
    for (char c : integer + fraction)
      if (!AppendDigit(v, 10, unsigned(c - '0'))) return false;
    if (round_up && !AppendDigit(v, 1, 1)) return false;
    return SignedValue(v, negative, AScaled);
  }
  double v;
  if (!TryStrToFloat(AText, v, AFormatSettings)) return false;
  return TryDoubleToCurr(v, AScaled);
}

// Trims only spaces, then reads an optional sign and a "$" or "0x" prefix that selects base 16, so
// "-$10" is -16.
bool TryStrToInt64(UStringView AText, int64_t& AValue) {
  size_t i = 0, n = AText.size();
  while (i < n && AText[i] == u' ') ++i;
  while (n > i && AText[n - 1] == u' ') --n;
  bool negative = false;
  if (i < n && (AText[i] == u'+' || AText[i] == u'-')) negative = AText[i++] == u'-';
  int base = 10;
  if (i < n && AText[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && AText[i] == u'0' && (AText[i + 1] == u'x' || AText[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  // A sign or prefix with no digits after it fails.
  if (i >= n) return false;
  uint64_t v = 0;
  for (; i < n; ++i) {
    char16_t c = AText[i];
    unsigned digit;
    if (c >= u'0' && c <= u'9') digit = unsigned(c - u'0');
    else if (base == 16 && c >= u'a' && c <= u'f') digit = unsigned(c - u'a' + 10);
    else if (base == 16 && c >= u'A' && c <= u'F') digit = unsigned(c - u'A' + 10);
    else return false;
    if (!AppendDigit(v, unsigned(base), digit)) return false;
  }
  // A positive hexadecimal number may use all 64 bits: its bit pattern is the value.
  if (base == 16 && !negative) {
    // With a 64-bit int64_t, "$FFFFFFFFFFFFFFFF" thus gives -1.
    AValue = int64_t(v);
    return true;
  }
  // A negative hexadecimal value goes through the range check: "-$8000000000000000" is the
  // smallest int64_t, while "-$FFFFFFFFFFFFFFFF" fails.
  return SignedValue(v, negative, AValue);
}

int64_t StrToInt64(UStringView AText) {
  int64_t v;
  if (!TryStrToInt64(AText, v)) RaiseConvert(u"'%s' is not a valid integer value", AText);
  return v;
}

int StrToInt(UStringView AText) {
  int64_t v = StrToInt64(AText);
  // The range check runs on the 64-bit value, so "$FFFFFFFF" (4294967295) is rejected here even
  // though StrToInt64 accepts it.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    RaiseConvert(u"'%s' is not a valid integer value", AText);
  return int(v);
}

}  // namespace halvenk
