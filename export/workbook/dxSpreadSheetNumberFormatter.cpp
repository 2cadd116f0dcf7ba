#include "export/workbook/dxSpreadSheetNumberFormatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "platform/rtl/DateTime.h"

namespace halvenk {

namespace {

using TToken = TdxSpreadSheetNumberFormat::TToken;
using TSection = TdxSpreadSheetNumberFormat::TSection;

bool IsDigitPlaceholder(TToken::TKind AKind) {
  return AKind == TToken::tkDigitZero || AKind == TToken::tkDigitOptional ||
         AKind == TToken::tkDigitSpace;
}

bool IsDateTimeKind(TToken::TKind AKind) { return AKind >= TToken::tkYear; }

char16_t Lower(char16_t AChar) {
  return AChar >= u'A' && AChar <= u'Z' ? char16_t(AChar + 32) : AChar;
}

bool StartsWithNoCase(UStringView AText, size_t APos, UStringView APrefix) {
  if (AText.size() - APos < APrefix.size()) return false;
  for (size_t i = 0; i < APrefix.size(); ++i)
    if (Lower(AText[APos + i]) != Lower(APrefix[i])) return false;
  return true;
}

// Splits the code at ";" outside quotes, brackets and escapes.
std::vector<UString> SplitSections(UStringView ACode) {
  std::vector<UString> result(1);
  bool quoted = false, bracket = false;
  for (size_t i = 0; i < ACode.size(); ++i) {
    char16_t c = ACode[i];
    if (!quoted && !bracket && c == u'\\' && i + 1 < ACode.size()) {
      result.back() += c;
      result.back() += ACode[++i];
      continue;
    }
    if (c == u'"' && !bracket) quoted = !quoted;
    else if (!quoted && c == u'[') bracket = true;
    else if (!quoted && c == u']') bracket = false;
    if (c == u';' && !quoted && !bracket) {
      result.emplace_back();
      continue;
    }
    result.back() += c;
  }
  return result;
}

void AddLiteral(TSection& ASection, UStringView AText) {
  if (!ASection.Tokens.empty() && ASection.Tokens.back().Kind == TToken::tkLiteral) {
    ASection.Tokens.back().Text += AText;
    return;
  }
  TToken t;
  t.Kind = TToken::tkLiteral;
  t.Text = UString(AText);
  ASection.Tokens.push_back(std::move(t));
}

void AddToken(TSection& ASection, TToken::TKind AKind, int ACount = 1, UString AText = {}) {
  TToken t;
  t.Kind = AKind;
  t.Count = ACount;
  t.Text = std::move(AText);
  ASection.Tokens.push_back(std::move(t));
}

void ParseBracket(TSection& ASection, UStringView AContent) {
  if (AContent.empty()) return;
  char16_t first = Lower(AContent[0]);
  if (first == u'$') {
    // [$symbol-locale]: the symbol is shown.
    size_t dash = AContent.find(u'-');
    AddLiteral(ASection,
               AContent.substr(1, dash == UStringView::npos ? UStringView::npos : dash - 1));
    return;
  }
  if (first == u'<' || first == u'>' || first == u'=') {
    size_t op_len = 1;
    if (AContent.size() > 1 && (AContent[1] == u'=' || AContent[1] == u'>')) op_len = 2;
    ASection.HasCondition = true;
    ASection.ConditionOp = UString(AContent.substr(0, op_len));
    std::string number = ToUtf8(AContent.substr(op_len));
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    ASection.ConditionValue = value;
    return;
  }
  bool all_same =
      std::all_of(AContent.begin(), AContent.end(), [&](char16_t c) { return Lower(c) == first; });
  if (all_same && (first == u'h' || first == u'm' || first == u's')) {
    AddToken(ASection,
             first == u'h'   ? TToken::tkElapsedHour
             : first == u'm' ? TToken::tkElapsedMinute
                             : TToken::tkElapsedSecond,
             int(AContent.size()));
  }
  // Anything else is a colour or a locale tag: it does not change the text.
}

// Reads one section of a code into tokens, element by element: literals first (quoted text,
// escapes, padding, fills, brackets), then the number elements, then the date-time elements;
// whatever matches none of them is written as it stands.
class TSectionParser {
 public:
  explicit TSectionParser(UStringView AText) : FText(AText) {}
  TSection Parse();

 private:
  bool ParseLiteralElement();
  bool ParseNumberElement();
  bool ParseFraction();
  bool ParseDateTimeElement(bool& AIsSecond);
  // How many times ALower (a lower-case letter) repeats from the current position, either case.
  int Run(char16_t ALower) const {
    size_t n = 0;
    while (FPos + n < FText.size() && Lower(FText[FPos + n]) == ALower) ++n;
    return int(n);
  }

