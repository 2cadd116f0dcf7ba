#include "platform/db/SqlText.h"

namespace halvenk {

namespace {

bool IsNameStart(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
         c == u'_';
}

bool IsNameChar(char16_t c) { return IsNameStart(c) || c == u'$' || c == u'#'; }

bool IsIdentifierChar(char16_t c) { return IsNameChar(c) || c > 0x7F; }

// The closing delimiter of an Oracle alternative-quoting literal q'<open>...<close>'.
char16_t QuoteClose(char16_t open) {
  switch (open) {
    case u'[': return u']';
    case u'{': return u'}';
    case u'(': return u')';
    case u'<': return u'>';
    default: return open;
  }
}

// Index just past the literal, identifier or comment that starts at `i`, or `i` itself when
// none starts there.
size_t SkipQuoted(UStringView s, size_t i) {
  const size_t n = s.size();
  const char16_t c = s[i];
  if ((c == u'q' || c == u'Q') && i + 2 < n && s[i + 1] == u'\'' &&
      (i == 0 || !IsIdentifierChar(s[i - 1]))) {
    const char16_t close = QuoteClose(s[i + 2]);
    for (size_t j = i + 3; j + 1 < n; ++j)
      if (s[j] == close && s[j + 1] == u'\'') return j + 2;
    return n;
  }
  if (c == u'\'' || c == u'"') {
    for (size_t j = i + 1; j < n; ++j) {
      if (s[j] != c) continue;
      if (c == u'\'' && j + 1 < n && s[j + 1] == u'\'') {
        ++j;  // '' inside a literal
        continue;
      }
      return j + 1;
    }
    return n;
  }
  if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
    size_t j = s.find(u'\n', i + 2);
    return j == UStringView::npos ? n : j;
  }
  if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
    size_t j = s.find(u"*/", i + 2);
    return j == UStringView::npos ? n : j + 2;
  }
  return i;
}

template <typename OnText, typename OnParam>
void ScanStatement(UStringView s, OnText on_text, OnParam on_param) {
  const size_t n = s.size();
  size_t i = 0, plain = 0;
  while (i < n) {
    size_t past = SkipQuoted(s, i);
    if (past != i) {
      i = past;
      continue;
    }
    if (s[i] == u':' && i + 1 < n && s[i + 1] == u':') {
      i += 2;
      continue;
    }
    if (s[i] == u':' && i + 1 < n && IsNameStart(s[i + 1])) {
      size_t j = i + 2;
      while (j < n && IsNameChar(s[j])) ++j;
      on_text(s.substr(plain, i - plain));
      on_param(s.substr(i + 1, j - i - 1));
      i = plain = j;
      continue;
    }
    ++i;
  }
  on_text(s.substr(plain));
}

}  // namespace

TMarkedStatement MarkParameters(UStringView text) {
  TMarkedStatement result;
  result.Text.reserve(text.size());
  ScanStatement(
      text, [&](UStringView part) { result.Text.append(part); },
      [&](UStringView name) {
        result.Text.push_back(u'?');
        result.Markers.emplace_back(name);
      });
  return result;
}

std::vector<UString> ParameterNames(UStringView text) {
  std::vector<UString> names;
  ScanStatement(
      text, [](UStringView) {},
      [&](UStringView name) {
        for (const UString& known : names)
          if (SameText(known, name)) return;
        names.emplace_back(name);
      });
  return names;
}

UString JoinStatementLines(const std::vector<UString>& lines) {
  UString text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text.push_back(u'\n');
    text.append(lines[i]);
  }
  return text;
}

}  // namespace halvenk
