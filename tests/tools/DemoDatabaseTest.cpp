// The demo database: the same rows from the same seed, every case the lists tell apart, the
// schema of the Oracle DDL, and nothing left behind when writing fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "data/ResultViews.h"
#include "data/datamodul.h"
#include "platform/grid/cxGridColumn.h"
#include "platform/grid/cxGridViewData.h"
#include "db/TestDatabase.h"
#include "platform/db/DBError.h"
#include "platform/rtl/Exceptions.h"
#include "tools/DemoDatabase.h"

namespace halvenk {
namespace {

// One row of numbers or texts from a read-only look at the file.
std::vector<std::string> Column(const std::string& path, const std::string& sql) {
  // A failed prepare throws with SQLite's message. Only column 0 of each result row is collected,
  // in the order the statement returns them.
  test::TTestDatabase db(path);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db.Handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sql + ": " + sqlite3_errmsg(db.Handle()));
  std::vector<std::string> values;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    // NULL comes back as a null pointer and is stored as "~", so it stays distinct from a real
    // text in the collected values.
    values.push_back(t ? reinterpret_cast<const char*>(t) : "~");
  }
  sqlite3_finalize(st);
  return values;
}

int64_t Count(const std::string& path, const std::string& where_sql) {
  // where_sql is a table name, optionally followed by a join or a WHERE. For example, "KURUM WHERE
  // GSSMI = 'T'" runs SELECT count(*) FROM KURUM WHERE GSSMI = 'T'. at(0) throws if no row came
  // back.
  return std::stoll(Column(path, "SELECT count(*) FROM " + where_sql).at(0));
}

// Every row of every table, in a fixed order, as one text.
std::string Dump(const std::string& path) {
  std::string all;
  // Tables are taken in name order and rows in rowid order, so two files holding the same rows in
  // the same insertion order dump to the same text.
  for (const std::string& table : Column(path,
                                         "SELECT name FROM sqlite_master WHERE type = 'table' "
                                         "AND name NOT LIKE 'sqlite_%' ORDER BY name")) {
    all += "#" + table + "\n";
    test::TTestDatabase db(path);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db.Handle(), ("SELECT * FROM " + table + " ORDER BY rowid").c_str(), -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const unsigned char* t = sqlite3_column_text(st, c);
        // Every value, NULL as "~", is followed by '|', and each row ends in a newline. The text
        // is meant only for comparing two files for equality.
        all += t ? reinterpret_cast<const char*>(t) : "~";
        all += '|';
      }
      all += '\n';
    }
    sqlite3_finalize(st);
  }
  return all;
}

class DemoDatabaseTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One database of 3000 visits from seed 7 is written once for the whole suite and shared by
    // every test of the fixture. counts_ keeps the totals the writer reports.
    dir_ = new test::TTempDir;
    counts_ = WriteDemoDatabase(Path(), {3000, 7});
  }
  // Deleting the folder also removes demo.db and any file a test wrote beside it, such as
  // again.db.
  static void TearDownTestSuite() { delete dir_; }
  static std::string Path() { return dir_->File("demo.db"); }

  static test::TTempDir* dir_;
  static TDemoCounts counts_;
};
// Both static members are set only in SetUpTestSuite, so a test of this fixture may not run
// without it.
test::TTempDir* DemoDatabaseTest::dir_ = nullptr;
TDemoCounts DemoDatabaseTest::counts_;

TEST_F(DemoDatabaseTest, shouldWriteTheSameRowsFromTheSameSeed) {
  const std::string again = dir_->File("again.db"), other = dir_->File("other.db");
  // The same visit count and seed must give an identical dump. Seed 8 must change at least one
  // value somewhere.
  WriteDemoDatabase(again, {3000, 7});
  WriteDemoDatabase(other, {3000, 8});
  EXPECT_EQ(Dump(again), Dump(Path()));
  EXPECT_NE(Dump(other), Dump(Path()));
}

