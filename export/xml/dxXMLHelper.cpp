/*
 * Implements the tree's character-by-character escaping, the underscore rule that both serializers
 * share, the xml:space test, and the number-to-text conversions into caller buffers.
 */
#include "export/xml/dxXMLHelper.h"

#include <charconv>

#include "platform/rtl/Conversions.h"

namespace halvenk {

namespace {

bool IsHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A character written as "_xHHHH_": a control other than tab, line feed and carriage return,
// and (by the streaming writer) the noncharacters U+FFFE and U+FFFF.
bool IsEscapedCharacter(char16_t c) {
  return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

void AppendAscii(UString& out, std::string_view s) { out.append(s.begin(), s.end()); }

}  // namespace

// Needs seven units from the index: "_x", four hex digits in either case, then "_" or a character
// that will itself be written as an escape starting with "_". For example "_x0041_" gives true and
// is written "_x005F_x0041_", which reads back as the original.
bool TdxXMLHelper::StartsEscapeSequence(UStringView s, size_t i) {
  if (i + 7 > s.size() || s[i] != u'_' || s[i + 1] != u'x') return false;
  if (s[i + 6] != u'_' && !IsEscapedCharacter(s[i + 6])) return false;
  for (size_t k = 2; k < 6; ++k)
    if (!IsHexDigit(s[i + k])) return false;
  return true;
}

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
    // The switch has already taken TAB, LF and CR, so only the other controls reach this; their
    // high byte is zero, so U+001B gives "_x001B_".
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

// std::to_chars needs at most 20 characters for any int64_t, well within dxNumberTextSize; the
// returned text is not null-terminated.
std::string_view dxIntToText(int64_t AValue, char* ABuffer) {
  auto r = std::to_chars(ABuffer, ABuffer + dxNumberTextSize, AValue);
  return std::string_view(ABuffer, size_t(r.ptr - ABuffer));
}

// Guarantees that FloatToText cannot write past a buffer of dxNumberTextSize bytes.
static_assert(dxNumberTextSize >= FloatTextSize);

std::string_view dxFloatToText(double AValue, char* ABuffer) {
  return std::string_view(ABuffer, FloatToText(AValue, ABuffer));
}

}  // namespace halvenk
