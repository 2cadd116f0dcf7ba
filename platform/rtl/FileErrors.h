// Messages about files that a clerk can act on: in Turkish, naming the file, in the program's
// own words for the common error numbers (full disk, no permission, read-only disk, missing
// folder, name too long, a folder in the way); the system's own text only for the rest.
#pragma once

#include "platform/rtl/Strings.h"

namespace halvenk {

// A file name as it is shown (a message, a sheet name): each unpaired surrogate, which is how a
// byte of a name that is not UTF-8 is kept (FileNameFromNative), becomes U+FFFD.
UString DisplayFileName(UStringView AFileName);

// The reason for an errno value, without the file: "diskte yer kalmadı", ...; for a value the
// program has no words for, the system's text (SysErrorMessage).
UString FileErrorReason(int AErrorCode);

// "\"<file>\" kaydedilemedi: <reason>". The file's name is shown as given (undecodable bytes
// of a file name as U+FFFD).
UString FileSaveErrorMessage(UStringView AFileName, int AErrorCode);

}  // namespace halvenk
