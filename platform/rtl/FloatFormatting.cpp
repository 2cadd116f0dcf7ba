// Numbers to text: the general, exponent and fixed forms, the format strings for numbers and
// the currency values.
#include "platform/rtl/Conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

namespace halvenk {

namespace {

// A decimal number 0.d1d2d3... x 10^Exponent; Digits has no trailing zeros; zero has none.
struct TDecimal {
  // The sign is kept apart from the digits; zero leaves ToDecimal and RoundAt with the sign
  // cleared.
  bool Negative = false;
  std::string Digits;
  // Counts the digits before the decimal point: 123.4 is Digits "1234" with Exponent 3, and 0.05
  // is "5" with Exponent -1.
  int Exponent = 0;
  bool IsZero() const { return Digits.empty(); }
};

// The value rounded to `APrecision` significant digits (1..17).
TDecimal ToDecimal(double AValue, int APrecision) {
  TDecimal d;
  // Clamped to 1..17 because to_chars below is asked for APrecision - 1 digits after the point.
  if (APrecision < 1) APrecision = 1;
  if (APrecision > 17) APrecision = 17;
  d.Negative = std::signbit(AValue);
  double mag = std::fabs(AValue);
  // Zero, including negative zero, returns no digits and no sign.
  if (mag == 0) {
    d.Negative = false;
    return d;
  }
  char buf[64];
  // Scientific text with APrecision significant digits; for example, 1234.5 at precision 3 gives
  // "1.23e+03".
  auto res =
      std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, APrecision - 1);
  std::string text(buf, res.ptr);
  size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  // stoi accepts the leading '+' or '-' of the exponent.
  int exp10 = std::stoi(text.substr(e + 1));
  // Only the digits are kept, so the point is dropped; trailing zeros are then removed to keep the
  // invariant.
  for (char c : mantissa)
    if (c >= '0' && c <= '9') d.Digits.push_back(c);
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  // to_chars puts one digit before the point, and the 0.d form needs one more power of ten:
  // "1.23e+03" becomes Digits "123" with Exponent 4.
  d.Exponent = exp10 + 1;
  if (d.Digits.empty()) d.Negative = false;
  return d;
}

// Rounds half away from zero so that at most `ADecimals` digits follow the decimal point.
void RoundAt(TDecimal& ADecimal, int ADecimals) {
  // The number of leading digits that survive the cut. For example, 12.345 (Digits "12345",
  // Exponent 2) at one decimal gives keep 3.
  int keep = ADecimal.Exponent + ADecimals;
  // The value already has few enough digits, so nothing is rounded.
  if (keep >= int(ADecimal.Digits.size())) return;
  // The first digit lies more than one place past the cut, so the value rounds to zero: 0.005 at
  // one decimal has Exponent -2, so keep is -1. With keep 0 the first digit can still round up:
  // 0.05 at one decimal becomes "1" with Exponent 0, which is 0.1.
  if (keep < 0) {
    ADecimal.Digits.clear();
    ADecimal.Exponent = 0;
    ADecimal.Negative = false;
    return;
  }
  // Only the first dropped digit decides, and the digits are a magnitude, so halves round away
  // from zero: 12.345 looks at '4' and gives 12.3.
  bool up = ADecimal.Digits[size_t(keep)] >= '5';
  ADecimal.Digits.resize(size_t(keep));
  if (up) {
    int i = keep - 1;
    // Carry through trailing nines. When every kept digit was 9, a leading 1 is inserted and the
    // exponent grows: 9.96 at one decimal ends as "1" with Exponent 2, which is 10.
    while (i >= 0 && ADecimal.Digits[size_t(i)] == '9') {
      ADecimal.Digits[size_t(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ADecimal.Digits[size_t(i)]++;
    } else {
      ADecimal.Digits.insert(ADecimal.Digits.begin(), '1');
      ADecimal.Exponent++;
    }
  }
  while (!ADecimal.Digits.empty() && ADecimal.Digits.back() == '0') ADecimal.Digits.pop_back();
  // When every digit is stripped, the value is zero, stored with Exponent 0 and no sign.
  if (ADecimal.Digits.empty()) {
    ADecimal.Exponent = 0;
    ADecimal.Negative = false;
  }
}

// Positions outside the stored digits read as '0'. This lets callers pad integer and fraction
// parts without their own bounds checks.
char DigitAt(const TDecimal& ADecimal, int AIndex) {
  return (AIndex >= 0 && AIndex < int(ADecimal.Digits.size())) ? ADecimal.Digits[size_t(AIndex)]
                                                               : '0';
}

// Writes exactly Exponent characters, padding with zeros: "12" with Exponent 4 gives "1200". A
// value below one (Exponent ≤ 0) gives an empty string.
UString IntegerDigits(const TDecimal& ADecimal) {
  UString out;
  for (int i = 0; i < ADecimal.Exponent; ++i) out.push_back(char16_t(DigitAt(ADecimal, i)));
  return out;
}

// A separator follows a digit when the number of digits still to come is a positive multiple of
// three, so "1234567" with ',' gives "1,234,567".
UString Group(const UString& ADigits, char16_t ASeparator) {
  UString out;
  const size_t n = ADigits.size();
  for (size_t i = 0; i < n; ++i) {
    out.push_back(ADigits[i]);
    size_t rest = n - 1 - i;
    if (rest > 0 && rest % 3 == 0) out.push_back(ASeparator);
  }
  return out;
}

// Called only for values that are not finite, so anything that is not NaN is an infinity.
UString SpecialText(double AValue) {
  if (std::isnan(AValue)) return u"NAN";
  return AValue < 0 ? u"-INF" : u"INF";
}

// The sign, then the magnitude padded to AMinDigits: -5 with 3 digits gives "-005", and 7 with the
// sign forced gives "+7".
UString ExponentText(int AExponent, int AMinDigits, bool AAlwaysSign) {
  UString out;
  if (AExponent < 0) out.push_back(u'-');
  else if (AAlwaysSign) out.push_back(u'+');
  // Negated in 64 bits, so the most negative int still has a magnitude.
  UString digits = UIntToStr(uint64_t(AExponent < 0 ? -int64_t(AExponent) : AExponent));
  while (int(digits.size()) < AMinDigits) digits.insert(digits.begin(), u'0');
  return out + digits;
}

UString GeneralText(const TDecimal& ADecimal, int APrecision, int AMinExpDigits,
                    const TFormatSettings& AFormatSettings) {
  if (ADecimal.IsZero()) return u"0";
  UString out;
  if (ADecimal.Negative) out.push_back(u'-');
  // Uses scientific form when there are more integer digits than the precision, or when the first
  // digit lies past the fourth decimal. So 0.0001 (Exponent -3) stays "0.0001", while 0.00001
  // (Exponent -4) becomes "1E-5".
  if (ADecimal.Exponent > APrecision || ADecimal.Exponent < -3) {
    out.push_back(char16_t(ADecimal.Digits[0]));
    if (ADecimal.Digits.size() > 1) {
      out.push_back(AFormatSettings.DecimalSeparator);
      for (size_t i = 1; i < ADecimal.Digits.size(); ++i)
        out.push_back(char16_t(ADecimal.Digits[i]));
    }
    out.push_back(u'E');
    // Exponent - 1 moves from the 0.d form to one digit before the point.
    out += ExponentText(ADecimal.Exponent - 1, AMinExpDigits, false);
    return out;
  }
  // For a value below one, -Exponent zeros follow "0." and then the digits come.
  if (ADecimal.Exponent <= 0) {
    out.push_back(u'0');
    out.push_back(AFormatSettings.DecimalSeparator);
    for (int i = ADecimal.Exponent; i < 0; ++i) out.push_back(u'0');
    for (char c : ADecimal.Digits) out.push_back(char16_t(c));
    return out;
  }
  // The integer part comes from IntegerDigits, padded with zeros; the remaining digits follow the
  // separator, so "12345" with Exponent 2 gives "12.345".
  out += IntegerDigits(ADecimal);
  if (int(ADecimal.Digits.size()) > ADecimal.Exponent) {
    out.push_back(AFormatSettings.DecimalSeparator);
    for (size_t i = size_t(ADecimal.Exponent); i < ADecimal.Digits.size(); ++i)
      out.push_back(char16_t(ADecimal.Digits[i]));
  }
  return out;
}

// Fixed-point text of |d| with exactly `ADecimals` decimals, optionally grouped.
UString FixedMagnitude(const TDecimal& ADecimal, int ADecimals, bool AGrouped,
                       const TFormatSettings& AFormatSettings) {
  // The integer part is "0" for a value below one. The fraction reads digits from position
  // Exponent, so Digits "5" with Exponent -1 at two decimals gives "0.05".
  UString integer = IntegerDigits(ADecimal);
  if (integer.empty()) integer = u"0";
  UString out = AGrouped ? Group(integer, AFormatSettings.ThousandSeparator) : integer;
  if (ADecimals > 0) {
    out.push_back(AFormatSettings.DecimalSeparator);
    for (int i = 0; i < ADecimals; ++i)
      out.push_back(char16_t(DigitAt(ADecimal, ADecimal.Exponent + i)));
  }
  return out;
}

UString ApplyCurrencyLayout(const UString& AAmount, bool ANegative,
                            const TFormatSettings& AFormatSettings) {
  const UString& c = AFormatSettings.CurrencyString;
  if (!ANegative) {
    // CurrencyFormat 0 to 2 as written; any other value gives the amount, a space and then the
    // symbol.
    switch (AFormatSettings.CurrencyFormat) {
      case 0: return c + AAmount;
      case 1: return AAmount + c;
      case 2: return c + u" " + AAmount;
      default: return AAmount + u" " + c;
    }
  }
  // Negative amounts follow NegCurrFormat; AAmount is the magnitude and carries no sign of its
  // own.
  return NegativeCurrencyLayout(AFormatSettings.NegCurrFormat, c, AAmount);
}

}  // namespace

UString NegativeCurrencyLayout(int ANegCurrFormat, UStringView ASymbol, UStringView AAmount) {
  const UString c(ASymbol), p(AAmount);
  // Chooses where the minus sign or parentheses go and whether a space separates symbol and
  // amount; any value outside 0..14 gets the last layout.
  switch (ANegCurrFormat) {
    case 0: return u"(" + c + p + u")";
    case 1: return u"-" + c + p;
    case 2: return c + u"-" + p;
    case 3: return c + p + u"-";
    case 4: return u"(" + p + c + u")";
    case 5: return u"-" + p + c;
    case 6: return p + u"-" + c;
    case 7: return p + c + u"-";
    case 8: return u"-" + p + u" " + c;
    case 9: return u"-" + c + u" " + p;
    case 10: return p + u" " + c + u"-";
    case 11: return c + u" " + p + u"-";
    case 12: return c + u" -" + p;
    case 13: return p + u"- " + c;
    case 14: return u"(" + c + u" " + p + u")";
    default: return u"(" + p + u" " + c + u")";
  }
}

UString FloatToStrF(double AValue, TFloatFormat AFormat, int APrecision, int ADigits,
                    const TFormatSettings& AFormatSettings) {
  // NaN and the infinities ignore the format, the precision and the digits.
  if (!std::isfinite(AValue)) return SpecialText(AValue);
  if (APrecision < 1) APrecision = 1;
  if (APrecision > 17) APrecision = 17;
  switch (AFormat) {
    case TFloatFormat::ffGeneral:
      return GeneralText(ToDecimal(AValue, APrecision), APrecision, ADigits, AFormatSettings);
    case TFloatFormat::ffExponent: {
      TDecimal d = ToDecimal(AValue, APrecision);
      UString out;
      if (d.Negative) out.push_back(u'-');
      out.push_back(char16_t(DigitAt(d, 0)));
      // Exactly APrecision digits are written, with DigitAt supplying trailing zeros: 1.5 at
      // precision 4 with ADigits 0 gives "1.500E+0".
      if (APrecision > 1) {
        out.push_back(AFormatSettings.DecimalSeparator);
        for (int i = 1; i < APrecision; ++i) out.push_back(char16_t(DigitAt(d, i)));
      }
      out.push_back(u'E');
      // Zero has Exponent 0, which would give -1 here, so its exponent is forced to 0.
      out += ExponentText(d.IsZero() ? 0 : d.Exponent - 1, ADigits, true);
      return out;
    }
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency: {
      // Taken at 17 significant digits so that the size test and the rounding at ADigits decimals
      // start from the fullest digits.
      TDecimal d = ToDecimal(AValue, 17);
      // A value with more integer digits than APrecision falls back to the general form, except
      // for currency: 123456 at precision 4 with ffFixed gives "1.235E5".
      if (d.Exponent > APrecision && AFormat != TFloatFormat::ffCurrency)
        return GeneralText(ToDecimal(AValue, APrecision), APrecision, 0, AFormatSettings);
      RoundAt(d, ADigits);
      UString amount =
          FixedMagnitude(d, ADigits, AFormat != TFloatFormat::ffFixed, AFormatSettings);
      if (AFormat == TFloatFormat::ffCurrency)
        return ApplyCurrencyLayout(amount, d.Negative, AFormatSettings);
      // RoundAt clears the sign of a value that rounds to zero, so -0.001 at two decimals gives
      // "0.00" with no minus sign.
      return d.Negative ? u"-" + amount : amount;
    }
  }
  // Reached only for a format value outside the enumerators handled above.
  return UString();
}

namespace {

// The significant digits of |AValue| rounded to 15 (trailing zeros dropped) and the decimal
// exponent of the first; AValue is finite and not zero. When the shortest text that reads back
// as AValue has at most 15 digits, those are the digits: for a normal number it lies within
// half a unit in the last place of AValue, which is less than half a unit of the fifteenth
// digit, so rounding AValue to 15 digits gives it. Otherwise (and for subnormal numbers, whose
// last place is coarser) AValue is rounded to 15 digits directly.
int FifteenDigits(double AValue, char* ADigits, int& AExponent) {
  char text[FloatTextSize];
  int count = 0;
  // Copies the mantissa's digits, skipping the point, and parses the exponent after 'e'. It steps
  // over a '+', which from_chars does not accept for integers.
  auto split = [&](const char* AEnd) {
    count = 0;
    const char* p = text;
    for (; *p != 'e'; ++p)
      if (*p != '.') ADigits[count++] = *p;
    std::from_chars(p + 1 + (p[1] == '+'), AEnd, AExponent);
  };
  const double magnitude = std::fabs(AValue);
  // The shortest round-trip text is tried only for normal numbers; for a subnormal one, count
  // stays 0 and the rounded path below runs.
  if (magnitude >= std::numeric_limits<double>::min())
    split(std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific).ptr);
  // Precision 14 after the point gives 15 significant digits.
  if (count == 0 || count > 15)
    split(
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14).ptr);
  while (count > 1 && ADigits[count - 1] == '0') --count;
  // Trailing zeros have been trimmed, but at least one digit is always left.
  return count;
}

// A number with a few decimal places (12.75, 0.1, 45000.25): scaled by 10^d in one rounding
// step it becomes a whole number N of at most 15 digits. The value then lies within half a unit
// in the last place of N / 10^d, closer than half a unit of the fifteenth digit, so N's digits
// are the value's 15-digit form. Writes that form and returns its length, or returns 0 when the
// value has no such few places.
size_t ShortDecimalText(double AValue, char* ABuffer, char ADecimalSeparator) {
  const double magnitude = std::fabs(AValue);
  // Only magnitudes in [1E-4, 1E15) qualify; the rest return 0 and take the 15-digit path.
  if (magnitude < 1E-4 || magnitude >= 1E15) return 0;
  // The scales are tried in increasing order, so the fewest places that give a whole number win.
  static constexpr double kScale[] = {1E1, 1E2, 1E3, 1E4, 1E5, 1E6, 1E7, 1E8, 1E9, 1E10};
  for (int places = 1; places <= int(std::size(kScale)); ++places) {
    const double scaled = magnitude * kScale[places - 1];
    // At this point the digits would exceed 15, and larger scales only make the value bigger.
    if (scaled >= 1E15) return 0;
    // A fraction remains after scaling, so more places are needed.
    if (scaled != std::trunc(scaled)) continue;
    char whole[24];
    // For 12.75 at places 2, scaled is 1275, so whole is "1275" with length 4.
    int length = int(std::to_chars(whole, whole + sizeof whole, uint64_t(scaled)).ptr - whole);
    // Trailing zeros here belong to the fraction and are dropped together with a place. Scaled is
    // at least 1, so a nonzero digit always remains.
    while (places > 0 && whole[length - 1] == '0') {  // trailing zeros of the fraction
      --length;
      --places;
    }
    char* out = ABuffer;
    if (AValue < 0) *out++ = '-';
    // The digits before the point, or a single "0" when the value is below one.
    if (length > places) out = std::copy(whole, whole + length - places, out);
    else *out++ = '0';
    if (places > 0) {
      *out++ = ADecimalSeparator;
      // Fills zeros between the point and the first digit when there are more places than digits:
      // 0.0625 scales to "625" at 4 places and gives "0.0625".
      out = std::fill_n(out, std::max(places - length, 0), '0');
      const int from = std::max(length - places, 0);
      out = std::copy(whole + from, whole + length, out);
    }
    return size_t(out - ABuffer);
  }
  return 0;
}

// Every value but a whole number below 1E15: "NAN", "INF", "-INF", or the value's 15
// significant digits, fixed or scientific. Kept out of line, so that FloatToText stays small.
[[gnu::noinline]] size_t NonWholeText(double AValue, char* ABuffer, char ADecimalSeparator) {
  char* out = ABuffer;
  auto put = [&](const char* AText) {
    while (*AText) *out++ = *AText++;
    return size_t(out - ABuffer);
  };
  if (std::isnan(AValue)) return put("NAN");
  if (std::isinf(AValue)) return put(AValue < 0 ? "-INF" : "INF");
  // The few-places form is tried first; only the values it rejects get the 15-digit form below.
  if (const size_t length = ShortDecimalText(AValue, ABuffer, ADecimalSeparator)) return length;
  char digits[20];
  int exponent = 0;
  const int count = FifteenDigits(AValue, digits, exponent);
  const int point = exponent + 1;  // digits before the decimal point
  if (AValue < 0) *out++ = '-';
  // The same switch as the general form at 15 digits: 1.5E-5 has point -4, so it is written as
  // "1.5E-5".
  if (point > 15 || point < -3) {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = ADecimalSeparator;
      out = std::copy(digits + 1, digits + count, out);
    }
    *out++ = 'E';
    // The exponent is written with no padding and no plus sign.
    out = std::to_chars(out, ABuffer + FloatTextSize, exponent).ptr;
  } else if (point <= 0) {
    *out++ = '0';
    *out++ = ADecimalSeparator;
    // When point ≤ 0, -point zeros follow the separator before the digits.
    out = std::fill_n(out, -point, '0');
    out = std::copy(digits, digits + count, out);
  } else {
    // Integer positions past the last digit are zeros, so digits "123" with point 5 give "12300".
    for (int i = 0; i < point; ++i) *out++ = i < count ? digits[i] : '0';
    if (count > point) {
      *out++ = ADecimalSeparator;
      out = std::copy(digits + point, digits + count, out);
    }
  }
  return size_t(out - ABuffer);
}

}  // namespace

