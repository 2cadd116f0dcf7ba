/*
 * Implements the root error class and a few runtime error helpers. what() converts Message to
 * UTF-8 on every call, storing it in a mutable member, so the returned pointer lasts until the
 * next call or destruction. If the conversion throws, a fixed text is returned, which keeps what()
 * noexcept.
 */
#include "platform/rtl/Exceptions.h"

#include <cstring>

#include "platform/rtl/Format.h"

namespace halvenk {

Exception::Exception(UString AMessage) : Message(std::move(AMessage)) {}
Exception::~Exception() = default;

const char* Exception::what() const noexcept {
  try {
    FUtf8 = ToUtf8(Message);
  } catch (...) {
    return "Exception";
  }
  return FUtf8.c_str();
}

void RaiseListIndexError(int64_t AIndex) {
  throw EListError(Format(u"List index out of bounds (%d)", {AIndex}));
}

UString ErrorDisplayText(UStringView AMessage) {
  UString text(AMessage);
  if (!text.empty() && text.back() > u'.') text.push_back(u'.');
  return text;
}

UString SysErrorMessage(int AErrorCode) {
  char buf[256];
  // GNU strerror_r returns the text (which may not be buf).
  const char* text = strerror_r(AErrorCode, buf, sizeof buf);
  return FromUtf8(text ? text : "");
}

}  // namespace halvenk
