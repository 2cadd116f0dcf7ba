#include "platform/rtl/Exceptions.h"

#include <cstring>

#include "platform/rtl/Format.h"

namespace halvenk {

Exception::Exception(UString message) : Message(std::move(message)) {}
Exception::~Exception() = default;

const char* Exception::what() const noexcept {
  try {
    utf8_ = ToUtf8(Message);
  } catch (...) {
    return "Exception";
  }
  return utf8_.c_str();
}

void RaiseListIndexError(int64_t index) {
  throw EListError(Format(u"List index out of bounds (%d)", {index}));
}

UString ErrorDisplayText(UStringView message) {
  UString text(message);
  if (!text.empty() && text.back() > u'.') text.push_back(u'.');
  return text;
}

UString SysErrorMessage(int error_code) {
  char buf[256];
  // GNU strerror_r returns the text (which may not be buf).
  const char* text = strerror_r(error_code, buf, sizeof buf);
  return FromUtf8(text ? text : "");
}

}  // namespace halvenk
