// One session/query suite, run against SQLite directly and against the same file through the
// ODBC driver manager with the SQLite ODBC driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "db/TestDatabase.h"
#include "platform/db/DBError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FormatSettings.h"

namespace halvenk {
namespace {

using test::RowStrings;
using testing::ElementsAre;

// Size matters for text fields; numeric and date fields keep the default 0.
TFieldDef Field(const char16_t* name, TFieldType type, int size = 0) {
  TFieldDef f;
  f.Name = name;
  f.DataType = type;
  f.Size = size;
  return f;
}

// Built once before the tests run: 1500 repetitions of two characters give 3000 UTF-16 units. Both
// characters take two bytes in UTF-8, so the stored text is 6000 bytes.
const std::u16string kLongText = [] {
  std::u16string s;
  for (int i = 0; i < 1500; ++i) s += u"Şğ";  // 3000 characters, beyond any one read buffer
  return s;
}();

// Runs once per backend case. Each test gets a fresh folder holding a four-row table and a session
// opened on it as hastane/gizli, with query_ attached.
class SessionQueryTest : public testing::TestWithParam<test::TBackendCase> {
 protected:
  void SetUp() override {
    // Writes the driver manager's configuration before any ODBC call, because the driver manager
    // reads it only once per process.
    test::TOdbcTestConfiguration::Get();
    test::TTestDatabase db(path_);
    // Row 2 holds NULL name and amount and an empty NOTE. Row 3 has a NULL NOTE. Row 4 carries the
    // long text.
    db.Exec(
        {"CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME VARCHAR2(20), AMOUNT NUMERIC(10,2), "
         "WHEN_AT TIMESTAMP, NOTE VARCHAR2(4000))",
         "INSERT INTO T VALUES (1, 'Işık', 12.5, '2023-02-01 00:00:00', 'a')",
         "INSERT INTO T VALUES (2, NULL, NULL, '2023-02-10 23:59:59', '')",
         "INSERT INTO T VALUES (3, 'Çağrı Öztürk', -3, '2023-02-11 00:00:00', NULL)",
         "INSERT INTO T VALUES (4, 'x', 0.1, '2023-03-01 12:30:00', '" + ToUtf8(kLongText) + "')"});
    // Either the bare path or a connection string with NoCreat=1, depending on the backend case.
    session_.SetServer(GetParam().Server(path_));
    session_.SetUsername(u"hastane");
    session_.SetPassword(u"gizli");
    session_.Open();
    query_.SetSession(&session_);
  }

  // An empty field list lets the query describe the result itself. A non-empty list fixes the
  // fields it must find.
  void Run(std::vector<UString> sql, std::vector<TFieldDef> fields = {}) {
    query_.SetSQL(std::move(sql));
    query_.SetFieldDefs(std::move(fields));
    query_.Execute();
  }

  // The client's message for an SQLite error as this backend reports it.
  UString ClientMessage(const char* sqlite_message, int code) const {
    if (GetParam().Backend == TSessionBackend::sbSQLite) return FromUtf8(sqlite_message);
    // For example ("no such table: NOSUCH", 1) becomes "[SQLite]no such table: NOSUCH (1)" on the
    // ODBC route.
    return FromUtf8(std::string("[SQLite]") + sqlite_message + " (" + std::to_string(code) + ")");
  }

