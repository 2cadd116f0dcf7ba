// Helpers shared by the fuzzing harnesses: UTF-16 text straight from the fuzzer's bytes (so
// lone surrogates, controls and noncharacters all occur), and a stop that libFuzzer reports
// as a crash with the input that caused it.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/rtl/Strings.h"

namespace halvenk::fuzz {

inline UString Utf16Text(FuzzedDataProvider& AData, size_t AMaxUnits) {
  const size_t units = AData.ConsumeIntegralInRange<size_t>(0, AMaxUnits);
  UString text;
  for (size_t i = 0; i < units && AData.remaining_bytes() >= 2; ++i)
    text.push_back(char16_t(AData.ConsumeIntegral<uint16_t>()));
  return text;
}

// Mostly ASCII format letters with some UTF-16 noise: format codes that parse far.
inline UString FormatText(FuzzedDataProvider& AData, size_t AMaxUnits) {
  static const char kLetters[] = "0#?.,;%E+-/\\\"_*@[]<>=$hmsdyHMSDYnNtTzZcCaApP:! ()GeneralAM/PM";
  const size_t units = AData.ConsumeIntegralInRange<size_t>(0, AMaxUnits);
  UString text;
  for (size_t i = 0; i < units && AData.remaining_bytes() > 0; ++i) {
    uint8_t b = AData.ConsumeIntegral<uint8_t>();
    if (b < 224) text.push_back(char16_t(kLetters[b % (sizeof kLetters - 1)]));
    else if (AData.remaining_bytes() >= 2)
      text.push_back(char16_t(AData.ConsumeIntegral<uint16_t>()));
  }
  return text;
}

[[noreturn]] inline void Fail(const std::string& AWhat) {
  std::fprintf(stderr, "oracle failed: %s\n", AWhat.c_str());
  std::abort();
}

}  // namespace halvenk::fuzz
