/*
 * Converts numbers, currency amounts and date-times to text and back under a TFormatSettings.
 * Numbers go to text through TDecimal, a digit string with a decimal exponent: ToDecimal builds it
 * with std::to_chars, RoundAt rounds it, and general, exponent, fixed, number, currency and
 * format-string layouts read it. FloatToText takes a separate path that writes the shortest
 * round-trip text within 15 significant digits. Date-times are formatted by walking specifier
 * runs, and parsed by a scanner that reads a date and then a time in the field order of the short
 * date format. Text-to-number parsing first normalizes the text to C syntax, then uses
 * std::from_chars or exact scaled-integer arithmetic.
 */
#include "platform/rtl/Conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace halvenk {

namespace {

// A decimal number 0.d1d2d3... x 10^exponent; `digits` has no trailing zeros; zero has none.
struct TDecimal {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;
  bool IsZero() const { return Digits.empty(); }
};

// The value rounded to `precision` significant digits (1..17).
TDecimal ToDecimal(double AValue, int APrecision) {
  TDecimal d;
  // 17 significant digits are enough to tell any two doubles apart, so more would add nothing.
  if (APrecision < 1) APrecision = 1;
  if (APrecision > 17) APrecision = 17;
  // signbit also sees -0.0; the zero branch below clears the sign, so negative zero gives a plain
  // zero.
  d.Negative = std::signbit(AValue);
  double mag = std::fabs(AValue);
  if (mag == 0) {
    d.Negative = false;
    return d;
  }
  char buf[64];
  // Scientific form with APrecision-1 fraction digits gives exactly APrecision significant digits,
  // rounded by to_chars: 1234.5 at precision 3 gives "1.23e+03".
  auto res = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, APrecision - 1);
  std::string text(buf, res.ptr);
  size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  int exp10 = std::stoi(text.substr(e + 1));
  for (char c : mantissa)
    if (c >= '0' && c <= '9') d.Digits.push_back(c);
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  // to_chars writes d.ddd x 10^exp10, while TDecimal is 0.ddd x 10^Exponent, hence the +1:
  // "1.23e+03" becomes digits "123" with exponent 4.
  d.Exponent = exp10 + 1;
  if (d.Digits.empty()) d.Negative = false;
  return d;
}