  // dir_ must be declared before path_, whose initializer calls dir_.File. Members are initialized
  // in declaration order.
  test::TTempDir dir_;
  std::string path_ = dir_.File("hastane-şube.db");  // a non-ASCII path, too
  TOraSession session_;
  TOraQuery query_;
};

// Both backends report the SQLite dialect. Close resets the backend to sbNone.
TEST_P(SessionQueryTest, shouldOpenOnTheBackendItsServerNames) {
  EXPECT_TRUE(session_.Connected());
  EXPECT_EQ(session_.Backend(), GetParam().Backend);
  EXPECT_EQ(session_.Dialect(), TSqlDialect::sdSQLite);
  session_.Close();
  EXPECT_FALSE(session_.Connected());
  EXPECT_EQ(session_.Backend(), TSessionBackend::sbNone);
}

TEST_P(SessionQueryTest, shouldFetchTypedValuesKeepingNullAndReadingEmptyTextAsNull) {
  // ID is fixed as ftFloat yet prints as "1". Row 2's empty NOTE reads as NULL ("~") just like its
  // real NULLs.
  Run({u"select ID, NAME, AMOUNT, WHEN_AT, NOTE from T where ID < 4 order by ID"},
      {Field(u"ID", TFieldType::ftFloat), Field(u"NAME", TFieldType::ftWideString, 20),
       Field(u"AMOUNT", TFieldType::ftFloat), Field(u"WHEN_AT", TFieldType::ftDateTime),
       Field(u"NOTE", TFieldType::ftWideString, 10)});
  EXPECT_THAT(RowStrings(query_),
              ElementsAre("1|Işık|12.5|2023-02-01 00:00:00|a", "2|~|~|2023-02-10 23:59:59|~",
                          "3|Çağrı Öztürk|-3|2023-02-11 00:00:00|~"));
  EXPECT_EQ(query_.Value(0, 1).VarType(), varUString);
  EXPECT_EQ(query_.Value(0, 2).VarType(), varDouble);
  EXPECT_EQ(query_.Value(0, 3).VarType(), varDate);
  EXPECT_TRUE(query_.Value(1, 1).IsNull());
  // A successful run leaves the first row current.
  EXPECT_EQ(query_.CurrentRecord(), 0);
}

TEST_P(SessionQueryTest, shouldSendEveryCharacterOfTheStatement) {
  // The non-ASCII literal must reach the database intact for the WHERE match and the concatenation
  // to succeed.
  Run({u"select 'DOĞAL AFET ' || NAME as T from T where NAME = 'Işık'"});
  EXPECT_THAT(RowStrings(query_), ElementsAre("DOĞAL AFET Işık"));
}

TEST_P(SessionQueryTest, shouldReadALongTextWhole) {
  // The 3000-character text must come back whole, not cut at any read buffer.
  Run({u"select NOTE from T where ID = 4"}, {Field(u"NOTE", TFieldType::ftWideString, 4000)});
  ASSERT_EQ(query_.RecordCount(), 1);
  EXPECT_EQ(query_.TextValue(0, 0), kLongText);
}

// A text stored with the UTF-8 form of a lone surrogate reaches the program as valid text on
// every route (the ODBC driver hands it over as a lone UTF-16 surrogate): each unpaired
// surrogate becomes U+FFFD, a pair stays.
TEST_P(SessionQueryTest, shouldReadEveryUnpairedSurrogateAsAReplacementCharacter) {
  struct Case {
    const char* name;
    const char* bytes;  // hex of the stored UTF-8
    UString text;
  } cases[] = {
      {"high alone", "41EDA08042", u"A\uFFFDB"},
      {"low alone", "EDB080", u"\uFFFD"},
      {"high at the end", "61EDAFBF", u"a\uFFFD"},
      {"low then high", "EDB080EDA080", u"\uFFFD\uFFFD"},
      {"a pair beside a lone one", "F09F9880EDA080", u"\U0001F600\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // X'..' casts the given bytes to TEXT without checking them, so the stored text carries
    // exactly those bytes.
    Run({u"select CAST(X'" + FromLatin1(c.bytes) + u"' AS TEXT) AS V"},
        {Field(u"V", TFieldType::ftWideString, 20)});
    ASSERT_EQ(query_.RecordCount(), 1);
    EXPECT_EQ(query_.TextValue(0, 0), c.text);
  }
}

TEST_P(SessionQueryTest, shouldDescribeTheResultWhenNoFieldsAreFixed) {
  // Only the category of each described type is checked, not the exact type.
  Run({u"select ID, NAME, AMOUNT, WHEN_AT from T order by ID"});
  ASSERT_EQ(query_.FieldCount(), 4);
  EXPECT_EQ(query_.FieldDef(0).Name, u"ID");
  EXPECT_TRUE(IsNumericField(query_.FieldDef(0).DataType));
  EXPECT_EQ(query_.FieldDef(1).Name, u"NAME");
  EXPECT_TRUE(IsTextField(query_.FieldDef(1).DataType));
  EXPECT_TRUE(IsNumericField(query_.FieldDef(2).DataType));
  EXPECT_TRUE(IsDateTimeField(query_.FieldDef(3).DataType));
  EXPECT_EQ(RowStrings(query_)[0], "1|Işık|12.5|2023-02-01 00:00:00");
}

TEST_P(SessionQueryTest, shouldFindFixedFieldsByNameWhateverTheirLetterCase) {
  // "FaturaTipi" against "FATURATIPI": the comparison is ASCII, not the Turkish i rule.
  Run({u"select NAME as FaturaTipi, ID from T where ID = 1"},
      {Field(u"ID", TFieldType::ftFloat), Field(u"FATURATIPI", TFieldType::ftWideString, 9)});
  // The values follow the fixed order (ID, then the aliased name), not the select order.
  EXPECT_THAT(RowStrings(query_), ElementsAre("1|Işık"));
}

TEST_P(SessionQueryTest, shouldBindDateTimeTextsWhenTheStatementRuns) {
  struct Case {
    const char* name;
    const char16_t* from;
    const char16_t* to;
    std::vector<std::string> ids;
  } cases[] = {
      {"both ends inclusive", u"01.02.2023 00:00:00", u"10.02.2023 23:59:59", {"1", "2"}},
      {"one day", u"10.02.2023 00:00:00", u"10.02.2023 23:59:59", {"2"}},
      {"next midnight", u"11.02.2023 00:00:00", u"11.02.2023 23:59:59", {"3"}},
      {"end before start", u"10.02.2023 00:00:00", u"01.02.2023 23:59:59", {}},
  };
  // The named parameters are found outside the comment (whose "10:30" is no parameter).
  query_.SetSQL({u"select ID from T /* 10:30 */",
                 u"where WHEN_AT between datetime(:von) and datetime(:BIS)", u"order by ID"});
  ASSERT_EQ(query_.ParamCount(), 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ParamByName ignores letter case, so "VON" and "von" name the same parameter. The dotted
    // texts convert when Execute runs. "end before start" yields no rows because BETWEEN's low
    // bound lies above its high one.
    query_.ParamByName(u"VON").DataType = TFieldType::ftDateTime;
    query_.ParamByName(u"von").SetAsString(c.from);
    query_.ParamByName(u"bis").DataType = TFieldType::ftDateTime;
    query_.ParamByName(u"bis").SetAsString(c.to);
    query_.Execute();
    EXPECT_EQ(RowStrings(query_), c.ids);
  }
}

TEST_P(SessionQueryTest, shouldBindOneParameterAtEveryPlaceItIsNamed) {
  query_.SetSQL(
      {u"select ID from T where WHEN_AT between datetime(:d) and "
       u"datetime(:d, '+1 day', '-1 second') order by ID"});
  // :d appears twice but counts once.
  ASSERT_EQ(query_.ParamCount(), 1);
  query_.Params(0).DataType = TFieldType::ftDateTime;
  // Midnight of 10.02.2023, so the range runs from 00:00:00 to 23:59:59 that day, and only row 2
  // falls in it.
  query_.Params(0).SetAsDateTime(EncodeDate(2023, 2, 10));
  query_.Execute();
  EXPECT_THAT(RowStrings(query_), ElementsAre("2"));
}

TEST_P(SessionQueryTest, shouldFailADateTextTheRegionalSettingsRejectAndStayClosed) {
  query_.SetSQL({u"select ID from T where WHEN_AT between datetime(:a) and datetime(:b)"});
  for (const char16_t* name : {u"a", u"b"}) {
    query_.ParamByName(name).DataType = TFieldType::ftDateTime;
    query_.ParamByName(name).SetAsString(u"01.02.2023 00:00:00");
  }
  // This first run converts the texts under the default settings. The observer is added after it,
  // so the log holds only the failing run's events.
  query_.Execute();
  test::TEventLog log;
  query_.AddObserver(&log);

  TFormatSettings slashed = TFormatSettings::Turkish();
  slashed.DateSeparator = u'/';
  slashed.ShortDateFormat = u"dd/mm/yyyy";
  TScopedFormatSettings regional(slashed);
  // The texts were accepted by SetAsString, but under slash settings the conversion at Execute
  // fails. The query ends closed, without rows, and announces "closed".
  try {
    query_.Execute();
    FAIL() << "the date text converted";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, u"'01.02.2023 00:00:00' is not a valid date and time");
  }
  EXPECT_FALSE(query_.Active());
  EXPECT_EQ(query_.RecordCount(), 0);
  EXPECT_EQ(log.text, "closed");
  query_.RemoveObserver(&log);
}

TEST_P(SessionQueryTest, shouldPassTheClientsMessageForAMissingTable) {
  query_.SetSQL({u"select X from NOSUCH"});
  try {
    query_.Execute();
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, ClientMessage("no such table: NOSUCH", 1));
    // The ODBC route reports an SQLState, the direct route an SQLite result code.
    if (GetParam().Backend == TSessionBackend::sbODBC) EXPECT_EQ(e.SQLState, u"HY000");
    else EXPECT_EQ(e.ErrorCode, SQLITE_ERROR);
  }
  EXPECT_FALSE(query_.Active());
}

TEST_P(SessionQueryTest, shouldRefuseAMissingDatabaseFileWithTheClientsMessage) {
  TOraSession other;
  other.SetServer(GetParam().Server(dir_.File("no-such-folder/missing.db")));
  try {
    other.Open();
    FAIL() << "opened a missing file";
  } catch (const EDatabaseError& e) {
    if (GetParam().Backend == TSessionBackend::sbSQLite) {
      EXPECT_EQ(e.Message, u"unable to open database file");
      // The low byte of an SQLite extended result code is its primary code.
      EXPECT_EQ(e.ErrorCode & 0xFF, SQLITE_CANTOPEN);
    } else {
      EXPECT_EQ(e.Message, u"[SQLite]connect failed");
      EXPECT_EQ(e.SQLState, u"HY000");
    }
  }
  EXPECT_FALSE(other.Connected());
  // A failed Open keeps the server text as it was set.
  EXPECT_EQ(other.Server(), GetParam().Server(dir_.File("no-such-folder/missing.db")));
}

TEST_P(SessionQueryTest, shouldReportADatabaseLostWhileConnectedAndCloseTheQuery) {
  Run({u"select ID from T order by ID"});
  test::TEventLog log;
  query_.AddObserver(&log);
  {
    // Opening with in|out overwrites the first 4096 bytes in place without truncating the file,
    // which destroys the database header. The next Execute then gets code 26.
    std::ofstream garbage(path_, std::ios::binary | std::ios::in | std::ios::out);
    garbage << std::string(4096, 'x');
  }
  try {
    query_.Execute();
    FAIL() << "read a destroyed database";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, ClientMessage("file is not a database", 26));
  }
  EXPECT_FALSE(query_.Active());
  EXPECT_EQ(log.text, "closed");
  query_.RemoveObserver(&log);
}

