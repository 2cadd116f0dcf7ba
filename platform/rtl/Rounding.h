// Rounding of doubles to whole numbers.
#pragma once

namespace halvenk {

// Rounds to the nearest whole number, a value exactly halfway going to the even neighbour
// (491.5 -> 492, 272.5 -> 272).
int RoundHalfEven(double AValue);

}  // namespace halvenk
