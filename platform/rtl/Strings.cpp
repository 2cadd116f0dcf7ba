/*
 * Converts between UTF-8, Latin-1 and UTF-16 UString, replacing invalid input with U+FFFD in both
 * directions. It also provides case mapping, case-insensitive comparison, a Turkish-alphabet
 * collation, trimming, splitting, replacing and number formatting. Case mapping works per unit and
 * includes the Turkish dotted and dotless I. AnsiUpperCase, AnsiSameText and the collation use it,
 * while UpperCase, LowerCase and SameText touch ASCII only.
 */
#include "platform/rtl/Strings.h"

#include <algorithm>

namespace halvenk {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Encodes one code point in 1 to 4 bytes chosen by its range; U+00E9 is below 0x800 and becomes C3
// A9.
void AppendUtf8(std::string& AOut, char32_t ACodePoint) {
  if (ACodePoint < 0x80) {
    AOut.push_back(static_cast<char>(ACodePoint));
  } else if (ACodePoint < 0x800) {
    AOut.push_back(static_cast<char>(0xC0 | (ACodePoint >> 6)));
    AOut.push_back(static_cast<char>(0x80 | (ACodePoint & 0x3F)));
  } else if (ACodePoint < 0x10000) {
    AOut.push_back(static_cast<char>(0xE0 | (ACodePoint >> 12)));
    AOut.push_back(static_cast<char>(0x80 | ((ACodePoint >> 6) & 0x3F)));
    AOut.push_back(static_cast<char>(0x80 | (ACodePoint & 0x3F)));
  } else {
    AOut.push_back(static_cast<char>(0xF0 | (ACodePoint >> 18)));
    AOut.push_back(static_cast<char>(0x80 | ((ACodePoint >> 12) & 0x3F)));
    AOut.push_back(static_cast<char>(0x80 | ((ACodePoint >> 6) & 0x3F)));
    AOut.push_back(static_cast<char>(0x80 | (ACodePoint & 0x3F)));
  }
}

// Simple case pairs outside ASCII that are not "upper = lower - 0x20" or "odd/even" runs.
struct CasePair {
  char16_t Upper;
  char16_t Lower;
};
// UpperChar searches these by Lower and LowerChar by Upper, and only after their ASCII and Latin-1
// rules.
constexpr CasePair kSpecialPairs[] = {
    {0x0178, 0x00FF},  // Y diaeresis
    {0x0130, 0x0069},  // dotted capital I <-> i (Turkish)
    {0x0049, 0x0131},  // I <-> dotless i (Turkish)
    {0x0386, 0x03AC}, {0x0388, 0x03AD}, {0x0389, 0x03AE}, {0x038A, 0x03AF},
    {0x038C, 0x03CC}, {0x038E, 0x03CD}, {0x038F, 0x03CE},
};

// Odd/even pair ranges of Latin Extended-A (upper at even code, lower at odd) apart from the
// Turkish I forms, which the special pairs handle.
bool IsLatinExtAEvenUpper(char16_t AChar) {
  return (AChar >= 0x0100 && AChar <= 0x012F) || (AChar >= 0x0132 && AChar <= 0x0137) ||
         (AChar >= 0x014A && AChar <= 0x0177);
}
bool IsLatinExtAOddUpper(char16_t AChar) {  // upper at odd code, lower at even
  return (AChar >= 0x0139 && AChar <= 0x0148) || (AChar >= 0x0179 && AChar <= 0x017E);
}

}  // namespace

