// The headless report: signs in with the data module's session, runs one list as the window
// runs it, and writes its rows as tab-separated text.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "data/ReportStatements.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Strings.h"

namespace halvenk {

struct TReportArguments {
  UString Server;
  UString User;
  TReportList List = TReportList::rlGss;
  // The date editors' texts; both start as today's date, as the editors do.
  UString From;
  UString To;
  // --xlsx: the workbook to export the list to (its extension becomes ".xlsx"); empty prints
  // the rows. --size: the screen the window is shown maximised on.
  UString Xlsx;
  int ScreenWidth = 1920;
  int ScreenHeight = 1080;
};

// The command line after the program name: --server S --user U --list gss|fatura|afet|rehber
// [--from dd.mm.yyyy] [--to dd.mm.yyyy] [--xlsx FILE [--size WxH]]. Raises EArgumentException
// naming what is wrong (an unknown or repeated option, a missing value, a value that is itself
// an option, an empty date); there is no option for the password. The values of --xlsx and
// --server keep their bytes (FileNameFromNative): a file name need not be UTF-8.
TReportArguments ParseReportArguments(const std::vector<std::string>& AArguments);

extern const char kReportUsage[];

// The text as a terminal can show it without being driven by it: tabs and line breaks as
// blanks (line feeds kept when asked), other controls (C0, DEL, C1) as "\xHH" and the
// bidirectional marks and overrides (U+061C, U+200E/F, U+2028..U+202E, U+2066..U+2069) as
// "\uHHHH". A backslash stays as it is.
UString VisibleText(UStringView AText, bool AKeepLineBreaks);

// A message as the tools print it on a terminal: a lone carriage return (which ends a line in a
// dialog) as a line feed, the rest shown by VisibleText with its line feeds kept. Every message
// the tools print goes through it, since a database text may be part of any of them.
UString TerminalText(UStringView AText);

// A header line of field names, then one line per row: each value as the list shows it (the
// grid's display text: texts as they are, numbers and date-times with the regional settings,
// NULL as nothing), tabs and line breaks inside a value turned into blanks, other controls
// escaped (VisibleText). UTF-8, lines ended by "\n".
void WriteReportRows(IDataSet& ADataset, std::ostream& AOut);

// Signs in and runs the list. A failed sign-in writes the sign-in's message to `AErr` (its
// carriage return as a line break) and returns 1; a failed run writes the default error
// handler's text and returns 1; otherwise the rows go to `AOut` and the result is 0, or 1 with
// OutputErrorMessage on `AErr` when `AOut` could not take them (a full disk, a closed stdout).
// A start date after the end date is noted on `AErr` (ReversedRangeNote) and runs as asked.
int RunReport(const TReportArguments& AArguments, UStringView APassword, std::ostream& AOut,
              std::ostream& AErr);

// "Liste yazılamadı (standart çıktı): <reason>" for the error number of a failed write.
UString OutputErrorMessage(int AErrorCode);

}  // namespace halvenk