TEST_F(DemoDatabaseTest, shouldCountWhatItWrote) {
  EXPECT_EQ(counts_.Visits, 3000);
  // The visit count requested in SetUpTestSuite must match both the writer's own total and the
  // PROTOKOL table.
  EXPECT_EQ(Count(Path(), "PROTOKOL"), 3000);
  // The writer's other totals are checked per table against what the file actually holds.
  EXPECT_EQ(Count(Path(), "ISLEMYAP"), counts_.Charges);
  EXPECT_EQ(Count(Path(), "KIMLIK"), counts_.Patients);
  EXPECT_EQ(Count(Path(), "REHBER"), counts_.Staff);
  EXPECT_EQ(Count(Path(), "KURUM"), counts_.Institutions);
}

TEST_F(DemoDatabaseTest, shouldHoldEveryCaseTheListsTellApart) {
  struct Case {
    const char* name;
    const char* sql;  // a count that must not be zero
  } cases[] = {
      {"GSS institutions", "KURUM WHERE GSSMI = 'T'"},
      {"other institutions", "KURUM WHERE GSSMI = 'F'"},
      {"visits of an unknown institution",
       "PROTOKOL WHERE KURUM_NO NOT IN (SELECT KURUM_NO FROM KURUM)"},
      {"visits without an identity row",
       "PROTOKOL WHERE DOSYA_NO NOT IN (SELECT DOSYA_NO FROM KIMLIK)"},
      {"patients without a first name", "KIMLIK WHERE ADI IS NULL"},
      {"GSS visits without a follow-up number",
       "PROTOKOL p JOIN KURUM k USING (KURUM_NO) WHERE k.GSSMI = 'T' AND p.GSS_TAKIP_NO IS NULL"},
      {"GSS visits with a follow-up number",
       "PROTOKOL p JOIN KURUM k USING (KURUM_NO) WHERE k.GSSMI = 'T' AND p.GSS_TAKIP_NO IS NOT "
       "NULL"},
      {"inpatient visits", "PROTOKOL WHERE HASTA_A_Y = 2"},
      {"visits without a doctor", "PROTOKOL WHERE DR_KODU IS NULL"},
      {"visits of an unknown doctor", "PROTOKOL WHERE DR_KODU NOT IN (SELECT DR_KODU FROM DRADI)"},
      {"visits without a department", "PROTOKOL WHERE BOLUM IS NULL"},
      {"visits without a charge",
       "PROTOKOL p WHERE NOT EXISTS (SELECT 1 FROM ISLEMYAP a WHERE a.PROTOKOL_NO = "
       "p.PROTOKOL_NO)"},
      {"invoiced charges", "ISLEMYAP WHERE FATURA_NO IS NOT NULL"},
      {"open charges", "ISLEMYAP WHERE FATURA_NO IS NULL"},
      {"invoice type 0", "ISLEMYAP WHERE FATURA_TIPI = 0"},
      {"invoice type 1", "ISLEMYAP WHERE FATURA_TIPI = 1"},
      {"invoice type 2", "ISLEMYAP WHERE FATURA_TIPI = 2"},
      {"invoice type 3", "ISLEMYAP WHERE FATURA_TIPI = 3"},
      {"another invoice type", "ISLEMYAP WHERE FATURA_TIPI > 3"},
      {"no invoice type", "ISLEMYAP WHERE FATURA_TIPI IS NULL"},
      {"material charges", "ISLEMYAP WHERE MALZEME_KODU IS NOT NULL AND KODU IS NULL"},
      {"charges at a named desk",
       "ISLEMYAP a JOIN VEZNEKASA k USING (KASA_NO) JOIN VEZNEADI v ON v.VEZNE_KODU = k.KASA_NO"},
      {"charges at a desk without a name", "ISLEMYAP WHERE KASA_NO = 8"},
      {"charges at a named desk missing from VEZNEKASA", "ISLEMYAP WHERE KASA_NO = 9"},
      {"charges at no desk", "ISLEMYAP WHERE KASA_NO IS NULL"},
      {"disaster visits, outpatient",
       "PROTOKOL WHERE MEDULA_PROVIZYON_TIPI = 'D' AND MEDULA_TAKIP_TURU = 'A'"},
      {"disaster visits, inpatient",
       "PROTOKOL WHERE MEDULA_PROVIZYON_TIPI = 'D' AND MEDULA_TAKIP_TURU = 'Y'"},
      {"disaster visits, other follow-up",
       "PROTOKOL WHERE MEDULA_PROVIZYON_TIPI = 'D' AND MEDULA_TAKIP_TURU NOT IN ('A', 'Y')"},
      {"other provisions", "PROTOKOL WHERE MEDULA_PROVIZYON_TIPI <> 'D'"},
      {"secretaries", "REHBER WHERE TIPI = 'S'"},
      {"doctors", "REHBER WHERE TIPI = 'D'"},
      {"management", "REHBER WHERE TIPI = 'Y'"},
      {"nurses", "REHBER WHERE TIPI = 'H'"},
      {"other staff", "REHBER WHERE TIPI NOT IN ('S', 'D', 'Y', 'H')"},
      {"staff without a type", "REHBER WHERE TIPI IS NULL"},
      {"visits in 2023", "PROTOKOL WHERE GTARIH < '2024-01-01'"},
      {"visits in 2026", "PROTOKOL WHERE GTARIH >= '2026-01-01'"},
  };
  // SCOPED_TRACE puts the case's name into any failure, since the SQL alone does not say which
  // list case is empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(Count(Path(), c.sql), 0);
  }
  // Every visit date must be a full YYYY-MM-DD HH:MM:SS text in a year from 2023 to 2026. GLOB
  // must match the whole text, so a date-only value also fails.
  EXPECT_EQ(Count(Path(),
                  "PROTOKOL WHERE GTARIH NOT GLOB "
                  "'202[3-6]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'"),
            0);
  // The follow-up and application numbers are either NULL or a non-empty text, never the empty
  // string.
  EXPECT_EQ(Count(Path(), "PROTOKOL WHERE GSS_TAKIP_NO = '' OR GSS_BASVURU_NO = ''"), 0);
}

