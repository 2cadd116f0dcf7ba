// halvenk-report: the four lists without the window (see ReportCommand.h).
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <iterator>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/db/ServerRoute.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Signals.h"
#include "platform/ui/RegionalSettings.h"
#include "tools/ReportCommand.h"
#include "tools/ReportExport.h"

namespace {

// The terminal while echo is off: a signal handler puts it back before the signal's default
// action ends (or stops) the program, so Ctrl-C at the prompt leaves a terminal that echoes.
int g_tty = -1;
termios g_saved{};
termios g_quiet{};
volatile sig_atomic_t g_quiet_active = 0;
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU};

void RestoreTerminal(int ASignal) {
  const int saved_errno = errno;
  if (g_quiet_active) {
    ::tcsetattr(g_tty, TCSANOW, &g_saved);
    (void)!::write(g_tty, "\n", 1);
  }
  // The default action: ends the program, or stops it until it is continued.
  halvenk::RaiseWithDefaultAction(ASignal);
  // Continued after a stop: echo off again and this handler back in place.
  struct sigaction again {};
  again.sa_handler = RestoreTerminal;
  ::sigaction(ASignal, &again, nullptr);
  if (g_quiet_active) ::tcsetattr(g_tty, TCSANOW, &g_quiet);
  errno = saved_errno;
}

// Overwrites bytes so that the compiler cannot drop the stores as dead.
void Wipe(char* AData, size_t ASize) {
  volatile char* p = AData;
  for (size_t i = 0; i < ASize; ++i) p[i] = 0;
}

// The password from HALVENK_PASSWORD, else typed on the terminal without echo; empty when
// there is neither (the database then refuses, if it wants one). The variable is wiped and
// taken out of the environment once read, so no child process and no /proc reader sees it;
// the typed password goes into one buffer of fixed size, so no copy is left behind.
std::string ReadPassword() {
  std::string password;
  password.reserve(1024);
  if (char* env = std::getenv("HALVENK_PASSWORD")) {
    password.assign(env, std::min<size_t>(std::strlen(env), password.capacity()));
    Wipe(env, std::strlen(env));
    ::unsetenv("HALVENK_PASSWORD");
    return password;
  }
  int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return password;
  const char prompt[] = "Şifre: ";
  (void)!::write(tty, prompt, sizeof prompt - 1);
  const bool is_terminal = ::tcgetattr(tty, &g_saved) == 0;
  struct sigaction handler {
  }, previous[std::size(kSignals)];
  handler.sa_handler = RestoreTerminal;
  sigemptyset(&handler.sa_mask);
  if (is_terminal) {
    g_tty = tty;
    g_quiet = g_saved;
    g_quiet.c_lflag &= ~tcflag_t(ECHO);
    for (size_t i = 0; i < std::size(kSignals); ++i)
      ::sigaction(kSignals[i], &handler, &previous[i]);
    g_quiet_active = 1;
    ::tcsetattr(tty, TCSAFLUSH, &g_quiet);
  }
  char c;
  while (password.size() < password.capacity() && ::read(tty, &c, 1) == 1 && c != '\n' && c != '\r')
    password.push_back(c);
  c = 0;
  if (is_terminal) {
    ::tcsetattr(tty, TCSAFLUSH, &g_saved);
    g_quiet_active = 0;
    for (size_t i = 0; i < std::size(kSignals); ++i)
      ::sigaction(kSignals[i], &previous[i], nullptr);
  }
  (void)!::write(tty, "\n", 1);
  ::close(tty);
  return password;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  halvenk::InstallRegionalSettings();  // the regional settings come from the environment
  std::vector<std::string> arguments(argv + 1, argv + argc);
  halvenk::TReportArguments parsed;
  try {
    parsed = halvenk::ParseReportArguments(arguments);
  } catch (const halvenk::Exception& e) {
    std::cerr << "halvenk-report: " << halvenk::ToUtf8(halvenk::TerminalText(e.Message)) << "\n"
              << halvenk::kReportUsage;
    return 2;
  }
  std::string password_utf8 = ReadPassword();
  halvenk::UString password = halvenk::FromUtf8(password_utf8);
  Wipe(password_utf8.data(), password_utf8.size());
  const int result =
      parsed.Xlsx.empty()
          ? halvenk::RunReport(parsed, password, std::cout, std::cerr)
          : halvenk::RunReportExport(argc, argv, parsed, password, std::cerr, ::isatty(2) != 0);
  halvenk::WipeText(password);
  return result;
}