// Rounds half away from zero so that at most `decimals` digits follow the decimal point.
void RoundAt(TDecimal& ADecimal, int ADecimals) {
  // keep is how many leading digits survive. For 12.345 (digits "12345", exponent 2) at 1 decimal,
  // keep is 3; the next digit '4' rounds down, giving "123", which is 12.3.
  int keep = ADecimal.Exponent + ADecimals;
  if (keep >= int(ADecimal.Digits.size())) return;
  // A negative keep means the first digit lies more than one place past the last kept decimal, so
  // the value rounds to zero: 0.004 (digits "4", exponent -2) at 0 decimals. A keep of 0 still
  // rounds on the first digit, so 0.6 at 0 decimals becomes 1.
  if (keep < 0) {
    ADecimal.Digits.clear();
    ADecimal.Exponent = 0;
    ADecimal.Negative = false;
    return;
  }
  // Digits hold the magnitude, so a fifth or more always rounds the magnitude up, which is half
  // away from zero for either sign.
  bool up = ADecimal.Digits[size_t(keep)] >= '5';
  ADecimal.Digits.resize(size_t(keep));
  if (up) {
    int i = keep - 1;
    // A carry turns trailing 9s into 0s. For 0.999 at 2 decimals, "99" carries all the way
    // through, so '1' is inserted with exponent 1 and the value becomes 1.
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
  // Restores the rule that zero has no digits, exponent 0 and no sign, so a negative value that
  // rounds to zero prints without a minus.
  if (ADecimal.Digits.empty()) {
    ADecimal.Exponent = 0;
    ADecimal.Negative = false;
  }
}

// Positions outside the stored digits read as '0'. This lets callers pad integer places past the
// stripped trailing zeros, and read leading decimal zeros at negative positions.
char DigitAt(const TDecimal& ADecimal, int AIndex) {
  return (AIndex >= 0 && AIndex < int(ADecimal.Digits.size())) ? ADecimal.Digits[size_t(AIndex)] : '0';
}

// Exponent is the count of integer digits: digits "12" with exponent 4 give "1200", and a zero or
// negative exponent gives empty text.
UString IntegerDigits(const TDecimal& ADecimal) {
  UString out;
  for (int i = 0; i < ADecimal.Exponent; ++i) out.push_back(char16_t(DigitAt(ADecimal, i)));
  return out;
}

// rest counts the digits still to come, and a separator follows each digit that leaves a multiple
// of three: "1234567" becomes "1,234,567".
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

// Called only for non-finite values, so anything that is not NaN is an infinity, signed by its own
// sign.
UString SpecialText(double AValue) {
  if (std::isnan(AValue)) return u"NAN";
  return AValue < 0 ? u"-INF" : u"INF";
}

// Pads the magnitude to AMinDigits: -5 with 3 digits gives "-005", and 5 with AAlwaysSign and no
// minimum gives "+5".
UString ExponentText(int AExponent, int AMinDigits, bool AAlwaysSign) {
  UString out;
  if (AExponent < 0) out.push_back(u'-');
  else if (AAlwaysSign) out.push_back(u'+');
  // Widening to int64 lets the most negative int be negated without overflow.
  UString digits = UIntToStr(uint64_t(AExponent < 0 ? -int64_t(AExponent) : AExponent));
  while (int(digits.size()) < AMinDigits) digits.insert(digits.begin(), u'0');
  return out + digits;
}

UString GeneralText(const TDecimal& ADecimal, int APrecision, int AMinExpDigits,
                    const TFormatSettings& AFormatSettings) {
  // Zero has no digits to lay out, so it is written directly.
  if (ADecimal.IsZero()) return u"0";
  UString out;
  if (ADecimal.Negative) out.push_back(u'-');
  // Scientific form is used when the integer part needs more than APrecision digits, or the value
  // is below 0.0001. Digits "15" with exponent -4 (0.000015) give "1.5E-5", while 0.0001 (exponent
  // -3) stays "0.0001".
  if (ADecimal.Exponent > APrecision || ADecimal.Exponent < -3) {
    out.push_back(char16_t(ADecimal.Digits[0]));
    if (ADecimal.Digits.size() > 1) {
      out.push_back(AFormatSettings.DecimalSeparator);
      for (size_t i = 1; i < ADecimal.Digits.size(); ++i) out.push_back(char16_t(ADecimal.Digits[i]));
    }
    out.push_back(u'E');
    out += ExponentText(ADecimal.Exponent - 1, AMinExpDigits, false);
    return out;
  }
  // Below 1, -Exponent zeros follow the point and then the digits: digits "25" with exponent -1
  // give "0.025".
  if (ADecimal.Exponent <= 0) {
    out.push_back(u'0');
    out.push_back(AFormatSettings.DecimalSeparator);
    for (int i = ADecimal.Exponent; i < 0; ++i) out.push_back(u'0');
    for (char c : ADecimal.Digits) out.push_back(char16_t(c));
    return out;
  }
  // The integer part comes first, zero-padded by DigitAt, then any remaining digits as the
  // fraction: digits "12345" with exponent 2 give "12.345".
  out += IntegerDigits(ADecimal);
  if (int(ADecimal.Digits.size()) > ADecimal.Exponent) {
    out.push_back(AFormatSettings.DecimalSeparator);
    for (size_t i = size_t(ADecimal.Exponent); i < ADecimal.Digits.size(); ++i) out.push_back(char16_t(ADecimal.Digits[i]));
  }
  return out;
}

// Fixed-point text of |d| with exactly `decimals` decimals, optionally grouped.
UString FixedMagnitude(const TDecimal& ADecimal, int ADecimals, bool AGrouped, const TFormatSettings& AFormatSettings) {
  // A value below 1 has no integer digits, so a single 0 stands in front of the point.
  UString integer = IntegerDigits(ADecimal);
  if (integer.empty()) integer = u"0";
  UString out = AGrouped ? Group(integer, AFormatSettings.ThousandSeparator) : integer;
  if (ADecimals > 0) {
    out.push_back(AFormatSettings.DecimalSeparator);
    // Decimals are read from position Exponent onwards, with DigitAt filling zeros: 0.15 at 3
    // decimals gives "0.150", and 0.05 at 2 decimals reads position -1 as '0' to give "0.05".
    for (int i = 0; i < ADecimals; ++i) out.push_back(char16_t(DigitAt(ADecimal, ADecimal.Exponent + i)));
  }
  return out;
}

// CurrencyFormat picks one of four positive layouts, with every value above 2 using the last one.
// NegCurrFormat picks one of sixteen negative layouts, with every value above 14 using the last
// one. AAmount is unsigned, and each layout adds the minus or the parentheses itself: with
// NegCurrFormat 1, amount "1.50" becomes "-" + currency + "1.50".
UString ApplyCurrencyLayout(const UString& AAmount, bool ANegative, const TFormatSettings& AFormatSettings) {
  const UString& c = AFormatSettings.CurrencyString;
  if (!ANegative) {
    switch (AFormatSettings.CurrencyFormat) {
      case 0: return c + AAmount;
      case 1: return AAmount + c;
      case 2: return c + u" " + AAmount;
      default: return AAmount + u" " + c;
    }
  }
  switch (AFormatSettings.NegCurrFormat) {
    case 0: return u"(" + c + AAmount + u")";
    case 1: return u"-" + c + AAmount;
    case 2: return c + u"-" + AAmount;
    case 3: return c + AAmount + u"-";
    case 4: return u"(" + AAmount + c + u")";
    case 5: return u"-" + AAmount + c;
    case 6: return AAmount + u"-" + c;
    case 7: return AAmount + c + u"-";
    case 8: return u"-" + AAmount + u" " + c;
    case 9: return u"-" + c + u" " + AAmount;
    case 10: return AAmount + u" " + c + u"-";
    case 11: return c + u" " + AAmount + u"-";
    case 12: return c + u" -" + AAmount;
    case 13: return AAmount + u"- " + c;
    case 14: return u"(" + c + u" " + AAmount + u")";
    default: return u"(" + AAmount + u" " + c + u")";
  }
}

}  // namespace