TEST_P(SessionQueryTest, shouldFetchRowsAddedBetweenRuns) {
  Run({u"select ID from T order by ID"});
  EXPECT_EQ(query_.RecordCount(), 4);
  // A second connection adds a row. Each Execute runs the statement anew, so the row is counted.
  test::TTestDatabase(path_).Exec("INSERT INTO T (ID) VALUES (5)");
  query_.Execute();
  EXPECT_EQ(query_.RecordCount(), 5);
}

TEST_P(SessionQueryTest, shouldNotifyThroughADataSourceOnOpenMoveAndClose) {
  TDataSource source(&query_);
  test::TEventLog log;
  source.AddObserver(&log);
  query_.SetSQL({u"select ID from T order by ID"});
  query_.Execute();
  EXPECT_EQ(query_.CurrentRecord(), 0);
  query_.SetCurrentRecord(2);
  query_.SetCurrentRecord(2);  // no move, no notification
  query_.Execute();
  query_.Open();  // already open: nothing happens
  query_.Close();
  // The second Execute on an open query logs "closed opened". Returning to record 0 on that reopen
  // is not logged as a move.
  EXPECT_EQ(log.text, "opened record closed opened closed");
  EXPECT_EQ(query_.CurrentRecord(), -1);
  source.RemoveObserver(&log);
}

