#include "data/SignIn.h"

#include "platform/db/Session.h"

namespace halvenk {

void SignIn(TOraSession& session, UStringView server, UStringView username, UStringView password) {
  session.SetServer(server);
  session.SetUsername(username);
  session.SetPassword(password);
  // Always a new connection: one the server dropped since (its ODBC driver may not tell)
  // must not be kept because the typed values are the same.
  session.Close();
  session.Open();
}

UString SignInFailureText(const Exception& error) { return kSignInFailureLead + error.Message; }

}  // namespace halvenk
