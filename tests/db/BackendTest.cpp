// What one backend does and the other cannot: the direct SQLite file is read-only and follows
// its path; the ODBC route reaches data sources by name and names what it tried when nothing
// answers to the typed text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "db/TestDatabase.h"
#include "platform/db/DBError.h"
#include "platform/db/Connection.h"
#include "platform/db/OdbcConnection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

namespace halvenk {
namespace {

using test::RowStrings;
using testing::ElementsAre;

UString OpenError(TOraSession& session) {
  try {
    session.Open();
  } catch (const EDatabaseError& e) {
    return e.Message;
  }
  return u"(opened)";
}

class SQLiteFileTest : public testing::Test {
 protected:
  void SetUp() override {
    test::TTestDatabase(path_).Exec(
        {"CREATE TABLE T (ID INTEGER)", "INSERT INTO T VALUES (1)", "INSERT INTO T VALUES (2)"});
    session_.SetServer(FromUtf8(path_));
    session_.Open();
    query_.SetSession(&session_);
  }

  UString RunError(const UString& sql) {
    query_.SetSQL({sql});
    try {
      query_.Execute();
    } catch (const EDatabaseError& e) {
      return e.Message;
    }
    return u"(ran)";
  }

  test::TTempDir dir_;
  std::string path_ = dir_.File("hastane.db");
  TOraSession session_;
  TOraQuery query_;
};

TEST_F(SQLiteFileTest, shouldNeverWriteTheDatabase) {
  EXPECT_EQ(RunError(u"CREATE TABLE X (A)"), u"attempt to write a readonly database");
  EXPECT_EQ(RunError(u"DELETE FROM T"), u"attempt to write a readonly database");
  query_.SetSQL({u"select count(*) from T"});
  query_.Execute();
  EXPECT_THAT(RowStrings(query_), ElementsAre("2"));
}

TEST_F(SQLiteFileTest, shouldFollowItsPathWhenTheFileIsRemovedOrReplaced) {
  std::filesystem::remove(path_);
  EXPECT_EQ(RunError(u"select ID from T"), u"unable to open database file");
  EXPECT_EQ(RunError(u"select ID from T"), u"unable to open database file");

  test::TTestDatabase(path_).Exec({"CREATE TABLE T (ID INTEGER)", "INSERT INTO T VALUES (7)"});
  query_.SetSQL({u"select ID from T"});
  query_.Execute();
  EXPECT_THAT(RowStrings(query_), ElementsAre("7"));
}

TEST_F(SQLiteFileTest, shouldRunOneStatementOnly) {
  EXPECT_EQ(RunError(u"select ID from T; delete from T"),
            u"The statement text holds more than one statement");
  EXPECT_EQ(RunError(u"/* nothing */"), u"The statement is empty");
  query_.SetSQL({u"select ID from T;  ", u""});
  query_.Execute();
  EXPECT_EQ(query_.RecordCount(), 2);
}

TEST_F(SQLiteFileTest, shouldRefuseStoredValuesThatAreNotOfTheFieldsKind) {
  test::TTestDatabase(path_).Exec("INSERT INTO T VALUES ('12a')");
  TFieldDef id;
  id.Name = u"ID";
  id.DataType = TFieldType::ftFloat;
  query_.SetFieldDefs({id});
  EXPECT_EQ(RunError(u"select ID from T"),
            u"'12a' is not a valid floating point value for field 'ID'");
  EXPECT_FALSE(query_.Active());
}

TEST(SQLiteSessionTest, shouldRefuseAFileThatIsNoDatabaseAtSignIn) {
  test::TTempDir dir;
  std::ofstream(dir.File("notes.db")) << std::string(2000, 'n');
  TOraSession session;
  session.SetServer(FromUtf8(dir.File("notes.db")));
  EXPECT_EQ(OpenError(session), u"file is not a database");
  EXPECT_FALSE(session.Connected());
}

// A file with damaged pages could return a fraction of its rows without any error;
// it is refused at sign-in with a message that says so.
TEST(SQLiteSessionTest, shouldRefuseADamagedFileAtSignIn) {
  test::TTempDir dir;
  const std::string path = dir.File("hastane.db");
  {
    test::TTestDatabase db(path);
    db.Exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME TEXT, N INTEGER)");
    db.Exec(
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 5000) "
        "INSERT INTO T SELECT i, 'isim ' || i || ' isim ' || i, i FROM c");
    db.Exec("CREATE INDEX TN ON T (N)");
  }
  // 2,000 zero bytes in the middle of the file: plain reads still answer without an error.
  const auto size = std::filesystem::file_size(path);
  {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(std::streamoff(size / 2));
    f << std::string(2000, '\0');
  }
  test::TOdbcTestConfiguration::Get();
  for (const test::TBackendCase& backend : {test::kSQLiteBackend, test::kOdbcBackend}) {
    SCOPED_TRACE(backend.Name);
    TOraSession session;
    session.SetServer(backend.Server(path));
    const UString message = OpenError(session);
    EXPECT_THAT(ToUtf8(message),
                testing::StartsWith("The database file is damaged and is not read: "));
    EXPECT_FALSE(session.Connected());
  }
}