// A query and a dataset in memory move their current record by one rule: kept within the rows,
// announced only when it moved, and not at all while closed.
TEST_P(SessionQueryTest, shouldMoveTheCurrentRecordAsADataSetInMemoryDoes) {
  Run({u"select ID from T order by ID"});
  TMemDataSet memory({Field(u"ID", TFieldType::ftFloat)});
  for (int id = 1; id <= 4; ++id) memory.AppendRow({Variant(double(id))});
  memory.Open();
  for (IDataSet* dataset : {static_cast<IDataSet*>(&query_), static_cast<IDataSet*>(&memory)}) {
    SCOPED_TRACE(dataset == &query_ ? "query" : "memory");
    test::TEventLog log;
    dataset->AddObserver(&log);
    std::vector<int> current;
    // With four rows: 2 moves, the repeat does not, 99 stops at 3, -5 stops at 0 and 0 stays put.
    // That gives the three "record" events.
    for (int move : {2, 2, 99, -5, 0}) {
      dataset->SetCurrentRecord(move);
      current.push_back(dataset->CurrentRecord());
    }
    EXPECT_THAT(current, ElementsAre(2, 2, 3, 0, 0));
    EXPECT_EQ(log.text, "record record record");
    dataset->RemoveObserver(&log);
  }
  query_.Close();
  memory.Close();
  // While closed the current record stays -1, whatever is asked.
  query_.SetCurrentRecord(1);
  memory.SetCurrentRecord(1);
  EXPECT_EQ(query_.CurrentRecord(), -1);
  EXPECT_EQ(memory.CurrentRecord(), -1);
}