  UStringView FText;
  size_t FPos = 0;
  TSection FSection;
  bool FAfterSecond = false;  // the previous element was a second: ".0" shows sub-seconds
};

bool TSectionParser::ParseLiteralElement() {
  const UStringView S = FText;
  const size_t i = FPos;
  const char16_t c = S[i];
  if (c == u'"') {
    size_t end = S.find(u'"', i + 1);
    if (end == UStringView::npos) end = S.size();
    AddLiteral(FSection, S.substr(i + 1, end - i - 1));
    FPos = end + 1;
  } else if (c == u'\\') {
    if (i + 1 < S.size()) AddLiteral(FSection, S.substr(i + 1, 1));
    FPos += 2;
  } else if (c == u'_') {
    AddLiteral(FSection, u" ");
    FPos += 2;
  } else if (c == u'*') {
    FPos += 2;  // fill: the repeated character takes no width here
  } else if (c == u'[') {
    size_t end = S.find(u']', i);
    if (end == UStringView::npos) end = S.size();
    ParseBracket(FSection, S.substr(i + 1, end - i - 1));
    FPos = end + 1;
  } else {
    return false;
  }
  return true;
}

bool TSectionParser::ParseNumberElement() {
  const UStringView S = FText;
  const size_t i = FPos;
  const char16_t c = S[i];
  if (c == u'@') {
    AddToken(FSection, TToken::tkText);
    ++FPos;
  } else if (c == u'0' || c == u'#' || c == u'?') {
    AddToken(FSection, c == u'0'   ? TToken::tkDigitZero
                       : c == u'#' ? TToken::tkDigitOptional
                                   : TToken::tkDigitSpace);
    ++FPos;
  } else if (c == u'.') {
    if (FAfterSecond && i + 1 < S.size() && S[i + 1] == u'0') {
      ++FPos;
      int n = Run(u'0');
      AddToken(FSection, TToken::tkSubSecond, n);
      FPos += size_t(n);
    } else {
      AddToken(FSection, TToken::tkDecimalPoint);
      ++FPos;
    }
  } else if (c == u',') {
    bool prev_digit = !FSection.Tokens.empty() && IsDigitPlaceholder(FSection.Tokens.back().Kind);
    bool next_digit =
        i + 1 < S.size() && (S[i + 1] == u'0' || S[i + 1] == u'#' || S[i + 1] == u'?');
    if (prev_digit && next_digit) FSection.Grouping = true;
    else if (prev_digit || (i > 0 && S[i - 1] == u',')) ++FSection.Scale;
    else AddLiteral(FSection, u",");
    ++FPos;
  } else if (c == u'%') {
    ++FSection.PercentCount;
    AddToken(FSection, TToken::tkPercent);
    ++FPos;
  } else if ((c == u'E' || c == u'e') && i + 1 < S.size() &&
             (S[i + 1] == u'+' || S[i + 1] == u'-')) {
    AddToken(FSection, TToken::tkExponent);
    FSection.Tokens.back().ExponentSign = S[i + 1] == u'+';
    FPos += 2;
  } else {
    return ParseFraction();
  }
  return true;
}

// "/" after a digit placeholder divides a fraction.
bool TSectionParser::ParseFraction() {
  const UStringView S = FText;
  if (S[FPos] != u'/' || FSection.Tokens.empty() ||
      !IsDigitPlaceholder(FSection.Tokens.back().Kind))
    return false;
  AddToken(FSection, TToken::tkFraction);
  ++FPos;
  // A denominator written out ("/100") is fixed: all its digits, zeros too, are literal.
  if (FPos < S.size() && S[FPos] >= u'1' && S[FPos] <= u'9') {
    size_t n = 0;
    while (FPos + n < S.size() && S[FPos + n] >= u'0' && S[FPos + n] <= u'9') ++n;
    AddLiteral(FSection, S.substr(FPos, n));
    FPos += n;
  }
  return true;
}

bool TSectionParser::ParseDateTimeElement(bool& AIsSecond) {
  const UStringView S = FText;
  const size_t i = FPos;
  const char16_t lc = Lower(S[i]);
  if (StartsWithNoCase(S, i, u"general")) {
    AddToken(FSection, TToken::tkGeneral);
    FSection.IsGeneral = true;
    FPos += 7;
  } else if (StartsWithNoCase(S, i, u"am/pm") || StartsWithNoCase(S, i, u"a/p")) {
    size_t n = StartsWithNoCase(S, i, u"am/pm") ? 5 : 3;
    AddToken(FSection, TToken::tkAmPm, 1, UString(S.substr(i, n)));
    FSection.HasAmPm = true;
    FPos += n;
  } else if (lc == u'y' || lc == u'm' || lc == u'd' || lc == u'h' || lc == u's') {
    int n = Run(lc);
    TToken::TKind kind = lc == u'y'   ? TToken::tkYear
                         : lc == u'm' ? TToken::tkMonth
                         : lc == u'd' ? TToken::tkDay
                         : lc == u'h' ? TToken::tkHour
                                      : TToken::tkSecond;
    AddToken(FSection, kind, n);
    AIsSecond = kind == TToken::tkSecond;
    FPos += size_t(n);
  } else {
    return false;
  }
  return true;
}

// "m" after an hour or before a second is a minute.
void ResolveMinutes(TSection& ASection) {
  std::vector<size_t> dt;
  for (size_t k = 0; k < ASection.Tokens.size(); ++k)
    if (IsDateTimeKind(ASection.Tokens[k].Kind) && ASection.Tokens[k].Kind != TToken::tkAmPm)
      dt.push_back(k);
  for (size_t j = 0; j < dt.size(); ++j) {
    TToken& t = ASection.Tokens[dt[j]];
    if (t.Kind != TToken::tkMonth) continue;
    bool after_hour = j > 0 && (ASection.Tokens[dt[j - 1]].Kind == TToken::tkHour ||
                                ASection.Tokens[dt[j - 1]].Kind == TToken::tkElapsedHour);
    bool before_second =
        j + 1 < dt.size() && (ASection.Tokens[dt[j + 1]].Kind == TToken::tkSecond ||
                              ASection.Tokens[dt[j + 1]].Kind == TToken::tkElapsedSecond);
    if (after_hour || before_second) t.Kind = TToken::tkMinute;
  }
}

// In a date-time section number characters are written as they stand.
void LiteralizeNumberElements(TSection& ASection) {
  std::vector<TToken> tokens;
  for (TToken& t : ASection.Tokens) {
    if (t.Kind == TToken::tkDecimalPoint || t.Kind == TToken::tkPercent ||
        IsDigitPlaceholder(t.Kind)) {
      UString text = t.Kind == TToken::tkDecimalPoint ? u"."
                     : t.Kind == TToken::tkPercent    ? u"%"
                                                      : u"0";
      if (!tokens.empty() && tokens.back().Kind == TToken::tkLiteral) {
        tokens.back().Text += text;
        continue;
      }
      t.Kind = TToken::tkLiteral;
      t.Text = text;
    }
    tokens.push_back(std::move(t));
  }
  ASection.Tokens = std::move(tokens);
}

TSection TSectionParser::Parse() {
  while (FPos < FText.size()) {
    bool second = false;
    if (!ParseLiteralElement() && !ParseNumberElement() && !ParseDateTimeElement(second)) {
      AddLiteral(FSection, FText.substr(FPos, 1));
      ++FPos;
    }
    FAfterSecond = second;
  }
  ResolveMinutes(FSection);
  for (const TToken& t : FSection.Tokens) {
    if (IsDateTimeKind(t.Kind)) FSection.IsDateTime = true;
    if (t.Kind == TToken::tkText) FSection.IsText = true;
  }
  if (FSection.IsDateTime) LiteralizeNumberElements(FSection);
  return std::move(FSection);
}

TSection ParseSection(UStringView AText) { return TSectionParser(AText).Parse(); }

// The value written with AFormat and APrecision, "." as the point whatever the C library's
// locale says (a Turkish LC_NUMERIC would give ",").
std::string NumberText(double AValue, std::chars_format AFormat, int APrecision) {
  char buf[400];  // the longest fixed text (10^308 with 30 decimals) fits
  auto r = std::to_chars(buf, buf + sizeof buf, AValue, AFormat, APrecision);
  return std::string(buf, r.ec == std::errc() ? r.ptr : buf);
}

// The value with ADecimals decimals, halves rounded away from zero as a cell shows them.
UString Digits(double AValue, int ADecimals) {
  ADecimals = std::clamp(ADecimals, 0, 30);
  double scale = std::pow(10.0, ADecimals);
  if (std::fabs(AValue) * scale < 1e15) AValue = std::round(AValue * scale) / scale;
  return FromLatin1(NumberText(AValue, std::chars_format::fixed, ADecimals));
}

// AValue x 10^AExponent without an intermediate power that overflows or underflows: the
// smallest denormal times 10^340 is a finite mantissa although 10^340 is not.
double ScaleByPowerOfTen(double AValue, int AExponent) {
  while (AExponent > 300) AValue *= 1e300, AExponent -= 300;
  while (AExponent < -300) AValue /= 1e300, AExponent += 300;
  return AValue * std::pow(10.0, AExponent);
}

// A value split into a whole part and the fraction p/q closest to the rest, 1 <= q <= max.
struct TFractionParts {
  double Whole = 0;
  uint64_t Num = 0, Den = 1;  // Num == Den when the rest rounds up to a whole
};

// The best approximation of AValue (>= 0, finite) with a denominator up to AMaxDen (< 2^50),
// the smaller denominator on a tie: by the continued fraction of the exact binary value of the
// rest, the last convergent within the bound or the semiconvergent after it, whichever is
// closer. Each step at least doubles the denominator every two steps, so this takes a few
// dozen steps whatever the bound.
TFractionParts BestFraction(double AValue, uint64_t AMaxDen) {
  using u128 = unsigned __int128;
  TFractionParts r;
  r.Whole = std::floor(AValue);
  double rest = AValue - r.Whole;  // exact
  // Below 1/(2 max) no fraction is closer than 0/1; above 2^-67 the rest is a/2^k, k <= 120.
  if (rest == 0 || rest < 0.5 / double(AMaxDen)) return r;
  int exp2 = 0;
  double mantissa = std::frexp(rest, &exp2);  // rest = mantissa * 2^exp2, mantissa in [0.5, 1)
  u128 a = u128(std::ldexp(mantissa, 53));
  u128 b = u128(1) << (53 - exp2);
  uint64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;  // the convergents before the current one
  while (b != 0) {
    u128 t = a / b;
    // q1 * t + q0 beyond the bound: the semiconvergent with s = (max - q0) / q1 is closer
    // than p1/q1 when 2s > t; on 2s == t the rest of the quotient decides.
    if (q1 != 0 && t > u128((AMaxDen - q0) / q1)) {
      uint64_t s = (AMaxDen - q0) / q1;
      bool semi = u128(2) * s > t;
      if (u128(2) * s == t && s > 0)
        semi = static_cast<long double>(a % b) / static_cast<long double>(b) * q1 < q0;
      if (semi) p1 = s * p1 + p0, q1 = s * q1 + q0;
      break;
    }
    uint64_t p2 = uint64_t(t) * p1 + p0, q2 = uint64_t(t) * q1 + q0;
    p0 = p1, q0 = q1, p1 = p2, q1 = q2;
    u128 next = a - t * b;
    a = b;
    b = next;
  }
  r.Num = p1;
  r.Den = q1;
  return r;
}

UString UInt128ToStr(unsigned __int128 AValue) {
  char buf[48];
  char* p = buf + sizeof buf;
  do {
    *--p = char('0' + int(AValue % 10));
    AValue /= 10;
  } while (AValue != 0);
  return FromLatin1(std::string_view(p, size_t(buf + sizeof buf - p)));
}

UString TwoDigits(int AValue) {
  UString s = IntToStr(AValue);
  return s.size() < 2 ? u"0" + s : s;
}

// The shape of a number section: its digit placeholders before the decimal point, after it and
// in the exponent, and the form it takes.
struct TNumberLayout {
  int IntCount = 0, DecCount = 0, ExpCount = 0;
  bool Scientific = false;  // an exponent follows the mantissa
  bool HasFraction = false;
  bool HasGeneral = false;
};

TNumberLayout NumberLayout(const std::vector<TToken>& ATokens) {
  TNumberLayout layout;
  int stage = 0;  // 0 integer, 1 decimals, 2 exponent
  for (const TToken& t : ATokens) {
    if (t.Kind == TToken::tkDecimalPoint && stage == 0) stage = 1;
    else if (t.Kind == TToken::tkExponent) stage = 2;
    else if (t.Kind == TToken::tkFraction) layout.HasFraction = true;
    else if (t.Kind == TToken::tkGeneral) layout.HasGeneral = true;
    else if (IsDigitPlaceholder(t.Kind))
      (stage == 0 ? layout.IntCount : stage == 1 ? layout.DecCount : layout.ExpCount)++;
  }
  layout.Scientific = stage == 2;
  return layout;
}

// "General" inside a code: the general form of the value among the code's literals.
UString FormatGeneralSection(const std::vector<TToken>& ATokens, double AValue, bool ANegative,
                             const TFormatSettings& ASettings) {
  UString result = ANegative ? u"-" : u"";
  for (const TToken& t : ATokens)
    if (t.Kind == TToken::tkGeneral) result += dxFormatGeneralNumber(AValue, ASettings);
    else if (t.Kind == TToken::tkLiteral) result += t.Text;
    else if (t.Kind == TToken::tkPercent) result += u"%";
  return result;
}

// --- Fractions ---------------------------------------------------------------------------

struct TFractionShape {
  int DenCount = 0;         // placeholders of the denominator
  double FixedDen = 0;      // the denominator written after "/", or 0
  bool WholeGroup = false;  // a group of placeholders for the whole part precedes the fraction
};

TFractionShape FractionShape(const std::vector<TToken>& ATokens) {
  TFractionShape shape;
  bool after_slash = false;
  int group = 0;
  for (size_t k = 0; k < ATokens.size(); ++k) {
    const TToken& t = ATokens[k];
    if (t.Kind == TToken::tkFraction) {
      after_slash = true;
      if (k + 1 < ATokens.size() && ATokens[k + 1].Kind == TToken::tkLiteral) {
        std::string d = ToUtf8(ATokens[k + 1].Text);
        int64_t den = 0;
        auto [end, ec] = std::from_chars(d.data(), d.data() + d.size(), den);
        if (ec == std::errc() && den > 0 && den < 1000000000000000) shape.FixedDen = double(den);
      }
    } else if (IsDigitPlaceholder(t.Kind)) {
      if (after_slash) ++shape.DenCount;
      else ++group;
    } else if (!after_slash && group > 0) {
      shape.WholeGroup = true;
      group = 0;
    }
  }
  return shape;
}

// The rest over the denominator written in the code ("# ?/100").
UString FormatFixedDenominator(const TFractionShape& AShape, double AValue, UString AResult) {
  double whole = AShape.WholeGroup ? std::floor(AValue) : 0;
  double num = std::round((AValue - whole) * AShape.FixedDen);
  if (num == AShape.FixedDen && AShape.WholeGroup) whole += 1, num = 0;
  if (AShape.WholeGroup && (whole != 0 || num == 0)) AResult += Digits(whole, 0) + u" ";
  if (num != 0 || !AShape.WholeGroup) AResult += Digits(num, 0) + u"/" + Digits(AShape.FixedDen, 0);
  return AResult;
}

// Whole part, then the closest fraction whose denominator has at most as many digits as its
// placeholders (or the fixed denominator written after "/"). More than 15 digits cannot be
// told apart in a double, so the bound stops there.
UString FormatFractionSection(const std::vector<TToken>& ATokens, double AValue, bool ANegative) {
  const TFractionShape shape = FractionShape(ATokens);
  UString result = ANegative ? u"-" : u"";
  if (shape.FixedDen > 0) return FormatFixedDenominator(shape, AValue, std::move(result));
  uint64_t max_den = uint64_t(std::pow(10.0, std::clamp(shape.DenCount, 1, 15))) - 1;
  TFractionParts f = BestFraction(AValue, max_den);
  if (shape.WholeGroup) {
    if (f.Num == f.Den) f.Whole += 1, f.Num = 0;
    if (f.Whole != 0 || f.Num == 0) result += Digits(f.Whole, 0) + u" ";
    if (f.Num != 0) result += IntToStr(int64_t(f.Num)) + u"/" + IntToStr(int64_t(f.Den));
    return result;
  }
  // Without a whole part the numerator holds it: exact below 2^53, where a rest can exist.
  if (f.Whole >= 9007199254740992.0) return result + Digits(f.Whole, 0) + u"/1";
  unsigned __int128 num = (unsigned __int128)(uint64_t(f.Whole)) * f.Den + f.Num;
  return result + UInt128ToStr(num) + u"/" + IntToStr(int64_t(f.Den));
}

// --- Fixed and scientific forms ----------------------------------------------------------

// The digits a fixed or scientific section shows, before its placeholders take them.
struct TNumberDigits {
  UString Int, Dec, Exp;
  bool ExpNegative = false;
};

void SplitAtPoint(const UString& AText, TNumberDigits& ADigits) {
  size_t point = AText.find(u'.');
  ADigits.Int = AText.substr(0, point);
  ADigits.Dec = point == UString::npos ? UString() : AText.substr(point + 1);
}

TNumberDigits FixedDigits(double AValue, const TNumberLayout& ALayout) {
  TNumberDigits digits;
  SplitAtPoint(Digits(AValue, ALayout.DecCount), digits);
  return digits;
}

// The mantissa has as many integer digits as its placeholders (one at least); with more than
// one, the exponent is a multiple of their count ("##0.0E+0" shows engineering exponents).
TNumberDigits ScientificDigits(double AValue, const TNumberLayout& ALayout) {
  const int int_count = ALayout.IntCount;
  int exponent = 0;
  if (AValue != 0) {
    exponent = int(std::floor(std::log10(AValue)));
    int step = std::max(1, int_count);
    if (int_count > 1) exponent = int(std::floor(double(exponent) / step)) * step;
    else exponent -= std::max(0, int_count - 1);
  }
  double mantissa = ScaleByPowerOfTen(AValue, -exponent);
  UString m = Digits(mantissa, ALayout.DecCount);
  // The digits are read without the C library's locale ("." is the point here).
  const std::string text = ToUtf8(m);
  double rounded = 0;
  std::from_chars(text.data(), text.data() + text.size(), rounded);
  if (m.size() > 1 && std::fabs(rounded) >= std::pow(10.0, std::max(1, int_count)) &&
      int_count <= 1) {
    exponent += 1;
    m = Digits(ScaleByPowerOfTen(AValue, -exponent), ALayout.DecCount);
  }
  TNumberDigits digits;
  SplitAtPoint(m, digits);
  digits.ExpNegative = exponent < 0;
  digits.Exp = IntToStr(std::abs(exponent));
  return digits;
}

// Writes a fixed or scientific section: integer digits right-aligned to their placeholders
// (extra digits go with the first one, thousands grouped), decimals left-aligned, exponent
// digits right-aligned. "0" shows a zero where no digit is, "?" a blank, "#" nothing.
class TPlaceholderWriter {
 public:
  TPlaceholderWriter(const TSection& ASection, const TNumberLayout& ALayout,
                     const TNumberDigits& ADigits, const TFormatSettings& ASettings)
      : FSection(ASection), FLayout(ALayout), FDigits(ADigits), FSettings(ASettings) {}
  UString Write();