// Whole numbers first, in a function small enough to be cheap in loops over a column.
size_t FloatToText(double AValue, char* ABuffer, char ADecimalSeparator) {
  // A whole number below 1E15 is its own digits (zero, also negative zero, is "0").
  if (std::fabs(AValue) < 1e15 && AValue == std::trunc(AValue))
    return size_t(std::to_chars(ABuffer, ABuffer + FloatTextSize, int64_t(AValue)).ptr - ABuffer);
  // Everything else goes here: NaN, the infinities, fractions, and whole numbers from 1E15 up.
  return NonWholeText(AValue, ABuffer, ADecimalSeparator);
}

// Formats with '.', then writes each character into ABuffer, with the regional separator in place
// of the point; ABuffer must hold the whole text.
size_t FloatToText(double AValue, char16_t* ABuffer, const TFormatSettings& AFormatSettings) {
  char text[FloatTextSize];
  const size_t length = FloatToText(AValue, text, '.');
  for (size_t i = 0; i < length; ++i)
    ABuffer[i] = text[i] == '.' ? AFormatSettings.DecimalSeparator : char16_t(text[i]);
  return length;
}

UString FloatToStr(double AValue, const TFormatSettings& AFormatSettings) {
  char text[FloatTextSize];
  const size_t length = FloatToText(AValue, text, '.');
  // Widened character by character, which is quicker for a short text than a block copy.
  UString out(text, text + length);
  // Only the decimal separator differs between regional settings; the digits, sign and 'E' stay as
  // they are.
  if (AFormatSettings.DecimalSeparator != u'.')
    std::replace(out.begin(), out.end(), u'.', AFormatSettings.DecimalSeparator);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Format strings for numbers.

namespace {

// What one section of a number format asks for, gathered by AnalyzeSection and read by EmitFixed
// and EmitScientific.
struct TSection {
  UString Text;
  // The count of '0' and '#' placeholders before the point.
  int IntPlaceholders = 0;
  int FirstZero = -1;  // index of the first "0" among the integer placeholders
  bool HasPoint = false;
  int DecPlaceholders = 0;
  // The position of the last '0' after the point; zero fraction digits past it are dropped.
  int RequiredDecimals = 0;
  bool Thousands = false;
  bool Scientific = false;
};

// Splits into at most three sections, for positive, negative and zero values. A ';' after the
// second split, or one inside quotes, stays in the text, and the quotes are kept for later passes.
std::vector<UString> SplitSections(UStringView AFormat) {
  std::vector<UString> sections(1);
  char16_t quote = 0;
  for (char16_t c : AFormat) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u';' && sections.size() < 3) {
      sections.emplace_back();
      continue;
    }
    sections.back().push_back(c);
  }
  return sections;
}

