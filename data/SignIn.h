// The connection side of the sign-in: the three typed values go to the session as they stand
// and the session opens; a refusal is shown after a fixed lead text.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace halvenk {

class TOraSession;

// The lead text of the failed sign-in's message; it ends with a blank and a carriage return,
// so the error's own message starts on a line of its own.
inline constexpr char16_t kSignInFailureLead[] = u"Hatalı Giriş Problemi, Olası Neden \r";

// Sets Server, Username and Password, in this order, then opens the session on a new
// connection (also when it was open with the same values). Nothing is validated first; the
// client's refusal (EDatabaseError) reaches the caller, and the session keeps the three values.
// An SQLite database that lacks a table of the lists (an empty file, another program's
// database) is refused the same way once opened, and the session is closed.
void SignIn(TOraSession& ASession, UStringView AServer, UStringView AUsername,
            UStringView APassword);

// The text the failed sign-in shows: the lead text followed directly by the message of `AError`.
UString SignInFailureText(const Exception& AError);

}  // namespace halvenk
