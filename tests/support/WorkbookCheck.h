// Outside checks of a saved workbook: the strict ECMA-376 validator, a read-back with openpyxl
// that prints what a reader sees as lines to assert on, and a conversion to CSV by LibreOffice.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halvenk::test {

struct ToolResult {
  int status = -1;     // exit status; -1 when the command could not run
  std::string output;  // standard output and standard error
};

// Runs a shell command and collects its output.
ToolResult RunCommand(const std::string& command);
std::string ShellQuote(const std::string& text);

// A fresh folder under the system's temporary folder, removed with everything in it.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The strict validator (archive intact, every part well-formed and valid against the schemas).
ToolResult ValidateXlsx(const std::string& path);

// openpyxl's view of the workbook, one fact per line (see xlsx_dump.py for the forms):
//   sheet <title>                         props creator=<..> lastModifiedBy=<..> created=<iso>
//   modified=<iso> cell <ref> <type n|s|b|d|e> <value>   style <ref> font=.. fill=.. border=..
//   numfmt=.. align=.. protect=.. merge <range>                         col <min>:<max> width=<w>
//   hidden=<0|1> outline=<n> row <n> height=<h> custom=<0|1> hidden=<0|1> outline=<n>     freeze
//   <cell> outline summaryBelow=<0|1> summaryRight=<0|1>
// status != 0 when openpyxl could not open it.
ToolResult ReadBackXlsx(const std::string& path);
std::vector<std::string> Lines(const std::string& text);

// Passes when every expected line occurs in the read-back output; names the missing ones.
::testing::AssertionResult HasLines(const ToolResult& read_back,
                                    const std::vector<std::string>& expected);

// Checks a saved workbook with the validator and openpyxl and the given expected lines.
::testing::AssertionResult CheckSavedWorkbook(const std::string& path,
                                              const std::vector<std::string>& expected);

// LibreOffice headless is installed (`soffice` on PATH).
bool HaveLibreOffice();
// The first sheet as CSV (UTF-8, comma-separated, text quoted as needed) by LibreOffice;
// status != 0 when the conversion failed.
ToolResult ConvertToCsvWithLibreOffice(const std::string& path);

}  // namespace halvenk::test
