/*
 * Runs outside tools on a saved workbook through the shell and turns what they report into gtest
 * assertions. RunCommand is the only way to the shell: every other helper builds its command from
 * ShellQuote'd pieces and gets back an exit status and the merged output. CheckSavedWorkbook runs
 * the validator first and reads the workbook back only if the validator accepts it, so a refused
 * archive is reported in the validator's own words. HasLines then looks for each expected line
 * anywhere in the read-back output. ConvertToCsvWithLibreOffice works inside a TTempDir, whose
 * destructor removes the CSV and the LibreOffice profile when the call returns.
 */
#include "support/WorkbookCheck.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "support/ZipReader.h"

namespace halvenk::test {

ToolResult RunCommand(const std::string& command) {
  ToolResult r;
  // Appending 2>&1 sends standard error into the same pipe, so a tool's complaints end up in
  // output next to its normal text.
  std::string full = command + " 2>&1";
  FILE* pipe = popen(full.c_str(), "r");
  // When popen fails, the result keeps its default status of -1 and an empty output.
  if (!pipe) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
  int status = pclose(pipe);
  // A child killed by a signal has no exit code, so it reports -1, the same as a command that
  // could not start.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string ShellQuote(const std::string& text) {
  std::string q = "'";
  for (char c : text) {
    // Inside single quotes only the quote itself is special. It closes the quote, adds an escaped
    // quote and reopens, so it's becomes 'it'\''s'.
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

TTempDir::TTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "halvenk-test-XXXXXX").string();
  // mkdtemp replaces the six X's in place, which is why the pattern is passed as writable data and
  // then kept as the path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TTempDir::~TTempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  std::filesystem::remove_all(path_, ec);
}

ToolResult ValidateXlsx(const std::string& path) {
  return RunCommand(ShellQuote(HALVENK_XLSX_VALIDATE) + " " + ShellQuote(path));
}

ToolResult ReadBackXlsx(const std::string& path) {
  std::string script = std::string(HALVENK_SOURCE_DIR) + "/tests/support/xlsx_dump.py";
  return RunCommand(ShellQuote(HALVENK_PYTHON) + " " + ShellQuote(script) + " " + ShellQuote(path));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

::testing::AssertionResult HasLines(const ToolResult& read_back,
                                    const std::vector<std::string>& expected) {
  if (read_back.status != 0)
    return ::testing::AssertionFailure() << "openpyxl could not read the workbook:\n"
                                         << read_back.output;
  std::vector<std::string> got = Lines(read_back.output);
  std::string missing;
  for (const std::string& line : expected)
    if (std::find(got.begin(), got.end(), line) == got.end()) missing += "\n  " + line;
  if (missing.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "read-back lacks:" << missing << "\nread-back was:\n"
                                       << read_back.output;
}

::testing::AssertionResult CheckSavedWorkbook(const std::string& path,
                                              const std::vector<std::string>& expected) {
  ToolResult valid = ValidateXlsx(path);
  if (valid.status != 0)
    return ::testing::AssertionFailure() << "the validator refused " << path << ":\n"
                                         << valid.output;
  return HasLines(ReadBackXlsx(path), expected);
}

bool HaveLibreOffice() { return RunCommand("command -v soffice").status == 0; }

ToolResult ConvertToCsvWithLibreOffice(const std::string& path) {
  // HOME and the user installation both point into this folder, so each conversion starts from a
  // fresh LibreOffice profile and leaves none behind. timeout stops a hung soffice after 180
  // seconds.
  TTempDir dir;
  // Filter options: comma, double quote, UTF-8 (76), start at line 1.
  std::string command = "cd " + ShellQuote(dir.path()) + " && HOME=" + ShellQuote(dir.path()) +
                        " timeout 180 soffice -env:UserInstallation=file://" + dir.path() +
                        "/profile --headless --norestore --convert-to " +
                        ShellQuote("csv:Text - txt - csv (StarCalc):44,34,76,1") + " --outdir " +
                        ShellQuote(dir.path()) + " " + ShellQuote(path);
  ToolResult run = RunCommand(command);
  // LibreOffice names its output after the input's stem, so /x/book.xlsx becomes book.csv in dir.
  std::string stem = std::filesystem::path(path).stem().string();
  std::string csv = dir.File(stem + ".csv");
  ToolResult r;
  if (run.status != 0 || !std::filesystem::exists(csv)) {
    // A zero exit that produced no CSV still counts as a failure and is reported as status 1. A
    // non-zero exit keeps its own status.
    r.status = run.status == 0 ? 1 : run.status;
    r.output = run.output;
    return r;
  }
  r.status = 0;
  r.output = ReadFileBytes(csv);
  return r;
}

}  // namespace halvenk::test