void AppendFromUtf8(UString& AOut, std::string_view AText) {
  // A text never has more UTF-16 units than UTF-8 bytes: the room is made once and the units
  // are stored straight into it (a run of ASCII a byte at a time), then the room is cut to what
  // was written.
  const size_t start = AOut.size();
  if (AOut.capacity() < start + AText.size())
    AOut.reserve(std::max(start + AText.size(), AOut.capacity() * 2));
  AOut.resize(start + AText.size());
  char16_t* out = AOut.data() + start;
  const auto* p = reinterpret_cast<const unsigned char*>(AText.data());
  const size_t n = AText.size();
  size_t i = 0;
  while (i < n) {
    unsigned char b = p[i];
    if (b < 0x80) {
      *out++ = b;
      ++i;
      continue;
    }
    int len;
    char32_t cp;
    char32_t min;
    // Only C2..DF, E0..EF and F0..F4 start a sequence; C0, C1, F5..FF and a stray continuation
    // byte each become one replacement.
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      cp = b & 0x1F;
      min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      cp = b & 0x0F;
      min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      cp = b & 0x07;
      min = 0x10000;
    } else {
      *out++ = kReplacement;
      ++i;
      continue;
    }
    int k = 1;
    // The loop stops at the end of the text or at the first byte that is not a continuation byte.
    for (; k < len && i + k < n; ++k) {
      unsigned char c = p[i + k];
      if ((c & 0xC0) != 0x80) break;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (k < len) {  // truncated or interrupted sequence: one replacement, resume at the break
      *out++ = kReplacement;
      // Resuming at the breaking byte decodes it afresh: E2 41 gives U+FFFD and then A.
      i += k;
      continue;
    }
    // Overlong forms fall below min, so E0 80 80 decodes to 0 and is replaced; surrogate code
    // points and those above U+10FFFF are replaced too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      *out++ = kReplacement;
    } else if (cp < 0x10000) {
      *out++ = char16_t(cp);
    } else {  // four bytes in, two units out
      // For U+1F600, subtracting 0x10000 leaves 0xF600; its top 10 bits give D83D and its low 10
      // bits give DE00.
      cp -= 0x10000;
      *out++ = char16_t(0xD800 + (cp >> 10));
      *out++ = char16_t(0xDC00 + (cp & 0x3FF));
    }
    i += len;
  }
  AOut.resize(size_t(out - AOut.data()));
}

UString FromUtf8(std::string_view AText) {
  UString out;
  AppendFromUtf8(out, AText);
  return out;
}

// Works in place: a high surrogate directly followed by a low one is kept as a pair, and every
// other surrogate unit becomes U+FFFD.
void ReplaceLoneSurrogates(char16_t* AText, size_t ASize) {
  for (size_t i = 0; i < ASize; ++i) {
    const char16_t c = AText[i];
    if ((c & 0xF800) != 0xD800) continue;  // not a surrogate
    if (c <= 0xDBFF && i + 1 < ASize && (AText[i + 1] & 0xFC00) == 0xDC00) {
      ++i;  // a pair
      continue;
    }
    AText[i] = 0xFFFD;
  }
}

