/*
 * Builds readable failure messages for byte-for-byte comparisons.
 */
#include "support/GoldenBytes.h"

#include <algorithm>
#include <cstdio>

namespace halvenk::test {

std::string Visible(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c >= 0x20 && c < 0x7F) out += char(c);
    else {
      char buf[8];
      // Two uppercase hex digits follow \x; buf holds those four characters and the terminator.
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  size_t n = std::min(expected.size(), actual.size());
  // at stops at the first difference, or at the shorter length when one text is a prefix of the
  // other.
  size_t at = 0;
  while (at < n && expected[at] == actual[at]) ++at;
  // The window starts up to 40 bytes before that offset and shows 100 bytes, so a difference at
  // 100 shows bytes 60 to 159 of each side.
  size_t from = at > 40 ? at - 40 : 0;
  auto around = [&](std::string_view s) {
    return Visible(s.substr(std::min(from, s.size()), 100));
  };
  return ::testing::AssertionFailure()
         << "bytes differ at offset " << at << " (expected " << expected.size() << " bytes, got "
         << actual.size() << ")\n  expected ..." << around(expected) << "\n  actual   ..."
         << around(actual);
}

}  // namespace halvenk::test
