// The typed database text decides the backend; connection strings never let a typed value add
// attributes of its own.
#include <gtest/gtest.h>

#include <fstream>

#include "db/TestDatabase.h"
#include "platform/db/ServerRoute.h"

namespace halvenk {
namespace {

class TFakeCatalog : public TOdbcCatalog {
 public:
  UString FindDataSource(UStringView name) override {
    ++asked;
    return SameText(name, u"HBYS") ? u"hbys" : u"";
  }
  UString FindOracleDriver() override {
    ++asked;
    return oracle_driver;
  }
  UString oracle_driver;
  int asked = 0;
};

// Indexes the names by the enum's underlying value, so this array must stay in TServerRouteKind's
// order. A readable name makes a failing EXPECT_STREQ show which route was taken.
const char* KindName(TServerRouteKind kind) {
  static const char* const names[] = {"sqlite", "connection string", "data source", "oracle driver",
                                      "unresolved"};
  return names[int(kind)];
}

TEST(ServerRouteTest, shouldChooseTheBackendFromTheTypedText) {
  test::TTempDir dir;
  test::TTestDatabase(dir.File("plain")).Exec("CREATE TABLE T (A)");
  std::ofstream(dir.File("notes")) << "not a database at all";
  // Relative texts such as "plain" and "./demo/../hastane.db" resolve against the working
  // directory, which is now dir. The expected targets show them made absolute and normalized
  // inside dir.
  std::filesystem::current_path(dir.Path());

  // Each case sets whether an Oracle driver is registered. The same text "xe" becomes "oracle
  // driver" with one and "unresolved" without. A path or an SQLite extension wins even while a
  // driver is registered, and an existing file that is no SQLite database still falls through to
  // the driver.
  struct Case {
    const char* name;
    UString server;
    bool oracle_driver;
    const char* kind;
    UString target;
  } cases[] = {
      {"absolute path", u"/srv/hastane", false, "sqlite", u"/srv/hastane"},
      {"relative path", u"./demo/../hastane.db", false, "sqlite", FromUtf8(dir.File("hastane.db"))},
      {"file extension", u"hastane.SQLITE3", true, "sqlite", FromUtf8(dir.File("hastane.SQLITE3"))},
      {"existing SQLite file without extension", u"plain", true, "sqlite",
       FromUtf8(dir.File("plain"))},
      {"existing file that is no database", u"notes", true, "oracle driver", u"notes"},
      {"easy connect with a port and service", u"dbhost:1521/XEPDB1", true, "oracle driver",
       u"dbhost:1521/XEPDB1"},
      {"easy connect with slashes", u"//dbhost/XE", true, "oracle driver", u"//dbhost/XE"},
      {"connection string", u"Driver=SQLite3;Database=/x.db", true, "connection string",
       u"Driver=SQLite3;Database=/x.db"},
      {"path inside a connection string", u"Database=/x.db", false, "connection string",
       u"Database=/x.db"},
      {"data source, any case", u"Hbys", true, "data source", u"hbys"},
      {"connect identifier", u"xe", true, "oracle driver", u"xe"},
      {"nothing answers", u"xe", false, "unresolved", u"xe"},
      {"empty", u"", false, "unresolved", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeCatalog catalog;
    if (c.oracle_driver) catalog.oracle_driver = u"Oracle 21 ODBC driver";
    TServerRoute route = ResolveServer(c.server, catalog);
    EXPECT_STREQ(KindName(route.Kind), c.kind);
    EXPECT_EQ(route.Target, c.target);
    // Driver is filled only for the oracle-driver route, where it equals the name the catalog
    // registered. Every other route leaves it empty.
    EXPECT_EQ(route.Driver,
              route.Kind == TServerRouteKind::rkOracleDriver ? catalog.oracle_driver : u"");
  }
  // Moves out of dir before dir's destructor removes the folder, so later tests do not run in a
  // deleted directory.
  std::filesystem::current_path("/");
}

TEST(ServerRouteTest, shouldNotAskTheDriverManagerForFilesOrConnectionStrings) {
  TFakeCatalog catalog;
  ResolveServer(u"/srv/hastane.db", catalog);
  ResolveServer(u"DSN=hbys", catalog);
  // A path and a text with "=" are both decided without any catalog lookup.
  EXPECT_EQ(catalog.asked, 0);
}

// A value is wrapped in braces when it holds ';', starts with '{' or has leading or trailing
// blanks, and each '}' inside is doubled. For example "x}y" becomes "{x}}y}". Plain, non-ASCII and
// empty values pass unchanged.
TEST(ServerRouteTest, shouldBraceAttributeValuesThatCouldEndOrStartAnAttribute) {
  struct Case {
    const char16_t* value;
    const char16_t* quoted;
  } cases[] = {
      {u"gizli", u"gizli"},         {u"", u""},
      {u"Şifre 1", u"Şifre 1"},     {u"a;DBQ=other", u"{a;DBQ=other}"},
      {u"x}y", u"{x}}y}"},          {u"{x", u"{{x}"},
      {u" padded ", u"{ padded }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.value));
    EXPECT_EQ(OdbcAttributeValue(c.value), c.quoted);
  }
}

// Keys match in any case and with blanks around them, so " uid = other" counts as UID. A ';'
// inside braces does not end an attribute, so "{a;UID=b}" supplies no UID. Missing keys are
// appended after one ';', never a doubled one, and "p;w" is braced.
TEST(ServerRouteTest, shouldAddOnlyTheCredentialsAConnectionStringLacks) {
  struct Case {
    const char* name;
    const char16_t* typed;
    const char16_t* expected;
  } cases[] = {
      {"neither", u"DSN=hbys", u"DSN=hbys;UID=hastane;PWD={p;w}"},
      {"trailing separator", u"DSN=hbys;", u"DSN=hbys;UID=hastane;PWD={p;w}"},
      {"own user", u"DSN=hbys; uid = other", u"DSN=hbys; uid = other;PWD={p;w}"},
      {"own password in braces", u"DSN=hbys;PWD={a;UID=b}", u"DSN=hbys;PWD={a;UID=b};UID=hastane"},
      {"both", u"UID=u;PWD=p;DSN=hbys", u"UID=u;PWD=p;DSN=hbys"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConnectionStringWithCredentials(c.typed, u"hastane", u"p;w"), c.expected);
  }
}

// The attributes come in a fixed order, ending with BTD=T. The driver name is always braced with
// '}' doubled, while the password is braced only when needed. An empty user is still written as
// "UID=".
TEST(ServerRouteTest, shouldConnectThroughTheOracleDriverBindingTimeStampsAsDates) {
  EXPECT_EQ(OracleDriverConnectionString(u"Oracle 21 ODBC driver", u"dbhost:1521/XE", u"hastane",
                                         u"gizli"),
            u"DRIVER={Oracle 21 ODBC driver};DBQ=dbhost:1521/XE;UID=hastane;PWD=gizli;BTD=T");
  EXPECT_EQ(OracleDriverConnectionString(u"Or}acle", u"xe", u"", u"a;b"),
            u"DRIVER={Or}}acle};DBQ=xe;UID=;PWD={a;b};BTD=T");
}

TEST(ServerRouteTest, shouldNameTheServerAndWhatWasTried) {
  EXPECT_EQ(UnresolvedServerMessage(u"xe"),
            u"Cannot connect to 'xe': it is not an SQLite database file, not an ODBC connection "
            u"string, no ODBC data source has this name, and no Oracle ODBC driver is registered");
}

}  // namespace
}  // namespace halvenk
