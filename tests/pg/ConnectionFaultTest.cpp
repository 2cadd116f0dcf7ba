// Connection faults that an SQLite file cannot produce, against a real PostgreSQL server that
// the test starts on a private socket folder (tests/pg/pg-server) and reaches through the ODBC
// route with the PostgreSQL ODBC driver: a refused password, a server that is down at sign-in,
// a server that goes down between two runs, and signing in again once it is back. Only the
// sign-in and a fixed statement run there; the lists are Oracle's and SQLite's.
#include <gtest/gtest.h>

#include "data/datamodul.h"
#include "db/TestDatabase.h"
#include "platform/db/DBError.h"
#include "platform/db/Query.h"
#include "pg/PostgresServer.h"

namespace halvenk {
namespace {

class ConnectionFaultTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!server_.Available()) GTEST_SKIP() << server_.Why();
  }
  void TearDown() override {
    if (server_.Available()) server_.Start();  // running again for the next test
  }

  UString SignInError(const UString& password) {
    try {
      SignIn(module_.OraSession1, server_.Server(), u"hastane", password);
    } catch (const Exception& e) {
      return SignInFailureText(e);
    }
    return u"(signed in)";
  }

  std::string RunFixedStatement() {
    TOraQuery query;
    query.SetSession(&module_.OraSession1);
    query.SetSQL({u"select 'Işık' as AD, 42 as N"});
    query.Execute();
    std::vector<std::string> rows = test::RowStrings(query);
    return rows.size() == 1 ? rows[0] : "(" + std::to_string(rows.size()) + " rows)";
  }

  test::TPostgresServer& server_ = test::TPostgresServer::Get();
  Tdm module_;
};

TEST_F(ConnectionFaultTest, shouldShowTheServersRefusalOfAWrongPasswordAfterTheLeadText) {
  const UString text = SignInError(u"yanlış");
  ASSERT_EQ(text.rfind(kSignInFailureLead, 0), 0u) << ToUtf8(text);
  EXPECT_NE(text.find(u"FATAL:  password authentication failed for user \"hastane\""),
            UString::npos)
      << ToUtf8(text);
  EXPECT_FALSE(module_.OraSession1.Connected());

  EXPECT_EQ(SignInError(u"gizli"), u"(signed in)");
  EXPECT_EQ(RunFixedStatement(), "Işık|42");
}

TEST_F(ConnectionFaultTest, shouldRefuseTheSignInWhileTheServerIsDownAndSignInOnceItIsBack) {
  ASSERT_TRUE(server_.Stop());
  const UString text = SignInError(u"gizli");
  ASSERT_EQ(text.rfind(kSignInFailureLead, 0), 0u) << ToUtf8(text);
  EXPECT_NE(text.find(u"socket"), UString::npos) << "names where it tried: " << ToUtf8(text);
  EXPECT_FALSE(module_.OraSession1.Connected());

  ASSERT_TRUE(server_.Start());
  EXPECT_EQ(SignInError(u"gizli"), u"(signed in)");
  EXPECT_EQ(RunFixedStatement(), "Işık|42");
}

TEST_F(ConnectionFaultTest, shouldFailARunWhenTheServerGoesDownAndWorkAgainAfterSigningIn) {
  ASSERT_EQ(SignInError(u"gizli"), u"(signed in)");
  TOraQuery query;
  query.SetSession(&module_.OraSession1);
  query.SetSQL({u"select 'Işık' as AD, 42 as N"});
  query.Execute();
  EXPECT_TRUE(query.Active());

  ASSERT_TRUE(server_.Stop());
  try {
    query.Execute();
    FAIL() << "ran on a stopped server";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(e.Message.find(u"server closed the connection unexpectedly"), UString::npos)
        << ToUtf8(e.Message);
  }
  EXPECT_FALSE(query.Active());

  ASSERT_TRUE(server_.Start());
  EXPECT_EQ(SignInError(u"gizli"), u"(signed in)");
  query.Execute();
  EXPECT_EQ(test::RowStrings(query), std::vector<std::string>{"Işık|42"});
}

}  // namespace
}  // namespace halvenk
