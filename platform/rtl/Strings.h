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
UString FromUtf8(std::string_view AUtf8);
// The same decoding appended to `AOut` (no temporary string; for filling large text blocks).
void AppendFromUtf8(UString& AOut, std::string_view AUtf8);
// UTF-16 -> UTF-8. A lone surrogate (high without low, or low first) is encoded as U+FFFD.
std::string ToUtf8(UStringView AText);
// Makes UTF-16 text valid in place: each unpaired surrogate (a high one without a low one after
// it, a low one without a high one before it) becomes U+FFFD; pairs and all else stay. Text read
// from a driver goes through it, so the rest of the program sees valid text only.
void ReplaceLoneSurrogates(char16_t* AText, size_t ASize);
// Plain ASCII/Latin-1 bytes widened code unit by code unit (for 8-bit names that are ASCII).
UString FromLatin1(std::string_view ABytes);

// Letter case as the workstation's Turkish locale applies it: 'i' <-> U+0130 (dotted capital I),
// U+0131 (dotless small i) <-> 'I'; every other letter of Latin-1, Latin Extended-A, Greek and
// Cyrillic by its simple case mapping.
char16_t UpperChar(char16_t AChar);
char16_t LowerChar(char16_t AChar);
UString AnsiUpperCase(UStringView AText);
UString AnsiLowerCase(UStringView AText);
// ASCII-only case mapping (the invariant rules of identifiers and format letters).
UString UpperCase(UStringView AText);
UString LowerCase(UStringView AText);

// Case-insensitive equality and ordering under the Turkish locale ("Işık" equals "IŞIK",
// "i" equals "İ" but not "I").
bool AnsiSameText(UStringView AText1, UStringView AText2);
// Collating comparison in Turkish alphabetical order (a b c ç d e f g ğ h ı i j ... ö ... ş ...
// ü ...): letters compare by their place in the alphabet, ignoring case first; among texts equal
// but for case, lower case sorts first. Digits before letters. Returns <0, 0 or >0.
int AnsiCompareText(UStringView AText1, UStringView AText2);  // ignores case entirely
int AnsiCompareStr(UStringView AText1, UStringView AText2);   // case breaks ties
// ASCII-only case-insensitive equality (for names such as "AMPM").
bool SameText(UStringView AText1, UStringView AText2);

UString Trim(UStringView AText);  // removes characters <= U+0020 at both ends
UString TrimLeft(UStringView AText);
UString TrimRight(UStringView AText);
UString StringReplaceAll(UStringView AText, UStringView AFrom, UStringView ATo);
std::vector<UString> SplitString(UStringView AText, char16_t ASeparator);

UString IntToStr(int64_t AValue);
UString UIntToStr(uint64_t AValue);
UString IntToHex(uint64_t AValue, int ADigits, bool AUpper = true);

// Shorthand for literals in code that is written in UTF-8.
inline UString U(std::string_view AUtf8) { return FromUtf8(AUtf8); }

}  // namespace halvenk
