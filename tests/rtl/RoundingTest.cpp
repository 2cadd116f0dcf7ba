// Rounding of doubles to whole numbers.
#include "platform/rtl/Rounding.h"

#include <gtest/gtest.h>

namespace halvenk {
namespace {

// Exact halves go to the even neighbour for either sign, so 272.5 gives 272 and -1.5 gives -2,
// while 2.4999 and 2.5001 just take the nearer whole number.
TEST(RoundHalfEven, shouldSendHalvesToTheEvenNeighbour) {
  struct Case {
    double value;
    int rounded;
  } cases[] = {{491.5, 492}, {272.5, 272}, {250.5, 250}, {251.5, 252}, {0.5, 0},    {1.5, 2},
               {-0.5, 0},    {-1.5, -2},   {-2.5, -2},   {2.4999, 2},  {2.5001, 3}, {-50, -50}};
  // Each case prints its input on failure, so a wrong rounding names the value that caused it.
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

}  // namespace
}  // namespace halvenk