// SQLite keeps texts of any length, the empty one too; an Oracle column (and the list's field)
// holds at most the declared number of characters, and no empty text.
TEST_F(DemoDatabaseTest, shouldKeepEveryTextAsAnOracleColumnWould) {
  int checked = 0;
  for (const std::string& t :
       Column(Path(),
              "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")) {
    test::TTestDatabase db(Path());
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.Handle(),
                                 ("SELECT name, type FROM pragma_table_info('" + t + "')").c_str(),
                                 -1, &st, nullptr),
              SQLITE_OK);
    std::vector<std::pair<std::string, int>> texts;
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::smatch m;
      const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      // Only columns declared VARCHAR2(n) or CHAR(n) are collected, with n as their limit. For
      // example, VARCHAR2(30) gives 30. Other types, such as NUMBER, are skipped.
      if (std::regex_match(type, m, std::regex(R"((?:VARCHAR2|CHAR)\((\d+)\))")))
        texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                           std::stoi(m[1]));
    }
    sqlite3_finalize(st);
    for (const auto& [column, size] : texts) {
      SCOPED_TRACE(t + "." + column);
      // SQLite's length counts characters of a text, not bytes, so a Turkish letter counts once
      // against the declared size.
      EXPECT_EQ(Count(Path(), t + " WHERE length(" + column + ") > " + std::to_string(size)), 0);
      EXPECT_EQ(Count(Path(), t + " WHERE " + column + " = ''"), 0);
      ++checked;
    }
  }
  // The lower bound shows that the regex actually found the text columns, so a type pattern that
  // matched nothing cannot pass silently.
  EXPECT_GE(checked, 24);  // every VARCHAR2 and CHAR column of the schema
}

TEST_F(DemoDatabaseTest, shouldServeEveryListThroughTheSession) {
  Tdm module;
  SignIn(module.OraSession1, FromUtf8(Path()), u"hastane", u"");
  TReportQueries queries(&module.OraSession1);
  for (TReportList list : {TReportList::rlGss, TReportList::rlFatura, TReportList::rlAfet}) {
    // The date range covers 2023 to 2026, every year the generator writes, so each of the three
    // lists must return rows.
    RunDatedQuery(queries.Query(list), u"01.01.2023", u"31.12.2026");
    EXPECT_GT(queries.Query(list).RecordCount(), 0);
  }
  RunDirectoryQuery(queries.qr_rehber);
  // The directory query returns one row per staff row, the same number the writer counted.
  EXPECT_EQ(queries.qr_rehber.RecordCount(), counts_.Staff);
}