UString FloatToStrF(double AValue, TFloatFormat AFormat, int APrecision, int ADigits,
                    const TFormatSettings& AFormatSettings) {
  // NaN and infinities bypass every format and precision.
  if (!std::isfinite(AValue)) return SpecialText(AValue);
  // Clamped here as well because APrecision also sets the digits shown and the threshold for
  // general form, not only the rounding.
  if (APrecision < 1) APrecision = 1;
  if (APrecision > 17) APrecision = 17;
  switch (AFormat) {
    case TFloatFormat::ffGeneral:
      // In general form, ADigits is the minimum number of exponent digits.
      return GeneralText(ToDecimal(AValue, APrecision), APrecision, ADigits, AFormatSettings);
    // Exactly APrecision digits are written, padded with zeros where trailing zeros were stripped,
    // followed by a signed exponent of at least ADigits digits: 1234.5 at precision 3 with 2
    // digits gives "1.23E+03".
    case TFloatFormat::ffExponent: {
      TDecimal d = ToDecimal(AValue, APrecision);
      UString out;
      if (d.Negative) out.push_back(u'-');
      out.push_back(char16_t(DigitAt(d, 0)));
      if (APrecision > 1) {
        out.push_back(AFormatSettings.DecimalSeparator);
        for (int i = 1; i < APrecision; ++i) out.push_back(char16_t(DigitAt(d, i)));
      }
      out.push_back(u'E');
      // Zero has exponent 0 in TDecimal, so it is given the exponent 0 directly, for example
      // "0.00E+00".
      out += ExponentText(d.IsZero() ? 0 : d.Exponent - 1, ADigits, true);
      return out;
    }
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency: {
      // The value is taken at the full 17 digits so that rounding to ADigits decimals happens
      // once, on the closest digits.
      TDecimal d = ToDecimal(AValue, 17);
      // Fixed and Number fall back to general form when the integer part has more digits than
      // APrecision: 123456789 at precision 5 gives "1.2346E8". Currency is always written in full.
      if (d.Exponent > APrecision && AFormat != TFloatFormat::ffCurrency)
        return GeneralText(ToDecimal(AValue, APrecision), APrecision, 0, AFormatSettings);
      RoundAt(d, ADigits);
      // Only ffNumber and ffCurrency group thousands.
      UString amount = FixedMagnitude(d, ADigits, AFormat != TFloatFormat::ffFixed, AFormatSettings);
      // The sign is read after rounding, so -0.004 at 2 decimals prints "0.00" with no minus.
      if (AFormat == TFloatFormat::ffCurrency) return ApplyCurrencyLayout(amount, d.Negative, AFormatSettings);
      return d.Negative ? u"-" + amount : amount;
    }
  }
  // Reached only for a format value outside the cases handled above.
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
  auto split = [&](const char* AEnd) {
    count = 0;
    const char* p = text;
    for (; *p != 'e'; ++p)
      if (*p != '.') ADigits[count++] = *p;
    // from_chars does not accept a leading '+' on an integer, so it is skipped before the exponent
    // is read.
    std::from_chars(p + 1 + (p[1] == '+'), AEnd, AExponent);
  };
  const double magnitude = std::fabs(AValue);
  // The shortest round-trip text is tried only for normal numbers; for a subnormal, count stays 0,
  // which forces the direct 15-digit rounding below.
  if (magnitude >= std::numeric_limits<double>::min())
    split(std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific).ptr);
  // Precision 14 after the point gives 15 significant digits.
  if (count == 0 || count > 15)
    split(std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14).ptr);
  while (count > 1 && ADigits[count - 1] == '0') --count;
  return count;
}

}  // namespace

// Writes into ABuffer without a terminator and returns the length; ABuffer must hold FloatTextSize
// chars, the bound the integer path passes to to_chars.
size_t FloatToText(double AValue, char* ABuffer, char ADecimalSeparator) {
  char* out = ABuffer;
  auto put = [&](const char* AText) {
    while (*AText) *out++ = *AText++;
    return size_t(out - ABuffer);
  };
  if (std::isnan(AValue)) return put("NAN");
  if (std::isinf(AValue)) return put(AValue < 0 ? "-INF" : "INF");
  // Zero is handled here so that FifteenDigits only ever sees a finite, non-zero value.
  if (AValue == 0) return put("0");
  // A whole number below 1E15 is its own digits.
  if (std::fabs(AValue) < 1e15 && AValue == std::trunc(AValue))
    return size_t(std::to_chars(ABuffer, ABuffer + FloatTextSize, int64_t(AValue)).ptr - ABuffer);
  char digits[20];
  int exponent = 0;
  // exponent is the power of ten of the first digit (the d.ddd form), one less than a TDecimal
  // exponent.
  const int count = FifteenDigits(AValue, digits, exponent);
  // 0.0000015 has exponent -6, so point is -5.
  const int point = exponent + 1;  // digits before the decimal point
  if (AValue < 0) *out++ = '-';
  // The thresholds match GeneralText at precision 15: 1.5E20 prints "1.5E20", 0.00001234 prints
  // "1.234E-5", and 0.0001234 stays fixed.
  if (point > 15 || point < -3) {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = ADecimalSeparator;
      out = std::copy(digits + 1, digits + count, out);
    }
    *out++ = 'E';
    out = std::to_chars(out, ABuffer + FloatTextSize, exponent).ptr;
  } else if (point <= 0) {
    *out++ = '0';
    *out++ = ADecimalSeparator;
    // -point zeros go between the point and the first digit: 0.0001234 has point -3 and gets
    // "0.000".
    out = std::fill_n(out, -point, '0');
    out = std::copy(digits, digits + count, out);
  } else {
    // Integer places past the digits are zeros. 100000000000000.03 rounds to the single digit 1
    // with point 15, so fourteen zeros follow it.
    for (int i = 0; i < point; ++i) *out++ = i < count ? digits[i] : '0';
    if (count > point) {
      *out++ = ADecimalSeparator;
      out = std::copy(digits + point, digits + count, out);
    }
  }
  return size_t(out - ABuffer);
}

// Formats with '.' first, then puts the settings' separator in its place; every other character is
// ASCII and widens unchanged.
size_t FloatToText(double AValue, char16_t* ABuffer, const TFormatSettings& AFormatSettings) {
  char text[FloatTextSize];
  const size_t length = FloatToText(AValue, text, '.');
  for (size_t i = 0; i < length; ++i)
    ABuffer[i] = text[i] == '.' ? AFormatSettings.DecimalSeparator : char16_t(text[i]);
  return length;
}

UString FloatToStr(double AValue, const TFormatSettings& AFormatSettings) {
  char16_t text[FloatTextSize];
  return UString(text, FloatToText(AValue, text, AFormatSettings));
}

// ---------------------------------------------------------------------------------------------
// Format strings for numbers.

