// halvenk-report's command line and its text: the rows written through a grid view's data
// controller, as the list shows them. Toolkit-free, so the sanitizer run covers it.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/db/DataSet.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SystemServices.h"
#include "tools/ReportCommand.h"

namespace halvenk {
namespace {

// Fixing the clock through TScopedSystemServices makes the default dates deterministic: with no
// --from or --to given, both take the fixed now, 5 March 2024, written as dd.mm.yyyy.
TEST(ReportArgumentsTest, shouldReadTheOptionsAndStartTheDatesAtToday) {
  TFixedSystemServices clock;
  clock.FixedNow = EncodeDateTime(2024, 3, 5, 10, 0, 0, 0);
  TScopedSystemServices fixed(clock);
  TReportArguments a =
      ParseReportArguments({"--server", "/x.db", "--user", "hastane", "--list", "fatura"});
  EXPECT_EQ(a.Server, u"/x.db");
  EXPECT_EQ(a.User, u"hastane");
  EXPECT_EQ(a.List, TReportList::rlFatura);
  EXPECT_EQ(a.From, u"05.03.2024");
  EXPECT_EQ(a.To, u"05.03.2024");
  // The options may come in any order, and dates that are given are kept as written instead of the
  // clock's today.
  a = ParseReportArguments({"--list", "afet", "--to", "10.02.2023", "--server", "xe", "--user", "u",
                            "--from", "01.02.2023"});
  EXPECT_EQ(a.List, TReportList::rlAfet);
  EXPECT_EQ(a.From, u"01.02.2023");
  EXPECT_EQ(a.To, u"10.02.2023");
}

// Every command line below must make ParseReportArguments throw EArgumentException, and its
// Message must name the problem word for word; a call that returns counts as a failure.
TEST(ReportArgumentsTest, shouldNameWhatIsWrongWithTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    const char16_t* message;
  } cases[] = {
      {{"--user", "u", "--list", "gss"}, u"--server is missing"},
      {{"--server", "s", "--list", "gss"}, u"--user is missing"},
      {{"--server", "s", "--user", "u"}, u"--list is missing"},
      {{"--server", "s", "--user", "u", "--list", "kasa"},
       u"Unknown list 'kasa' (gss, fatura, afet or rehber)"},
      {{"--server", "s", "--user", "u", "--list"}, u"--list needs a value"},
      {{"--server", "s", "--user", "u", "--list", "gss", "--password", "p"},
       u"Unknown argument '--password'"},
      // A value left out, an option given twice, an empty date.
      {{"--server", "s", "--user", "--list", "gss"},
       u"--user needs a value, not the option '--list'"},
      {{"--server", "s", "--user", "u", "--list", "gss", "--user", "v"},
       u"--user is given more than once"},
      {{"--server", "s", "--user", "u", "--list", "gss", "--list", "afet"},
       u"--list is given more than once"},
      {{"--server", "s", "--user", "u", "--list", "gss", "--from", ""},
       u"--from needs a date (dd.mm.yyyy), not an empty text"},
      {{"--server", "s", "--user", "u", "--list", "gss", "--to", "  "},
       u"--to needs a date (dd.mm.yyyy), not an empty text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.message));
    try {
      ParseReportArguments(c.args);
      // Reached only when parsing accepted arguments that every case here must refuse.
      ADD_FAILURE() << "accepted";
    } catch (const EArgumentException& e) {
      EXPECT_EQ(e.Message, c.message);
    }
  }
}

// Rows are written tab separated under a header of the field names. Inside a value, tab, CR and LF
// each become one space, so the CR LF pair gives two spaces. A null becomes an empty field. The
// character beyond 16 bits leaves as its four UTF-8 bytes.
TEST(ReportRowsTextTest, shouldWriteValuesAsTheListShowsThem) {
  auto field = [](const char16_t* name, TFieldType type) {
    TFieldDef f;
    f.Name = name;
    f.DataType = type;
    return f;
  };
  TMemDataSet ds({field(u"AD", TFieldType::ftWideString), field(u"CIRO", TFieldType::ftFloat),
                  field(u"GTARIH", TFieldType::ftDateTime)});
  ds.AppendRow({Variant(u"Ayşe\tKaya\r\nİç \U0001D53B"), Variant(1250.5),
                Variant::FromDate(EncodeDateTime(2023, 2, 1, 9, 5, 0, 0))});
  ds.AppendRow({Variant::Null(), Variant(-3.0), Variant::Null()});
  ds.Open();
  std::ostringstream out;
  // Numbers and dates follow the active format settings, so under Turkish ones 1250.5 is written
  // as 1250,5 and -3.0 as -3.
  TScopedFormatSettings turkish(TFormatSettings::Turkish());
  WriteReportRows(ds, out);
  EXPECT_EQ(out.str(),
            "AD\tCIRO\tGTARIH\n"
            "Ayşe Kaya  İç \xF0\x9D\x94\xBB\t1250,5\t01.02.2023 09:05:00\n"
            "\t-3\t\n");
}

// Controls and bidirectional overrides in database texts reach the terminal as
// visible escapes, never raw; a sign-in message is escaped the same way, keeping its lines.
TEST(ReportRowsTextTest, shouldShowControlAndBidiCharactersEscaped) {
  struct Case {
    // A view rather than a pointer, so the case with an embedded NUL can give its length of 4 and
    // keep the characters after it.
    UStringView text;
    const char* shown;
  } cases[] = {
      {u"a\x1B[2Jb", "a\\x1B[2Jb"},
      {u"zil\x07", "zil\\x07"},
      {UStringView(u"n\0ul", 4), "n\\x00ul"},
      {u"\x7F\x85\x9B", "\\x7F\\x85\\x9B"},
      {u"abc\u202Egpj.exe", "abc\\u202Egpj.exe"},
      {u"\u200E\u200F\u061C\u2066\u2069\u2028", "\\u200E\\u200F\\u061C\\u2066\\u2069\\u2028"},
      {u"tab\tCR\rLF\n", "tab CR LF "},
      {u"Işık \\ yol", "Işık \\ yol"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(ToUtf8(VisibleText(c.text, false)), c.shown);
  }
  // With the second argument true, line feeds stay as line breaks while the controls around them
  // are still escaped, as a sign-in message with several lines needs.
  EXPECT_EQ(ToUtf8(VisibleText(u"ORA-01017\n\x1B]0;x\x07", true)), "ORA-01017\n\\x1B]0;x\\x07");
}

}  // namespace
}  // namespace halvenk
