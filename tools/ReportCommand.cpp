#include "tools/ReportCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "data/datamodul.h"
#include "platform/grid/cxGrid.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileErrors.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"

namespace halvenk {

const char kReportUsage[] =
    "usage: halvenk-report --server S --user U --list gss|fatura|afet|rehber "
    "[--from dd.mm.yyyy] [--to dd.mm.yyyy] [--xlsx FILE [--size WxH]]\n"
    "With --xlsx the list is exported as the window exports it, laid out as the window shows\n"
    "it maximised on a screen of WxH pixels (default 1920x1080).\n"
    "The password comes from HALVENK_PASSWORD or is asked for on the terminal.\n";

TReportArguments ParseReportArguments(const std::vector<std::string>& AArguments) {
  TReportArguments result;
  // Today in the regional short date, which is what the conversion of the run reads back.
  result.From = result.To = DateToStr(Date());
  bool server = false, user = false, list = false;
  std::vector<std::string> seen;
  for (size_t i = 0; i < AArguments.size(); ++i) {
    const std::string& option = AArguments[i];
    if (option != "--server" && option != "--user" && option != "--list" && option != "--from" &&
        option != "--to" && option != "--xlsx" && option != "--size")
      throw EArgumentException(Format(u"Unknown argument '%s'", {FromUtf8(option)}));
    if (i + 1 >= AArguments.size())
      throw EArgumentException(Format(u"%s needs a value", {FromUtf8(option)}));
    // A value that looks like an option means the option's own value was left out.
    if (AArguments[i + 1].rfind("--", 0) == 0)
      throw EArgumentException(Format(u"%s needs a value, not the option '%s'",
                                      {FromUtf8(option), FromUtf8(AArguments[i + 1])}));
    if (std::find(seen.begin(), seen.end(), option) != seen.end())
      throw EArgumentException(Format(u"%s is given more than once", {FromUtf8(option)}));
    seen.push_back(option);
    // A file's name keeps its bytes, UTF-8 or not (see FileNameFromNative).
    const bool path = option == "--xlsx" || option == "--server";
    const UString value = path ? FileNameFromNative(AArguments[++i]) : FromUtf8(AArguments[++i]);
    if ((option == "--from" || option == "--to") && Trim(value).empty())
      throw EArgumentException(
          Format(u"%s needs a date (dd.mm.yyyy), not an empty text", {FromUtf8(option)}));
    if (option == "--server") {
      result.Server = value;
      server = true;
    } else if (option == "--user") {
      result.User = value;
      user = true;
    } else if (option == "--from") {
      result.From = value;
    } else if (option == "--to") {
      result.To = value;
    } else if (option == "--xlsx") {
      if (value.empty()) throw EArgumentException(u"--xlsx needs a file name");
      result.Xlsx = value;
    } else if (option == "--size") {
      const size_t x = value.find(u'x');
      int64_t width = 0, height = 0;
      if (x == UString::npos || !TryStrToInt64(UStringView(value).substr(0, x), width) ||
          !TryStrToInt64(UStringView(value).substr(x + 1), height) || width < 200 || height < 200 ||
          width > 16384 || height > 16384)
        throw EArgumentException(
            Format(u"--size '%s' is not WxH (200 to 16384 pixels each)", {value}));
      result.ScreenWidth = int(width);
      result.ScreenHeight = int(height);
    } else {
      static const std::pair<const char16_t*, TReportList> lists[] = {
          {u"gss", TReportList::rlGss},
          {u"fatura", TReportList::rlFatura},
          {u"afet", TReportList::rlAfet},
          {u"rehber", TReportList::rlRehber}};
      list = false;
      for (const auto& [name, kind] : lists) {
        if (value == name) {
          result.List = kind;
          list = true;
        }
      }
      if (!list)
        throw EArgumentException(
            Format(u"Unknown list '%s' (gss, fatura, afet or rehber)", {value}));
    }
  }
  if (!server) throw EArgumentException(u"--server is missing");
  if (!user) throw EArgumentException(u"--user is missing");
  if (!list) throw EArgumentException(u"--list is missing");
  return result;
}

namespace {

// Characters that would act on a terminal instead of being shown: C0 and C1 controls, DEL,
// and the marks and overrides that reorder bidirectional text.
bool ActsOnTerminal(char16_t AChar) {
  return AChar < 0x20 || (AChar >= 0x7F && AChar <= 0x9F) || AChar == 0x061C || AChar == 0x200E ||
         AChar == 0x200F || (AChar >= 0x2028 && AChar <= 0x202E) ||
         (AChar >= 0x2066 && AChar <= 0x2069);
}

// Converted whole, so a character outside the basic plane (a surrogate pair) stays one.
void WriteField(std::string& ALine, UStringView AText) {
  ALine.append(ToUtf8(VisibleText(AText, false)));
}

}  // namespace

// A lone carriage return ends a line in a dialog; on a terminal it would return to the start
// of the same line and hide what came before. Other controls are shown escaped.
UString TerminalText(UStringView AText) {
  UString lines;
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == u'\r' && (i + 1 >= AText.size() || AText[i + 1] != u'\n'))
      lines.push_back(u'\n');
    else lines.push_back(AText[i]);
  }
  return VisibleText(lines, true);
}