// The directory of the demo database reads in Turkish alphabetical order on the SQLite file, as
// a click on the list's header sorts it; through the SQLite ODBC driver, which cannot register
// the collation, it keeps the statement's own byte order.
TEST_F(DemoDatabaseTest, shouldOrderTheDirectoryAlphabeticallyOnTheSQLiteFile) {
  // Each pair differs only in a Turkish letter. In Turkish order the plain letter comes first (C
  // before Ç, O before Ö), and ı comes before i, so Sıla precedes Sila.
  const std::vector<std::string> turkish = {
      "Alp Eren Ekinci", "Alperen Ekinci", "Cağlar Ekinci", "Çağlar Ekinci",
      "Dogan Ekinci",    "Doğan Ekinci",   "Irmak Ekinci",  "İrmak Ekinci",
      "Ozge Ekinci",     "Özge Ekinci",    "Sebnem Ekinci", "Sıla Ekinci",
      "Sila Ekinci",     "Şebnem Ekinci",  "Umran Ekinci",  "Ümran Ekinci"};
  // In UTF-8 byte order, names starting with a letter outside ASCII come after all ASCII-initial
  // names, and ı sorts after i.
  const std::vector<std::string> bytes = {
      "Alp Eren Ekinci", "Alperen Ekinci", "Cağlar Ekinci", "Dogan Ekinci",
      "Doğan Ekinci",    "Irmak Ekinci",   "Ozge Ekinci",   "Sebnem Ekinci",
      "Sila Ekinci",     "Sıla Ekinci",    "Umran Ekinci",  "Çağlar Ekinci",
      "Özge Ekinci",     "Ümran Ekinci",   "İrmak Ekinci",  "Şebnem Ekinci"};
  test::TOdbcTestConfiguration::Get();
  struct Case {
    const char* route;
    UString server;
    const std::vector<std::string>& expected;
  } cases[] = {
      {"SQLite file", FromUtf8(Path()), turkish},
      {"SQLite ODBC driver", FromUtf8("Driver=SQLite3;Database=" + Path() + ";NoCreat=1"), bytes}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route);
    Tdm module;
    SignIn(module.OraSession1, c.server, u"hastane", u"");
    TReportQueries queries(&module.OraSession1);
    RunDirectoryQuery(queries.qr_rehber);
    std::vector<std::string> names, all;
    for (int r = 0; r < queries.qr_rehber.RecordCount(); ++r) {
      // NULL names are skipped. all keeps every other name for the later checks, while names keeps
      // only the planted " Ekinci" rows, whose order is exactly known.
      if (queries.qr_rehber.IsNull(r, 0)) continue;
      all.push_back(ToUtf8(queries.qr_rehber.TextValue(r, 0)));
      if (all.back().ends_with(" Ekinci")) names.push_back(all.back());
    }
    EXPECT_EQ(names, c.expected);
    // On the file every name starting with Ç, İ, Ö, Ş or Ü comes before those starting with Z
    ASSERT_FALSE(all.empty());
    // The grid check runs only for the file route, recognised by the address of its expected list.
    if (&c.expected != &turkish) continue;
    EXPECT_EQ(all.back().substr(0, 1), "Z") << all.back();
    // ... and in the very order a click on the list's "Personel" header gives
    TcxGrid grid;
    TcxGridDBTableView& view = CreateResultView(grid, TReportList::rlRehber, queries.ds_rehber);
    TcxGridColumn& name = *view.FindColumnByFieldName(u"AD");
    name.SetSortOrder(TcxDataSortOrder::soAscending);
    std::vector<std::string> sorted;
    for (int i = 0; i < view.ViewData().RecordCount(); ++i) {
      const std::string text = ToUtf8(name.GetDisplayText(*view.ViewData().Records(i)));
      // Empty display texts are dropped, matching the NULL rows skipped from all.
      if (!text.empty()) sorted.push_back(text);
    }
    EXPECT_EQ(sorted, all);
    view.DataController().SetDataSource(nullptr);
  }
}