 private:
  void PadInteger();
  void IntegerDigit(TToken::TKind AKind);
  void DecimalDigit(TToken::TKind AKind);
  void ExponentDigit(TToken::TKind AKind);
  void EmitIntDigit(char16_t ADigit);

  const TSection& FSection;
  const TNumberLayout& FLayout;
  const TNumberDigits& FDigits;
  const TFormatSettings& FSettings;
  UString FOut;
  UString FPadded;  // the integer digits with the zeros "0" placeholders add in front
  int FStage = 0;   // 0 integer, 1 decimals, 2 exponent
  int FIntSeen = 0, FDecSeen = 0, FExpSeen = 0, FEmitted = 0;
};

// How many digit positions the integer part shows (for grouping).
void TPlaceholderWriter::PadInteger() {
  const UString& int_digits = FDigits.Int;
  int zero_pad = 0;
  int k = 0;
  for (const TToken& t : FSection.Tokens) {
    if (t.Kind == TToken::tkDecimalPoint || t.Kind == TToken::tkExponent) break;
    if (IsDigitPlaceholder(t.Kind)) {
      int from_right = FLayout.IntCount - 1 - k;
      if (t.Kind == TToken::tkDigitZero && from_right >= int(int_digits.size()))
        zero_pad = std::max(zero_pad, from_right + 1 - int(int_digits.size()));
      ++k;
    }
  }
  FPadded = UString(size_t(zero_pad), u'0') + int_digits;
}

void TPlaceholderWriter::EmitIntDigit(char16_t ADigit) {
  FOut += ADigit;
  ++FEmitted;
  int remaining = int(FPadded.size()) - FEmitted;
  if (FSection.Grouping && remaining > 0 && remaining % 3 == 0) FOut += FSettings.ThousandSeparator;
}

void TPlaceholderWriter::IntegerDigit(TToken::TKind AKind) {
  const int total_int_shown = int(FPadded.size());
  int from_right = FLayout.IntCount - 1 - FIntSeen;
  if (FIntSeen == 0) {
    int extra = total_int_shown - FLayout.IntCount;
    for (int x = 0; x < extra; ++x) EmitIntDigit(FPadded[size_t(x)]);
  }
  int pos = total_int_shown - 1 - from_right;
  if (pos >= 0) EmitIntDigit(FPadded[size_t(pos)]);
  else if (AKind == TToken::tkDigitSpace) FOut += u' ';
  ++FIntSeen;
}

void TPlaceholderWriter::DecimalDigit(TToken::TKind AKind) {
  const UString& dec_digits = FDigits.Dec;
  // Trailing zeros of optional placeholders are dropped ("#") or blanked ("?").
  // More placeholders than the 30 decimals Digits gives: the rest are zeros.
  bool trailing = size_t(FDecSeen) >= dec_digits.size() ||
                  std::all_of(dec_digits.begin() + FDecSeen, dec_digits.end(),
                              [](char16_t c) { return c == u'0'; });
  char16_t digit = size_t(FDecSeen) < dec_digits.size() ? dec_digits[size_t(FDecSeen)] : u'0';
  if (AKind == TToken::tkDigitZero || !trailing) FOut += digit;
  else if (AKind == TToken::tkDigitSpace) FOut += u' ';
  ++FDecSeen;
}

void TPlaceholderWriter::ExponentDigit(TToken::TKind AKind) {
  const UString& exp_digits = FDigits.Exp;
  int from_right = FLayout.ExpCount - 1 - FExpSeen;
  if (FExpSeen == 0)
    for (int x = 0; x < int(exp_digits.size()) - FLayout.ExpCount; ++x)
      FOut += exp_digits[size_t(x)];
  int pos = int(exp_digits.size()) - 1 - from_right;
  if (pos >= 0) FOut += exp_digits[size_t(pos)];
  else if (AKind == TToken::tkDigitZero) FOut += u'0';
  ++FExpSeen;
}

UString TPlaceholderWriter::Write() {
  PadInteger();
  for (const TToken& t : FSection.Tokens) {
    switch (t.Kind) {
      case TToken::tkLiteral: FOut += t.Text; break;
      case TToken::tkPercent: FOut += u"%"; break;
      case TToken::tkDecimalPoint:
        if (FStage == 0) {
          FOut += FSettings.DecimalSeparator;
          FStage = 1;
        } else {
          FOut += u".";
        }
        break;
      case TToken::tkExponent:
        FStage = 2;
        FOut += u"E";
        if (FDigits.ExpNegative) FOut += u"-";
        else if (t.ExponentSign) FOut += u"+";
        break;
      case TToken::tkDigitZero:
      case TToken::tkDigitOptional:
      case TToken::tkDigitSpace:
        if (FStage == 0) IntegerDigit(t.Kind);
        else if (FStage == 1) DecimalDigit(t.Kind);
        else ExponentDigit(t.Kind);
        break;
      default: break;
    }
  }
  return std::move(FOut);
}
}  // namespace

UString dxFormatGeneralNumber(double AValue, const TFormatSettings& ASettings) {
  if (!std::isfinite(AValue)) return dxNumberErrorText;
  if (AValue == 0) return u"0";
  double magnitude = std::fabs(AValue);
  int exponent = int(std::floor(std::log10(magnitude)));
  if (exponent >= 11 || exponent < -9) {
    const std::string text = NumberText(AValue, std::chars_format::scientific, 5);
    size_t e = text.find('e');
    std::string mantissa = text.substr(0, e), exp = text.substr(e + 1);
    if (mantissa.find('.') != std::string::npos) {
      while (mantissa.back() == '0') mantissa.pop_back();
      if (mantissa.back() == '.') mantissa.pop_back();
    }
    char sign = exp[0];
    std::string digits = exp.substr(1);
    while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
    UString result = FromLatin1(mantissa + "E" + sign + digits);
    std::replace(result.begin(), result.end(), u'.', ASettings.DecimalSeparator);
    return result;
  }
  int decimals = std::max(0, 9 - std::max(exponent, 0));
  std::string text = NumberText(AValue, std::chars_format::fixed, decimals);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  UString result = FromLatin1(text);
  std::replace(result.begin(), result.end(), u'.', ASettings.DecimalSeparator);
  return result;
}

TdxSpreadSheetNumberFormat::TdxSpreadSheetNumberFormat(UStringView ACode) : FCode(ACode) {
  UString trimmed = Trim(ACode);
  FIsGeneral = trimmed.empty() || SameText(trimmed, u"General");
  if (FIsGeneral) return;
  for (const UString& part : SplitSections(ACode)) FSections.push_back(ParseSection(part));
  const TSection& first = FSections.front();
  FIsDateTime = first.IsDateTime;
  bool has_number = std::any_of(first.Tokens.begin(), first.Tokens.end(), [](const TToken& t) {
    return IsDigitPlaceholder(t.Kind) || t.Kind == TToken::tkGeneral;
  });
  FIsText = FSections.size() == 1 && first.IsText && !has_number && !first.IsDateTime;
}

const TSection* TdxSpreadSheetNumberFormat::SectionFor(double AValue, bool& AUseAbsolute) const {
  AUseAbsolute = false;
  // Sections for numbers: a last section with "@" and no digits is for text only.
  size_t count = FSections.size();
  if (count > 1 && FSections.back().IsText && !FSections.back().IsDateTime) {
    bool digits = std::any_of(FSections.back().Tokens.begin(), FSections.back().Tokens.end(),
                              [](const TToken& t) { return IsDigitPlaceholder(t.Kind); });
    if (!digits) --count;
  }
  if (count == 0) return nullptr;
  auto test = [](const TSection& s, double v) {
    const UString& op = s.ConditionOp;
    double c = s.ConditionValue;
    if (op == u"<") return v < c;
    if (op == u"<=") return v <= c;
    if (op == u">") return v > c;
    if (op == u">=") return v >= c;
    if (op == u"<>") return v != c;
    return v == c;
  };
  if (FSections[0].HasCondition || (count > 1 && FSections[1].HasCondition)) {
    for (size_t i = 0; i < std::min<size_t>(count, 2); ++i)
      if (FSections[i].HasCondition && test(FSections[i], AValue)) return &FSections[i];
    // The remaining section takes the other values; a negative one shows its own sign.
    for (size_t i = 0; i < count; ++i)
      if (!FSections[i].HasCondition) return &FSections[i];
    return nullptr;
  }
  if (count == 1 || AValue > 0 || (AValue == 0 && count == 2)) return &FSections[0];
  if (AValue < 0) {
    AUseAbsolute = true;
    return &FSections[1];
  }
  return &FSections[2];  // zero with three or more sections
}

UString TdxSpreadSheetNumberFormat::Format(double AValue, const TFormatSettings& ASettings) const {
  // A cell holds no NaN or infinity; the spreadsheet application shows such a result as the
  // number error, whatever the code.
  if (!std::isfinite(AValue)) return dxNumberErrorText;
  if (FIsGeneral) return dxFormatGeneralNumber(AValue, ASettings);
  bool use_absolute;
  const TSection* section = SectionFor(AValue, use_absolute);
  if (!section) return dxFormatGeneralNumber(AValue, ASettings);
  if (section->IsDateTime) return FormatDateTimeSection(*section, AValue, ASettings);
  return FormatNumberSection(*section, use_absolute ? std::fabs(AValue) : AValue, use_absolute,
                             ASettings);
}

UString TdxSpreadSheetNumberFormat::FormatText(UStringView AText) const {
  for (const TSection& section : FSections) {
    if (!section.IsText) continue;
    UString result;
    for (const TToken& t : section.Tokens) {
      if (t.Kind == TToken::tkText) result += AText;
      else if (t.Kind == TToken::tkLiteral) result += t.Text;
    }
    return result;
  }
  return UString(AText);
}

UString TdxSpreadSheetNumberFormat::FormatNumberSection(const TSection& ASection, double AValue,
                                                        bool AUseAbsolute,
                                                        const TFormatSettings& ASettings) const {
  double v = ScaleByPowerOfTen(AValue, 2 * ASection.PercentCount - 3 * ASection.Scale);
  if (!std::isfinite(v)) return dxNumberErrorText;  // 1e300 shown with many "%"
  bool negative = v < 0 && !AUseAbsolute;
  v = std::fabs(v);
  const TNumberLayout layout = NumberLayout(ASection.Tokens);
  if (layout.HasGeneral) return FormatGeneralSection(ASection.Tokens, v, negative, ASettings);
  if (layout.HasFraction) return FormatFractionSection(ASection.Tokens, v, negative);
  TNumberDigits digits = layout.Scientific ? ScientificDigits(v, layout) : FixedDigits(v, layout);
  if (digits.Int == u"0") digits.Int.clear();
  bool is_zero = digits.Int.empty() && std::all_of(digits.Dec.begin(), digits.Dec.end(),
                                                   [](char16_t c) { return c == u'0'; });
  if (is_zero && !layout.Scientific) negative = false;
  UString out = TPlaceholderWriter(ASection, layout, digits, ASettings).Write();
  return negative ? u"-" + out : out;
}
UString TdxSpreadSheetNumberFormat::FormatDateTimeSection(const TSection& ASection, double AValue,
                                                          const TFormatSettings& ASettings) const {
  // Before 1900-01-00 or after 9999-12-31 the cell is too narrow for any date: "#".
  if (AValue < 0 || AValue >= MaxDateTime + 1) return u"#";
  bool sub_seconds = std::any_of(ASection.Tokens.begin(), ASection.Tokens.end(),
                                 [](const TToken& t) { return t.Kind == TToken::tkSubSecond; });
  // Rounded to the shown precision: whole seconds unless sub-seconds are shown.
  double serial = sub_seconds ? AValue : std::round(AValue * SecsPerDay) / SecsPerDay;
  TDateTime dt = serial >= 1 && serial < 60 ? serial + 1 : serial;
  TDateParts date;
  TTimeParts time;
  DecodeDateTime(dt, date, time);
  if (serial < 1) date = TDateParts{1900, 1, 0};  // serial 0 shows day 0 of January 1900
  UString out;
  for (const TToken& t : ASection.Tokens) {
    switch (t.Kind) {
      case TToken::tkLiteral: out += t.Text; break;
      case TToken::tkYear:
        out += t.Count <= 2 ? TwoDigits(date.Year % 100) : IntToStr(date.Year);
        break;
      case TToken::tkMonth:
        if (t.Count == 1) out += IntToStr(date.Month);
        else if (t.Count == 2) out += TwoDigits(date.Month);
        else if (date.Month < 1 || date.Month > 12) {
        }  // no name for a month outside 1..12
        else if (t.Count == 3)
          out += ASettings.ShortMonthNames[size_t(date.Month - 1)];
        else if (t.Count == 4) out += ASettings.LongMonthNames[size_t(date.Month - 1)];
        else out += ASettings.LongMonthNames[size_t(date.Month - 1)].substr(0, 1);
        break;
      case TToken::tkDay:
        if (t.Count == 1) out += IntToStr(date.Day);
        else if (t.Count == 2) out += TwoDigits(date.Day);
        else if (t.Count == 3) out += ASettings.ShortDayNames[size_t(DayOfWeek(dt) - 1)];
        else out += ASettings.LongDayNames[size_t(DayOfWeek(dt) - 1)];
        break;
      case TToken::tkHour: {
        int h = time.Hour;
        if (ASection.HasAmPm) h = h % 12 == 0 ? 12 : h % 12;
        out += t.Count >= 2 ? TwoDigits(h) : IntToStr(h);
        break;
      }
      case TToken::tkMinute:
        out += t.Count >= 2 ? TwoDigits(time.Minute) : IntToStr(time.Minute);
        break;
      case TToken::tkSecond:
        out += t.Count >= 2 ? TwoDigits(time.Second) : IntToStr(time.Second);
        break;
      case TToken::tkSubSecond: {
        UString ms = IntToStr(1000 + time.MilliSecond).substr(1);
        out += ASettings.DecimalSeparator;
        out += ms.substr(0, size_t(std::min(3, t.Count)));
        break;
      }
      case TToken::tkElapsedHour: {
        UString s = IntToStr(int64_t(std::floor(serial * HoursPerDay)));
        out += UString(size_t(std::max(0, t.Count - int(s.size()))), u'0') + s;
        break;
      }
      case TToken::tkElapsedMinute: {
        UString s = IntToStr(int64_t(std::floor(serial * MinsPerDay)));
        out += UString(size_t(std::max(0, t.Count - int(s.size()))), u'0') + s;
        break;
      }
      case TToken::tkElapsedSecond: {
        UString s = IntToStr(int64_t(std::floor(serial * SecsPerDay + 0.5)));
        out += UString(size_t(std::max(0, t.Count - int(s.size()))), u'0') + s;
        break;
      }
      case TToken::tkAmPm: {
        bool pm = time.Hour >= 12;
        if (t.Text.size() == 3) {  // A/P in the case written
          char16_t letter = pm ? t.Text[2] : t.Text[0];
          out += letter;
        } else {
          const UString& s = pm ? ASettings.TimePMString : ASettings.TimeAMString;
          out += s.empty() ? UString(pm ? u"PM" : u"AM") : s;
        }
        break;
      }
      default: break;
    }
  }
  return out;
}

}  // namespace halvenk