UString VisibleText(UStringView AText, bool AKeepLineBreaks) {
  UString out;
  out.reserve(AText.size());
  for (char16_t c : AText) {
    if (c == u'\n' && AKeepLineBreaks) {
      out.push_back(c);
    } else if (c == u'\t' || c == u'\r' || c == u'\n') {
      out.push_back(u' ');
    } else if (ActsOnTerminal(c)) {
      char escaped[8];
      int n = c <= 0xFF ? std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(c))
                        : std::snprintf(escaped, sizeof escaped, "\\u%04X", unsigned(c));
      out.append(FromLatin1(std::string_view(escaped, size_t(n))));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

void WriteReportRows(IDataSet& ADataset, std::ostream& AOut) {
  // The values are the list's own display texts: a table view over the dataset with a column
  // for each field, whose data controller gives every cell the text the window shows. The data
  // source outlives the grid, whose data controller leaves it as the grid is destroyed.
  TDataSource source(&ADataset);
  TcxGrid grid;
  auto& view = grid.AddLevel().CreateView<TcxGridDBTableView>();
  std::vector<const TcxGridColumn*> columns;
  for (int f = 0; f < ADataset.FieldCount(); ++f) {
    TcxGridDBColumn& column = view.CreateColumn();
    column.DataBinding().SetFieldName(ADataset.FieldDef(f).Name);
    columns.push_back(&column);
  }
  view.DataController().SetDataSource(&source);
  const TcxGridDataController& controller = view.DataController();
  std::string line;
  for (int f = 0; f < ADataset.FieldCount(); ++f) {
    if (f) line.push_back('\t');
    WriteField(line, ADataset.FieldDef(f).Name);
  }
  line.push_back('\n');
  AOut << line;
  for (int r = 0; r < ADataset.RecordCount(); ++r) {
    line.clear();
    for (int f = 0; f < ADataset.FieldCount(); ++f) {
      if (f) line.push_back('\t');
      WriteField(line, controller.DisplayTexts(r, *columns[size_t(f)]));
    }
    line.push_back('\n');
    AOut << line;
  }
}

int RunReport(const TReportArguments& AArguments, UStringView APassword, std::ostream& AOut,
              std::ostream& AErr) {
  Tdm module;
  TReportQueries queries(&module.OraSession1);
  try {
    SignIn(module.OraSession1, AArguments.Server, AArguments.User, APassword);
  } catch (const Exception& e) {
    AErr << ToUtf8(TerminalText(SignInFailureText(e))) << '\n';
    return 1;
  }
  TOraQuery& query = queries.Query(AArguments.List);
  try {
    if (AArguments.List == TReportList::rlRehber) {
      RunDirectoryQuery(query);
    } else {
      const UString reversed = ReversedRangeNote(AArguments.From, AArguments.To);
      if (!reversed.empty()) AErr << "halvenk-report: " << ToUtf8(reversed) << '\n';
      RunDatedQuery(query, AArguments.From, AArguments.To);
    }
  } catch (const Exception& e) {
    AErr << ToUtf8(TerminalText(ErrorDisplayText(e.Message))) << '\n';
    return 1;
  }
  errno = 0;
  WriteReportRows(query, AOut);
  AOut.flush();
  if (AOut) return 0;
  // The stream keeps no error number; the failed write that set its bad bit left it here.
  const int error = errno;
  AErr << "halvenk-report: " << ToUtf8(OutputErrorMessage(error)) << '\n';
  return 1;
}

UString OutputErrorMessage(int AErrorCode) {
  UString reason = AErrorCode == EBADF ? U("standart çıktı kapalı")
                   : AErrorCode == 0   ? U("yazma başarısız")
                                       : FileErrorReason(AErrorCode);
  return U("Liste yazılamadı (standart çıktı): ") + reason;
}

}  // namespace halvenk
