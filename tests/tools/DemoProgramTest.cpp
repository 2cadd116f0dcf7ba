// halvenk-demo-db's command line, as scripts/prepare-demo calls it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "db/TestDatabase.h"

namespace halvenk {
namespace {

int RunDemoDb(const test::TTempDir& dir, const std::string& args, std::string* err = nullptr) {
  // Standard output and standard error go to files in dir, and the error file is read back only
  // when err is given. args and the paths are pasted in unquoted.
  std::string command = HALVENK_BINARY_DIR "/bin/halvenk-demo-db " + args + " >" + dir.File("out") +
                        " 2>" + dir.File("err");
  int status = std::system(command.c_str());
  if (err) {
    std::ifstream f(dir.File("err"));
    std::stringstream s;
    s << f.rdbuf();
    *err = s.str();
  }
  // Usage errors are expected to exit with 2. A run ended by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DemoProgramTest, shouldWriteTheDatabaseNamedOnItsCommandLine) {
  test::TTempDir dir;
  ASSERT_EQ(RunDemoDb(dir, dir.File("demo.db") + " --visits 500 --seed 3"), 0);
  test::TTestDatabase db(dir.File("demo.db"));
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db.Handle(), "SELECT count(*) FROM PROTOKOL", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // The visit count given on the command line must equal the number of PROTOKOL rows.
  EXPECT_EQ(sqlite3_column_int(st, 0), 500);
  sqlite3_finalize(st);
}

TEST(DemoProgramTest, shouldRefuseABadCommandLine) {
  test::TTempDir dir;
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"", "usage: halvenk-demo-db OUT.db [--visits N] [--seed S]\n"},
      {"x.db --visits 0", "halvenk-demo-db: --visits needs a number of at least 1, not '0'\n"},
      {"x.db --visits 12k", "halvenk-demo-db: --visits needs a number of at least 1, not '12k'\n"},
      {"x.db --seed", "halvenk-demo-db: --seed needs a value\n"},
      {"x.db y.db", "halvenk-demo-db: unexpected argument 'y.db'\n"},
      // Standard output, repeated options and option-like names are refused.
      {"-",
       "halvenk-demo-db: '-' is no file name: a database cannot go to standard output "
       "(write ./- for a file of that name)\n"},
      {"x.db --visits 5 --visits 7", "halvenk-demo-db: --visits is given more than once\n"},
      {"x.db --seed 1 --seed 1", "halvenk-demo-db: --seed is given more than once\n"},
      {"--visits 5 -x.db", "halvenk-demo-db: unexpected argument '-x.db'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::string err;
    // Each bad command line must exit with 2, and its error text must begin with the expected
    // message. Further text after it is allowed.
    EXPECT_EQ(RunDemoDb(dir, c.args, &err), 2);
    EXPECT_EQ(err.substr(0, std::string(c.message).size()), c.message);
  }
  // No refused command line may leave a file behind, including one named "-".
  EXPECT_FALSE(std::filesystem::exists(dir.File("x.db")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("-")));
}

// SIGINT or SIGTERM while the database is written removes the temporary file; the
// program still ends by that signal.
TEST(DemoProgramTest, shouldRemoveItsTemporaryFileWhenASignalEndsIt) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    test::TTempDir dir;
    const std::string out = dir.File("demo.db");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // In the child, execl replaces the process. _Exit(127) runs only if exec failed, and it skips
    // the exit handlers inherited from the test process.
    if (child == 0) {
      ::execl(HALVENK_BINARY_DIR "/bin/halvenk-demo-db", "halvenk-demo-db", out.c_str(), "--visits",
              "5000000", static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    // The program writes to OUT.tmp-<pid>, a name the parent can predict because fork gave it the
    // child's pid.
    const std::string temporary = out + ".tmp-" + std::to_string(child);
    // Polls up to 500 times at 10 ms intervals, about five seconds, for the temporary file to
    // appear.
    for (int i = 0; i < 500 && !std::filesystem::exists(temporary); ++i) ::usleep(10000);
    EXPECT_TRUE(std::filesystem::exists(temporary));
    ::usleep(200000);  // well inside the writing, which takes seconds
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The program must end by that very signal, not by a normal exit after cleaning up.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    // The folder must be empty: neither the temporary file nor demo.db may remain.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  }
}

}  // namespace
}  // namespace halvenk