TEST_P(SessionQueryTest, shouldRejectAFixedFieldTheResultLacks) {
  try {
    Run({u"select ID from T"},
        {Field(u"ID", TFieldType::ftFloat), Field(u"NAME", TFieldType::ftWideString, 20)});
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, u"Field 'NAME' not found");
  }
  EXPECT_FALSE(query_.Active());
  // A missing fixed field raises the error and leaves the query closed, and the fixed list of two
  // fields is kept.
  EXPECT_EQ(query_.FieldCount(), 2);  // the fixed list stays
}

TEST_P(SessionQueryTest, shouldCloseItsQueriesWhenTheSessionGoes) {
  test::TEventLog log;
  {
    TOraSession short_lived;
    short_lived.SetServer(GetParam().Server(path_));
    short_lived.Open();
    query_.SetSession(&short_lived);
    query_.SetSQL({u"select ID from T"});
    query_.Execute();
    query_.AddObserver(&log);
  }
  EXPECT_EQ(log.text, "closed");
  EXPECT_EQ(query_.Session(), nullptr);
  try {
    query_.Execute();
    FAIL() << "ran without a session";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, u": no session is assigned");
  }
  query_.RemoveObserver(&log);
}

TEST_P(SessionQueryTest, shouldNameAnUnknownParameter) {
  query_.SetSQL({u"select ID from T where ID = :id"});
  try {
    query_.ParamByName(u"name");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, u"Parameter 'name' not found");
  }
  // ":id" is found as "ID".
  query_.ParamByName(u"ID").SetAsFloat(3);
  query_.Execute();
  EXPECT_THAT(RowStrings(query_), ElementsAre("3"));
}

// Each test runs twice, its name suffixed by BackendName with "SQLite" or "ODBC".
INSTANTIATE_TEST_SUITE_P(Backends, SessionQueryTest,
                         testing::Values(test::kSQLiteBackend, test::kOdbcBackend),
                         test::BackendName);

}  // namespace
}  // namespace halvenk
