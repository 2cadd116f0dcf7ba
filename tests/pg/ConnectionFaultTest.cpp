// Connection faults that an SQLite file cannot produce, against a real PostgreSQL server that
// the test starts on a private socket folder (tests/pg/pg-server) and reaches through the ODBC
// route with the PostgreSQL ODBC driver: a refused password, a server that is down at sign-in,
// a server that goes down between two runs, and signing in again once it is back. Only the
// sign-in and a fixed statement run there; the lists are Oracle's and SQLite's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/datamodul.h"
#include "db/TestDatabase.h"
#include "platform/db/DBError.h"
#include "platform/db/Query.h"

namespace halvenk {
namespace {

// One server for the whole program: initialised once, started and stopped by the tests.
class TPostgresServer {
 public:
  static TPostgresServer& Get() {
    static TPostgresServer server;
    return server;
  }
  bool Available() const { return available_; }
  const std::string& Why() const { return why_; }
  bool Start() { return Run("start"); }
  bool Stop() { return Run("stop"); }
  // The connection string a clerk types; the sign-in adds UID and PWD.
  UString Server() const {
    return FromUtf8("Driver={PostgreSQL Unicode};Servername=" + dir_.File("socket") +
                    ";Port=5432;Database=postgres");
  }
  ~TPostgresServer() {
    if (available_) Stop();
  }

 private:
  TPostgresServer() {
    std::ofstream(odbc_.File("odbcinst.ini"))
        << "[PostgreSQL Unicode]\nDescription=PostgreSQL ODBC driver (Unicode)\n"
           "Driver=psqlodbcw.so\n";
    std::ofstream(odbc_.File("odbc.ini")).flush();
    setenv("ODBCSYSINI", odbc_.Path().c_str(), 1);
    setenv("ODBCINI", odbc_.File("odbc.ini").c_str(), 1);
    if (!std::filesystem::exists("/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so") &&
        !std::filesystem::exists("/usr/lib/aarch64-linux-gnu/odbc/psqlodbcw.so")) {
      why_ = "the PostgreSQL ODBC driver (odbc-postgresql) is not installed";
      return;
    }
    if (!Run("init") || !Start()) {
      why_ = "the PostgreSQL server (postgresql) could not be started in " + dir_.Path().string();
      return;
    }
    available_ = true;
  }
  bool Run(const char* action) {
    const std::string command = std::string(HALVENK_PG_SERVER " ") + action + " " +
                                dir_.Path().string() + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }

  test::TTempDir odbc_, dir_;
  bool available_ = false;
  std::string why_;
};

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

  TPostgresServer& server_ = TPostgresServer::Get();
  Tdm module_;
};

TEST_F(ConnectionFaultTest, shouldShowTheServersRefusalOfAWrongPasswordAfterTheLeadText) {
  const UString text = SignInError(u"yanlış");
  ASSERT_EQ(text.rfind(kSignInFailureLead, 0), 0u) << ToUtf8(text);
  EXPECT_NE(text.find(u"FATAL:  password authentication failed for user \"hastane\""), UString::npos)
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
