// Only a regular file is opened as a database: a pipe, a device or a folder given as the
// database is refused at once with a message that names it, instead of hanging the sign-in
// (a pipe waits for a writer, /dev/zero is read without end) or saying "disk I/O error". A
// sign-in that hangs shows here as a child process that had to be killed.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "db/TestDatabase.h"
#include "platform/db/DBError.h"
#include "platform/db/Session.h"

namespace halvenk {
namespace {

// Signs in to `server` in a child process and returns the error's message (or "(open)"), or
// "(hangs)" when the child has not answered within ten seconds.
std::string SignInMessage(const std::string& server) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "(no pipe)";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    std::string message = "(open)";
    try {
      TOraSession session;
      session.SetServer(FromUtf8(server));
      session.Open();
    } catch (const EDatabaseError& e) {
      message = ToUtf8(e.Message);
    }
    const bool written =
        ::write(pipe_fds[1], message.data(), message.size()) == ssize_t(message.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(pipe_fds[1]);
  std::string message;
  pollfd wait_for{pipe_fds[0], POLLIN, 0};
  if (::poll(&wait_for, 1, 10000) <= 0) {
    message = "(hangs)";
  } else {
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
      message.append(buffer, size_t(n));
  }
  ::close(pipe_fds[0]);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return message;
}

TEST(DatabaseFileKindsTest, shouldRefuseAnythingButARegularFileBeforeOpeningIt) {
  test::TTempDir dir;
  const std::string fifo = dir.File("hastane.db");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.File("veriler.db");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string not_a_file =
      "\" bir veritabanı dosyası değil (bir aygıt, bir adlandırılmış boru ya da bir soket); "
      "yalnızca sıradan bir dosya açılır";
  struct Case {
    const char* name;
    std::string server;
    std::string message;
  };
  const Case cases[] = {
      {"a named pipe", fifo, "\"" + fifo + not_a_file},
      {"an endless device", "/dev/zero", "\"/dev/zero" + not_a_file},
      {"an empty device", "/dev/null", "\"/dev/null" + not_a_file},
      {"a folder", folder,
       "\"" + folder +
           "\" bir klasör, veritabanı dosyası değil: klasördeki veritabanı "
           "dosyasının kendisini yazın"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SignInMessage(c.server), c.message);
  }

  const std::string database = dir.File("gercek.db");
  test::TTestDatabase(database).Exec("CREATE TABLE T (X INTEGER)");
  EXPECT_EQ(SignInMessage(database), "(open)") << "a database file still opens";
}

}  // namespace
}  // namespace halvenk
