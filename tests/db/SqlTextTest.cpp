// Named parameters are found where the database would find them and nowhere else.
#include <gtest/gtest.h>

#include "platform/db/SqlText.h"

namespace halvenk {
namespace {

// Each :name becomes ? and its name is recorded in order, repeats included. Text inside literals,
// quoted identifiers, q'..' quoting, comments, "::", ":=" and ":$" is skipped. A name may hold
// digits, $, # and _. An unterminated comment or literal runs to the end, and a lone colon stays
// as it is.
TEST(SqlTextTest, shouldMarkNamedParametersOnlyOutsideLiteralsIdentifiersAndComments) {
  struct Case {
    const char* name;
    const char16_t* text;
    const char16_t* marked;
    std::vector<UString> markers;
  } cases[] = {
      {"two parameters", u"a between :tar1 and :tar2", u"a between ? and ?", {u"tar1", u"tar2"}},
      {"block comment with a time",
       u"/* on 11/02/2023 23:10:46 */ x=:p",
       u"/* on 11/02/2023 23:10:46 */ x=?",
       {u"p"}},
      {"line comment", u"x=:a -- :b\n and y=:c", u"x=? -- :b\n and y=?", {u"a", u"c"}},
      {"string literal",
       u"TO_CHAR(d, 'HH24:MI') || ':x' || ''':y'",
       u"TO_CHAR(d, 'HH24:MI') || ':x' || ''':y'",
       {}},
      {"quoted identifier",
       u"select \"a:b\" from t where c=:c",
       u"select \"a:b\" from t where c=?",
       {u"c"}},
      {"alternative quoting",
       u"q'[it's :no]' || Q'{:none}' || :yes",
       u"q'[it's :no]' || Q'{:none}' || ?",
       {u"yes"}},
      {"double colon and assignment", u"a::text, b := 1, :$x", u"a::text, b := 1, :$x", {}},
      {"names with digits, $ and #", u":1, :p$2#, :_x", u"?, ?, ?", {u"1", u"p$2#", u"_x"}},
      {"repeated, any case", u":D and :d", u"? and ?", {u"D", u"d"}},
      {"at the very end", u"x=:last", u"x=?", {u"last"}},
      {"unterminated comment", u"x=:a /* :b", u"x=? /* :b", {u"a"}},
      {"unterminated literal", u"x=:a ':b", u"x=? ':b", {u"a"}},
      {"lone colon", u"x : y:", u"x : y:", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMarkedStatement m = MarkParameters(c.text);
    EXPECT_EQ(m.Text, c.marked);
    EXPECT_EQ(m.Markers, c.markers);
  }
}

TEST(SqlTextTest, shouldListEachParameterOnceWhateverItsLetterCase) {
  // Duplicates match in any case and keep their first spelling: :Tar1 repeats tar1 and :tar2
  // repeats TAR2. The literal ':x' is no parameter.
  EXPECT_EQ(ParameterNames(u":tar1 :TAR2 :Tar1 ':x' :tar2"),
            (std::vector<UString>{u"tar1", u"TAR2"}));
}

TEST(SqlTextTest, shouldJoinLinesWithLineBreaksKeepingTheirBlanks) {
  // Each line is kept exactly, blanks and empty lines included, joined by "\n". No lines give
  // empty text.
  EXPECT_EQ(JoinStatementLines({u"select 1 ", u"", u"  from dual"}), u"select 1 \n\n  from dual");
  EXPECT_EQ(JoinStatementLines({}), u"");
}

}  // namespace
}  // namespace halvenk
