// The real halvenk-report against a database, with the window's messages for a failed sign-in
// and a failed run (its command line and its text: ReportTextTest.cpp).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "data/HastaneFixture.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SystemServices.h"
#include "tools/ReportCommand.h"

namespace halvenk {
namespace {

// The real program, as a script or a person runs it.
class ReportProgramTest : public testing::Test {
 protected:
  void SetUp() override { test::WriteHastaneFixture(path_); }

  // Standard output goes where `stdout_redirect` says ("" writes to a file the test reads back).
  int RunProgram(const std::string& args, const char* password = "gizli",
                 const char* locale = "C.UTF-8", const std::string& stdout_redirect = "") {
    std::string env = password ? std::string("HALVENK_PASSWORD='") + password + "' " : "";
    const std::string out = stdout_redirect.empty() ? ">" + dir_.File("out") : stdout_redirect;
    // setsid: a session without a controlling terminal, so no password prompt can wait.
    std::string command = std::string("LC_ALL=") + locale + " " + env +
                          "setsid -w " HALVENK_BINARY_DIR "/bin/halvenk-report " + args + " " +
                          out + " 2>" + dir_.File("err") + " </dev/null";
    int status = std::system(command.c_str());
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

TEST_F(ReportProgramTest, shouldPrintTheListAsTabSeparatedRows) {
  ASSERT_EQ(RunProgram("--server " + path_ +
                       " --user hastane --list afet --from 01.02.2023 --to 10.02.2023"),
            0)
      << err_;
  EXPECT_EQ(
      out_,
      "TARIH\tDOSYA_NO\tADI_SOYADI\tPROTOKOL_NO\tBOLUM\tBOLUM_ADI\tDR_"
      "KODU\tDOKTOR\tPROVIZYON\tTEDAVI\n"
      "08.02.2023\t5001\tAli Yılmaz\t9011\t10\tDahiliye\t100\tDr. Ayşe Kaya\tDOĞAL AFET\tYATAN\n"
      "08.02.2023\t5003\tZeynep Çelik\t9010\t20\tÇocuk Sağlığı\t200\tDr. Mehmet Öz\tDOĞAL AFET\t\n"
      "10.02.2023\t5002\t Demir\t9003\t10\tDahiliye\t100\tDr. Ayşe Kaya\tDOĞAL AFET\tAYAKTAN\n");
  EXPECT_EQ(err_, "");
  ASSERT_EQ(RunProgram("--server " + path_ +
                       " --user hastane --list fatura --from 11.02.2023 --to 11.02.2023"),
            0)
      << err_;
  // The amount as the list shows it, with two decimals.
  EXPECT_THAT(out_, testing::EndsWith("\tSGK\tAnaKurum\t10,00\tMerkez Vezne\tali\n"));
}

TEST_F(ReportProgramTest, shouldShowTheSignInMessageForARefusedSignIn) {
  EXPECT_EQ(RunProgram("--server " + dir_.File("missing.db") + " --user hastane --list gss"), 1);
  EXPECT_EQ(err_, "Hatalı Giriş Problemi, Olası Neden \nunable to open database file\n");
  EXPECT_EQ(out_, "");
}

TEST_F(ReportProgramTest, shouldShowTheErrorHandlersTextForAFailedRun) {
  EXPECT_EQ(RunProgram("--server " + path_ +
                       " --user hastane --list gss --from 01/02/2023 --to 10/02/2023"),
            1);
  EXPECT_EQ(err_, "'01/02/2023 00:00:00' is not a valid date and time.\n");
  // A directory table without its columns: the sign-in finds the table, the run fails.
  test::TTestDatabase(path_).Exec("DROP TABLE REHBER");
  test::TTestDatabase(path_).Exec("CREATE TABLE REHBER (X INTEGER)");
  EXPECT_EQ(RunProgram("--server " + path_ + " --user hastane --list rehber"), 1);
  EXPECT_THAT(err_, testing::StartsWith("no such column: "));
  EXPECT_THAT(err_, testing::EndsWith(".\n"));
}

// Terminal controls in a database text reach the terminal escaped inside an error message too,
// with and without --xlsx, as they do in the rows.
TEST_F(ReportProgramTest, shouldEscapeTerminalControlsInErrorMessages) {
  // A text in a number column (its department still found through the join).
  const std::string hostile = "'x' || char(27) || ']0;pwn' || char(7) || char(27) || '[2J'";
  test::TTestDatabase(path_).Exec({
      "DROP TABLE BOLUM",
      "CREATE TABLE BOLUM (BOLUM VARCHAR2(40), BOLUM_ADI VARCHAR2(30))",
      "INSERT INTO BOLUM VALUES (" + hostile + ", 'Dahiliye')",
      "UPDATE PROTOKOL SET BOLUM = " + hostile + " WHERE PROTOKOL_NO = 9011",
  });
  const std::string afet =
      "--server " + path_ + " --user hastane --list afet --from 01.02.2023 --to 10.02.2023";
  for (const std::string& xlsx : {std::string(), " --xlsx " + dir_.File("afet.xlsx")}) {
    SCOPED_TRACE(xlsx);
    EXPECT_EQ(RunProgram(afet + xlsx), 1);
    EXPECT_THAT(err_,
                testing::HasSubstr("'x\\x1B]0;pwn\\x07\\x1B[2J' is not a valid floating point "
                                   "value for field 'BOLUM'"));
    EXPECT_EQ(err_.find_first_of("\x1B\x07"), std::string::npos);
  }
  // A control given on the command line is shown escaped in the usage message.
  EXPECT_EQ(RunProgram("--server s --user u --list \"$(printf 'a\\033[2Jb')\""), 2);
  EXPECT_THAT(err_, testing::StartsWith("halvenk-report: Unknown list 'a\\x1B[2Jb'"));
}

TEST_F(ReportProgramTest, shouldTakeNoPasswordFromTheCommandLineAndRunWithoutATerminal) {
  EXPECT_EQ(RunProgram("--server " + path_ + " --user hastane --list rehber --password x"), 2);
  EXPECT_THAT(err_, testing::HasSubstr("Unknown argument '--password'"));
  // Neither HALVENK_PASSWORD nor a terminal: an empty password, which SQLite does not need.
  EXPECT_EQ(RunProgram("--server " + path_ + " --user hastane --list rehber", nullptr), 0) << err_;
  EXPECT_THAT(out_, testing::StartsWith("AD\tGOREV\tKAT\tDAHILI\tCEP\tMAIL\tTUR\nAhmet Baş\t"));
}

// The password leaves the environment once read, so neither /proc/PID/environ nor a
// child process shows it. The database is held locked, so the program waits at sign-in.
TEST_F(ReportProgramTest, shouldTakeThePasswordOutOfItsEnvironment) {
  test::TTestDatabase lock(path_);
  lock.Exec("BEGIN EXCLUSIVE");
  lock.Exec("DELETE FROM REHBER WHERE 0");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv("HALVENK_PASSWORD", "gizli-parola-7", 1);
    ::freopen("/dev/null", "w", stdout);
    ::execl(HALVENK_BINARY_DIR "/bin/halvenk-report", "halvenk-report", "--server", path_.c_str(),
            "--user", "hastane", "--list", "rehber", static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  auto read = [](const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  };
  const std::string proc = "/proc/" + std::to_string(child);
  bool executed = false, wiped = false;
  for (int i = 0; i < 300 && !wiped; ++i) {
    ::usleep(10000);
    executed = executed || read(proc + "/cmdline").find("halvenk-report") != std::string::npos;
    wiped = executed && read(proc + "/environ").find("gizli-parola-7") == std::string::npos;
  }
  lock.Exec("ROLLBACK");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(executed);
  EXPECT_TRUE(wiped);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Ctrl-C (or any ending signal) at the password prompt leaves the terminal echoing.
TEST(ReportTerminalTest, shouldRestoreEchoWhenASignalEndsThePasswordPrompt) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    int master = -1;
    pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::unsetenv("HALVENK_PASSWORD");
      ::execl(HALVENK_BINARY_DIR "/bin/halvenk-report", "halvenk-report", "--server", "/x.db",
              "--user", "u", "--list", "rehber", static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    std::string shown;
    for (int i = 0; i < 500 && shown.find("Şifre: ") == std::string::npos; ++i) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 10) > 0) {
        char buffer[256];
        ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) shown.append(buffer, size_t(n));
      }
    }
    ASSERT_NE(shown.find("Şifre: "), std::string::npos) << shown;
    termios mode{};
    for (int i = 0; i < 100; ++i) {  // echo goes off right after the prompt
      ASSERT_EQ(::tcgetattr(master, &mode), 0);
      if (!(mode.c_lflag & ECHO)) break;
      ::usleep(10000);
    }
    EXPECT_FALSE(mode.c_lflag & ECHO);
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    ASSERT_EQ(::tcgetattr(master, &mode), 0);
    EXPECT_TRUE(mode.c_lflag & ECHO);
    ::close(master);
  }
}

TEST_F(ReportProgramTest, shouldRunUnderATurkishOrAnotherDesktopLocale) {
  // The regional settings come from the locale's CLDR data: under tr_TR the dates are
  // day.month.year with "." (the C library's Turkish tables would say %d-%m-%Y).
  const std::string afet = "--server " + path_ + " --user hastane --list afet";
  ASSERT_EQ(RunProgram(afet + " --from 01.02.2023 --to 10.02.2023", "gizli", "tr_TR.UTF-8"), 0)
      << err_;
  EXPECT_THAT(out_, testing::HasSubstr("\n10.02.2023\t5002\t"));
  // The default dates (today) are written as the conversion reads them, in any locale.
  for (const char* locale : {"tr_TR.UTF-8", "en_US.UTF-8", "C.UTF-8"}) {
    EXPECT_EQ(RunProgram(afet, "gizli", locale), 0) << locale << ": " << err_;
    EXPECT_THAT(out_, testing::StartsWith("TARIH\t")) << locale;
  }
}

// halvenk-report's own output: rows that cannot be written (a full disk, a closed standard
// output) end the program with 1 and a message, never silently; a start date after the end
// date is pointed out and the list still runs.
TEST_F(ReportProgramTest, shouldFailWithAMessageWhenTheRowsCannotBeWritten) {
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
    EXPECT_EQ(RunProgram("--server " + path_ + " --user hastane --list rehber", "", "C.UTF-8",
                         c.redirect),
              1);
    EXPECT_EQ(err_, c.message);
  }
}

TEST_F(ReportProgramTest, shouldPointOutAStartDateAfterTheEndDateAndStillRun) {
  ASSERT_EQ(RunProgram("--server " + path_ +
                           " --user hastane --list afet --to 01.02.2023 --from 10.02.2023",
                       ""),
            0)
      << err_;
  EXPECT_EQ(err_,
            "halvenk-report: Başlangıç tarihi (10.02.2023) bitiş tarihinden (01.02.2023) sonra: "
            "bu aralıkta kayıt bulunmaz, liste boş gelir.\n");
  EXPECT_EQ(out_,
            "TARIH\tDOSYA_NO\tADI_SOYADI\tPROTOKOL_NO\tBOLUM\tBOLUM_ADI\tDR_"
            "KODU\tDOKTOR\tPROVIZYON\tTEDAVI\n");
  // A range in order, and one day, say nothing.
  for (const char* range :
       {"--from 01.02.2023 --to 10.02.2023", "--from 10.02.2023 --to 10.02.2023"}) {
    SCOPED_TRACE(range);
    ASSERT_EQ(RunProgram("--server " + path_ + " --user hastane --list afet " + range, ""), 0)
        << err_;
    EXPECT_EQ(err_, "");
  }
}

}  // namespace
}  // namespace halvenk
