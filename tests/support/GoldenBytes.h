// Golden byte comparison: the whole text must match; a failure names the first differing offset
// and shows both sides around it with control characters made visible.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace halvenk::test {

::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual);

// Bytes as text for messages: printable ASCII as is, CR/LF/TAB as \r \n \t, others as \xHH.
std::string Visible(std::string_view bytes);

}  // namespace halvenk::test