TEST(SQLiteSessionTest, shouldReadAWalDatabaseInAFolderItMayNotWrite) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test::TTempDir dir;
  const std::filesystem::path folder = dir.Path() / "salt-okunur";
  std::filesystem::create_directory(folder);
  const std::string path = (folder / "hastane.db").string();
  {
    test::TTestDatabase db(path);
    db.Exec({"PRAGMA journal_mode=WAL", "CREATE TABLE T (ID INTEGER)", "INSERT INTO T VALUES (4)"});
  }
  ASSERT_FALSE(std::filesystem::exists(path + "-wal"));
  using std::filesystem::perms;
  std::filesystem::permissions(dir.Path(), perms::owner_all | perms::others_exec);
  std::filesystem::permissions(
      folder, perms::owner_read | perms::owner_exec | perms::others_read | perms::others_exec);
  std::filesystem::permissions(path, perms::owner_read | perms::others_read);
  // Root writes anywhere: the reader runs as "nobody" then.
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
        TOraSession session;
        session.SetServer(FromUtf8(path));
        TOraQuery query;
        query.SetSession(&session);
        query.SetSQL({u"select ID from T"});
        try {
          session.Open();
          query.Execute();
        } catch (const Exception& e) {
          std::fprintf(stderr, "%s\n", e.what());
          std::_Exit(1);
        }
        std::_Exit(RowStrings(query) == std::vector<std::string>{"4"} ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_FALSE(std::filesystem::exists(path + "-shm"));
  std::filesystem::permissions(folder, perms::owner_all);
}

TEST(DeclaredSizeTest, shouldHoldAnOversizedDeclarationAtTheLargestFieldSize) {
  int size = 0;
  EXPECT_EQ(detail::FieldTypeFromDeclaration(u"VARCHAR2(99999999999)", size),
            TFieldType::ftWideString);
  EXPECT_EQ(size, 1 << 30);
  EXPECT_EQ(detail::FieldTypeFromDeclaration(u"VARCHAR2(40)", size), TFieldType::ftWideString);
  EXPECT_EQ(size, 40);
}

// Both backends fetch a statement's first row as it runs and hand it out on the first Next; a
// statement is never fetched again once it has said it has no more rows (a finished SQLite
// statement that is stepped again runs anew).
TEST(FetchAheadReaderTest, shouldHandOutTheFetchedRowFirstAndStopFetchingAtTheEnd) {
  class TCountingReader : public detail::TFetchAheadReader {
   public:
    explicit TCountingReader(int ARows) : FRows(ARows) { FetchFirstRow(); }
    int Fetches = 0;
    int ColumnCount() const override { return 0; }
    detail::TColumnInfo Column(int) const override { return {}; }
    void Read(int, const TFieldDef&, TMemDataSet&, int) override {}

   private:
    bool FetchRow() override { return ++Fetches <= FRows; }
    int FRows;
  };
  for (int rows : {0, 1, 3}) {
    SCOPED_TRACE(rows);
    TCountingReader reader(rows);
    EXPECT_EQ(reader.Fetches, 1);  // before the first Next
    int seen = 0;
    while (reader.Next()) ++seen;
    EXPECT_EQ(seen, rows);
    EXPECT_FALSE(reader.Next());
    EXPECT_EQ(reader.Fetches, rows + 1);
  }
}

class OdbcRouteTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove(path_);
    test::TTestDatabase(path_).Exec({"CREATE TABLE T (ID INTEGER)", "INSERT INTO T VALUES (3)"});
  }
  std::string path_ = test::TOdbcTestConfiguration::Get().DsnDatabase();
};

TEST_F(OdbcRouteTest, shouldReachADataSourceByItsName) {
  for (const char16_t* name : {u"halvenk_test_dsn", u"HALVENK_TEST_DSN"}) {
    TOraSession session;
    session.SetServer(name);
    session.SetUsername(u"hastane");
    session.SetPassword(u"gizli");
    session.Open();
    EXPECT_EQ(session.Backend(), TSessionBackend::sbODBC);
    TOraQuery query;
    query.SetSession(&session);
    query.SetSQL({u"select ID from T"});
    query.Execute();
    EXPECT_THAT(RowStrings(query), ElementsAre("3"));
  }
}