// Skips quoted text and counts nothing after an "E+" or "E-" marker, so the exponent's zeros are
// not placeholders. An 'E' with no sign after it is literal.
TSection AnalyzeSection(const UString& AText) {
  TSection s;
  s.Text = AText;
  const size_t n = AText.size();
  for (size_t i = 0; i < n; ++i) {
    char16_t c = AText[i];
    if (c == u'"' || c == u'\'') {
      size_t close = AText.find(c, i + 1);
      // An unclosed quote skips to the end.
      i = close == UString::npos ? n : close;
      continue;
    }
    if (s.Scientific) continue;
    if (c == u'0' || c == u'#') {
      if (!s.HasPoint) {
        if (c == u'0' && s.FirstZero < 0) s.FirstZero = s.IntPlaceholders;
        s.IntPlaceholders++;
      } else {
        s.DecPlaceholders++;
        // For example, "#,##0.0#" gives IntPlaceholders 4, FirstZero 3, DecPlaceholders 2,
        // RequiredDecimals 1 and Thousands set.
        if (c == u'0') s.RequiredDecimals = s.DecPlaceholders;
      }
    } else if (c == u'.') {
      s.HasPoint = true;
    } else if (c == u',') {
      s.Thousands = true;
    } else if ((c == u'E' || c == u'e') && i + 1 < n &&
               (AText[i + 1] == u'+' || AText[i + 1] == u'-')) {
      s.Scientific = true;
    }
  }
  return s;
}

