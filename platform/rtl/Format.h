// Message formatting with the runtime's format strings: "%s", "%d", "%u", "%x" (upper-case hex
// digits), "%f", "%g", "%%", optional argument index ("%1:s"), left-justify flag, width and
// precision ("%.4x" pads to four digits, "%5d", "%-8s", "%.2f").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <variant>

#include "platform/rtl/Strings.h"

namespace halvenk {

class TFormatArg {
 public:
  TFormatArg(int AValue) : FValue(int64_t(AValue)) {}
  TFormatArg(long AValue) : FValue(int64_t(AValue)) {}
  TFormatArg(long long AValue) : FValue(int64_t(AValue)) {}
  TFormatArg(unsigned AValue) : FValue(uint64_t(AValue)) {}
  TFormatArg(unsigned long AValue) : FValue(uint64_t(AValue)) {}
  TFormatArg(unsigned long long AValue) : FValue(uint64_t(AValue)) {}
  TFormatArg(double AValue) : FValue(AValue) {}
  TFormatArg(const UString& AValue) : FValue(UStringView(AValue)) {}
  TFormatArg(UStringView AValue) : FValue(AValue) {}
  TFormatArg(const char16_t* AValue) : FValue(UStringView(AValue)) {}

  const std::variant<int64_t, uint64_t, double, UStringView>& value() const { return FValue; }

 private:
  std::variant<int64_t, uint64_t, double, UStringView> FValue;
};

// Raises EConvertError "Format '%s' invalid or incompatible with argument" on a bad specifier.
UString Format(UStringView AFormat, std::initializer_list<TFormatArg> AArgs);

}  // namespace halvenk
