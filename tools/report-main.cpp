// halvenk-report: the four lists without the window (see ReportCommand.h).
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/db/ServerRoute.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/RegionalSettings.h"
#include "tools/ReportCommand.h"
#include "tools/ReportExport.h"

namespace {

// The password from HALVENK_PASSWORD, else typed on the terminal without echo; empty when
// there is neither (the database then refuses, if it wants one).
std::string ReadPassword() {
  if (const char* env = std::getenv("HALVENK_PASSWORD")) return env;
  int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY);
  if (tty < 0) return std::string();
  const char prompt[] = "Şifre: ";
  (void)!::write(tty, prompt, sizeof prompt - 1);
  termios saved{};
  const bool is_terminal = ::tcgetattr(tty, &saved) == 0;
  if (is_terminal) {
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(tty, TCSAFLUSH, &quiet);
  }
  std::string password;
  char c;
  while (::read(tty, &c, 1) == 1 && c != '\n' && c != '\r') password.push_back(c);
  if (is_terminal) ::tcsetattr(tty, TCSAFLUSH, &saved);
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
    std::cerr << "halvenk-report: " << e.what() << "\n" << halvenk::kReportUsage;
    return 2;
  }
  std::string password_utf8 = ReadPassword();
  halvenk::UString password = halvenk::FromUtf8(password_utf8);
  std::fill(password_utf8.begin(), password_utf8.end(), '\0');
  const int result = parsed.Xlsx.empty()
                         ? halvenk::RunReport(parsed, password, std::cout, std::cerr)
                         : halvenk::RunReportExport(argc, argv, parsed, password, std::cerr, ::isatty(2) != 0);
  halvenk::WipeText(password);
  return result;
}
