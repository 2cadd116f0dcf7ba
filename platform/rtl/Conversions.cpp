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
  bool negative = false;
  std::string digits;
  int exponent = 0;
  bool IsZero() const { return digits.empty(); }
};

// The value rounded to `precision` significant digits (1..17).
TDecimal ToDecimal(double value, int precision) {
  TDecimal d;
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  d.negative = std::signbit(value);
  double mag = std::fabs(value);
  if (mag == 0) {
    d.negative = false;
    return d;
  }
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, precision - 1);
  std::string text(buf, res.ptr);
  size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  int exp10 = std::stoi(text.substr(e + 1));
  for (char c : mantissa)
    if (c >= '0' && c <= '9') d.digits.push_back(c);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  d.exponent = exp10 + 1;
  if (d.digits.empty()) d.negative = false;
  return d;
}

// Rounds half away from zero so that at most `decimals` digits follow the decimal point.
void RoundAt(TDecimal& d, int decimals) {
  int keep = d.exponent + decimals;
  if (keep >= int(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    d.exponent = 0;
    d.negative = false;
    return;
  }
  bool up = d.digits[size_t(keep)] >= '5';
  d.digits.resize(size_t(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[size_t(i)] == '9') {
      d.digits[size_t(i)] = '0';
      --i;
    }
    if (i >= 0) {
      d.digits[size_t(i)]++;
    } else {
      d.digits.insert(d.digits.begin(), '1');
      d.exponent++;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) {
    d.exponent = 0;
    d.negative = false;
  }
}

char DigitAt(const TDecimal& d, int index) {
  return (index >= 0 && index < int(d.digits.size())) ? d.digits[size_t(index)] : '0';
}

UString IntegerDigits(const TDecimal& d) {
  UString out;
  for (int i = 0; i < d.exponent; ++i) out.push_back(char16_t(DigitAt(d, i)));
  return out;
}

UString Group(const UString& digits, char16_t separator) {
  UString out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    out.push_back(digits[i]);
    size_t rest = n - 1 - i;
    if (rest > 0 && rest % 3 == 0) out.push_back(separator);
  }
  return out;
}

UString SpecialText(double value) {
  if (std::isnan(value)) return u"NAN";
  return value < 0 ? u"-INF" : u"INF";
}

UString ExponentText(int exponent, int min_digits, bool always_sign) {
  UString out;
  if (exponent < 0) out.push_back(u'-');
  else if (always_sign) out.push_back(u'+');
  UString digits = UIntToStr(uint64_t(exponent < 0 ? -int64_t(exponent) : exponent));
  while (int(digits.size()) < min_digits) digits.insert(digits.begin(), u'0');
  return out + digits;
}

UString GeneralText(const TDecimal& d, int precision, int min_exp_digits,
                    const TFormatSettings& fs) {
  if (d.IsZero()) return u"0";
  UString out;
  if (d.negative) out.push_back(u'-');
  if (d.exponent > precision || d.exponent < -3) {
    out.push_back(char16_t(d.digits[0]));
    if (d.digits.size() > 1) {
      out.push_back(fs.DecimalSeparator);
      for (size_t i = 1; i < d.digits.size(); ++i) out.push_back(char16_t(d.digits[i]));
    }
    out.push_back(u'E');
    out += ExponentText(d.exponent - 1, min_exp_digits, false);
    return out;
  }
  if (d.exponent <= 0) {
    out.push_back(u'0');
    out.push_back(fs.DecimalSeparator);
    for (int i = d.exponent; i < 0; ++i) out.push_back(u'0');
    for (char c : d.digits) out.push_back(char16_t(c));
    return out;
  }
  out += IntegerDigits(d);
  if (int(d.digits.size()) > d.exponent) {
    out.push_back(fs.DecimalSeparator);
    for (size_t i = size_t(d.exponent); i < d.digits.size(); ++i) out.push_back(char16_t(d.digits[i]));
  }
  return out;
}

// Fixed-point text of |d| with exactly `decimals` decimals, optionally grouped.
UString FixedMagnitude(const TDecimal& d, int decimals, bool grouped, const TFormatSettings& fs) {
  UString integer = IntegerDigits(d);
  if (integer.empty()) integer = u"0";
  UString out = grouped ? Group(integer, fs.ThousandSeparator) : integer;
  if (decimals > 0) {
    out.push_back(fs.DecimalSeparator);
    for (int i = 0; i < decimals; ++i) out.push_back(char16_t(DigitAt(d, d.exponent + i)));
  }
  return out;
}

UString ApplyCurrencyLayout(const UString& amount, bool negative, const TFormatSettings& fs) {
  const UString& c = fs.CurrencyString;
  if (!negative) {
    switch (fs.CurrencyFormat) {
      case 0: return c + amount;
      case 1: return amount + c;
      case 2: return c + u" " + amount;
      default: return amount + u" " + c;
    }
  }
  switch (fs.NegCurrFormat) {
    case 0: return u"(" + c + amount + u")";
    case 1: return u"-" + c + amount;
    case 2: return c + u"-" + amount;
    case 3: return c + amount + u"-";
    case 4: return u"(" + amount + c + u")";
    case 5: return u"-" + amount + c;
    case 6: return amount + u"-" + c;
    case 7: return amount + c + u"-";
    case 8: return u"-" + amount + u" " + c;
    case 9: return u"-" + c + u" " + amount;
    case 10: return amount + u" " + c + u"-";
    case 11: return c + u" " + amount + u"-";
    case 12: return c + u" -" + amount;
    case 13: return amount + u"- " + c;
    case 14: return u"(" + c + u" " + amount + u")";
    default: return u"(" + amount + u" " + c + u")";
  }
}

}  // namespace