// Appends the literal text of the quote that opens at APos and returns the position of its
// closing quote (the end of AText when it is not closed).
size_t AppendQuoted(UString& AOut, const UString& AText, size_t APos) {
  const size_t close = AText.find(AText[APos], APos + 1);
  const size_t end = close == UString::npos ? AText.size() : close;
  AOut.append(AText, APos + 1, end - APos - 1);
  return end;
}

UString EmitFixed(const TSection& ASection, const TDecimal& ADecimal,
                  const TFormatSettings& AFormatSettings) {
  UString integer = IntegerDigits(ADecimal);
  // Leading zeros are required from the first '0' placeholder on: "#00" forces two digits, so 5
  // prints as "05".
  int min_int = ASection.FirstZero >= 0 ? ASection.IntPlaceholders - ASection.FirstZero : 0;
  while (int(integer.size()) < min_int) integer.insert(integer.begin(), u'0');
  UString fraction;
  for (int i = 0; i < ASection.DecPlaceholders; ++i)
    fraction.push_back(char16_t(DigitAt(ADecimal, ADecimal.Exponent + i)));
  // Zeros past the required decimals are dropped: 1.5 with "0.00#" gets fraction "500", trimmed to
  // "50".
  while (int(fraction.size()) > ASection.RequiredDecimals && fraction.back() == u'0')
    fraction.pop_back();

  const int L = int(integer.size());
  const int P = ASection.IntPlaceholders;
  UString out;
  // Writes one integer digit and, when grouping, a separator wherever the digits still to write
  // are a positive multiple of three.
  auto emit_digit = [&](int APosition) {
    out.push_back(integer[size_t(APosition)]);
    int rest = L - 1 - APosition;
    if (ASection.Thousands && rest > 0 && rest % 3 == 0)
      out.push_back(AFormatSettings.ThousandSeparator);
  };
  int int_k = 0, dec_k = 0;
  bool point_seen = false;
  bool integer_done = P == 0 && L == 0;
  // A format with no integer placeholders still shows the integer digits, at the point or at the
  // end. With ".00", 12.5 gives "12.50".
  auto flush_integer_without_placeholders = [&]() {
    if (!integer_done && P == 0) {
      for (int j = 0; j < L; ++j) emit_digit(j);
      integer_done = true;
    }
  };
  const UString& t = ASection.Text;
  for (size_t i = 0; i < t.size(); ++i) {
    char16_t c = t[i];
    if (c == u'"' || c == u'\'') {
      i = AppendQuoted(out, t, i);
      continue;
    }
    if ((c == u'0' || c == u'#') && !point_seen) {
      // Extra integer digits all go at the first placeholder: 12345 with "#0" writes "1234" there
      // and "5" at the second.
      if (int_k == 0 && L > P)
        for (int j = 0; j < L - P; ++j) emit_digit(j);
      int j = int_k + (L - P);
      // Placeholders that come before the digits start (j < 0) write nothing; "0" padding was
      // already added to integer through min_int.
      if (j >= 0) emit_digit(j);
      int_k++;
      if (int_k == P) integer_done = true;
    } else if ((c == u'0' || c == u'#') && point_seen) {
      // Placeholders past the trimmed fraction write nothing.
      if (dec_k < int(fraction.size())) out.push_back(fraction[size_t(dec_k)]);
      dec_k++;
    } else if (c == u'.' && !point_seen) {
      flush_integer_without_placeholders();
      point_seen = true;
      // The separator is written only when fraction digits remain, so 2 with "0.##" gives "2".
      if (!fraction.empty()) out.push_back(AFormatSettings.DecimalSeparator);
    } else if (c == u',') {
      // grouping is placed by digit position
    } else {
      // Any other character is copied as is, including a second '.' and an 'E' with no sign after
      // it.
      out.push_back(c);
    }
  }
  // Writes the integer of a format that has no placeholders and no point, such as a plain literal.
  flush_integer_without_placeholders();
  return out;
}

