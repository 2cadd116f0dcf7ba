#include "data/SignIn.h"

#include "platform/db/Session.h"

namespace halvenk {

void SignIn(TOraSession& session, UStringView server, UStringView username, UStringView password) {
  session.SetServer(server);
  session.SetUsername(username);
  session.SetPassword(password);
  session.Open();
}

UString SignInFailureText(const Exception& error) { return kSignInFailureLead + error.Message; }

}  // namespace halvenk
