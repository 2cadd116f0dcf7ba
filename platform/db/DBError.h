// The error of every failed database call: the database client's own message, unchanged,
// with the client's native error code and SQLSTATE kept beside it.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace halvenk {

class EDatabaseError : public Exception {
 public:
  // `AMessage` is shown as it stands; `AErrorCode` is the client's native code (an SQLite
  // extended result code, the driver's native error of an ODBC diagnostic record, 0 for the
  // session's own errors); `ASqlState` is the ODBC SQLSTATE, empty where the client has none.
  EDatabaseError(UString AMessage, int AErrorCode = 0, UString ASqlState = UString());
  ~EDatabaseError() override;

  int ErrorCode = 0;
  UString SQLState;
};

}  // namespace halvenk
