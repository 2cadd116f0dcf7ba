#include "platform/rtl/Strings.h"

#include <algorithm>

namespace halvenk {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

void AppendCodePoint(UString& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Simple case pairs outside ASCII that are not "upper = lower - 0x20" or "odd/even" runs.
struct CasePair {
  char16_t upper;
  char16_t lower;
};
constexpr CasePair kSpecialPairs[] = {
    {0x0178, 0x00FF},  // Y diaeresis
    {0x0130, 0x0069},  // dotted capital I <-> i (Turkish)
    {0x0049, 0x0131},  // I <-> dotless i (Turkish)
    {0x0386, 0x03AC}, {0x0388, 0x03AD}, {0x0389, 0x03AE}, {0x038A, 0x03AF},
    {0x038C, 0x03CC}, {0x038E, 0x03CD}, {0x038F, 0x03CE},
};

// Odd/even pair ranges of Latin Extended-A (upper at even code, lower at odd) apart from the
// Turkish I forms, which the special pairs handle.
bool IsLatinExtAEvenUpper(char16_t c) {
  return (c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) ||
         (c >= 0x014A && c <= 0x0177);
}
bool IsLatinExtAOddUpper(char16_t c) {  // upper at odd code, lower at even
  return (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
}

}  // namespace

void AppendFromUtf8(UString& out, std::string_view s) {
  if (out.capacity() < out.size() + s.size())
    out.reserve(std::max(out.size() + s.size(), out.capacity() * 2));
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    unsigned char b = p[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int len;
    char32_t cp;
    char32_t min;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2; cp = b & 0x1F; min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3; cp = b & 0x0F; min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4; cp = b & 0x07; min = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    int k = 1;
    for (; k < len && i + k < n; ++k) {
      unsigned char c = p[i + k];
      if ((c & 0xC0) != 0x80) break;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (k < len) {  // truncated or interrupted sequence: one replacement, resume at the break
      out.push_back(kReplacement);
      i += k;
      continue;
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
    } else {
      AppendCodePoint(out, cp);
    }
    i += len;
  }
}

UString FromUtf8(std::string_view s) {
  UString out;
  AppendFromUtf8(out, s);
  return out;
}

std::string ToUtf8(UStringView s) {
  std::string out;
  out.reserve(s.size() + s.size() / 2);
  const size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    char16_t c = s[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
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

UString FromLatin1(std::string_view bytes) {
  UString out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) out.push_back(b);
  return out;
}

char16_t UpperChar(char16_t c) {
  if (c < 0x80) {
    if (c == u'i') return 0x0130;
    return (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
  }
  if (c == 0x0131) return u'I';
  if (c == 0x00B5) return 0x039C;
  if ((c >= 0x00E0 && c <= 0x00FE) && c != 0x00F7) return char16_t(c - 0x20);
  for (const auto& p : kSpecialPairs)
    if (p.lower == c) return p.upper;
  if (IsLatinExtAEvenUpper(char16_t(c & ~1)) && (c & 1)) return char16_t(c - 1);
  if (IsLatinExtAOddUpper(char16_t(c - 1)) && !(c & 1)) return char16_t(c - 1);
  if (c >= 0x03B1 && c <= 0x03C9 && c != 0x03C2) return char16_t(c - 0x20);
  if (c == 0x03C2) return 0x03A3;
  if (c >= 0x0430 && c <= 0x044F) return char16_t(c - 0x20);
  if (c >= 0x0450 && c <= 0x045F) return char16_t(c - 0x50);
  return c;
}

char16_t LowerChar(char16_t c) {
  if (c < 0x80) {
    if (c == u'I') return 0x0131;
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 0x20) : c;
  }
  if (c == 0x0130) return u'i';
  if ((c >= 0x00C0 && c <= 0x00DE) && c != 0x00D7) return char16_t(c + 0x20);
  for (const auto& p : kSpecialPairs)
    if (p.upper == c) return p.lower;
  if (IsLatinExtAEvenUpper(c) && !(c & 1)) return char16_t(c + 1);
  if (IsLatinExtAOddUpper(c) && (c & 1)) return char16_t(c + 1);
  if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return char16_t(c + 0x20);
  if (c >= 0x0410 && c <= 0x042F) return char16_t(c + 0x20);
  if (c >= 0x0400 && c <= 0x040F) return char16_t(c + 0x50);
  return c;
}

UString AnsiUpperCase(UStringView text) {
  UString out(text);
  for (auto& c : out) c = UpperChar(c);
  return out;
}

UString AnsiLowerCase(UStringView text) {
  UString out(text);
  for (auto& c : out) c = LowerChar(c);
  return out;
}

UString UpperCase(UStringView text) {
  UString out(text);
  for (auto& c : out)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 0x20);
  return out;
}

UString LowerCase(UStringView text) {
  UString out(text);
  for (auto& c : out)
    if (c >= u'A' && c <= u'Z') c = char16_t(c + 0x20);
  return out;
}

bool AnsiSameText(UStringView a, UStringView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && UpperChar(a[i]) != UpperChar(b[i])) return false;
  return true;
}

bool SameText(UStringView a, UStringView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = char16_t(x - 0x20);
    if (y >= u'a' && y <= u'z') y = char16_t(y - 0x20);
    if (x != y) return false;
  }
  return true;
}

namespace {

// Primary collation weight: the letter's place in the Turkish alphabet (case folded), with the
// letters of other alphabets after it by code, digits before letters and other characters first.
uint32_t PrimaryWeight(char16_t c) {
  static constexpr char16_t kAlphabet[] = {
      u'a', u'b', u'c', 0x00E7, u'd', u'e', u'f', u'g', 0x011F, u'h', 0x0131, u'i', u'j',
      u'k', u'l', u'm', u'n', u'o', 0x00F6, u'p', u'q', u'r', u's', 0x015F, u't', u'u',
      0x00FC, u'v', u'w', u'x', u'y', u'z'};
  char16_t l = LowerChar(c);
  for (size_t i = 0; i < sizeof(kAlphabet) / sizeof(kAlphabet[0]); ++i)
    if (kAlphabet[i] == l) return 0x20000 + uint32_t(i);
  if (c >= u'0' && c <= u'9') return 0x10000 + c;
  if (l >= 0x00C0) return 0x30000 + l;  // other letters: after the Turkish alphabet
  return c;                               // blanks, punctuation, symbols: first, by code
}

int CompareCollated(UStringView a, UStringView b, bool case_breaks_ties) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    uint32_t wa = PrimaryWeight(a[i]), wb = PrimaryWeight(b[i]);
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  if (case_breaks_ties) {
    for (size_t i = 0; i < n; ++i) {
      if (a[i] == b[i]) continue;
      bool la = LowerChar(a[i]) == a[i], lb = LowerChar(b[i]) == b[i];
      if (la != lb) return la ? -1 : 1;
      return a[i] < b[i] ? -1 : 1;
    }
  }
  return 0;
}

}  // namespace

