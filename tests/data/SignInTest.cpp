// The data module's connection with its design values, and the sign-in's connection side.
#include <gtest/gtest.h>

#include "data/HastaneFixture.h"
#include "data/datamodul.h"
#include "platform/db/DBError.h"

namespace halvenk {
namespace {

TEST(DataModuleTest, shouldHoldTheConnectionWithItsDesignValuesAsTheGlobalModule) {
  // dm must be null before any Tdm exists, so a module left alive by an earlier test fails here
  // and not in the checks below.
  ASSERT_EQ(dm, nullptr);
  {
    Tdm module;
    // Building a Tdm makes it the global module.
    EXPECT_EQ(dm, &module);
    EXPECT_EQ(module.OraSession1.Name, u"OraSession1");
    EXPECT_EQ(module.OraSession1.Username(), u"hastane");
    EXPECT_EQ(module.OraSession1.Server(), u"xe");
    EXPECT_EQ(module.OraSession1.Password(), u"");
    EXPECT_FALSE(module.OraSession1.Connected());
    // A second Tdm built while the first lives does not take dm over; the first one keeps it.
    Tdm second;
    EXPECT_EQ(dm, &module);
  }
  // Once both modules are destroyed at the end of the scope, dm is null again.
  EXPECT_EQ(dm, nullptr);
}

TEST(SignInTest, shouldShowTheClientsRefusalAfterTheLeadTextAndKeepTheTypedValues) {
  test::TTempDir dir;
  const UString missing = FromUtf8(dir.File("missing.db"));
  Tdm module;
  try {
    // A server path with no file behind it fails in the client, and the client's own message
    // follows the lead text after a carriage return.
    SignIn(module.OraSession1, missing, u"hastane", u"yanlış");
    FAIL() << "signed in";
  } catch (const Exception& e) {
    EXPECT_EQ(SignInFailureText(e),
              u"Hatalı Giriş Problemi, Olası Neden \runable to open database file");
  }
  // The refused sign-in leaves the session closed but keeps the typed server, user name and
  // password.
  EXPECT_FALSE(module.OraSession1.Connected());
  EXPECT_EQ(module.OraSession1.Server(), missing);
  EXPECT_EQ(module.OraSession1.Username(), u"hastane");
  EXPECT_EQ(module.OraSession1.Password(), u"yanlış");

  // A second attempt is possible at once.
  test::WriteHastaneFixture(ToUtf8(missing));
  // Once the file exists, the same session and values sign in, with no reset needed in between.
  SignIn(module.OraSession1, missing, u"hastane", u"yanlış");
  EXPECT_TRUE(module.OraSession1.Connected());
}

TEST(SignInTest, shouldPassEmptyValuesToTheClientUnchecked) {
  Tdm module;
  try {
    // Empty server, user name and password are passed to the client without any check of their
    // own.
    SignIn(module.OraSession1, u"", u"", u"");
    FAIL() << "signed in";
  } catch (const EDatabaseError& e) {
    // The lead text and its trailing \r come to 36 UTF-16 units, so this prefix takes the lead
    // text and stops just before the client's message.
    EXPECT_EQ(SignInFailureText(e).substr(0, 36), u"Hatalı Giriş Problemi, Olası Neden \r");
    EXPECT_NE(e.Message.find(u"'': it is not an SQLite database file"), UString::npos);
  }
  EXPECT_EQ(module.OraSession1.Server(), u"");
}

}  // namespace
}  // namespace halvenk
