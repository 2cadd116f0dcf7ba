/*
 * Finds named parameters by walking the statement once and jumping over every literal, quoted
 * identifier and comment, so a ":" inside them is left alone. ScanStatement does the walk and
 * reports, in turn, the plain text before each parameter and the parameter's name, then the
 * remaining tail. MarkParameters rebuilds the text with one "?" per name, and ParameterNames keeps
 * only the distinct names.
 */
#include "platform/db/SqlText.h"

namespace halvenk {

namespace {

bool IsNameStart(char16_t AChar) {
  return (AChar >= u'A' && AChar <= u'Z') || (AChar >= u'a' && AChar <= u'z') ||
         (AChar >= u'0' && AChar <= u'9') || AChar == u'_';
}

bool IsNameChar(char16_t AChar) { return IsNameStart(AChar) || AChar == u'$' || AChar == u'#'; }

// Only here do characters above 0x7F count, so that a q ending a name, as in "xq'", does not start
// an alternative-quoting literal.
bool IsIdentifierChar(char16_t AChar) { return IsNameChar(AChar) || AChar > 0x7F; }

// The closing delimiter of an Oracle alternative-quoting literal q'<open>...<close>'.
char16_t QuoteClose(char16_t AOpen) {
  switch (AOpen) {
    case u'[': return u']';
    case u'{': return u'}';
    case u'(': return u')';
    case u'<': return u'>';
    // Any other opening character closes the literal itself: q'!a'b!' ends after "!'".
    default: return AOpen;
  }
}

// Index just past the literal, identifier or comment that starts at `APos`, or `APos` itself when
// none starts there.
size_t SkipQuoted(UStringView AText, size_t APos) {
  const size_t n = AText.size();
  const char16_t c = AText[APos];
  if ((c == u'q' || c == u'Q') && APos + 2 < n && AText[APos + 1] == u'\'' &&
      (APos == 0 || !IsIdentifierChar(AText[APos - 1]))) {
    const char16_t close = QuoteClose(AText[APos + 2]);
    // The literal ends only at the close character followed by "'". An unclosed literal, like the
    // other unclosed forms below, runs to the end of the text.
    for (size_t j = APos + 3; j + 1 < n; ++j)
      if (AText[j] == close && AText[j + 1] == u'\'') return j + 2;
    return n;
  }
  if (c == u'\'' || c == u'"') {
    for (size_t j = APos + 1; j < n; ++j) {
      if (AText[j] != c) continue;
      if (c == u'\'' && j + 1 < n && AText[j + 1] == u'\'') {
        ++j;  // '' inside a literal
        continue;
      }
      return j + 1;
    }
    return n;
  }
  if (c == u'-' && APos + 1 < n && AText[APos + 1] == u'-') {
    size_t j = AText.find(u'\n', APos + 2);
    // A line comment stops at its "\n", which is then scanned as ordinary text.
    return j == UStringView::npos ? n : j;
  }
  if (c == u'/' && APos + 1 < n && AText[APos + 1] == u'*') {
    size_t j = AText.find(u"*/", APos + 2);
    return j == UStringView::npos ? n : j + 2;
  }
  return APos;
}

template <typename OnText, typename OnParam>
void ScanStatement(UStringView AText, OnText AOnText, OnParam AOnParam) {
  const size_t n = AText.size();
  size_t i = 0, plain = 0;
  while (i < n) {
    size_t past = SkipQuoted(AText, i);
    if (past != i) {
      i = past;
      continue;
    }
    // "::" is stepped over as a pair, so in "a::b" the second colon never starts a parameter.
    if (AText[i] == u':' && i + 1 < n && AText[i + 1] == u':') {
      i += 2;
      continue;
    }
    if (AText[i] == u':' && i + 1 < n && IsNameStart(AText[i + 1])) {
      size_t j = i + 2;
      while (j < n && IsNameChar(AText[j])) ++j;
      // plain is not moved past skipped literals, so they reach AOnText with the text around them.
      // "y = 'a:b' and x = :t" gives "y = 'a:b' and x = ", then "t", then the empty tail.
      AOnText(AText.substr(plain, i - plain));
      AOnParam(AText.substr(i + 1, j - i - 1));
      i = plain = j;
      continue;
    }
    ++i;
  }
  AOnText(AText.substr(plain));
}

}  // namespace

TMarkedStatement MarkParameters(UStringView AText) {
  TMarkedStatement result;
  // Each ":name" of two or more characters becomes one "?", so the result is never longer than the
  // input.
  result.Text.reserve(AText.size());
  ScanStatement(
      AText, [&](UStringView part) { result.Text.append(part); },
      [&](UStringView name) {
        result.Text.push_back(u'?');
        result.Markers.emplace_back(name);
      });
  return result;
}

std::vector<UString> ParameterNames(UStringView AText) {
  std::vector<UString> names;
  ScanStatement(
      AText, [](UStringView) {},
      [&](UStringView name) {
        // A repeated name is dropped, and the first spelling seen is kept.
        for (const UString& known : names)
          if (SameText(known, name)) return;
        names.emplace_back(name);
      });
  return names;
}

UString JoinStatementLines(const std::vector<UString>& ALines) {
  UString text;
  for (size_t i = 0; i < ALines.size(); ++i) {
    // There is no break before the first line or after the last; no lines gives an empty text.
    if (i) text.push_back(u'\n');
    text.append(ALines[i]);
  }
  return text;
}

}  // namespace halvenk