UString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& fs) {
  if (!std::isfinite(value)) return SpecialText(value);
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  switch (format) {
    case TFloatFormat::ffGeneral:
      return GeneralText(ToDecimal(value, precision), precision, digits, fs);
    case TFloatFormat::ffExponent: {
      TDecimal d = ToDecimal(value, precision);
      UString out;
      if (d.negative) out.push_back(u'-');
      out.push_back(char16_t(DigitAt(d, 0)));
      if (precision > 1) {
        out.push_back(fs.DecimalSeparator);
        for (int i = 1; i < precision; ++i) out.push_back(char16_t(DigitAt(d, i)));
      }
      out.push_back(u'E');
      out += ExponentText(d.IsZero() ? 0 : d.exponent - 1, digits, true);
      return out;
    }
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency: {
      TDecimal d = ToDecimal(value, 17);
      if (d.exponent > precision && format != TFloatFormat::ffCurrency)
        return GeneralText(ToDecimal(value, precision), precision, 0, fs);
      RoundAt(d, digits);
      UString amount = FixedMagnitude(d, digits, format != TFloatFormat::ffFixed, fs);
      if (format == TFloatFormat::ffCurrency) return ApplyCurrencyLayout(amount, d.negative, fs);
      return d.negative ? u"-" + amount : amount;
    }
  }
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
    std::from_chars(p + 1 + (p[1] == '+'), AEnd, AExponent);
  };
  const double magnitude = std::fabs(AValue);
  if (magnitude >= std::numeric_limits<double>::min())
    split(std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific).ptr);
  if (count == 0 || count > 15)
    split(std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14).ptr);
  while (count > 1 && ADigits[count - 1] == '0') --count;
  return count;
}

}  // namespace

size_t FloatToText(double AValue, char* ABuffer, char ADecimalSeparator) {
  char* out = ABuffer;
  auto put = [&](const char* AText) {
    while (*AText) *out++ = *AText++;
    return size_t(out - ABuffer);
  };
  if (std::isnan(AValue)) return put("NAN");
  if (std::isinf(AValue)) return put(AValue < 0 ? "-INF" : "INF");
  if (AValue == 0) return put("0");
  // A whole number below 1E15 is its own digits.
  if (std::fabs(AValue) < 1e15 && AValue == std::trunc(AValue))
    return size_t(std::to_chars(ABuffer, ABuffer + FloatTextSize, int64_t(AValue)).ptr - ABuffer);
  char digits[20];
  int exponent = 0;
  const int count = FifteenDigits(AValue, digits, exponent);
  const int point = exponent + 1;  // digits before the decimal point
  if (AValue < 0) *out++ = '-';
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
    out = std::fill_n(out, -point, '0');
    out = std::copy(digits, digits + count, out);
  } else {
    for (int i = 0; i < point; ++i) *out++ = i < count ? digits[i] : '0';
    if (count > point) {
      *out++ = ADecimalSeparator;
      out = std::copy(digits + point, digits + count, out);
    }
  }
  return size_t(out - ABuffer);
}

