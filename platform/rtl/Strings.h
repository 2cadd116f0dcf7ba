// Text as the whole program sees it: UTF-16 strings, conversion to and from UTF-8 at the edges,
// the letter-case rules of the workstation (Turkish dotted and dotless i), and small helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halvenk {

using UString = std::u16string;
using UStringView = std::u16string_view;

// UTF-8 -> UTF-16. Malformed input (bad lead or continuation bytes, overlong forms, surrogates
// encoded in UTF-8, code points above U+10FFFF, truncated sequences) yields U+FFFD per bad
// sequence; nothing is dropped silently.
UString FromUtf8(std::string_view utf8);
// The same decoding appended to `out` (no temporary string; for filling large text blocks).
void AppendFromUtf8(UString& out, std::string_view utf8);
// UTF-16 -> UTF-8. A lone surrogate (high without low, or low first) is encoded as U+FFFD.
std::string ToUtf8(UStringView text);
// Plain ASCII/Latin-1 bytes widened code unit by code unit (for 8-bit names that are ASCII).
UString FromLatin1(std::string_view bytes);

// Letter case as the workstation's Turkish locale applies it: 'i' <-> U+0130 (dotted capital I),
// U+0131 (dotless small i) <-> 'I'; every other letter of Latin-1, Latin Extended-A, Greek and
// Cyrillic by its simple case mapping.
char16_t UpperChar(char16_t c);
char16_t LowerChar(char16_t c);
UString AnsiUpperCase(UStringView text);
UString AnsiLowerCase(UStringView text);
// ASCII-only case mapping (the invariant rules of identifiers and format letters).
UString UpperCase(UStringView text);
UString LowerCase(UStringView text);

// Case-insensitive equality and ordering under the Turkish locale ("Işık" equals "IŞIK",
// "i" equals "İ" but not "I").
bool AnsiSameText(UStringView a, UStringView b);
// Collating comparison in Turkish alphabetical order (a b c ç d e f g ğ h ı i j ... ö ... ş ...
// ü ...): letters compare by their place in the alphabet, ignoring case first; among texts equal
// but for case, lower case sorts first. Digits before letters. Returns <0, 0 or >0.
int AnsiCompareText(UStringView a, UStringView b);  // ignores case entirely
int AnsiCompareStr(UStringView a, UStringView b);   // case breaks ties
// ASCII-only case-insensitive equality (for names such as "AMPM").
bool SameText(UStringView a, UStringView b);

UString Trim(UStringView text);       // removes characters <= U+0020 at both ends
UString TrimLeft(UStringView text);
UString TrimRight(UStringView text);
UString StringReplaceAll(UStringView text, UStringView from, UStringView to);
std::vector<UString> SplitString(UStringView text, char16_t separator);

UString IntToStr(int64_t value);
UString UIntToStr(uint64_t value);
UString IntToHex(uint64_t value, int digits, bool upper = true);

// Shorthand for literals in code that is written in UTF-8.
inline UString U(std::string_view utf8) { return FromUtf8(utf8); }

}  // namespace halvenk
