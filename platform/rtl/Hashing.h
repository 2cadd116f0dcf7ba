// Hashes of records made of several fields, for the maps that intern a record by its content.
// A record's hash covers exactly the fields its operator== compares, so equal records hash
// alike. These hashes pick buckets only: no output order ever follows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace halvenk {

// Mixes one field's hash into the running value; the result depends on the fields' order.
inline size_t HashCombine(size_t ASeed, size_t AValue) {
  return ASeed ^ (AValue + size_t(0x9E3779B97F4A7C15ull) + (ASeed << 12) + (ASeed >> 4));
}

// The combined hash of the values, in the order given, each through std::hash (which treats
// 0.0 and -0.0 alike, as == does).
template <typename... T>
size_t HashValues(const T&... AValues) {
  size_t seed = 0;
  ((seed = HashCombine(seed, std::hash<T>{}(AValues))), ...);
  return seed;
}

}  // namespace halvenk