size_t FloatToText(double AValue, char16_t* ABuffer, const TFormatSettings& AFormatSettings) {
  char text[FloatTextSize];
  const size_t length = FloatToText(AValue, text, '.');
  for (size_t i = 0; i < length; ++i)
    ABuffer[i] = text[i] == '.' ? AFormatSettings.DecimalSeparator : char16_t(text[i]);
  return length;
}

UString FloatToStr(double value, const TFormatSettings& fs) {
  char16_t text[FloatTextSize];
  return UString(text, FloatToText(value, text, fs));
}

// ---------------------------------------------------------------------------------------------
// Format strings for numbers.

namespace {

struct TSection {
  UString text;
  int int_placeholders = 0;
  int first_zero = -1;  // index of the first "0" among the integer placeholders
  bool has_point = false;
  int dec_placeholders = 0;
  int required_decimals = 0;
  bool thousands = false;
  bool scientific = false;
};

std::vector<UString> SplitSections(UStringView format) {
  std::vector<UString> sections(1);
  char16_t quote = 0;
  for (char16_t c : format) {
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

TSection AnalyzeSection(const UString& text) {
  TSection s;
  s.text = text;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    char16_t c = text[i];
    if (c == u'"' || c == u'\'') {
      size_t close = text.find(c, i + 1);
      i = close == UString::npos ? n : close;
      continue;
    }
    if (s.scientific) continue;
    if (c == u'0' || c == u'#') {
      if (!s.has_point) {
        if (c == u'0' && s.first_zero < 0) s.first_zero = s.int_placeholders;
        s.int_placeholders++;
      } else {
        s.dec_placeholders++;
        if (c == u'0') s.required_decimals = s.dec_placeholders;
      }
    } else if (c == u'.') {
      s.has_point = true;
    } else if (c == u',') {
      s.thousands = true;
    } else if ((c == u'E' || c == u'e') && i + 1 < n && (text[i + 1] == u'+' || text[i + 1] == u'-')) {
      s.scientific = true;
    }
  }
  return s;
}

UString EmitFixed(const TSection& s, const TDecimal& d, const TFormatSettings& fs) {
  UString integer = IntegerDigits(d);
  int min_int = s.first_zero >= 0 ? s.int_placeholders - s.first_zero : 0;
  while (int(integer.size()) < min_int) integer.insert(integer.begin(), u'0');
  UString fraction;
  for (int i = 0; i < s.dec_placeholders; ++i) fraction.push_back(char16_t(DigitAt(d, d.exponent + i)));
  while (int(fraction.size()) > s.required_decimals && fraction.back() == u'0') fraction.pop_back();

  const int L = int(integer.size());
  const int P = s.int_placeholders;
  UString out;
  auto emit_digit = [&](int j) {
    out.push_back(integer[size_t(j)]);
    int rest = L - 1 - j;
    if (s.thousands && rest > 0 && rest % 3 == 0) out.push_back(fs.ThousandSeparator);
  };
  int int_k = 0, dec_k = 0;
  bool point_seen = false;
  bool integer_done = P == 0 && L == 0;
  auto flush_integer_without_placeholders = [&]() {
    if (!integer_done && P == 0) {
      for (int j = 0; j < L; ++j) emit_digit(j);
      integer_done = true;
    }
  };
  const UString& t = s.text;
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
      if (int_k == 0 && L > P)
        for (int j = 0; j < L - P; ++j) emit_digit(j);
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
      if (!fraction.empty()) out.push_back(fs.DecimalSeparator);
    } else if (c == u',') {
      // grouping is placed by digit position
    } else {
      out.push_back(c);
    }
  }
  flush_integer_without_placeholders();
  return out;
}

