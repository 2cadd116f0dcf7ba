// A list's run off the user-interface thread. The statement is executed, its rows fetched and
// the columns' fitted widths measured on a worker; when the run ends, the user-interface thread
// only swaps the finished rows into the query and the widths into the view. Meanwhile the
// window works as usual; the list's page shows its note with the rows fetched so far and an
// "İptal" button over its previous rows, greyed, and the entries that copy from or export the
// list are disabled.
//
// Threads: the runner, the lists it knows (queries, grids, views, notes, entries) and every
// call below belong to the user-interface thread. A worker touches only what its run owns: the
// query's fetch (QueryFetch.h: its own rows, the session while it holds it) and a measuring copy
// of the view made for it, bound to those rows. Nothing the grid reads is written by a worker.
//
// One run at a time: starting a list while one runs cancels the running one first. A cancel
// stops the statement at the database (from this thread) and does not wait for the worker: its
// result is dropped when it ends, so a worker still waiting for a reconnect is simply abandoned.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "data/ReportStatements.h"
#include "platform/rtl/Strings.h"

class QAction;
class QTimer;

namespace halvenk {

class TOraQuery;
class TcxGridWidget;
class TcxGridDBTableView;
class TRunningNote;

class TListRunner : public QObject {
 public:
  explicit TListRunner(QObject* AParent = nullptr);
  // Cancels the run in flight; its worker's result is dropped. Waits only for a worker that is
  // measuring with the toolkit's fonts (a short while), never for a statement.
  ~TListRunner() override;

  // Makes a list runnable: its query, the grid and view that show it, the page that carries
  // its note, and the menu entries that copy from or export it.
  void AddList(TReportList AList, TOraQuery& AQuery, TcxGridWidget& AGrid,
               TcxGridDBTableView& AView, QWidget& APage, std::vector<QAction*> AEntries);

  // Starts a run of the list with the parameter values its query holds, after cancelling the
  // run in flight. The values are converted here: a text that does not convert raises
  // EConvertError, and so does a query without a session raise EDatabaseError, with the list
  // left empty, as a run that fails at once always left it. A failure of the run itself is
  // shown by the default error handler when the run ends, and the list is then empty.
  // AFrom and ATo are the range the run was asked for, handed back to OnRowsShown.
  void Start(TReportList AList, const UString& AFrom = {}, const UString& ATo = {});
  // Cancels the run in flight: the statement is stopped at the database, the list is empty and
  // its page says the run was cancelled. Nothing happens when no list runs.
  void Cancel();

  bool Running() const { return FCurrent != nullptr; }
  std::optional<TReportList> RunningList() const;
  // Rows the run in flight has fetched so far (0 when none runs).
  int64_t RowsFetched() const;

  // Returns once no run is in flight: the run's rows are in its list (or its failure was shown,
  // or it was cancelled). Events are handled meanwhile. The one way for a program without a
  // user (the headless report, tests, benchmarks) to wait for a run it started.
  void WaitForRun();

  TRunningNote& Note(TReportList AList) const;
  TOraQuery& Query(TReportList AList) const;

  // Called on the user-interface thread once a run's rows and widths are in its list, with the
  // range the run was started with; not called for a run that failed or was cancelled.
  std::function<void(TReportList AList, const UString& AFrom, const UString& ATo)> OnRowsShown;

 private:
  struct TList;
  struct TRun;
  void Finished(const std::shared_ptr<TRun>& ARun);
  void Ended(TList& AList);  // the list's page and entries as when nothing runs
  void ShowProgress();
  static void Work(std::shared_ptr<TRun> ARun);

  std::map<TReportList, std::unique_ptr<TList>> FLists;
  std::shared_ptr<TRun> FCurrent;
  std::vector<std::weak_ptr<TRun>> FLeft;  // cancelled runs whose worker may still be at work
  QTimer* FTicker;
};

}  // namespace halvenk
