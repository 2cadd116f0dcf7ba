// The headless export: the list run and exported exactly as the window does it, in the window's
// own list page on the toolkit's offscreen platform, without a display.
#pragma once

#include <ostream>

#include "tools/ReportCommand.h"

namespace halvenk {

// Creates the window and its data module offscreen, shows the window as if maximised on a
// screen of the arguments' size, signs in, runs the list as its run routine does and exports
// its grid with ExportGridToXLSX to `AArguments.Xlsx`. Progress goes to `AErr` when
// `AProgress` is set (a terminal). Any failure writes its message to `AErr` and returns 1;
// success returns 0.
int RunReportExport(int& AArgc, char** AArgv, const TReportArguments& AArguments,
                    UStringView APassword, std::ostream& AErr, bool AProgress);

}  // namespace halvenk
