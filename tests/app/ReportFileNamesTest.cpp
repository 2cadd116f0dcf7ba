// The file halvenk-report --xlsx writes: the name given keeps its bytes, UTF-8 or not, while
// the sheet named after it is valid text; a name without a file part is refused with a
// message that says so; a name with another extension is written as .xlsx, and the program
// says which file it wrote.
#include <gtest/gtest.h>

#include <dirent.h>

#include <set>
#include <string>

#include "app/AppFixture.h"
#include "support/WorkbookCheck.h"

namespace halvenk {
namespace {

class ReportFileNamesTest : public TAppTest {
 protected:
  void SetUp() override {
    TAppTest::SetUp();
    WriteFixtureDatabase(db_path_);
    out_ = dir_.path().toStdString() + "/out";
    run_ = dir_.path().toStdString() + "/run";  // the toolkit's runtime folder, kept quiet
    ASSERT_EQ(test::RunCommand("mkdir -p " + test::ShellQuote(out_) + " && mkdir -m 700 " +
                               test::ShellQuote(run_))
                  .status,
              0);
  }

  // Exports the natural-disaster list to `target`, given as bytes on the command line.
  test::ToolResult Export(const std::string& target) {
    return test::RunCommand(
        "cd " + test::ShellQuote(out_) + " && XDG_RUNTIME_DIR=" + test::ShellQuote(run_) +
        " HALVENK_PASSWORD= " +
        test::ShellQuote(std::string(HALVENK_BINARY_DIR) + "/bin/halvenk-report") + " --server " +
        test::ShellQuote(db_path_) +
        " --user hastane --list afet --from 01.02.2023 --to 10.02.2023 --size 1200x700 --xlsx " +
        test::ShellQuote(target) + " 2>&1");
  }

  std::set<std::string> Entries() {
    std::set<std::string> names;
    if (DIR* dir = ::opendir(out_.c_str())) {
      while (const dirent* e = ::readdir(dir))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
          names.insert(e->d_name);
      ::closedir(dir);
    }
    return names;
  }

  std::string out_, run_;
};

TEST_F(ReportFileNamesTest, shouldWriteTheNameGivenWithItsOwnBytesAndAValidSheetName) {
  // "café" in Latin-1: not UTF-8. Written as U+FFFD it would be another file ("caf\xEF\xBF\xBD").
  const test::ToolResult result = Export("caf\xE9.xlsx");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(Entries(), std::set<std::string>{"caf\xE9.xlsx"});
  // The sheet's name is text: the byte that is not UTF-8 shows as U+FFFD there only.
  const test::ToolResult back = test::ReadBackXlsx(out_ + "/caf\xE9.xlsx");
  ASSERT_EQ(back.status, 0) << back.output;
  EXPECT_NE(back.output.find("sheet caf\xEF\xBF\xBD\n"), std::string::npos) << back.output;
  EXPECT_EQ(test::ValidateXlsx(out_ + "/caf\xE9.xlsx").status, 0);
}

TEST_F(ReportFileNamesTest, shouldRefuseANameWithoutAFileAndNameTheFileWritten) {
  struct Case {
    const char* name;
    std::string target;
    int status;
    std::string output;
    std::set<std::string> written;
  };
  const std::string missing =
      "\" kaydedilemedi: dosyanın adı eksik (klasörün ardından bir ad yazın, örneğin Liste.xlsx)\n";
  const Case cases[] = {
      {"a folder alone", out_ + "/", 1, "\"" + out_ + "/" + missing, {}},
      {"an extension alone", ".xlsx", 1, "\".xlsx" + missing, {}},
      {"a folder and an extension", "alt/.xlsx", 1, "\"alt/.xlsx" + missing, {}},
      {"another extension",
       "liste.csv",
       0,
       "halvenk-report: \"liste.xlsx\" yazıldı\n",
       {"liste.xlsx"}},
      {"no extension",
       "liste2",
       0,
       "halvenk-report: \"liste2.xlsx\" yazıldı\n",
       {"liste.xlsx", "liste2.xlsx"}},
      {"the workbook's own", "liste3.xlsx", 0, "", {"liste.xlsx", "liste2.xlsx", "liste3.xlsx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::ToolResult result = Export(c.target);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(Entries(), c.written);
  }
}

}  // namespace
}  // namespace halvenk
