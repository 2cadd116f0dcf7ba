// Opening an address with the desktop's default handler (a web page in the default browser).
#pragma once

#include "platform/rtl/Strings.h"

namespace halvenk {

// Opens `AAddress`; one without a scheme ("www.example.org") is taken as a web address. The
// outcome is not reported: a page that cannot be opened (no browser, no network) shows nothing.
void ShellOpen(UStringView AAddress);

// The address as the desktop receives it ("www.example.org" -> "http://www.example.org").
UString ShellAddress(UStringView AAddress);

}  // namespace halvenk