TEST_F(OdbcRouteTest, shouldPassTheDriverManagersMessageForAnUnknownDataSource) {
  TOraSession session;
  session.SetServer(u"DSN=nosuch");
  try {
    session.Open();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message,
              u"[unixODBC][Driver Manager]Data source name not found and no default driver "
              u"specified");
    EXPECT_EQ(e.SQLState, u"IM002");
  }
}

TEST_F(OdbcRouteTest, shouldNameTheTypedServerWhenNothingAnswers) {
  TOraSession session;
  session.SetServer(u"xe");
  EXPECT_EQ(OpenError(session),
            u"Cannot connect to 'xe': it is not an SQLite database file, not an ODBC connection "
            u"string, no ODBC data source has this name, and no Oracle ODBC driver is "
            u"registered");
}

TEST_F(OdbcRouteTest, shouldFindDataSourcesButNoOracleDriverWhereNoneIsRegistered) {
  auto catalog = detail::MakeOdbcCatalog();
  EXPECT_EQ(catalog->FindDataSource(u"Halvenk_Test_DSN"), u"halvenk_test_dsn");
  EXPECT_EQ(catalog->FindDataSource(u"xe"), u"");
  EXPECT_EQ(catalog->FindOracleDriver(), u"");
}

// In a process of its own, whose driver manager has not read its settings yet.
TEST(OdbcCatalogTest, shouldFindARegisteredOracleDriver) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        test::TTempDir dir;
        test::WriteOdbcConfiguration(dir.Path(), dir.File("x.db"), /*with_oracle_driver=*/true);
        UString driver = detail::MakeOdbcCatalog()->FindOracleDriver();
        std::fprintf(stderr, "driver=%s\n", ToUtf8(driver).c_str());
        std::exit(driver == u"Oracle 21 ODBC driver" ? 0 : 1);
      },
      testing::ExitedWithCode(0), "driver=Oracle 21 ODBC driver");
}

// A connection string to the SQLite driver, or a data source of it, that does not
// say NoCreat still never creates the missing file; parts the driver manager would cut to a 16-bit
// length are refused.
TEST_F(OdbcRouteTest, shouldNeverCreateAMissingFileNorCutALongConnectionText) {
  test::TTempDir dir;
  const std::string missing = dir.File("yok.db");
  TOraSession session;
  session.SetServer(FromUtf8("Driver=SQLite3;Database=" + missing));
  EXPECT_EQ(OpenError(session), u"[SQLite]connect failed");
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(session.Connected());

  // A data source of the SQLite driver whose own settings leave out NoCreat.
  TOraSession by_name;
  by_name.SetServer(u"halvenk_creating_dsn");
  EXPECT_EQ(OpenError(by_name), u"[SQLite]connect failed");
  EXPECT_FALSE(std::filesystem::exists(test::TOdbcTestConfiguration::Get().CreatingDsnDatabase()));

  for (size_t length : {32768u, 65533u}) {
    SCOPED_TRACE(length);
    TOraSession longer;
    longer.SetServer(
        FromUtf8("Driver=SQLite3;Database=" + path_ + ";X=" + std::string(length, 'x')));
    EXPECT_EQ(OpenError(longer),
              u"The connection text, user name or password is longer than 32,767 characters");
  }
  TOraSession long_password;
  long_password.SetServer(u"halvenk_test_dsn");
  long_password.SetPassword(UString(40000, u'p'));
  EXPECT_EQ(OpenError(long_password),
            u"The connection text, user name or password is longer than 32,767 characters");
}

// A connect identifier that is no data source goes, with the user name and password, to the
// registered Oracle driver; here the driver manager cannot load that driver's library, and its
// message reaches the caller unchanged.
TEST(OdbcCatalogTest, shouldSignInThroughTheRegisteredOracleDriver) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        test::TTempDir dir;
        test::WriteOdbcConfiguration(dir.Path(), dir.File("x.db"), /*with_oracle_driver=*/true);
        TOraSession session;
        session.SetServer(u"dbhost:1521/XEPDB1");
        session.SetUsername(u"hastane");
        session.SetPassword(u"gizli");
        try {
          session.Open();
        } catch (const EDatabaseError& e) {
          std::fprintf(stderr, "message=%s state=%s\n", ToUtf8(e.Message).c_str(),
                       ToUtf8(e.SQLState).c_str());
          std::exit(session.Connected() ? 1 : 0);
        }
        std::exit(1);
      },
      testing::ExitedWithCode(0),
      "message=\\[unixODBC\\]\\[Driver Manager\\]Can't open lib 'libsqora\\.so\\.21\\.1' : "
      "file not found state=01000");
}

}  // namespace
}  // namespace halvenk
