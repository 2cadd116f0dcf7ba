// The one root of every error the program raises, and the classes the runtime raises itself.
// Folders add their own classes (export, XML, spreadsheet, database) derived from Exception.
#pragma once

#include <exception>
#include <string>

#include "platform/rtl/Strings.h"

namespace halvenk {

class Exception : public std::exception {
 public:
  explicit Exception(UString AMessage);
  ~Exception() override;
  const char* what() const noexcept override;  // Message as UTF-8

  UString Message;

 private:
  mutable std::string FUtf8;
};

class EAbort : public Exception {
 public:
  using Exception::Exception;
};
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};
class EVariantError : public Exception {
 public:
  using Exception::Exception;
};
class EVariantTypeCastError : public EVariantError {
 public:
  using EVariantError::EVariantError;
};
class EListError : public Exception {
 public:
  using Exception::Exception;
};
class EArgumentException : public Exception {
 public:
  using Exception::Exception;
};
class EArgumentOutOfRangeException : public EArgumentException {
 public:
  using EArgumentException::EArgumentException;
};
class ENotSupportedException : public Exception {
 public:
  using Exception::Exception;
};
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};
class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};
class EClipboardException : public Exception {
 public:
  using Exception::Exception;
};
class EOSError : public Exception {
 public:
  using Exception::Exception;
};
class EStreamError : public Exception {
 public:
  using Exception::Exception;
};
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// "List index out of bounds (%d)", raised by list-like containers for a bad index or lookup.
[[noreturn]] void RaiseListIndexError(int64_t AIndex);

// The default error handler's text: the message with "." appended when its last character's
// code is above that of "." (46). An empty message stays empty.
UString ErrorDisplayText(UStringView AMessage);

// The system's text for an errno value, as the file system reports it ("No space left on device").
UString SysErrorMessage(int AErrorCode);

}  // namespace halvenk