namespace {

// What AnalyzeSection finds in one section of a number format: how many integer and decimal
// placeholders there are, where the forced integer digits start, how many decimals are kept even
// when zero, and whether grouping or scientific form is asked for.
struct TSection {
  UString Text;
  int IntPlaceholders = 0;
  int FirstZero = -1;  // index of the first "0" among the integer placeholders
  bool HasPoint = false;
  int DecPlaceholders = 0;
  // RequiredDecimals is the position of the last '0' after the point; decimals beyond it are
  // dropped when they are zero.
  int RequiredDecimals = 0;
  bool Thousands = false;
  bool Scientific = false;
};

// Splits at unquoted ';' into at most three sections (positive, negative, zero). Any further ';'
// stays inside the third section. Quote characters are kept, because the later passes read the
// literals themselves.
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

TSection AnalyzeSection(const UString& AText) {
  TSection s;
  s.Text = AText;
  const size_t n = AText.size();
  for (size_t i = 0; i < n; ++i) {
    char16_t c = AText[i];
    // Quoted text is skipped whole, and an unclosed quote runs to the end.
    if (c == u'"' || c == u'\'') {
      size_t close = AText.find(c, i + 1);
      i = close == UString::npos ? n : close;
      continue;
    }
    // After the exponent marker nothing is counted, so the exponent's "0"s are not digit
    // placeholders.
    if (s.Scientific) continue;
    if (c == u'0' || c == u'#') {
      if (!s.HasPoint) {
        // In "#,##0.00" the integer placeholders are # # # 0, so FirstZero is 3 and
        // IntPlaceholders is 4: one integer digit is forced.
        if (c == u'0' && s.FirstZero < 0) s.FirstZero = s.IntPlaceholders;
        s.IntPlaceholders++;
      } else {
        s.DecPlaceholders++;
        if (c == u'0') s.RequiredDecimals = s.DecPlaceholders;
      }
    } else if (c == u'.') {
      s.HasPoint = true;
    } else if (c == u',') {
      s.Thousands = true;
    } else if ((c == u'E' || c == u'e') && i + 1 < n && (AText[i + 1] == u'+' || AText[i + 1] == u'-')) {
      s.Scientific = true;
    }
  }
  return s;
}

// Writes a rounded TDecimal through the section text: literals are copied, digits are
// right-aligned to the integer placeholders, and grouping is decided by digit position rather than
// by where the ',' stands.
UString EmitFixed(const TSection& ASection, const TDecimal& ADecimal, const TFormatSettings& AFormatSettings) {
  UString integer = IntegerDigits(ADecimal);
  // min_int is the number of integer digits forced by "0" placeholders, counted from the first "0"
  // up to the point: on 0.5, "#0.0" gives "0.5" and "#.0" gives ".5".
  int min_int = ASection.FirstZero >= 0 ? ASection.IntPlaceholders - ASection.FirstZero : 0;
  while (int(integer.size()) < min_int) integer.insert(integer.begin(), u'0');
  UString fraction;
  for (int i = 0; i < ASection.DecPlaceholders; ++i) fraction.push_back(char16_t(DigitAt(ADecimal, ADecimal.Exponent + i)));
  while (int(fraction.size()) > ASection.RequiredDecimals && fraction.back() == u'0') fraction.pop_back();

  const int L = int(integer.size());
  const int P = ASection.IntPlaceholders;
  UString out;
  auto emit_digit = [&](int APosition) {
    out.push_back(integer[size_t(APosition)]);
    int rest = L - 1 - APosition;
    // Same rule as Group: a separator follows every digit that leaves a multiple of three digits
    // still to come.
    if (ASection.Thousands && rest > 0 && rest % 3 == 0) out.push_back(AFormatSettings.ThousandSeparator);
  };
  int int_k = 0, dec_k = 0;
  bool point_seen = false;
  // There is nothing to write for the integer part only when the section has no integer
  // placeholders and the number has no integer digits.
  bool integer_done = P == 0 && L == 0;
  // A section with no integer placeholders still shows the integer part, at the point or at the
  // end: ".00" on 12.5 gives "12.50".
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
      size_t close = t.find(c, i + 1);
      size_t end = close == UString::npos ? t.size() : close;
      out.append(t, i + 1, end - i - 1);
      i = end;
      continue;
    }
    if ((c == u'0' || c == u'#') && !point_seen) {
      // Surplus integer digits go out in front of the first placeholder: 12345 with "#,##0" writes
      // "1" first, then "2,345" through the four placeholders, giving "12,345".
      if (int_k == 0 && L > P)
        for (int j = 0; j < L - P; ++j) emit_digit(j);
      // j maps a placeholder to a digit counted from the left; a negative j is a placeholder to
      // the left of the number's first digit, and it prints nothing.
      int j = int_k + (L - P);
      if (j >= 0) emit_digit(j);
      int_k++;
      if (int_k == P) integer_done = true;
    } else if ((c == u'0' || c == u'#') && point_seen) {
      if (dec_k < int(fraction.size())) out.push_back(fraction[size_t(dec_k)]);
      dec_k++;
    } else if (c == u'.' && !point_seen) {
      flush_integer_without_placeholders();
      point_seen = true;
      // The separator appears only when some decimal survives the trimming, so "0.##" on 2 prints
      // "2".
      if (!fraction.empty()) out.push_back(AFormatSettings.DecimalSeparator);
    } else if (c == u',') {
      // grouping is placed by digit position
    } else {
      out.push_back(c);
    }
  }
  // Covers sections with no point, whose integer part is otherwise never written.
  flush_integer_without_placeholders();
  return out;
}

