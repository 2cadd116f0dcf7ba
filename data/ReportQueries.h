// The four report queries with their data sources, as the main window holds them, and the run
// routines' database side: bind the date texts and run, or open the directory once.
#pragma once

#include "data/ReportStatements.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace halvenk {

class TOraSession;

// Gives `AQuery` the name, statements, fixed fields and parameters (type date-time, design
// values) of `AList`. The query is closed.
void ConfigureReportQuery(TOraQuery& AQuery, TReportList AList);

// The four queries, configured, each with its data source. The session may be set later: the
// main window is created before the data module that owns the session.
class TReportQueries {
 public:
  explicit TReportQueries(TOraSession* ASession = nullptr);
  TReportQueries(const TReportQueries&) = delete;
  TReportQueries& operator=(const TReportQueries&) = delete;

  void SetSession(TOraSession* ASession);

  TOraQuery qr_gss, qr_fatura, qr_afet, qr_rehber;
  TDataSource ds_gss, ds_fatura, ds_afet, ds_rehber;

  TOraQuery& Query(TReportList AList);
  TDataSource& DataSource(TReportList AList);
};

// Binds a dated list's range as the clerk typed it: tar1 becomes `AStartText` + " 00:00:00",
// tar2 `AEndText` + " 23:59:59". They stay texts until the statement runs, so a text that is
// not a date fails the run with the conversion message, and the range takes in whole days.
void SetDateRange(TOraQuery& AQuery, UStringView AStartText, UStringView AEndText);

// Binds the range as SetDateRange does, then closes the query and executes it anew, so every
// run fetches the rows afresh. A failure leaves the query closed and reaches the caller.
void RunDatedQuery(TOraQuery& AQuery, UStringView AStartText, UStringView AEndText);

// A start date after the end date gives an empty list: the note that says so, or an empty
// text when the range is in order or either text is not a date (the run reports that itself).
// The run goes on as asked; the window shows the note, the headless report prints it.
UString ReversedRangeNote(UStringView AStartText, UStringView AEndText);

// The directory: opened at its first run, then kept as read.
void RunDirectoryQuery(TOraQuery& AQuery);

}  // namespace halvenk
