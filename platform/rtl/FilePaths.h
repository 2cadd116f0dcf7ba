// The parts of a file name as the platform separates them: the folder separator is "/" (and
// "\" and the drive colon on Windows); the extension is the text from the last dot of the last
// component.
#pragma once

#include "platform/rtl/Strings.h"

namespace halvenk {

// The name with its extension replaced by "." + AExt (appended when it has none).
UString cxChangeFileExt(UStringView AFileName, UStringView AExt, bool AWindows);
// The last component without its extension.
UString cxExtractFileTitle(UStringView AFileName, bool AWindows);
// The folder part, up to and including the last separator ("" when there is none).
UString cxExtractFilePath(UStringView AFileName, bool AWindows);
// Whether this build runs on Windows (the rules above use it).
bool cxIsWindowsPlatform();

}  // namespace halvenk