int AnsiCompareText(UStringView a, UStringView b) { return CompareCollated(a, b, false); }
int AnsiCompareStr(UStringView a, UStringView b) { return CompareCollated(a, b, true); }

UString TrimLeft(UStringView text) {
  size_t i = 0;
  while (i < text.size() && text[i] <= u' ') ++i;
  return UString(text.substr(i));
}

UString TrimRight(UStringView text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] <= u' ') --n;
  return UString(text.substr(0, n));
}

UString Trim(UStringView text) { return TrimLeft(TrimRight(text)); }

UString StringReplaceAll(UStringView text, UStringView from, UStringView to) {
  if (from.empty()) return UString(text);
  UString out;
  size_t pos = 0;
  while (true) {
    size_t hit = text.find(from, pos);
    if (hit == UStringView::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

std::vector<UString> SplitString(UStringView text, char16_t separator) {
  std::vector<UString> parts;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

UString UIntToStr(uint64_t value) {
  char16_t buf[24];
  int i = 24;
  do {
    buf[--i] = char16_t(u'0' + value % 10);
    value /= 10;
  } while (value);
  return UString(buf + i, buf + 24);
}

UString IntToStr(int64_t value) {
  if (value < 0) {
    uint64_t magnitude = ~uint64_t(value) + 1;
    return u"-" + UIntToStr(magnitude);
  }
  return UIntToStr(uint64_t(value));
}

UString IntToHex(uint64_t value, int digits, bool upper) {
  const char16_t* hex = upper ? u"0123456789ABCDEF" : u"0123456789abcdef";
  UString out;
  do {
    out.insert(out.begin(), hex[value & 0xF]);
    value >>= 4;
  } while (value);
  while (int(out.size()) < digits) out.insert(out.begin(), u'0');
  return out;
}

}  // namespace halvenk