// Rounds to int_digits + DecPlaceholders significant digits, capped at 15, then writes the integer
// and fraction digits and the exponent in the order the section text gives them.
UString EmitScientific(const TSection& ASection, double AMagnitude, const TFormatSettings& AFormatSettings) {
  int int_digits = ASection.IntPlaceholders > 0 ? ASection.IntPlaceholders : 1;
  int significant = int_digits + ASection.DecPlaceholders;
  TDecimal d = ToDecimal(AMagnitude, std::min(significant, 15));
  RoundAt(d, ASection.DecPlaceholders + int_digits - d.Exponent);
  // The exponent leaves int_digits digits before the point: 1234.5 with "00.0E+00" reads digits
  // "123" with exponent 4, so it gives "12", "3" and exponent 2, that is "12.3E+02".
  int exponent = d.IsZero() ? 0 : d.Exponent - int_digits;
  UString integer;
  for (int i = 0; i < int_digits; ++i) integer.push_back(char16_t(DigitAt(d, i)));
  // Leading zeros only where "0" placeholders ask for them.
  int min_int = ASection.FirstZero >= 0 ? ASection.IntPlaceholders - ASection.FirstZero : 0;
  while (int(integer.size()) > std::max(min_int, 1) && integer[0] == u'0') integer.erase(0, 1);
  // Fraction digits start right after the int_digits integer digits and are trimmed like the fixed
  // form.
  UString fraction;
  for (int i = 0; i < ASection.DecPlaceholders; ++i) fraction.push_back(char16_t(DigitAt(d, int_digits + i)));
  while (int(fraction.size()) > ASection.RequiredDecimals && fraction.back() == u'0') fraction.pop_back();

  UString out;
  const UString& t = ASection.Text;
  bool integer_written = false, point_seen = false, in_exponent = false;
  int dec_k = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    char16_t c = t[i];
    if (c == u'"' || c == u'\'') {
      size_t close = t.find(c, i + 1);
      size_t end = close == UString::npos ? t.size() : close;
      out.append(t, i + 1, end - i - 1);
      i = end;
      continue;
    }
    // After the exponent is written, the remaining placeholders are dropped and any other
    // characters are copied.
    if (in_exponent) {
      if (c == u'0' || c == u'#') continue;
      out.push_back(c);
      continue;
    }
    if ((c == u'E' || c == u'e') && i + 1 < t.size() && (t[i + 1] == u'+' || t[i + 1] == u'-')) {
      bool plus = t[i + 1] == u'+';
      int exp_digits = 0;
      size_t k = i + 2;
      // The "0"s after the sign set the minimum exponent digits, and i skips past them.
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
    // All integer digits go out at the first integer placeholder, and the later placeholders add
    // nothing.
    if ((c == u'0' || c == u'#') && !point_seen) {
      if (!integer_written) {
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

// Picks one section. The second is used for a negative value when it exists and is not empty. The
// third is used for a value that displays as zero.
UString FormatFloat(UStringView AFormat, double AValue, const TFormatSettings& AFormatSettings) {
  if (!std::isfinite(AValue)) return SpecialText(AValue);
  if (AFormat.empty()) return FloatToStr(AValue, AFormatSettings);
  std::vector<UString> sections = SplitSections(AFormat);
  bool negative = AValue < 0;
  size_t index = 0;
  if (negative && sections.size() >= 2 && !sections[1].empty()) index = 1;
  TSection s = AnalyzeSection(sections[index]);
  double magnitude = std::fabs(AValue);
  // Rounding to the section's decimals before the zero test means the test sees the displayed
  // value: -0.001 with "0.00;(0.00);zero" gives "zero".
  TDecimal d = ToDecimal(magnitude, 15);
  if (!s.Scientific) RoundAt(d, s.DecPlaceholders);
  // Scientific sections are not rounded here, so only a true zero counts as zero for them.
  bool zero = s.Scientific ? magnitude == 0 : d.IsZero();
  if (zero && sections.size() >= 3 && !sections[2].empty()) {
    s = AnalyzeSection(sections[2]);
    index = 2;
  }
  UString body = s.Scientific ? EmitScientific(s, magnitude, AFormatSettings) : EmitFixed(s, d, AFormatSettings);
  // A minus is added only when the first section serves a negative value. The negative section
  // writes its own signs, and a value shown as zero drops the sign.
  if (negative && index == 0 && !zero) return u"-" + body;
  return body;
}

// ---------------------------------------------------------------------------------------------
// Currency.

double CurrToDouble(int64_t AScaled) { return double(AScaled) / 10000.0; }

// Scales to ten-thousandths and rounds half away from zero. It fails for non-finite values and for
// products at or beyond 2^63, the first magnitude outside int64.
bool TryDoubleToCurr(double AValue, int64_t& AScaled) {
  if (!std::isfinite(AValue)) return false;
  double x = AValue * 10000.0;
  if (std::fabs(x) >= 9.2233720368547758e18) return false;
  AScaled = int64_t(std::llround(x));
  return true;
}

// AScaled holds ten-thousandths: 12345 gives "1.2345", and -15000 gives "-1.5" once the trailing
// zeros of "5000" are dropped.
UString CurrToStr(int64_t AScaled, const TFormatSettings& AFormatSettings) {
  bool negative = AScaled < 0;
  // Negation in unsigned arithmetic, so the most negative int64 still gets its magnitude without
  // overflow.
  uint64_t mag = negative ? ~uint64_t(AScaled) + 1 : uint64_t(AScaled);
  UString out = UIntToStr(mag / 10000);
  uint64_t frac = mag % 10000;
  if (frac) {
    UString f = UIntToStr(frac);
    while (f.size() < 4) f.insert(f.begin(), u'0');
    while (f.back() == u'0') f.pop_back();
    out.push_back(AFormatSettings.DecimalSeparator);
    out += f;
  }
  return negative ? u"-" + out : out;
}

// ---------------------------------------------------------------------------------------------
// Date-times to text.

namespace {

// A negative value prints as 0, zero-padded to AMinDigits.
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
bool HasAmPmAhead(UStringView AF, size_t APos) {
  char16_t quote = 0;
  for (size_t i = APos; i < AF.size(); ++i) {
    char16_t c = AF[i];
    // Text inside quotes cannot hold an am/pm specifier.
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
      continue;
    }
    if (c == u'a' || c == u'A') {
      if (StartsWithNoCase(AF, i, u"am/pm") || StartsWithNoCase(AF, i, u"a/p") ||
          StartsWithNoCase(AF, i, u"ampm"))
        return true;
    }
  }
  return false;
}

// Walks the format one specifier run at a time, with letters matched case-insensitively. ALevel
// limits nesting through the named formats (c, ddddd, dddddd, t, tt) to two levels, so a settings
// format that refers to itself cannot recurse without end.
void AppendDateTime(UString& AOut, UStringView AF, TDateTime AValue, const TFormatSettings& AFormatSettings,
                    int ALevel) {
  TDateParts date;
  TTimeParts time;
  DecodeDateTime(AValue, date, time);
  char16_t last_token = 0;
  size_t i = 0;
  const size_t n = AF.size();
  while (i < n) {
    char16_t c = AF[i];
    char16_t token = (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
    if (token >= u'A' && token <= u'Z') {
      // An "m" run directly after an hour means minutes: in "hh:mm" the ':' is not a letter, so
      // last_token is still H when the "m" is reached, and it becomes N.
      if (token == u'M' && last_token == u'H') token = u'N';
      last_token = token;
    }
    size_t count = 1;
    // count is the length of the run of ALetter starting at i, in any case.
    auto count_run = [&](char16_t ALetter) {
      count = 1;
      while (i + count < n && UpperChar(AF[i + count]) == ALetter) ++count;
      // UpperChar maps 'i' specially; the letters counted here are never 'i'.
    };
    switch (token) {
      case u'Y': {
        count_run(u'Y');
        // "y" and "yy" give the last two digits of the year; three or more give the full year,
        // padded to 4.
        if (count <= 2) AppendNumber(AOut, date.Year % 100, 2);
        else AppendNumber(AOut, date.Year, 4);
        i += count;
        break;
      }
      case u'M': {
        // In an "M" run after an hour, the run means minutes (handled by the N case).
        count_run(u'M');
        // "m" and "mm" give the month number, "mmm" the short name, and four or more the long
        // name.
        if (count <= 2) AppendNumber(AOut, date.Month, int(count));
        else if (date.Month < 1 || date.Month > 12) {}  // no name for a month outside 1..12
        else if (count == 3) AOut += AFormatSettings.ShortMonthNames[size_t(date.Month - 1)];
        else AOut += AFormatSettings.LongMonthNames[size_t(date.Month - 1)];
        i += count;
        break;
      }
      case u'D': {
        count_run(u'D');
        // "d" and "dd" give the day number, "ddd" and "dddd" the short and long day names, "ddddd"
        // the short date format, and six or more the long date format.
        if (count <= 2) AppendNumber(AOut, date.Day, int(count));
        else if (count == 3) AOut += AFormatSettings.ShortDayNames[size_t(DayOfWeek(AValue) - 1)];
        else if (count == 4) AOut += AFormatSettings.LongDayNames[size_t(DayOfWeek(AValue) - 1)];
        else if (count == 5) {
          if (ALevel < 2) AppendDateTime(AOut, AFormatSettings.ShortDateFormat, AValue, AFormatSettings, ALevel + 1);
        } else {
          if (ALevel < 2) AppendDateTime(AOut, AFormatSettings.LongDateFormat, AValue, AFormatSettings, ALevel + 1);
        }
        i += count;
        break;
      }
      case u'H': {
        count_run(u'H');
        int hour = time.Hour;
        // A 12-hour clock is used only when an am/pm specifier comes later in the format: hours 0
        // and 12 print as 12, and 13 prints as 1.
        if (HasAmPmAhead(AF, i + count)) {
          hour %= 12;
          if (hour == 0) hour = 12;
        }
        AppendNumber(AOut, hour, count >= 2 ? 2 : 1);
        i += count;
        break;
      }
      case u'N': {
        // Either "n" letters or "m" letters after an hour.
        char16_t letter = UpperChar(c) == u'N' ? u'N' : u'M';
        count_run(letter);
        AppendNumber(AOut, time.Minute, count >= 2 ? 2 : 1);
        i += count;
        break;
      }
      case u'S': {
        count_run(u'S');
        AppendNumber(AOut, time.Second, count >= 2 ? 2 : 1);
        i += count;
        break;
      }
      case u'Z': {
        count_run(u'Z');
        // "z" gives milliseconds unpadded; "zz" or more pads them to three digits.
        AppendNumber(AOut, time.MilliSecond, count >= 2 ? 3 : 1);
        i += count;
        break;
      }
      case u'T': {
        count_run(u'T');
        // "t" inserts the short time format, and "tt" or more the long one.
        if (ALevel < 2)
          AppendDateTime(AOut, count == 1 ? AFormatSettings.ShortTimeFormat : AFormatSettings.LongTimeFormat, AValue, AFormatSettings,
                         ALevel + 1);
        i += count;
        break;
      }
      // "c" writes the short date, then the long time only when the time of day is not zero.
      case u'C': {
        count_run(u'C');
        if (ALevel < 2) {
          AppendDateTime(AOut, AFormatSettings.ShortDateFormat, AValue, AFormatSettings, ALevel + 1);
          if (TimeOf(AValue) != 0) {
            AOut.push_back(u' ');
            AppendDateTime(AOut, AFormatSettings.LongTimeFormat, AValue, AFormatSettings, ALevel + 1);
          }
        }
        i += count;
        break;
      }
      case u'A': {
        bool pm = time.Hour >= 12;
        // "am/pm" copies "am" or "pm" from the format itself, keeping its case, so "AM/PM" at
        // 15:00 gives "PM". "a/p" copies one letter, and "ampm" uses the strings from the
        // settings.
        if (StartsWithNoCase(AF, i, u"am/pm")) {
          AOut.append(AF.substr(pm ? i + 3 : i, 2));
          i += 5;
        } else if (StartsWithNoCase(AF, i, u"a/p")) {
          AOut.push_back(AF[pm ? i + 2 : i]);
          i += 3;
        } else if (StartsWithNoCase(AF, i, u"ampm")) {
          AOut += pm ? AFormatSettings.TimePMString : AFormatSettings.TimeAMString;
          i += 4;
        } else {
          AOut.push_back(c);
          ++i;
        }
        break;
      }
      case u'/':
        // '/' and ':' become the settings' separators, or nothing when a separator is zero.
        if (AFormatSettings.DateSeparator) AOut.push_back(AFormatSettings.DateSeparator);
        ++i;
        break;
      case u':':
        if (AFormatSettings.TimeSeparator) AOut.push_back(AFormatSettings.TimeSeparator);
        ++i;
        break;
      case u'"':
      case u'\'': {
        // Quoted text is copied without its quotes; for an unclosed quote, i goes past n and the
        // loop ends.
        size_t close = AF.find(c, i + 1);
        size_t end = close == UStringView::npos ? n : close;
        AOut.append(AF.substr(i + 1, end - i - 1));
        i = end + 1;
        break;
      }
      default:
        AOut.push_back(c);
        ++i;
        break;
    }
  }
}

}  // namespace

UString FormatDateTime(UStringView AFormat, TDateTime AValue, const TFormatSettings& AFormatSettings) {
  // A value that is no moment of the calendar is shown as the number it is, not as a made-up
  // date ("NAN", "1E300", "-693595").
  if (!IsInCalendar(AValue)) return FloatToStr(AValue, AFormatSettings);
  UString out;
  // An empty format means "c", short date plus time.
  AppendDateTime(out, AFormat.empty() ? UStringView(u"c") : AFormat, AValue, AFormatSettings, 0);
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

// ---------------------------------------------------------------------------------------------
// Text to date-times.

namespace {

enum class TDateOrder { DMY, MDY, YMD };

// The first of D, M or Y in the short date format decides the field order: "dd/mm/yyyy" gives DMY,
// and a format with none of them gives MDY.
TDateOrder GetDateOrder(UStringView AFormat) {
  for (char16_t c : AFormat) {
    char16_t u = (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
    if (u == u'D') return TDateOrder::DMY;
    if (u == u'M') return TDateOrder::MDY;
    if (u == u'Y') return TDateOrder::YMD;
  }
  return TDateOrder::MDY;
}

// Reads tokens from Source at Pos. Number and Char skip spaces first, but Text does not. A failed
// read leaves Pos where it was, apart from any spaces already skipped.
struct TScanner {
  UStringView Source;
  size_t Pos = 0;

  // Only the space character counts as a blank; tabs stop the scan.
  void Blanks() {
    while (Pos < Source.size() && Source[Pos] == u' ') ++Pos;
  }
  bool Number(int& AValue, int& ALength) {
    Blanks();
    size_t start = Pos;
    int64_t v = 0;
    // At most nine digits are read, so the value fits an int; a tenth digit is left for the next
    // read and makes the text fail later.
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
    // Matching ignores case. An empty string never matches, so an empty am/pm string in the
    // settings matches nothing.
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

// Reads two or three numbers joined by the date separator, assigns them by the short date order,
// and restores Pos when the text is not a valid date.
bool ScanDate(TScanner& AScanner, TDateTime& AResult, const TFormatSettings& AFormatSettings) {
  size_t saved = AScanner.Pos;
  int n1, l1, n2, l2, n3 = 0, l3 = 0;
  if (!AScanner.Number(n1, l1) || !AScanner.Char(AFormatSettings.DateSeparator) || !AScanner.Number(n2, l2)) {
    AScanner.Pos = saved;
    return false;
  }
  bool three = false;
  size_t before_third = AScanner.Pos;
  // A third number is optional; a separator with no number after it is left unread, so
  // TryStrToDate then fails on it.
  if (AScanner.Char(AFormatSettings.DateSeparator)) {
    if (AScanner.Number(n3, l3)) three = true;
    else AScanner.Pos = before_third;
  }
  int current_year = DecodeDate(Now()).Year;
  int y, m, d, ylen;
  TDateOrder order = GetDateOrder(AFormatSettings.ShortDateFormat);
  if (three) {
    switch (order) {
      case TDateOrder::DMY: d = n1; m = n2; y = n3; ylen = l3; break;
      case TDateOrder::MDY: m = n1; d = n2; y = n3; ylen = l3; break;
      default: y = n1; m = n2; d = n3; ylen = l1; break;
    }
    // One- or two-digit years, counted as typed so "05" qualifies, are placed into a hundred-year
    // span. With a window of 0 they fall in the current century. With window W they land in the
    // 100 years from century_base on: if century_base is 1950, "49" becomes 2049 and "73" becomes
    // 1973.
    if (ylen <= 2) {
      int century_base = current_year - AFormatSettings.TwoDigitYearCenturyWindow;
      y += (century_base / 100) * 100;
      if (AFormatSettings.TwoDigitYearCenturyWindow > 0 && y < century_base) y += 100;
    }
  } else {
    // A two-number date takes the current year; DMY reads day then month, while MDY and YMD read
    // month then day.
    y = current_year;
    if (order == TDateOrder::MDY) { m = n1; d = n2; }
    else { d = n1; m = n2; }
    if (order == TDateOrder::YMD) { m = n1; d = n2; }
  }
  // An impossible date such as day 31 of month 2 fails here, and Pos is restored.
  if (!TryEncodeDate(y, m, d, AResult)) {
    AScanner.Pos = saved;
    return false;
  }
  return true;
}

// Reads hour[:minute[:second[.msec]]] with an optional am/pm. A bare number counts as a time only
// with am/pm, so "12" alone fails while "3 PM" gives 15:00.
bool ScanTime(TScanner& AScanner, TDateTime& AResult, const TFormatSettings& AFormatSettings) {
  size_t saved = AScanner.Pos;
  int hour, minute = 0, second = 0, msec = 0, len;
  if (!AScanner.Number(hour, len)) return false;
  bool separated = false;
  if (AScanner.Char(AFormatSettings.TimeSeparator)) {
    separated = true;
    if (!AScanner.Number(minute, len)) { AScanner.Pos = saved; return false; }
    if (AScanner.Char(AFormatSettings.TimeSeparator)) {
      if (!AScanner.Number(second, len)) { AScanner.Pos = saved; return false; }
      if (AScanner.Char(AFormatSettings.DecimalSeparator)) {
        if (!AScanner.Number(msec, len)) { AScanner.Pos = saved; return false; }
      }
    }
  }
  AScanner.Blanks();
  int ampm = 0;  // 1 am, 2 pm
  // The settings' strings are tried before the English AM and PM, and all of them match without
  // regard to case.
  if (AScanner.Text(AFormatSettings.TimeAMString) || AScanner.Text(u"AM")) ampm = 1;
  else if (AScanner.Text(AFormatSettings.TimePMString) || AScanner.Text(u"PM")) ampm = 2;
  if (!separated && ampm == 0) { AScanner.Pos = saved; return false; }
  if (ampm) {
    // With am/pm the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12, and 1 PM becomes 13.
    if (hour == 0 || hour > 12) { AScanner.Pos = saved; return false; }
    if (ampm == 1 && hour == 12) hour = 0;
    else if (ampm == 2 && hour < 12) hour += 12;
  }
  if (!TryEncodeTime(hour, minute, second, msec, AResult)) { AScanner.Pos = saved; return false; }
  return true;
}

// The message pattern gets the offending text in place of its %s.
[[noreturn]] void RaiseConvert(UStringView APattern, UStringView AText) {
  throw EConvertError(Format(APattern, {AText}));
}

}  // namespace

bool TryStrToDate(UStringView AText, TDateTime& AValue, const TFormatSettings& AFormatSettings) {
  TScanner sc{AText};
  TDateTime d;
  // The whole text must be a date; trailing spaces are allowed, anything else fails.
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

bool TryStrToDateTime(UStringView AText, TDateTime& AValue, const TFormatSettings& AFormatSettings) {
  TScanner sc{AText};
  TDateTime d;
  // Text that does not start with a date is tried as a time alone.
  if (!ScanDate(sc, d, AFormatSettings)) return TryStrToTime(AText, AValue, AFormatSettings);
  TDateTime t = 0;
  // The time after the date is optional, but if anything follows the date it must be a complete
  // time.
  if (!sc.AtEnd()) {
    if (!ScanTime(sc, t, AFormatSettings) || !sc.AtEnd()) return false;
  }
  // For a negative date the time is subtracted, so the fraction adds to the magnitude the same way
  // it does for positive dates: date -2 with 0.25 gives -2.25.
  AValue = d >= 0 ? d + t : d - t;
  return true;
}

TDateTime StrToDateTime(UStringView AText, const TFormatSettings& AFormatSettings) {
  TDateTime v;
  if (!TryStrToDateTime(AText, v, AFormatSettings)) RaiseConvert(u"'%s' is not a valid date and time", AText);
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

// The text as an ASCII number in C syntax, or empty when it is not one.
std::string NormalizeNumber(UStringView AText, char16_t ADecimalSeparator) {
  size_t i = 0, n = AText.size();
  while (i < n && AText[i] <= u' ') ++i;
  while (n > i && AText[n - 1] <= u' ') --n;
  std::string out;
  // One optional sign is allowed; a '+' is dropped.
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
  // At least one digit is required, so "." or "-" alone is not a number.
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
    // An 'e' must be followed by exponent digits, so "1e" and "1e+" fail.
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
  // from_chars reports values out of range as an error, so text such as "1e999" fails instead of
  // giving infinity.
  auto res = std::from_chars(number.data(), number.data() + number.size(), v);
  if (res.ec != std::errc() || res.ptr != number.data() + number.size()) return false;
  AValue = v;
  return true;
}

double StrToFloat(UStringView AText, const TFormatSettings& AFormatSettings) {
  double v;
  if (!TryStrToFloat(AText, v, AFormatSettings)) RaiseConvert(u"'%s' is not a valid floating point value", AText);
  return v;
}

bool TryStrToCurr(UStringView AText, int64_t& AScaled, const TFormatSettings& AFormatSettings) {
  std::string number = NormalizeNumber(AText, AFormatSettings.DecimalSeparator);
  if (number.empty()) return false;
  // Exact decimal scaling when there is no exponent; otherwise through a double.
  if (number.find('e') == std::string::npos) {
    // Decimals past the fourth are cut, after the fifth is read for rounding half up in magnitude:
    // "1.23455" gives 12346 and "-0.00005" gives -1.
    bool negative = number[0] == '-';
    std::string body = negative ? number.substr(1) : number;
    size_t point = body.find('.');
    std::string integer = body.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : body.substr(point + 1);
    while (fraction.size() < 5) fraction.push_back('0');
    bool round_up = fraction[4] >= '5';
    fraction.resize(4);
    __int128 v = 0;
    for (char c : integer + fraction) {
      v = v * 10 + (c - '0');
      // The running value stops near 2^64, so long digit strings cannot overflow the 128-bit
      // arithmetic; the exact int64 range is checked after rounding and sign.
      if (v > (__int128(1) << 64)) return false;
    }
    if (round_up) ++v;
    if (negative) v = -v;
    if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min())
      return false;
    AScaled = int64_t(v);
    return true;
  }
  // With an exponent, the text goes through a double, so it is rounded to double precision before
  // scaling.
  double v;
  if (!TryStrToFloat(AText, v, AFormatSettings)) return false;
  return TryDoubleToCurr(v, AScaled);
}

// Only spaces are trimmed here, unlike the float parser. It accepts an optional sign, then either
// decimal digits or hex digits after '$' or "0x".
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
  unsigned __int128 v = 0;
  for (; i < n; ++i) {
    char16_t c = AText[i];
    int digit;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else return false;
    v = v * unsigned(base) + unsigned(digit);
    if (v > (unsigned __int128)(1) << 64) return false;
  }
  // Hex without a minus may use all 64 bits and wraps into negatives: "$FFFFFFFFFFFFFFFF" gives
  // -1. The same magnitude written in decimal fails.
  if (base == 16 && !negative && v <= std::numeric_limits<uint64_t>::max()) {
    AValue = int64_t(uint64_t(v));
    return true;
  }
  if (negative) {
    // A negative magnitude may be one more than the int64 maximum, which lets the most negative
    // int64 parse.
    if (v > (unsigned __int128)(std::numeric_limits<int64_t>::max()) + 1) return false;
    AValue = int64_t(-(__int128)v);
  } else {
    if (v > (unsigned __int128)std::numeric_limits<int64_t>::max()) return false;
    AValue = int64_t(v);
  }
  return true;
}

int64_t StrToInt64(UStringView AText) {
  int64_t v;
  if (!TryStrToInt64(AText, v)) RaiseConvert(u"'%s' is not a valid integer value", AText);
  return v;
}

int StrToInt(UStringView AText) {
  int64_t v = StrToInt64(AText);
  // A value outside the int range raises the same message as text that is not a number.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    RaiseConvert(u"'%s' is not a valid integer value", AText);
  return int(v);
}

}  // namespace halvenk
