// halvenk-report's own output: rows that cannot be written (a full disk, a closed standard
// output) end the program with 1 and a message, never silently; a start date after the end
// date is pointed out and the list still runs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "data/HastaneFixture.h"

namespace halvenk {
namespace {

class ReportOutputTest : public testing::Test {
 protected:
  void SetUp() override { test::WriteHastaneFixture(path_); }

  // Runs the program with standard output redirected as `stdout_redirect` says ("" writes to a
  // file the test reads back).
  int Run(const std::string& args, const std::string& stdout_redirect = "") {
    const std::string out = stdout_redirect.empty() ? ">" + dir_.File("out") : stdout_redirect;
    const std::string command = "LC_ALL=C.UTF-8 HALVENK_PASSWORD= setsid -w " HALVENK_BINARY_DIR
                                "/bin/halvenk-report --server " + path_ + " --user hastane " + args +
                                " " + out + " 2>" + dir_.File("err") + " </dev/null";
    const int status = std::system(command.c_str());
    out_ = Read("out");
    err_ = Read("err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Read(const std::string& name) {
    std::ifstream f(dir_.File(name));
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  test::TTempDir dir_;
  std::string path_ = dir_.File("hastane.db");
  std::string out_, err_;
};

TEST_F(ReportOutputTest, shouldFailWithAMessageWhenTheRowsCannotBeWritten) {
  struct Case {
    const char* name;
    const char* redirect;
    const char* message;
  };
  const Case cases[] = {
      {"a full disk", ">/dev/full",
       "halvenk-report: Liste yazılamadı (standart çıktı): diskte yer kalmadı\n"},
      {"a closed standard output", ">&-",
       "halvenk-report: Liste yazılamadı (standart çıktı): standart çıktı kapalı\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run("--list rehber", c.redirect), 1);
    EXPECT_EQ(err_, c.message);
  }
}

TEST_F(ReportOutputTest, shouldPointOutAStartDateAfterTheEndDateAndStillRun) {
  ASSERT_EQ(Run("--list afet --to 01.02.2023 --from 10.02.2023"), 0) << err_;
  EXPECT_EQ(err_,
            "halvenk-report: Başlangıç tarihi (10.02.2023) bitiş tarihinden (01.02.2023) sonra: "
            "bu aralıkta kayıt bulunmaz, liste boş gelir.\n");
  EXPECT_EQ(out_, "TARIH\tDOSYA_NO\tADI_SOYADI\tPROTOKOL_NO\tBOLUM\tBOLUM_ADI\tDR_KODU\tDOKTOR\tPROVIZYON\tTEDAVI\n");
  // A range in order, and one day, say nothing.
  for (const char* range : {"--from 01.02.2023 --to 10.02.2023", "--from 10.02.2023 --to 10.02.2023"}) {
    SCOPED_TRACE(range);
    ASSERT_EQ(Run(std::string("--list afet ") + range), 0) << err_;
    EXPECT_EQ(err_, "");
  }
}

}  // namespace
}  // namespace halvenk
