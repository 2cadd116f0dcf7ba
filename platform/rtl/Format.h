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
  TFormatArg(int v) : value_(int64_t(v)) {}
  TFormatArg(long v) : value_(int64_t(v)) {}
  TFormatArg(long long v) : value_(int64_t(v)) {}
  TFormatArg(unsigned v) : value_(uint64_t(v)) {}
  TFormatArg(unsigned long v) : value_(uint64_t(v)) {}
  TFormatArg(unsigned long long v) : value_(uint64_t(v)) {}
  TFormatArg(double v) : value_(v) {}
  TFormatArg(const UString& v) : value_(UStringView(v)) {}
  TFormatArg(UStringView v) : value_(v) {}
  TFormatArg(const char16_t* v) : value_(UStringView(v)) {}

  const std::variant<int64_t, uint64_t, double, UStringView>& value() const { return value_; }

 private:
  std::variant<int64_t, uint64_t, double, UStringView> value_;
};

// Raises EConvertError "Format '%s' invalid or incompatible with argument" on a bad specifier.
UString Format(UStringView format, std::initializer_list<TFormatArg> args);

}  // namespace halvenk
