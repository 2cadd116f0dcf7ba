// The statements go to the database exactly as written, line for line, with their parameters
// and design values; the session picks the text a query runs. What the fixed fields make of the
// rows is shown in ReportRowsTest.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "data/ReportQueries.h"
#include "data/ReportStatements.h"
#include "platform/db/Session.h"
#include "platform/db/SqlText.h"
#include "platform/rtl/DateTime.h"

namespace halvenk {
namespace {

// The statements as the Oracle database must receive them, kept once as test data: one file
// per query under tests/data/oracle, one line of the file per line of the statement (blanks at
// either end included).
std::vector<UString> OracleLines(const std::string& AQuery) {
  const std::string path =
      std::string(HALVENK_SOURCE_DIR) + "/tests/data/oracle/" + AQuery + ".sql";
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file.is_open()) << "cannot read " << path;
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<UString> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(FromUtf8(std::string_view(text).substr(start, end - start)));
  EXPECT_EQ(start, text.size()) << path << " does not end with a line break";
  return lines;
}

struct ListCase {
  TReportList list;
  const char* name;
  bool dated;
};

const ListCase kLists[] = {
    {TReportList::rlGss, "qr_gss", true},
    {TReportList::rlFatura, "qr_fatura", true},
    {TReportList::rlAfet, "qr_afet", true},
    {TReportList::rlRehber, "qr_rehber", false},
};

TEST(ReportStatementsTest, shouldSendTheOracleTextsLineForLine) {
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.name);
    const std::vector<UString>& lines = ReportDefinition(c.list).OracleSQL;
    const std::vector<UString> oracle = OracleLines(c.name);
    ASSERT_EQ(lines.size(), oracle.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], oracle[i]) << "line " << i + 1;
  }
}

TEST(ReportStatementsTest, shouldChangeNothingButTheParameterMarkers) {
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.name);
    const UString text = JoinStatementLines(OracleLines(c.name));
    TMarkedStatement marked = MarkParameters(text);
    EXPECT_EQ(marked.Text,
              StringReplaceAll(StringReplaceAll(text, u":tar1", u"?"), u":tar2", u"?"));
    EXPECT_EQ(marked.Markers,
              c.dated ? (std::vector<UString>{u"tar1", u"tar2"}) : std::vector<UString>{});
    // The SQLite text names the same parameters in the same order.
    EXPECT_EQ(MarkParameters(JoinStatementLines(ReportDefinition(c.list).SQLiteSQL)).Markers,
              marked.Markers);
  }
}

TEST(ReportQueriesTest, shouldConfigureTheFourQueriesWithTheirSourcesAndDesignValues) {
  TReportQueries q;
  struct Case {
    TReportList list;
    const char16_t* query;
    TDataSource* source;
    TDateTime tar1, tar2;
  } cases[] = {
      {TReportList::rlGss, u"qr_gss", &q.ds_gss, EncodeDate(2023, 2, 1), EncodeDate(2023, 3, 1)},
      {TReportList::rlFatura, u"qr_fatura", &q.ds_fatura, EncodeDate(2023, 1, 1),
       EncodeDate(2023, 3, 1)},
      {TReportList::rlAfet, u"qr_afet", &q.ds_afet, EncodeDate(2023, 2, 1), EncodeDate(2023, 3, 1)},
      {TReportList::rlRehber, u"qr_rehber", &q.ds_rehber, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.query));
    TOraQuery& query = q.Query(c.list);
    EXPECT_EQ(query.Name, c.query);
    EXPECT_EQ(&q.DataSource(c.list), c.source);
    EXPECT_EQ(c.source->DataSet(), &query);
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(query.FieldCount(), int(ReportDefinition(c.list).Fields.size()));
    if (c.list == TReportList::rlRehber) {
      EXPECT_EQ(query.ParamCount(), 0);
      continue;
    }
    ASSERT_EQ(query.ParamCount(), 2);
    EXPECT_EQ(query.ParamByName(u"tar1").DataType, TFieldType::ftDateTime);
    EXPECT_EQ(query.ParamByName(u"tar1").Value, Variant::FromDate(c.tar1));
    EXPECT_EQ(query.ParamByName(u"tar2").DataType, TFieldType::ftDateTime);
    EXPECT_EQ(query.ParamByName(u"tar2").Value, Variant::FromDate(c.tar2));
  }
}

TEST(ReportQueriesTest, shouldRunTheOracleTextUnlessTheDatabaseIsSQLite) {
  TReportQueries q;
  TOraSession session;  // closed: no database to say otherwise
  EXPECT_EQ(session.StatementText(q.qr_fatura), JoinStatementLines(OracleLines("qr_fatura")));
}

}  // namespace
}  // namespace halvenk