std::string ToUtf8(UStringView AText) {
  std::string out;
  out.reserve(AText.size() + AText.size() / 2);
  const size_t n = AText.size();
  for (size_t i = 0; i < n; ++i) {
    char16_t c = AText[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c >= 0xD800 && c <= 0xDBFF) {
      // A high surrogate is combined with a following low one: D83D DE00 gives 0x10000 + (0x3D <<
      // 10) + 0x200 = U+1F600. An unpaired surrogate of either kind is written as U+FFFD.
      if (i + 1 < n && AText[i + 1] >= 0xDC00 && AText[i + 1] <= 0xDFFF) {
        char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(AText[i + 1]) - 0xDC00);
        AppendUtf8(out, cp);
        ++i;
      } else {
        AppendUtf8(out, kReplacement);
      }
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

UString FromLatin1(std::string_view ABytes) {
  UString out;
  out.reserve(ABytes.size());
  for (unsigned char b : ABytes) out.push_back(b);
  return out;
}

char16_t UpperChar(char16_t AChar) {
  if (AChar < 0x80) {
    // Lowercase i uppercases to the dotted capital U+0130 by the Turkish rule, unlike UpperCase,
    // which gives I.
    if (AChar == u'i') return 0x0130;
    return (AChar >= u'a' && AChar <= u'z') ? char16_t(AChar - 0x20) : AChar;
  }
  if (AChar == 0x0131) return u'I';
  if (AChar == 0x00B5) return 0x039C;
  // Latin-1 lowercase U+00E0..U+00FE maps 0x20 down, except the division sign U+00F7; U+00FF is
  // left to the special pairs.
  if ((AChar >= 0x00E0 && AChar <= 0x00FE) && AChar != 0x00F7) return char16_t(AChar - 0x20);
  for (const auto& p : kSpecialPairs)
    if (p.Lower == AChar) return p.Upper;
  // Clearing bit 0 finds a pair's even upper: U+0101 has upper U+0100.
  if (IsLatinExtAEvenUpper(char16_t(AChar & ~1)) && (AChar & 1)) return char16_t(AChar - 1);
  // In runs with the upper at the odd code, an even lower maps one down: U+013A gives U+0139.
  if (IsLatinExtAOddUpper(char16_t(AChar - 1)) && !(AChar & 1)) return char16_t(AChar - 1);
  // Greek alpha to omega map 0x20 down, apart from final sigma, which maps to capital sigma.
  if (AChar >= 0x03B1 && AChar <= 0x03C9 && AChar != 0x03C2) return char16_t(AChar - 0x20);
  if (AChar == 0x03C2) return 0x03A3;
  if (AChar >= 0x0430 && AChar <= 0x044F) return char16_t(AChar - 0x20);
  if (AChar >= 0x0450 && AChar <= 0x045F) return char16_t(AChar - 0x50);
  return AChar;
}

char16_t LowerChar(char16_t AChar) {
  if (AChar < 0x80) {
    if (AChar == u'I') return 0x0131;
    return (AChar >= u'A' && AChar <= u'Z') ? char16_t(AChar + 0x20) : AChar;
  }
  if (AChar == 0x0130) return u'i';
  if ((AChar >= 0x00C0 && AChar <= 0x00DE) && AChar != 0x00D7) return char16_t(AChar + 0x20);
  for (const auto& p : kSpecialPairs)
    if (p.Upper == AChar) return p.Lower;
  // Even codes in the even-upper runs and odd codes in the odd-upper runs are uppers and map one
  // up.
  if (IsLatinExtAEvenUpper(AChar) && !(AChar & 1)) return char16_t(AChar + 1);
  if (IsLatinExtAOddUpper(AChar) && (AChar & 1)) return char16_t(AChar + 1);
  if (AChar >= 0x0391 && AChar <= 0x03A9 && AChar != 0x03A2) return char16_t(AChar + 0x20);
  if (AChar >= 0x0410 && AChar <= 0x042F) return char16_t(AChar + 0x20);
  if (AChar >= 0x0400 && AChar <= 0x040F) return char16_t(AChar + 0x50);
  return AChar;
}

UString AnsiUpperCase(UStringView AText) {
  UString out(AText);
  for (auto& c : out) c = UpperChar(c);
  return out;
}

UString AnsiLowerCase(UStringView AText) {
  UString out(AText);
  for (auto& c : out) c = LowerChar(c);
  return out;
}

UString UpperCase(UStringView AText) {
  UString out(AText);
  for (auto& c : out)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 0x20);
  return out;
}

UString LowerCase(UStringView AText) {
  UString out(AText);
  for (auto& c : out)
    if (c >= u'A' && c <= u'Z') c = char16_t(c + 0x20);
  return out;
}

bool AnsiSameText(UStringView AText1, UStringView AText2) {
  if (AText1.size() != AText2.size()) return false;
  for (size_t i = 0; i < AText1.size(); ++i)
    if (AText1[i] != AText2[i] && UpperChar(AText1[i]) != UpperChar(AText2[i])) return false;
  return true;
}

bool SameText(UStringView AText1, UStringView AText2) {
  if (AText1.size() != AText2.size()) return false;
  for (size_t i = 0; i < AText1.size(); ++i) {
    char16_t x = AText1[i], y = AText2[i];
    if (x >= u'a' && x <= u'z') x = char16_t(x - 0x20);
    if (y >= u'a' && y <= u'z') y = char16_t(y - 0x20);
    if (x != y) return false;
  }
  return true;
}

namespace {

// Primary collation weight: the letter's place in the Turkish alphabet (case folded), with the
// letters of other alphabets after it by code, digits before letters and other characters first.
uint32_t PrimaryWeight(char16_t AChar) {
  static constexpr char16_t kAlphabet[] = {u'a',   u'b', u'c',   0x00E7, u'd', u'e', u'f', u'g',
                                           0x011F, u'h', 0x0131, u'i',   u'j', u'k', u'l', u'm',
                                           u'n',   u'o', 0x00F6, u'p',   u'q', u'r', u's', 0x015F,
                                           u't',   u'u', 0x00FC, u'v',   u'w', u'x', u'y', u'z'};
  char16_t l = LowerChar(AChar);
  for (size_t i = 0; i < sizeof(kAlphabet) / sizeof(kAlphabet[0]); ++i)
    if (kAlphabet[i] == l) return 0x20000 + uint32_t(i);
  // Weights rise by group: other units by code below 0x10000, then digits, then alphabet letters,
  // then units whose lowercase is U+00C0 or above.
  if (AChar >= u'0' && AChar <= u'9') return 0x10000 + AChar;
  if (l >= 0x00C0) return 0x30000 + l;  // other letters: after the Turkish alphabet
  return AChar;                         // blanks, punctuation, symbols: first, by code
}

// Compares primary weights over the common length, then puts the shorter text first. With
// ACaseBreaksTies the first differing unit decides: a unit that LowerChar leaves unchanged comes
// first, so a sorts before A; otherwise the lower code wins.
int CompareCollated(UStringView AText1, UStringView AText2, bool ACaseBreaksTies) {
  const size_t n = std::min(AText1.size(), AText2.size());
  for (size_t i = 0; i < n; ++i) {
    uint32_t wa = PrimaryWeight(AText1[i]), wb = PrimaryWeight(AText2[i]);
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  if (AText1.size() != AText2.size()) return AText1.size() < AText2.size() ? -1 : 1;
  if (ACaseBreaksTies) {
    for (size_t i = 0; i < n; ++i) {
      if (AText1[i] == AText2[i]) continue;
      bool la = LowerChar(AText1[i]) == AText1[i], lb = LowerChar(AText2[i]) == AText2[i];
      if (la != lb) return la ? -1 : 1;
      return AText1[i] < AText2[i] ? -1 : 1;
    }
  }
  return 0;
}

}  // namespace

int AnsiCompareText(UStringView AText1, UStringView AText2) {
  return CompareCollated(AText1, AText2, false);
}
int AnsiCompareStr(UStringView AText1, UStringView AText2) {
  return CompareCollated(AText1, AText2, true);
}

UString TrimLeft(UStringView AText) {
  // Every unit at or below a space, control characters included, counts as blank.
  size_t i = 0;
  while (i < AText.size() && AText[i] <= u' ') ++i;
  return UString(AText.substr(i));
}

UString TrimRight(UStringView AText) {
  size_t n = AText.size();
  while (n > 0 && AText[n - 1] <= u' ') --n;
  return UString(AText.substr(0, n));
}

UString Trim(UStringView AText) { return TrimLeft(TrimRight(AText)); }

// Matches are found left to right without overlap, and the search resumes after each replaced
// match, so ATo is never rescanned: replacing aa with b in aaa gives ba.
UString StringReplaceAll(UStringView AText, UStringView AFrom, UStringView ATo) {
  if (AFrom.empty()) return UString(AText);
  UString out;
  size_t pos = 0;
  while (true) {
    size_t hit = AText.find(AFrom, pos);
    if (hit == UStringView::npos) break;
    out.append(AText.substr(pos, hit - pos));
    out.append(ATo);
    pos = hit + AFrom.size();
  }
  out.append(AText.substr(pos));
  return out;
}

std::vector<UString> SplitString(UStringView AText, char16_t ASeparator) {
  std::vector<UString> parts;
  size_t start = 0;
  // The pass runs one past the end so the last part is closed; n separators give n + 1 parts, and
  // an empty text gives one empty part.
  for (size_t i = 0; i <= AText.size(); ++i) {
    if (i == AText.size() || AText[i] == ASeparator) {
      parts.emplace_back(AText.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

UString UIntToStr(uint64_t AValue) {
  // 24 units hold the 20 digits of the largest uint64_t; the do loop writes 0 as a single digit.
  char16_t buf[24];
  int i = 24;
  do {
    buf[--i] = char16_t(u'0' + AValue % 10);
    AValue /= 10;
  } while (AValue);
  return UString(buf + i, buf + 24);
}

UString IntToStr(int64_t AValue) {
  if (AValue < 0) {
    // Negating in unsigned arithmetic keeps the smallest int64_t in range: it gives
    // 9223372036854775808.
    uint64_t magnitude = ~uint64_t(AValue) + 1;
    return u"-" + UIntToStr(magnitude);
  }
  return UIntToStr(uint64_t(AValue));
}

// ADigits pads with leading zeros to a minimum width, and longer results are not cut; 0 gives one
// digit before padding.
UString IntToHex(uint64_t AValue, int ADigits, bool AUpper) {
  const char16_t* hex = AUpper ? u"0123456789ABCDEF" : u"0123456789abcdef";
  UString out;
  do {
    out.insert(out.begin(), hex[AValue & 0xF]);
    AValue >>= 4;
  } while (AValue);
  while (int(out.size()) < ADigits) out.insert(out.begin(), u'0');
  return out;
}

}  // namespace halvenk