UString EmitScientific(const TSection& s, double magnitude, const TFormatSettings& fs) {
  int int_digits = s.int_placeholders > 0 ? s.int_placeholders : 1;
  int significant = int_digits + s.dec_placeholders;
  TDecimal d = ToDecimal(magnitude, std::min(significant, 15));
  RoundAt(d, s.dec_placeholders + int_digits - d.exponent);
  int exponent = d.IsZero() ? 0 : d.exponent - int_digits;
  UString integer;
  for (int i = 0; i < int_digits; ++i) integer.push_back(char16_t(DigitAt(d, i)));
  // Leading zeros only where "0" placeholders ask for them.
  int min_int = s.first_zero >= 0 ? s.int_placeholders - s.first_zero : 0;
  while (int(integer.size()) > std::max(min_int, 1) && integer[0] == u'0') integer.erase(0, 1);
  UString fraction;
  for (int i = 0; i < s.dec_placeholders; ++i) fraction.push_back(char16_t(DigitAt(d, int_digits + i)));
  while (int(fraction.size()) > s.required_decimals && fraction.back() == u'0') fraction.pop_back();

  UString out;
  const UString& t = s.text;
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
    if (in_exponent) {
      if (c == u'0' || c == u'#') continue;
      out.push_back(c);
      continue;
    }
    if ((c == u'E' || c == u'e') && i + 1 < t.size() && (t[i + 1] == u'+' || t[i + 1] == u'-')) {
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
      if (!fraction.empty()) out.push_back(fs.DecimalSeparator);
    } else if (c == u',') {
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

UString FormatFloat(UStringView format, double value, const TFormatSettings& fs) {
  if (!std::isfinite(value)) return SpecialText(value);
  if (format.empty()) return FloatToStr(value, fs);
  std::vector<UString> sections = SplitSections(format);
  bool negative = value < 0;
  size_t index = 0;
  if (negative && sections.size() >= 2 && !sections[1].empty()) index = 1;
  TSection s = AnalyzeSection(sections[index]);
  double magnitude = std::fabs(value);
  TDecimal d = ToDecimal(magnitude, 15);
  if (!s.scientific) RoundAt(d, s.dec_placeholders);
  bool zero = s.scientific ? magnitude == 0 : d.IsZero();
  if (zero && sections.size() >= 3 && !sections[2].empty()) {
    s = AnalyzeSection(sections[2]);
    index = 2;
  }
  UString body = s.scientific ? EmitScientific(s, magnitude, fs) : EmitFixed(s, d, fs);
  if (negative && index == 0 && !zero) return u"-" + body;
  return body;
}

// ---------------------------------------------------------------------------------------------
// Currency.

double CurrToDouble(int64_t scaled) { return double(scaled) / 10000.0; }

bool TryDoubleToCurr(double value, int64_t& scaled) {
  if (!std::isfinite(value)) return false;
  double x = value * 10000.0;
  if (std::fabs(x) >= 9.2233720368547758e18) return false;
  scaled = int64_t(std::llround(x));
  return true;
}

UString CurrToStr(int64_t scaled, const TFormatSettings& fs) {
  bool negative = scaled < 0;
  uint64_t mag = negative ? ~uint64_t(scaled) + 1 : uint64_t(scaled);
  UString out = UIntToStr(mag / 10000);
  uint64_t frac = mag % 10000;
  if (frac) {
    UString f = UIntToStr(frac);
    while (f.size() < 4) f.insert(f.begin(), u'0');
    while (f.back() == u'0') f.pop_back();
    out.push_back(fs.DecimalSeparator);
    out += f;
  }
  return negative ? u"-" + out : out;
}

// ---------------------------------------------------------------------------------------------
// Date-times to text.

namespace {

void AppendNumber(UString& out, int value, int min_digits) {
  UString digits = UIntToStr(uint64_t(value < 0 ? 0 : value));
  while (int(digits.size()) < min_digits) digits.insert(digits.begin(), u'0');
  out += digits;
}

bool StartsWithNoCase(UStringView text, size_t pos, UStringView what) {
  if (pos + what.size() > text.size()) return false;
  return SameText(text.substr(pos, what.size()), what);
}

// Whether an am/pm specifier follows in the rest of the format (12-hour clock).
bool HasAmPmAhead(UStringView f, size_t pos) {
  char16_t quote = 0;
  for (size_t i = pos; i < f.size(); ++i) {
    char16_t c = f[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
      continue;
    }
    if (c == u'a' || c == u'A') {
      if (StartsWithNoCase(f, i, u"am/pm") || StartsWithNoCase(f, i, u"a/p") ||
          StartsWithNoCase(f, i, u"ampm"))
        return true;
    }
  }
  return false;
}

void AppendDateTime(UString& out, UStringView f, TDateTime value, const TFormatSettings& fs,
                    int level) {
  TDateParts date;
  TTimeParts time;
  DecodeDateTime(value, date, time);
  char16_t last_token = 0;
  size_t i = 0;
  const size_t n = f.size();
  while (i < n) {
    char16_t c = f[i];
    char16_t token = (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
    if (token >= u'A' && token <= u'Z') {
      if (token == u'M' && last_token == u'H') token = u'N';
      last_token = token;
    }
    size_t count = 1;
    auto count_run = [&](char16_t letter) {
      count = 1;
      while (i + count < n && UpperChar(f[i + count]) == letter) ++count;
      // UpperChar maps 'i' specially; the letters counted here are never 'i'.
    };
    switch (token) {
      case u'Y': {
        count_run(u'Y');
        if (count <= 2) AppendNumber(out, date.Year % 100, 2);
        else AppendNumber(out, date.Year, 4);
        i += count;
        break;
      }
      case u'M': {
        // In an "M" run after an hour, the run means minutes (handled by the N case).
        count_run(u'M');
        if (count <= 2) AppendNumber(out, date.Month, int(count));
        else if (date.Month < 1 || date.Month > 12) {}  // no name for a month outside 1..12
        else if (count == 3) out += fs.ShortMonthNames[size_t(date.Month - 1)];
        else out += fs.LongMonthNames[size_t(date.Month - 1)];
        i += count;
        break;
      }
      case u'D': {
        count_run(u'D');
        if (count <= 2) AppendNumber(out, date.Day, int(count));
        else if (count == 3) out += fs.ShortDayNames[size_t(DayOfWeek(value) - 1)];
        else if (count == 4) out += fs.LongDayNames[size_t(DayOfWeek(value) - 1)];
        else if (count == 5) {
          if (level < 2) AppendDateTime(out, fs.ShortDateFormat, value, fs, level + 1);
        } else {
          if (level < 2) AppendDateTime(out, fs.LongDateFormat, value, fs, level + 1);
        }
        i += count;
        break;
      }
      case u'H': {
        count_run(u'H');
        int hour = time.Hour;
        if (HasAmPmAhead(f, i + count)) {
          hour %= 12;
          if (hour == 0) hour = 12;
        }
        AppendNumber(out, hour, count >= 2 ? 2 : 1);
        i += count;
        break;
      }
      case u'N': {
        // Either "n" letters or "m" letters after an hour.
        char16_t letter = UpperChar(c) == u'N' ? u'N' : u'M';
        count_run(letter);
        AppendNumber(out, time.Minute, count >= 2 ? 2 : 1);
        i += count;
        break;
      }
      case u'S': {
        count_run(u'S');
        AppendNumber(out, time.Second, count >= 2 ? 2 : 1);
        i += count;
        break;
      }
      case u'Z': {
        count_run(u'Z');
        AppendNumber(out, time.MilliSecond, count >= 2 ? 3 : 1);
        i += count;
        break;
      }
      case u'T': {
        count_run(u'T');
        if (level < 2)
          AppendDateTime(out, count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, value, fs,
                         level + 1);
        i += count;
        break;
      }
      case u'C': {
        count_run(u'C');
        if (level < 2) {
          AppendDateTime(out, fs.ShortDateFormat, value, fs, level + 1);
          if (TimeOf(value) != 0) {
            out.push_back(u' ');
            AppendDateTime(out, fs.LongTimeFormat, value, fs, level + 1);
          }
        }
        i += count;
        break;
      }
      case u'A': {
        bool pm = time.Hour >= 12;
        if (StartsWithNoCase(f, i, u"am/pm")) {
          out.append(f.substr(pm ? i + 3 : i, 2));
          i += 5;
        } else if (StartsWithNoCase(f, i, u"a/p")) {
          out.push_back(f[pm ? i + 2 : i]);
          i += 3;
        } else if (StartsWithNoCase(f, i, u"ampm")) {
          out += pm ? fs.TimePMString : fs.TimeAMString;
          i += 4;
        } else {
          out.push_back(c);
          ++i;
        }
        break;
      }
      case u'/':
        if (fs.DateSeparator) out.push_back(fs.DateSeparator);
        ++i;
        break;
      case u':':
        if (fs.TimeSeparator) out.push_back(fs.TimeSeparator);
        ++i;
        break;
      case u'"':
      case u'\'': {
        size_t close = f.find(c, i + 1);
        size_t end = close == UStringView::npos ? n : close;
        out.append(f.substr(i + 1, end - i - 1));
        i = end + 1;
        break;
      }
      default:
        out.push_back(c);
        ++i;
        break;
    }
  }
}

}  // namespace

UString FormatDateTime(UStringView format, TDateTime value, const TFormatSettings& fs) {
  // A value that is no moment of the calendar is shown as the number it is, not as a made-up
  // date ("NAN", "1E300", "-693595").
  if (!IsInCalendar(value)) return FloatToStr(value, fs);
  UString out;
  AppendDateTime(out, format.empty() ? UStringView(u"c") : format, value, fs, 0);
  return out;
}

UString DateTimeToStr(TDateTime value, const TFormatSettings& fs) {
  return FormatDateTime(u"c", value, fs);
}
UString DateToStr(TDateTime value, const TFormatSettings& fs) {
  return FormatDateTime(fs.ShortDateFormat, value, fs);
}
UString TimeToStr(TDateTime value, const TFormatSettings& fs) {
  return FormatDateTime(fs.LongTimeFormat, value, fs);
}

// ---------------------------------------------------------------------------------------------
// Text to date-times.

namespace {

enum class DateOrder { DMY, MDY, YMD };

DateOrder GetDateOrder(UStringView format) {
  for (char16_t c : format) {
    char16_t u = (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
    if (u == u'D') return DateOrder::DMY;
    if (u == u'M') return DateOrder::MDY;
    if (u == u'Y') return DateOrder::YMD;
  }
  return DateOrder::MDY;
}

struct TScanner {
  UStringView s;
  size_t pos = 0;

  void Blanks() {
    while (pos < s.size() && s[pos] == u' ') ++pos;
  }
  bool Number(int& value, int& length) {
    Blanks();
    size_t start = pos;
    int64_t v = 0;
    while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9' && pos - start < 9) {
      v = v * 10 + (s[pos] - u'0');
      ++pos;
    }
    length = int(pos - start);
    value = int(v);
    return length > 0;
  }
  bool Char(char16_t c) {
    Blanks();
    if (pos < s.size() && s[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  bool Text(UStringView what) {
    if (what.empty() || pos + what.size() > s.size()) return false;
    if (!AnsiSameText(s.substr(pos, what.size()), what)) return false;
    pos += what.size();
    return true;
  }
  bool AtEnd() {
    Blanks();
    return pos >= s.size();
  }
};

bool ScanDate(TScanner& sc, TDateTime& result, const TFormatSettings& fs) {
  size_t saved = sc.pos;
  int n1, l1, n2, l2, n3 = 0, l3 = 0;
  if (!sc.Number(n1, l1) || !sc.Char(fs.DateSeparator) || !sc.Number(n2, l2)) {
    sc.pos = saved;
    return false;
  }
  bool three = false;
  size_t before_third = sc.pos;
  if (sc.Char(fs.DateSeparator)) {
    if (sc.Number(n3, l3)) three = true;
    else sc.pos = before_third;
  }
  int current_year = DecodeDate(Now()).Year;
  int y, m, d, ylen;
  DateOrder order = GetDateOrder(fs.ShortDateFormat);
  if (three) {
    switch (order) {
      case DateOrder::DMY: d = n1; m = n2; y = n3; ylen = l3; break;
      case DateOrder::MDY: m = n1; d = n2; y = n3; ylen = l3; break;
      default: y = n1; m = n2; d = n3; ylen = l1; break;
    }
    if (ylen <= 2) {
      int century_base = current_year - fs.TwoDigitYearCenturyWindow;
      y += (century_base / 100) * 100;
      if (fs.TwoDigitYearCenturyWindow > 0 && y < century_base) y += 100;
    }
  } else {
    y = current_year;
    if (order == DateOrder::MDY) { m = n1; d = n2; }
    else { d = n1; m = n2; }
    if (order == DateOrder::YMD) { m = n1; d = n2; }
  }
  if (!TryEncodeDate(y, m, d, result)) {
    sc.pos = saved;
    return false;
  }
  return true;
}

bool ScanTime(TScanner& sc, TDateTime& result, const TFormatSettings& fs) {
  size_t saved = sc.pos;
  int hour, minute = 0, second = 0, msec = 0, len;
  if (!sc.Number(hour, len)) return false;
  bool separated = false;
  if (sc.Char(fs.TimeSeparator)) {
    separated = true;
    if (!sc.Number(minute, len)) { sc.pos = saved; return false; }
    if (sc.Char(fs.TimeSeparator)) {
      if (!sc.Number(second, len)) { sc.pos = saved; return false; }
      if (sc.Char(fs.DecimalSeparator)) {
        if (!sc.Number(msec, len)) { sc.pos = saved; return false; }
      }
    }
  }
  sc.Blanks();
  int ampm = 0;  // 1 am, 2 pm
  if (sc.Text(fs.TimeAMString) || sc.Text(u"AM")) ampm = 1;
  else if (sc.Text(fs.TimePMString) || sc.Text(u"PM")) ampm = 2;
  if (!separated && ampm == 0) { sc.pos = saved; return false; }
  if (ampm) {
    if (hour == 0 || hour > 12) { sc.pos = saved; return false; }
    if (ampm == 1 && hour == 12) hour = 0;
    else if (ampm == 2 && hour < 12) hour += 12;
  }
  if (!TryEncodeTime(hour, minute, second, msec, result)) { sc.pos = saved; return false; }
  return true;
}

[[noreturn]] void RaiseConvert(UStringView pattern, UStringView text) {
  throw EConvertError(Format(pattern, {text}));
}

}  // namespace

bool TryStrToDate(UStringView text, TDateTime& value, const TFormatSettings& fs) {
  TScanner sc{text};
  TDateTime d;
  if (!ScanDate(sc, d, fs) || !sc.AtEnd()) return false;
  value = d;
  return true;
}

bool TryStrToTime(UStringView text, TDateTime& value, const TFormatSettings& fs) {
  TScanner sc{text};
  TDateTime t;
  if (!ScanTime(sc, t, fs) || !sc.AtEnd()) return false;
  value = t;
  return true;
}

bool TryStrToDateTime(UStringView text, TDateTime& value, const TFormatSettings& fs) {
  TScanner sc{text};
  TDateTime d;
  if (!ScanDate(sc, d, fs)) return TryStrToTime(text, value, fs);
  TDateTime t = 0;
  if (!sc.AtEnd()) {
    if (!ScanTime(sc, t, fs) || !sc.AtEnd()) return false;
  }
  value = d >= 0 ? d + t : d - t;
  return true;
}

TDateTime StrToDateTime(UStringView text, const TFormatSettings& fs) {
  TDateTime v;
  if (!TryStrToDateTime(text, v, fs)) RaiseConvert(u"'%s' is not a valid date and time", text);
  return v;
}

TDateTime StrToDate(UStringView text, const TFormatSettings& fs) {
  TDateTime v;
  if (!TryStrToDate(text, v, fs)) RaiseConvert(u"'%s' is not a valid date", text);
  return v;
}

TDateTime StrToTime(UStringView text, const TFormatSettings& fs) {
  TDateTime v;
  if (!TryStrToTime(text, v, fs)) RaiseConvert(u"'%s' is not a valid time", text);
  return v;
}

// ---------------------------------------------------------------------------------------------
// Text to numbers.

namespace {

// The text as an ASCII number in C syntax, or empty when it is not one.
std::string NormalizeNumber(UStringView text, char16_t decimal_separator) {
  size_t i = 0, n = text.size();
  while (i < n && text[i] <= u' ') ++i;
  while (n > i && text[n - 1] <= u' ') --n;
  std::string out;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    if (text[i] == u'-') out.push_back('-');
    ++i;
  }
  bool digits = false, point = false;
  for (; i < n; ++i) {
    char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      out.push_back(char(c));
      digits = true;
    } else if (c == decimal_separator && !point) {
      out.push_back('.');
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return std::string();
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    out.push_back('e');
    ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) out.push_back(char(text[i++]));
    bool exp_digits = false;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
      out.push_back(char(text[i]));
      exp_digits = true;
    }
    if (!exp_digits) return std::string();
  }
  if (i != n) return std::string();
  return out;
}

}  // namespace

bool TryStrToFloat(UStringView text, double& value, const TFormatSettings& fs) {
  std::string number = NormalizeNumber(text, fs.DecimalSeparator);
  if (number.empty()) return false;
  double v;
  auto res = std::from_chars(number.data(), number.data() + number.size(), v);
  if (res.ec != std::errc() || res.ptr != number.data() + number.size()) return false;
  value = v;
  return true;
}

double StrToFloat(UStringView text, const TFormatSettings& fs) {
  double v;
  if (!TryStrToFloat(text, v, fs)) RaiseConvert(u"'%s' is not a valid floating point value", text);
  return v;
}

bool TryStrToCurr(UStringView text, int64_t& scaled, const TFormatSettings& fs) {
  std::string number = NormalizeNumber(text, fs.DecimalSeparator);
  if (number.empty()) return false;
  // Exact decimal scaling when there is no exponent; otherwise through a double.
  if (number.find('e') == std::string::npos) {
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
      if (v > (__int128(1) << 64)) return false;
    }
    if (round_up) ++v;
    if (negative) v = -v;
    if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min())
      return false;
    scaled = int64_t(v);
    return true;
  }
  double v;
  if (!TryStrToFloat(text, v, fs)) return false;
  return TryDoubleToCurr(v, scaled);
}

bool TryStrToInt64(UStringView text, int64_t& value) {
  size_t i = 0, n = text.size();
  while (i < n && text[i] == u' ') ++i;
  while (n > i && text[n - 1] == u' ') --n;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int base = 10;
  if (i < n && text[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  if (i >= n) return false;
  unsigned __int128 v = 0;
  for (; i < n; ++i) {
    char16_t c = text[i];
    int digit;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else return false;
    v = v * unsigned(base) + unsigned(digit);
    if (v > (unsigned __int128)(1) << 64) return false;
  }
  if (base == 16 && !negative && v <= std::numeric_limits<uint64_t>::max()) {
    value = int64_t(uint64_t(v));
    return true;
  }
  if (negative) {
    if (v > (unsigned __int128)(std::numeric_limits<int64_t>::max()) + 1) return false;
    value = int64_t(-(__int128)v);
  } else {
    if (v > (unsigned __int128)std::numeric_limits<int64_t>::max()) return false;
    value = int64_t(v);
  }
  return true;
}

int64_t StrToInt64(UStringView text) {
  int64_t v;
  if (!TryStrToInt64(text, v)) RaiseConvert(u"'%s' is not a valid integer value", text);
  return v;
}

int StrToInt(UStringView text) {
  int64_t v = StrToInt64(text);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    RaiseConvert(u"'%s' is not a valid integer value", text);
  return int(v);
}

}  // namespace halvenk
