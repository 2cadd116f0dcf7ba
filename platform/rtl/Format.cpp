#include "platform/rtl/Format.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"

namespace halvenk {

namespace {

using TFormatValue = std::variant<int64_t, uint64_t, double, UStringView>;

[[noreturn]] void BadFormat(UStringView AFormat) {
  UString msg = u"Format '";
  msg.append(AFormat);
  msg.append(u"' invalid or incompatible with argument");
  throw EConvertError(msg);
}

// One directive after its "%": [index ":"] ["-"] [width] ["." precision] type.
struct TFormatDirective {
  bool Left = false;
  int Width = -1;      // -1: none
  int Precision = -1;  // -1: none
  char16_t Type = 0;   // lower case
};

// The largest index, width or precision a directive may give: a text padded to it is still
// small, and the digits are read without overflow.
constexpr int kMaxDirectiveNumber = 999999;

// The digits at APos as a number, or -1 when there are none. A number above
// kMaxDirectiveNumber makes the directive invalid.
int ReadNumber(UStringView AFormat, size_t& APos) {
  int value = -1;
  while (APos < AFormat.size() && AFormat[APos] >= u'0' && AFormat[APos] <= u'9') {
    value = (value < 0 ? 0 : value * 10) + (AFormat[APos] - u'0');
    if (value > kMaxDirectiveNumber) BadFormat(AFormat);
    ++APos;
  }
  return value;
}

// Reads the directive that starts at APos, after its "%"; an index sets ANextArg.
TFormatDirective ReadDirective(UStringView AFormat, size_t& APos, size_t& ANextArg) {
  TFormatDirective directive;
  const size_t start = APos;
  const int index = ReadNumber(AFormat, APos);
  if (APos < AFormat.size() && AFormat[APos] == u':') {
    if (index < 0) BadFormat(AFormat);
    ANextArg = size_t(index);
    ++APos;
  } else {
    APos = start;  // the digits are the width
  }
  if (APos < AFormat.size() && AFormat[APos] == u'-') {
    directive.Left = true;
    ++APos;
  }
  directive.Width = ReadNumber(AFormat, APos);
  if (APos < AFormat.size() && AFormat[APos] == u'.') {
    ++APos;
    directive.Precision = std::max(ReadNumber(AFormat, APos), 0);
  }
  if (APos >= AFormat.size()) BadFormat(AFormat);
  directive.Type = LowerChar(AFormat[APos++]);
  if (directive.Type == 0x0131) directive.Type = u'i';
  return directive;
}

// "%d" and "%u": the digits, padded with zeros to the precision.
UString DecimalText(const TFormatDirective& ADirective, const TFormatValue& AValue,
                    UStringView AFormat) {
  UString digits;
  bool negative = false;
  if (std::holds_alternative<int64_t>(AValue)) {
    const int64_t x = std::get<int64_t>(AValue);
    negative = x < 0;
    digits = UIntToStr(negative ? ~uint64_t(x) + 1 : uint64_t(x));
  } else if (std::holds_alternative<uint64_t>(AValue)) {
    digits = UIntToStr(std::get<uint64_t>(AValue));
  } else {
    BadFormat(AFormat);
  }
  while (ADirective.Precision > 0 && int(digits.size()) < ADirective.Precision)
    digits.insert(digits.begin(), u'0');
  return negative ? u"-" + digits : digits;
}

// "%x": upper-case hexadecimal digits, at least as many as the precision.
UString HexText(const TFormatDirective& ADirective, const TFormatValue& AValue,
                UStringView AFormat) {
  uint64_t x = 0;
  if (std::holds_alternative<int64_t>(AValue)) x = uint64_t(std::get<int64_t>(AValue));
  else if (std::holds_alternative<uint64_t>(AValue)) x = std::get<uint64_t>(AValue);
  else BadFormat(AFormat);
  return IntToHex(x, ADirective.Precision < 0 ? 0 : ADirective.Precision, true);
}

// "%s": the text, cut to the precision.
UString StringText(const TFormatDirective& ADirective, const TFormatValue& AValue,
                   UStringView AFormat) {
  if (!std::holds_alternative<UStringView>(AValue)) BadFormat(AFormat);
  UString text(std::get<UStringView>(AValue));
  if (ADirective.Precision >= 0 && size_t(ADirective.Precision) < text.size())
    text.resize(size_t(ADirective.Precision));
  return text;
}

// "%f" and "%n" (grouped) with the precision as decimals (2 by default); "%e" and "%g" with it
// as significant digits (15 by default).
UString FloatText(const TFormatDirective& ADirective, const TFormatValue& AValue,
                  UStringView AFormat) {
  double x = 0;
  if (std::holds_alternative<double>(AValue)) x = std::get<double>(AValue);
  else if (std::holds_alternative<int64_t>(AValue)) x = double(std::get<int64_t>(AValue));
  else if (std::holds_alternative<uint64_t>(AValue)) x = double(std::get<uint64_t>(AValue));
  else BadFormat(AFormat);
  const TFormatSettings& format_settings = FormatSettings();
  const int decimals = ADirective.Precision < 0 ? 2 : ADirective.Precision;
  const int digits = ADirective.Precision < 0 ? 15 : ADirective.Precision;
  switch (ADirective.Type) {
    case u'f': return FloatToStrF(x, TFloatFormat::ffFixed, 18, decimals, format_settings);
    case u'n': return FloatToStrF(x, TFloatFormat::ffNumber, 18, decimals, format_settings);
    case u'e': return FloatToStrF(x, TFloatFormat::ffExponent, digits, 3, format_settings);
    default: return FloatToStrF(x, TFloatFormat::ffGeneral, digits, 3, format_settings);
  }
}

UString ArgumentText(const TFormatDirective& ADirective, const TFormatValue& AValue,
                     UStringView AFormat) {
  switch (ADirective.Type) {
    case u'd':
    case u'u': return DecimalText(ADirective, AValue, AFormat);
    case u'x': return HexText(ADirective, AValue, AFormat);
    case u's': return StringText(ADirective, AValue, AFormat);
    case u'f':
    case u'g':
    case u'e':
    case u'n': return FloatText(ADirective, AValue, AFormat);
    default: BadFormat(AFormat);
  }
}

}  // namespace

UString Format(UStringView AFormat, std::initializer_list<TFormatArg> AArgs) {
  const TFormatArg* argv = AArgs.begin();
  const size_t argc = AArgs.size();
  size_t next_arg = 0;
  UString out;
  size_t i = 0;
  while (i < AFormat.size()) {
    const char16_t c = AFormat[i++];
    if (c != u'%') {
      out.push_back(c);
      continue;
    }
    if (i < AFormat.size() && AFormat[i] == u'%') {
      out.push_back(u'%');
      ++i;
      continue;
    }
    const TFormatDirective directive = ReadDirective(AFormat, i, next_arg);
    if (next_arg >= argc) BadFormat(AFormat);
    UString piece = ArgumentText(directive, argv[next_arg++].value(), AFormat);
    if (directive.Width > 0 && int(piece.size()) < directive.Width) {
      UString pad(size_t(directive.Width) - piece.size(), u' ');
      piece = directive.Left ? piece + pad : pad + piece;
    }
    out.append(piece);
  }
  return out;
}

}  // namespace halvenk
