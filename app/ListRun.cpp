#include "app/ListRun.h"

#include <QAction>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "app/RunningNote.h"
#include "data/ResultViews.h"
#include "platform/db/Query.h"
#include "platform/db/QueryFetch.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/cxGridColumn.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtTextMeasurer.h"

namespace halvenk {

namespace {

// How often the note counts the rows fetched, milliseconds.
constexpr int kProgressInterval = 100;

TcxGridColumn* ColumnNamed(TcxGridTableView& AView, const UString& AName) {
  for (int i = 0; i < AView.ColumnCount(); ++i)
    if (AView.Columns(i)->Name == AName) return AView.Columns(i);
  return nullptr;
}

// What the clerk set on the view (column order and visibility, grouping, sorting, filters)
// changes the fitted widths (sort marks, group indents, the rows that pass the filter), so the
// measuring copy takes it over.
void CopyViewState(TcxGridDBTableView& AFrom, TcxGridDBTableView& ATo) {
  for (int i = 0; i < AFrom.ColumnCount(); ++i) {
    const TcxGridColumn& from = *AFrom.Columns(i);
    TcxGridColumn* to = ColumnNamed(ATo, from.Name);
    if (!to) continue;
    to->SetVisible(from.Visible());
    to->SetIndex(from.Index());
    if (const std::vector<UString>* values = AFrom.DataController().ColumnFilterValues(from))
      ATo.DataController().SetColumnFilter(*to, *values);
  }
  for (int g = 0; g < AFrom.GroupedColumnCount(); ++g)
    if (TcxGridColumn* to = ColumnNamed(ATo, AFrom.GroupedColumns(g)->Name)) to->SetGroupIndex(g);
  for (int s = 0; s < AFrom.SortedColumnCount(); ++s) {
    const TcxGridColumn& from = *AFrom.SortedColumns(s);
    if (TcxGridColumn* to = ColumnNamed(ATo, from.Name);
        to && to->SortOrder() == TcxDataSortOrder::soNone)
      to->SetSortOrder(from.SortOrder());
  }
}

}  // namespace

struct TListRunner::TList {
  TReportList List;
  TOraQuery* Query;
  TcxGridWidget* Grid;
  TcxGridDBTableView* View;
  TRunningNote* Note;
  std::vector<QAction*> Entries;
};

// One run, shared by the user-interface thread and its worker. Made on the user-interface
// thread; from the worker's start until it has ended, the worker alone touches Fetch, the
// measuring copy, Widths and Failure, and the user-interface thread reads them only after the
// worker's posted notice. List and Owner belong to the user-interface thread; Dropped is
// guarded by Lock.
struct TListRunner::TRun {
  TList* List = nullptr;
  TListRunner* Owner = nullptr;
  std::unique_ptr<TQueryFetch> Fetch;
  TDataSource MeasureSource;             // bound to the fetch's rows while they are measured
  std::unique_ptr<TcxGrid> MeasureGrid;  // a copy of the list's view, bound to MeasureSource
  TcxGridDBTableView* MeasureView = nullptr;
  // Each column's fitted width (for a column shown) and widest whole text, by name.
  struct TFitted {
    UString Name;
    int Width;
    int ContentWidth;
    bool Shown;
  };
  std::vector<TFitted> Widths;
  UString From, To;  // the range the run was asked for
  std::exception_ptr Failure;
  std::mutex Lock;
  bool Dropped = false;  // cancelled or left: the worker measures and posts nothing
  // Held while the worker measures with the toolkit's fonts; the runner's end waits for it,
  // so no worker measures once the toolkit may be gone.
  std::mutex MeasureLock;
};

TListRunner::TListRunner(QObject* AParent) : QObject(AParent), FTicker(new QTimer(this)) {
  FTicker->setInterval(kProgressInterval);
  QObject::connect(FTicker, &QTimer::timeout, this, [this] { ShowProgress(); });
}

TListRunner::~TListRunner() {
  if (FCurrent) FLeft.push_back(FCurrent);
  for (const std::weak_ptr<TRun>& left : FLeft) {
    std::shared_ptr<TRun> run = left.lock();
    if (!run) continue;
    {
      std::lock_guard lock(run->Lock);
      run->Dropped = true;
    }
    run->Owner = nullptr;
    run->Fetch->Cancel();
    std::lock_guard measured(run->MeasureLock);
  }
}

void TListRunner::AddList(TReportList AList, TOraQuery& AQuery, TcxGridWidget& AGrid,
                          TcxGridDBTableView& AView, QWidget& APage,
                          std::vector<QAction*> AEntries) {
  auto list = std::make_unique<TList>();
  list->List = AList;
  list->Query = &AQuery;
  list->Grid = &AGrid;
  list->View = &AView;
  list->Note = new TRunningNote(&APage, &AGrid);
  list->Note->OnCancel = [this] { Cancel(); };
  list->Entries = std::move(AEntries);
  FLists[AList] = std::move(list);
}

TOraQuery& TListRunner::Query(TReportList AList) const { return *FLists.at(AList)->Query; }

TRunningNote& TListRunner::Note(TReportList AList) const { return *FLists.at(AList)->Note; }

std::optional<TReportList> TListRunner::RunningList() const {
  if (!FCurrent) return std::nullopt;
  return FCurrent->List->List;
}

int64_t TListRunner::RowsFetched() const { return FCurrent ? FCurrent->Fetch->RowsFetched() : 0; }

void TListRunner::Start(TReportList AList, const UString& AFrom, const UString& ATo) {
  Cancel();
  TList& list = *FLists.at(AList);
  auto run = std::make_shared<TRun>();
  list.Note->Clear();
  {
    TScopeFail close_query([&] { list.Query->Close(); });
    run->Fetch = std::make_unique<TQueryFetch>(*list.Query);
  }
  TcxGrid& shown = list.Grid->Grid();
  run->MeasureGrid = std::make_unique<TcxGrid>();
  run->MeasureGrid->SetFont(shown.Font());
  run->MeasureGrid->SetSkinName(shown.SkinName());
  run->MeasureGrid->NativeStyle = shown.NativeStyle;
  run->MeasureView = &CreateResultView(*run->MeasureGrid, AList, run->MeasureSource);
  CopyViewState(*list.View, *run->MeasureView);
  run->List = &list;
  run->Owner = this;
  run->From = AFrom;
  run->To = ATo;

  shown.SetEnabled(false);  // the previous rows stay, greyed, under the note
  for (QAction* entry : list.Entries) entry->setEnabled(false);
  list.Note->ShowRunning(0);
  FCurrent = run;
  FTicker->start();
  std::thread(Work, std::move(run)).detach();
}

void TListRunner::Work(std::shared_ptr<TRun> ARun) {
  try {
    ARun->Fetch->Run();
    std::lock_guard measuring(ARun->MeasureLock);
    bool dropped;
    {
      std::lock_guard lock(ARun->Lock);
      dropped = ARun->Dropped;
    }
    if (!ARun->Fetch->Cancelled() && !dropped) {
      ARun->MeasureSource.SetDataSet(&ARun->Fetch->Rows());
      ARun->MeasureView->ApplyBestFit();
      // A column hidden by grouping keeps its widest whole text too, for when it comes back.
      for (int i = 0; i < ARun->MeasureView->ColumnCount(); ++i) {
        const TcxGridColumn* c = ARun->MeasureView->Columns(i);
        ARun->Widths.push_back(
            {c->Name, c->StoredWidth(), c->ContentWidth(), c->IsShownInHeader()});
      }
      ARun->MeasureSource.SetDataSet(nullptr);
      TQtTextMeasurer::ReleaseThreadFonts();
    }
  } catch (...) {
    ARun->Failure = std::current_exception();
  }
  // The application object outlives every runner, and a runner drops its run before it goes.
  std::lock_guard lock(ARun->Lock);
  if (ARun->Dropped) return;
  QMetaObject::invokeMethod(
      qApp,
      [ARun] {
        if (ARun->Owner) ARun->Owner->Finished(ARun);
      },
      Qt::QueuedConnection);
}

void TListRunner::Finished(const std::shared_ptr<TRun>& ARun) {
  if (ARun != FCurrent) return;
  FCurrent.reset();
  FTicker->stop();
  ARun->Owner = nullptr;
  TList& list = *ARun->List;
  if (ARun->Failure || ARun->Fetch->Cancelled()) {
    // A failed run leaves the list empty, as it always did; a run the session's end cancelled
    // leaves it empty too.
    list.Query->Close();
    Ended(list);
    if (!ARun->Failure) {
      list.Note->ShowCancelled();
      return;
    }
    try {
      std::rethrow_exception(ARun->Failure);
    } catch (...) {
      HandleException();
    }
    return;
  }
  TcxGridDBTableView& view = *list.View;
  view.BeginUpdate();
  list.Query->Adopt(*ARun->Fetch);
  for (const TRun::TFitted& fitted : ARun->Widths) {
    TcxGridColumn* c = ColumnNamed(view, fitted.Name);
    if (!c) continue;
    if (fitted.Shown) c->SetWidth(fitted.Width);
    c->SetContentWidth(fitted.ContentWidth);
  }
  view.EndUpdate();
  Ended(list);
  if (OnRowsShown) OnRowsShown(list.List, ARun->From, ARun->To);
  // The previous rows are freed on a thread of their own.
  auto previous = std::make_unique<TMemDataSet>();
  previous->Swap(ARun->Fetch->Rows());
  std::thread([rows = std::move(previous)] {}).detach();
}

void TListRunner::Ended(TList& AList) {
  AList.Grid->Grid().SetEnabled(true);
  for (QAction* entry : AList.Entries) entry->setEnabled(true);
  // The note's "İptal" goes with the run. When it had the focus, the list takes it, so that the
  // next key acts on the rows rather than on what the focus chain offers next (a date editor
  // with its text selected, which that key would replace).
  QWidget* focused = AList.Note->window()->focusWidget();
  const bool note_had_focus = focused && AList.Note->isAncestorOf(focused);
  AList.Note->Clear();
  if (note_had_focus) AList.Grid->setFocus(Qt::OtherFocusReason);
}

void TListRunner::Cancel() {
  if (!FCurrent) return;
  std::shared_ptr<TRun> run = std::move(FCurrent);
  FTicker->stop();
  {
    std::lock_guard lock(run->Lock);
    run->Dropped = true;
  }
  run->Owner = nullptr;
  run->Fetch->Cancel();  // SQLCancel or sqlite3_interrupt, from this thread
  FLeft.erase(std::remove_if(FLeft.begin(), FLeft.end(), [](const auto& w) { return w.expired(); }),
              FLeft.end());
  FLeft.push_back(run);
  TList& list = *run->List;
  list.Query->Close();
  Ended(list);
  list.Note->ShowCancelled();
}

void TListRunner::ShowProgress() {
  if (FCurrent) FCurrent->List->Note->ShowRunning(FCurrent->Fetch->RowsFetched());
}

void TListRunner::WaitForRun() {
  while (FCurrent) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace halvenk
