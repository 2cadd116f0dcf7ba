/*
 * Ties go by the floor's parity: 2.5 has floor 2, which is even, so it gives 2; 3.5 gives 4.
 */
#include "platform/rtl/Rounding.h"

#include <cmath>

namespace halvenk {

int RoundHalfEven(double AValue) {
  double floor = std::floor(AValue);
  double rest = AValue - floor;
  if (rest > 0.5) return int(floor) + 1;
  if (rest < 0.5) return int(floor);
  return std::fmod(floor, 2.0) == 0 ? int(floor) : int(floor) + 1;
}

}  // namespace halvenk