// The Oracle DDL shipped beside the generator names the same tables and columns, and the same
// primary keys and indexes.
TEST_F(DemoDatabaseTest, shouldHaveTheSchemaOfTheOracleDdl) {
  std::ifstream file(HALVENK_SOURCE_DIR "/tools/hastane-oracle.sql");
  ASSERT_TRUE(file) << "tools/hastane-oracle.sql";
  std::stringstream text;
  text << file.rdbuf();
  const std::string ddl = text.str();

  std::map<std::string, std::vector<std::string>> oracle;
  // The regex captures each CREATE TABLE HASTANE.name ( ... ); statement. In its body, the first
  // word of each indented line with two words is taken as a column name, in order.
  const std::regex table(R"(CREATE TABLE HASTANE\.(\w+) \(([^;]*)\);)");
  for (auto it = std::sregex_iterator(ddl.begin(), ddl.end(), table); it != std::sregex_iterator();
       ++it) {
    std::stringstream body((*it)[2].str());
    std::string line;
    while (std::getline(body, line)) {
      std::smatch column;
      if (std::regex_search(line, column, std::regex(R"(^\s+(\w+)\s+(\w+))")))
        oracle[(*it)[1]].push_back(column[1]);
    }
  }
  std::map<std::string, std::vector<std::string>> sqlite;
  for (const std::string& t :
       Column(Path(),
              "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"))
    sqlite[t] = Column(Path(), "SELECT name FROM pragma_table_info('" + t + "') ORDER BY cid");
  // Comparing the maps checks that both sides have the same table names and the same column names
  // in the same order.
  EXPECT_EQ(oracle, sqlite);
  // Pins the table count, so the comparison cannot pass if both sides come out empty.
  EXPECT_EQ(oracle.size(), 11u);

  std::set<std::string> oracle_indexes, sqlite_indexes;
  const std::regex index(R"(CREATE INDEX HASTANE\.(\w+) ON HASTANE\.(\w+) \(([^)]*)\))");
  for (auto it = std::sregex_iterator(ddl.begin(), ddl.end(), index); it != std::sregex_iterator();
       ++it)
    oracle_indexes.insert((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str());
  // SQLite's automatic indexes have NULL sql, so only explicitly created indexes are compared.
  // Each is written as name, table and comma-separated columns, the same form as the text built
  // from the DDL.
  for (const std::string& s :
       Column(Path(),
              "SELECT name || ' ' || tbl_name || ' ' || (SELECT group_concat(name, ', ') "
              "FROM pragma_index_info(m.name)) FROM sqlite_master m WHERE type = 'index' AND sql "
              "IS NOT NULL"))
    sqlite_indexes.insert(s);
  EXPECT_EQ(oracle_indexes, sqlite_indexes);
  // Checks one known index by name, so two empty sets cannot pass the comparison above.
  EXPECT_EQ(oracle_indexes.count("PROTOKOL_GTARIH PROTOKOL GTARIH"), 1u);
}

TEST(DemoDatabaseFailureTest, shouldLeaveNothingBehindWhenItCannotWrite) {
  test::TTempDir dir;
  const std::string target = dir.File("no-such-folder/demo.db");
  // A target in a missing folder must fail with EDatabaseError, and the temporary folder must stay
  // empty afterwards.
  EXPECT_THROW(WriteDemoDatabase(target, {100, 1}), EDatabaseError);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

  // An existing database stays as it was when the new one cannot be renamed over it.
  std::filesystem::create_directory(dir.File("taken.db"));
  std::ofstream(dir.File("taken.db/keep")) << "x";
  EXPECT_THROW(WriteDemoDatabase(dir.File("taken.db"), {100, 1}), EDatabaseError);
  EXPECT_TRUE(std::filesystem::exists(dir.File("taken.db/keep")));
  // Only taken.db is left: no temporary file from the failed write remains beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
  // Zero visits is refused as an argument error.
  EXPECT_THROW(WriteDemoDatabase(dir.File("x.db"), {0, 1}), EArgumentException);
}

}  // namespace
}  // namespace halvenk