UString EmitScientific(const TSection& ASection, double AMagnitude,
                       const TFormatSettings& AFormatSettings) {
  // At least one integer digit is used; the significant digits are the integer and decimal
  // placeholders together, capped at 15 for ToDecimal.
  int int_digits = ASection.IntPlaceholders > 0 ? ASection.IntPlaceholders : 1;
  int significant = int_digits + ASection.DecPlaceholders;
  TDecimal d = ToDecimal(AMagnitude, std::min(significant, 15));
  // The decimals argument is chosen so that keep equals int_digits + DecPlaceholders, whatever the
  // exponent.
  RoundAt(d, ASection.DecPlaceholders + int_digits - d.Exponent);
  // The exponent leaves int_digits digits before the point: 1234.5 with "00.0E+0" has Exponent 4,
  // so the exponent is 2 and the output is "12.3E+2".
  int exponent = d.IsZero() ? 0 : d.Exponent - int_digits;
  UString integer;
  for (int i = 0; i < int_digits; ++i) integer.push_back(char16_t(DigitAt(d, i)));
  // Leading zeros only where "0" placeholders ask for them.
  int min_int = ASection.FirstZero >= 0 ? ASection.IntPlaceholders - ASection.FirstZero : 0;
  while (int(integer.size()) > std::max(min_int, 1) && integer[0] == u'0') integer.erase(0, 1);
  UString fraction;
  for (int i = 0; i < ASection.DecPlaceholders; ++i)
    fraction.push_back(char16_t(DigitAt(d, int_digits + i)));
  while (int(fraction.size()) > ASection.RequiredDecimals && fraction.back() == u'0')
    fraction.pop_back();

  UString out;
  const UString& t = ASection.Text;
  bool integer_written = false, point_seen = false, in_exponent = false;
  int dec_k = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    char16_t c = t[i];
    if (c == u'"' || c == u'\'') {
      i = AppendQuoted(out, t, i);
      continue;
    }
    if (in_exponent) {
      // The '0's right after the sign were taken as the exponent's width; any later '0' or '#' is
      // skipped and other characters are copied.
      if (c == u'0' || c == u'#') continue;
      out.push_back(c);
      continue;
    }
    if ((c == u'E' || c == u'e') && i + 1 < t.size() && (t[i + 1] == u'+' || t[i + 1] == u'-')) {
      // '+' forces a sign on positive exponents, while '-' shows only negative ones. The number of
      // '0's that follow sets the minimum exponent width.
      bool plus = t[i + 1] == u'+';
      int exp_digits = 0;
      size_t k = i + 2;
      while (k < t.size() && t[k] == u'0') {
        ++exp_digits;
        ++k;
      }
      out.push_back(c);
      out += ExponentText(exponent, exp_digits, plus);
      in_exponent = true;
      i = k - 1;
      continue;
    }
    if ((c == u'0' || c == u'#') && !point_seen) {
      if (!integer_written) {
        // All integer digits go at the first integer placeholder; later ones write nothing.
        out += integer;
        integer_written = true;
      }
    } else if ((c == u'0' || c == u'#') && point_seen) {
      if (dec_k < int(fraction.size())) out.push_back(fraction[size_t(dec_k)]);
      dec_k++;
    } else if (c == u'.' && !point_seen) {
      if (!integer_written) {
        out += integer;
        integer_written = true;
      }
      point_seen = true;
      if (!fraction.empty()) out.push_back(AFormatSettings.DecimalSeparator);
    } else if (c == u',') {
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

UString FormatFloat(UStringView AFormat, double AValue, const TFormatSettings& AFormatSettings) {
  if (!std::isfinite(AValue)) return SpecialText(AValue);
  if (AFormat.empty()) return FloatToStr(AValue, AFormatSettings);
  std::vector<UString> sections = SplitSections(AFormat);
  bool negative = AValue < 0;
  size_t index = 0;
  // The second section serves negative values only when it is not empty; otherwise the first
  // section is used and a minus sign is added afterwards.
  if (negative && sections.size() >= 2 && !sections[1].empty()) index = 1;
  TSection s = AnalyzeSection(sections[index]);
  double magnitude = std::fabs(AValue);
  // Rounded to the section's decimals before the zero test, so 0.004 with "0.00" counts as zero.
  TDecimal d = ToDecimal(magnitude, 15);
  if (!s.Scientific) RoundAt(d, s.DecPlaceholders);
  // A scientific section counts only an exact zero as zero.
  bool zero = s.Scientific ? magnitude == 0 : d.IsZero();
  // A non-empty third section replaces the chosen one for a value that is zero.
  if (zero && sections.size() >= 3 && !sections[2].empty()) {
    s = AnalyzeSection(sections[2]);
    index = 2;
  }
  UString body = s.Scientific ? EmitScientific(s, magnitude, AFormatSettings)
                              : EmitFixed(s, d, AFormatSettings);
  // The minus sign is added only with the first section and a nonzero result, so -0.004 with
  // "0.00" gives "0.00".
  if (negative && index == 0 && !zero) return u"-" + body;
  return body;
}

// ---------------------------------------------------------------------------------------------
// Currency.

double CurrToDouble(int64_t AScaled) { return double(AScaled) / 10000.0; }

// Scales by 10000 and rounds half away from zero. A value that is not finite, or whose scaled
// magnitude reaches 2^63, fails and leaves AScaled unchanged.
bool TryDoubleToCurr(double AValue, int64_t& AScaled) {
  if (!std::isfinite(AValue)) return false;
  double x = AValue * 10000.0;
  if (std::fabs(x) >= 9.2233720368547758e18) return false;
  AScaled = int64_t(std::llround(x));
  return true;
}

UString CurrToStr(int64_t AScaled, const TFormatSettings& AFormatSettings) {
  bool negative = AScaled < 0;
  // Negates in unsigned arithmetic, so the most negative value still has a magnitude.
  uint64_t mag = negative ? ~uint64_t(AScaled) + 1 : uint64_t(AScaled);
  UString out = UIntToStr(mag / 10000);
  uint64_t frac = mag % 10000;
  // The fraction is padded to four digits and its trailing zeros are removed: 10500 gives "1.05",
  // and 20000 gives "2" with no separator.
  if (frac) {
    UString f = UIntToStr(frac);
    while (f.size() < 4) f.insert(f.begin(), u'0');
    while (f.back() == u'0') f.pop_back();
    out.push_back(AFormatSettings.DecimalSeparator);
    out += f;
  }
  return negative ? u"-" + out : out;
}

}  // namespace halvenk
