// The four report queries with their data sources, as the main window holds them, and the run
// routines' database side: bind the date texts and run, or open the directory once.
#pragma once

#include "data/ReportStatements.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace halvenk {

class TOraSession;

// Gives `query` the name, statements, fixed fields and parameters (type date-time, design
// values) of `list`. The query is closed.
void ConfigureReportQuery(TOraQuery& query, TReportList list);

// The four queries, configured, each with its data source. The session may be set later: the
// main window is created before the data module that owns the session.
class TReportQueries {
 public:
  explicit TReportQueries(TOraSession* session = nullptr);
  TReportQueries(const TReportQueries&) = delete;
  TReportQueries& operator=(const TReportQueries&) = delete;

  void SetSession(TOraSession* session);

  TOraQuery qr_gss, qr_fatura, qr_afet, qr_rehber;
  TDataSource ds_gss, ds_fatura, ds_afet, ds_rehber;

  TOraQuery& Query(TReportList list);
  TDataSource& DataSource(TReportList list);
};

// Steps 1 and 2 of a dated run: tar1 becomes `start_text` + " 00:00:00", tar2 `end_text` +
// " 23:59:59", texts that are converted when the statement runs.
void SetDateRange(TOraQuery& query, UStringView start_text, UStringView end_text);

// Steps 1 to 3 of a dated run: tar1 becomes `start_text` + " 00:00:00", tar2 `end_text` +
// " 23:59:59" (texts, converted when the statement runs), then the query is closed and
// executed anew. A failure leaves the query closed and reaches the caller.
void RunDatedQuery(TOraQuery& query, UStringView start_text, UStringView end_text);

// A start date after the end date gives an empty list: the note that says so, or an empty
// text when the range is in order or either text is not a date (the run reports that itself).
// The run goes on as asked; the window shows the note, the headless report prints it.
UString ReversedRangeNote(UStringView start_text, UStringView end_text);

// The directory: opened at its first run, then kept as read.
void RunDirectoryQuery(TOraQuery& query);

}  // namespace halvenk
