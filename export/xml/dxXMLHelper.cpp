#include "export/xml/dxXMLHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace halvenk {

namespace {

bool IsHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// "_x" + four hex digits + "_" starts at `i`.
bool StartsEscapeSequence(UStringView s, size_t i) {
  if (i + 7 > s.size() || s[i] != u'_' || s[i + 1] != u'x' || s[i + 6] != u'_') return false;
  for (size_t k = 2; k < 6; ++k)
    if (!IsHexDigit(s[i + k])) return false;
  return true;
}

void AppendAscii(UString& out, std::string_view s) { out.append(s.begin(), s.end()); }

}  // namespace

UString TdxXMLHelper::EncodeBoolean(bool AValue) { return AValue ? u"true" : u"false"; }

UString TdxXMLHelper::EncodeString(UStringView AText, bool ARemoveLineBreaks) {
  UString out;
  out.reserve(AText.size());
  static const char kHex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < AText.size(); ++i) {
    char16_t c = AText[i];
    if (ARemoveLineBreaks && (c == u'\r' || c == u'\n')) c = u' ';
    switch (c) {
      case u'\t': AppendAscii(out, "&#9;"); continue;
      case u'\n': AppendAscii(out, "&#10;"); continue;
      case u'\r': AppendAscii(out, "&#13;"); continue;
      case u'"': AppendAscii(out, "&quot;"); continue;
      case u'\'': AppendAscii(out, "&apos;"); continue;
      case u'<': AppendAscii(out, "&lt;"); continue;
      case u'>': AppendAscii(out, "&gt;"); continue;
      case u'&': AppendAscii(out, "&amp;"); continue;
      default: break;
    }
    if (c < 0x20) {
      AppendAscii(out, "_x00");
      out.push_back(char16_t(kHex[c >> 4]));
      out.push_back(char16_t(kHex[c & 15]));
      out.push_back(u'_');
    } else if (c == u'_' && StartsEscapeSequence(AText, i)) {
      AppendAscii(out, "_x005F_");
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool TdxXMLHelper::IsPreserveSpacesNeeded(UStringView AText) {
  if (AText.empty()) return false;
  auto spacing = [](char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; };
  if (spacing(AText.front()) || spacing(AText.back())) return true;
  return AText.find_first_of(u"\r\n") != UStringView::npos;
}

std::string_view dxIntToText(int64_t AValue, char* ABuffer) {
  auto r = std::to_chars(ABuffer, ABuffer + dxNumberTextSize, AValue);
  return std::string_view(ABuffer, size_t(r.ptr - ABuffer));
}

std::string_view dxFloatToText(double AValue, char* ABuffer) {
  if (std::isnan(AValue)) return std::strcpy(ABuffer, "NAN");
  if (std::isinf(AValue)) return std::strcpy(ABuffer, AValue < 0 ? "-INF" : "INF");
  if (AValue == 0) return std::strcpy(ABuffer, "0");
  // A whole number of at most 15 digits is its own 15-digit form.
  if (std::fabs(AValue) < 1e15 && AValue == std::trunc(AValue))
    return dxIntToText(int64_t(AValue), ABuffer);
  // A number with a few decimal places (12.75, 0.1, 45000.25): scaled by 10^d in one rounding
  // step it becomes a whole number N of at most 15 digits. The value then lies within half a
  // unit in the last place of N / 10^d, closer than half a unit of the fifteenth digit, so N's
  // digits are the value's 15-digit form.
  if (const double a = std::fabs(AValue); a >= 1E-4 && a < 1E15) {
    static constexpr double kScale[] = {1E1, 1E2, 1E3, 1E4, 1E5, 1E6, 1E7, 1E8, 1E9, 1E10};
    for (int places = 1; places <= int(std::size(kScale)); ++places) {
      const double scaled = a * kScale[places - 1];
      if (scaled >= 1E15) break;
      if (scaled != std::trunc(scaled)) continue;
      char whole[24];
      int length = int(std::to_chars(whole, whole + sizeof whole, uint64_t(scaled)).ptr - whole);
      while (places > 0 && whole[length - 1] == '0') {  // trailing zeros of the fraction
        --length;
        --places;
      }
      char* out = ABuffer;
      if (AValue < 0) *out++ = '-';
      if (length > places) {
        std::memcpy(out, whole, size_t(length - places));
        out += length - places;
      } else {
        *out++ = '0';
      }
      if (places > 0) {
        *out++ = '.';
        for (int i = length; i < places; ++i) *out++ = '0';
        const int from = std::max(length - places, 0);
        std::memcpy(out, whole + from, size_t(length - from));
        out += length - from;
      }
      return std::string_view(ABuffer, size_t(out - ABuffer));
    }
  }
  // The digits of the value rounded to 15 significant digits, and its decimal exponent. For a
  // normal number whose shortest round-trip form has at most 15 digits those are the digits:
  // it lies within half a unit in the last place of the value, which is less than half a unit
  // of the fifteenth digit, so rounding to 15 digits gives it. Otherwise (or for subnormal
  // numbers, whose last place is coarser) the value is rounded to 15 digits directly.
  char sci[dxNumberTextSize];
  char digits[20];
  int count = 0;
  int exp10 = 0;
  bool negative = false;
  auto parse = [&](const char* end) {
    const char* p = sci;
    negative = *p == '-';
    if (negative) ++p;
    count = 0;
    for (; *p != 'e'; ++p)
      if (*p != '.') digits[count++] = *p;
    std::from_chars(p + 1 + (p[1] == '+'), end, exp10);
  };
  if (std::fabs(AValue) >= std::numeric_limits<double>::min())
    parse(std::to_chars(sci, sci + sizeof sci, AValue, std::chars_format::scientific).ptr);
  if (count == 0 || count > 15)
    parse(std::to_chars(sci, sci + sizeof sci, AValue, std::chars_format::scientific, 14).ptr);
  while (count > 1 && digits[count - 1] == '0') --count;
  int point = exp10 + 1;  // digits before the decimal point
  char* out = ABuffer;
  if (negative) *out++ = '-';
  if (point > 15 || point < -3) {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = '.';
      std::memcpy(out, digits + 1, size_t(count - 1));
      out += count - 1;
    }
    *out++ = 'E';
    out = std::to_chars(out, ABuffer + dxNumberTextSize, exp10).ptr;
  } else if (point <= 0) {
    *out++ = '0';
    *out++ = '.';
    for (int i = point; i < 0; ++i) *out++ = '0';
    std::memcpy(out, digits, size_t(count));
    out += count;
  } else {
    for (int i = 0; i < point; ++i) *out++ = i < count ? digits[i] : '0';
    if (count > point) {
      *out++ = '.';
      std::memcpy(out, digits + point, size_t(count - point));
      out += count - point;
    }
  }
  return std::string_view(ABuffer, size_t(out - ABuffer));
}

}  // namespace halvenk
