// Rules shared by the streaming XML writer and the XML tree: booleans, the tree's escaping,
// the xml:space rule, and the locale-free number texts both serializers write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/rtl/Strings.h"

namespace halvenk {

struct TdxXMLHelper {
  static UString EncodeBoolean(bool AValue);  // "true" / "false"
  // Tree escaping, character by character: with ARemoveLineBreaks CR and LF first become spaces;
  // TAB "&#9;", LF "&#10;", CR "&#13;", '"' "&quot;", "'" "&apos;", "<" "&lt;", ">" "&gt;",
  // "&" "&amp;"; other characters below U+0020 "_xHHHH_" with uppercase digits; an underscore
  // that starts "_x" + four hex digits + "_" in the input becomes "_x005F_" so that such text
  // reads back unchanged; everything else is copied.
  static UString EncodeString(UStringView AText, bool ARemoveLineBreaks);
  // The underscore at AIndex would start "_x" + four hex digits + "_" in the written text, so it
  // is written as "_x005F_": the closing underscore is in the input, or opens the escape of the
  // character that follows (a control other than TAB, LF and CR, or U+FFFE, U+FFFF). The one
  // rule of both serializers (the streaming writer where it writes "_xhhhh_" escapes).
  static bool StartsEscapeSequence(UStringView AText, size_t AIndex);
  // False for ""; true when the first or last character is TAB, LF, CR or space, or when
  // any LF or CR occurs; otherwise false.
  static bool IsPreserveSpacesNeeded(UStringView AText);
};

// Room for any text the number formatters produce.
constexpr size_t dxNumberTextSize = 32;

// The runtime's general form (FloatToText) with "." as decimal separator: up to 15 significant
// digits, no grouping, no trailing zeros, and "E" exponent form ("1E20", "1.5E-7") when the
// decimal exponent is above 15 or below -3; "0" for zero (also negative zero); "NAN", "INF",
// "-INF" for non-finite values. Writes into ABuffer (at least dxNumberTextSize bytes) and
// returns the text.
std::string_view dxFloatToText(double AValue, char* ABuffer);
std::string_view dxIntToText(int64_t AValue, char* ABuffer);

}  // namespace halvenk
