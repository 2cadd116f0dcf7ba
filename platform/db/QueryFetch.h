// One run of a query's statement, split over two threads so that a long statement never holds
// up the thread that shows its rows.
//
// Threads:
// - The fetch is made on the thread that owns the query (the user-interface thread). It takes a
//   copy of all the run needs: the statement texts, the parameter values (converted there, so a
//   date text that does not convert fails at once, as a run always did), the field list and the
//   session. After that the run touches nothing of the query, which may be closed, run again or
//   destroyed meanwhile.
// - Run is called once, on any one thread (a worker). It waits until no other run holds the
//   session (one run at a time per session), executes the statement and reads every row into
//   the fetch's own dataset, which no other thread touches while Run works on it.
// - Cancel, Cancelled and RowsFetched may be called from any thread at any time.
// - After Run has returned, the owning thread hands the rows to the query (TOraQuery::Adopt),
//   which is the only change the grid's data ever sees.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Variant.h"

namespace halvenk {

class TOraQuery;
class TOraSession;
namespace detail {
struct TSessionGate;
}

class TQueryFetch {
 public:
  // Raises EDatabaseError when the query has no session and EConvertError for a parameter text
  // that does not convert to its type.
  explicit TQueryFetch(TOraQuery& AQuery);
  ~TQueryFetch();
  TQueryFetch(const TQueryFetch&) = delete;
  TQueryFetch& operator=(const TQueryFetch&) = delete;

  // Executes and reads every row. A failure raises EDatabaseError with the client's message (a
  // lost link is let go as a query's run lets it go). After Cancel, Run returns without error
  // as soon as it notices (the statement stopped at the database, or the next rows), with
  // Cancelled() true and the rows read so far; a run cancelled while it waited for the session
  // or for a connection does not start the statement.
  void Run();

  // Asks the run to stop: the statement running now is stopped at the database (SQLCancel on
  // ODBC, sqlite3_interrupt on SQLite). Never blocks for longer than that call.
  void Cancel();
  bool Cancelled() const { return FCancelled.load(); }
  // Rows read so far, updated every few hundred rows while Run reads.
  int64_t RowsFetched() const { return FRowsFetched.load(std::memory_order_relaxed); }

  // The rows read, open once Run has succeeded. Only for the thread that runs, until Run has
  // returned; then for the owning thread.
  TMemDataSet& Rows() { return FRows; }

 private:
  void Fetch();

  std::shared_ptr<detail::TSessionGate> FGate;
  TOraSession* FSession;  // used only while the gate says the session is alive
  UString FName;
  std::vector<UString> FSql, FSqliteSql;
  std::vector<std::pair<UString, Variant>> FValues;  // each parameter's bound value
  std::vector<TFieldDef> FFieldDefs;                 // the query's fixed list, maybe empty
  TMemDataSet FRows;
  std::atomic<bool> FCancelled{false};
  std::atomic<int64_t> FRowsFetched{0};
};

}  // namespace halvenk
