// bench-app [DATABASE]: the real program on a display (a virtual one, or Qt's offscreen platform).
//
// Start-up: the program block is started afresh five times as its own process (this program
// with --startup-child), from the moment before the process is spawned to the end of the first
// paint of the sign-in box, prefilled from the settings store as a user sees it. Loading the
// libraries, the toolkit, the fonts, the window and its lists and the prefill are all inside.
//
//   BENCH app.startup.signin.best <ms> ms
//   BENCH app.startup.signin.median <ms> ms
//
// The GSS list: signed in to the large demo database (1,000,000 visits; DATABASE, or
// bench-db-1m.db in the working folder, written first when missing), the GSS list is opened as
// its navigation item does, for the whole range of the database and for one month, three times
// each: the dated run (bind, close, execute and fetch), the best fit over all rows, and the time
// from then until the list's first paint has ended. Best of three, as the machine is shared.
//
//   BENCH app.gss.<range>.rows <n> rows
//   BENCH app.gss.<range>.query <s> s
//   BENCH app.gss.<range>.bestfit <s> s
//   BENCH app.gss.<range>.paint <s> s
//   BENCH app.gss.<range>.total <s> s
//
// Then the export of the whole range's list: the road from the "GSS Listesi" command to the
// closed file (the save dialog answered at once), and ExportGridToXLSX alone on the same grid.
//
//   BENCH app.gss.1m.all.export_road <s> s
//   BENCH app.gss.1m.all.export_only <s> s
//
// Then the GSS and the invoice list over every year as the clerk runs them, in the background:
// from the navigation item's click until the rows are in the grid and painted (the run's end
// waited for as the tools wait for it), and the longest stall of the window meanwhile: the
// largest gap between two ticks of a 5 ms timer of the user-interface thread, the handler's
// start, the final swap of rows and widths and the first paint included (target: 100 ms).
// Best time and longest stall over three runs each.
//
//   BENCH app.run.<list>.1m.all.rows <n> rows
//   BENCH app.run.<list>.1m.all.time <s> s
//   BENCH app.run.<list>.1m.all.stall_max <ms> ms
//
// Then the export of the invoice list over the whole range (2023-2026) as the clerk runs it:
// the "Fatura Listesi" command with its save dialog answered at once and its progress dialog
// on screen. A timer of 1 ms stands for the window's painting: the longest gap between two of
// its ticks from the confirmed save dialog to the command's end is the longest stall of the
// window (target <= 200 ms); the bar's fraction is compared with the elapsed fraction of the
// whole export at each change of the bar, before and after it (target <= 15 points). With
// HALVENK_BENCH_TIMELINE set, the bar's changes and the phases named are printed to stderr.
//
//   BENCH app.fatura.1m.all.export <s> s
//   BENCH app.fatura.1m.all.export_stall <ms> ms
//   BENCH app.fatura.1m.all.export_progress_gap <points> points
//
// HALVENK_BENCH_APP_ONLY=export runs the invoice export alone (no start-up, no GSS list).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/main.h"
#include "data/datamodul.h"
#include "export/grid/cxGridExportLink.h"
#include "platform/db/Query.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/QtStrings.h"
#include "tools/DemoDatabase.h"

extern char** environ;

namespace halvenk {
namespace {

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double Seconds(int64_t from, int64_t to) { return double(to - from) / 1e9; }

// Runs the event loop until `done` holds (or 30 s have passed).
template <class Done>
void WaitFor(Done done) {
  for (int64_t start = NowNs(); !done() && Seconds(start, NowNs()) < 30;)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Marks the end of the first paint of a widget: the time is taken once the paint event has been
// handled (and the window's backing store flushed with it).
class TPaintProbe : public QObject {
 public:
  explicit TPaintProbe(QWidget* target) { target->installEventFilter(this); }
  void Reset() {
    seen_ = false;
    done_ns = 0;
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QTimer::singleShot(0, [this] { done_ns = NowNs(); });
    }
    return false;
  }
  int64_t done_ns = 0;

 private:
  bool seen_ = false;
};

// --- start-up ------------------------------------------------------------------------------

int StartupChild(char** argv, int64_t spawned_ns) {
  std::unique_ptr<TPaintProbe> probe;
  int program_argc = 1;
  int code = RunProgram(
      program_argc, argv,
      [&] {
        WaitFor([&] { return probe->done_ns != 0; });
        std::printf("%lld\n", (long long)(probe->done_ns - spawned_ns));
        std::fflush(stdout);
        Application->Terminate();
      },
      [&] { probe = std::make_unique<TPaintProbe>(Form1->cxGroupBox1); });
  return code;
}

// Spawns this program as a start-up child and returns its figure in seconds (< 0 on failure).
double StartupOnce(const char* self) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const int64_t t0 = NowNs();
  std::string t0_text = std::to_string(t0);
  char* child_argv[] = {const_cast<char*>(self), const_cast<char*>("--startup-child"),
                        t0_text.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, self, &actions, nullptr, child_argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return -1;
  }
  std::string out;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty()) return -1;
  return std::strtod(out.c_str(), nullptr) / 1e9;
}

// --- the GSS list --------------------------------------------------------------------------

struct TRange {
  const char* name;
  TDateTime from, to;
};

// The export of the list shown: the command with its save dialog answered at once, then the
// export call alone on the same grid.
bool MeasureExport(const char* range) {
  QTemporaryDir dir;
  const QString road_file = dir.filePath(QStringLiteral("road"));
  QTimer answer;
  answer.setInterval(1);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(road_file);
      static_cast<QDialog*>(dialog)->accept();
    }
  });
  answer.start();
  const int64_t t0 = NowNs();
  Form1->GSSListesi1->trigger();
  const int64_t t1 = NowNs();
  answer.stop();
  if (!std::filesystem::exists((road_file + QStringLiteral(".xlsx")).toStdString())) {
    std::fprintf(stderr, "bench-app: the export command wrote nothing\n");
    return false;
  }
  const int64_t t2 = NowNs();
  ExportGridToXLSX(FromQString(dir.filePath(QStringLiteral("only"))), &Form1->cxGrid1->Grid());
  const int64_t t3 = NowNs();
  std::printf("BENCH app.gss.%s.export_road %.3f s\n", range, Seconds(t0, t1));
  std::printf("BENCH app.gss.%s.export_only %.3f s\n", range, Seconds(t2, t3));
  std::fflush(stdout);
  return true;
}

bool SignInTo(const std::string& database) {
  Form1->edt_server->SetText(FromUtf8(database));
  Form1->edt_username->SetText(u"hastane");
  Form1->m_login();
  if (Form1->cxGroupBox1->isVisible()) {
    std::fprintf(stderr, "bench-app: cannot sign in to %s\n", database.c_str());
    return false;
  }
  return true;
}

bool MeasureGss() {
  const TRange ranges[] = {{"1m.all", EncodeDate(2023, 1, 1), EncodeDate(2026, 12, 31)},
                           {"1m.month", EncodeDate(2023, 2, 1), EncodeDate(2023, 2, 28)}};
  TcxGridWidget& grid = *Form1->cxGrid1;
  TPaintProbe probe(grid.viewport());
  for (const TRange& range : ranges) {
    Form1->cxDateEdit1->SetDate(range.from);
    Form1->cxDateEdit2->SetDate(range.to);
    // Start from another page, as a user coming from the list shown after sign-in.
    Form1->cxPageControl1->SetActivePageIndex(3);
    WaitFor([] { return true; });
    double query = 1e300, bestfit = 1e300, paint = 1e300, total = 1e300;
    for (int run = 0; run < 3; ++run) {
      Form1->cxPageControl1->SetActivePageIndex(3);
      QCoreApplication::processEvents();
      probe.Reset();
      // dxNavBar1Item4Click, its steps timed one by one.
      const int64_t t0 = NowNs();
      Form1->cxPageControl1->SetActivePageIndex(0);
      RunDatedQuery(*Form1->qr_gss, Form1->cxDateEdit1->Text(), Form1->cxDateEdit2->Text());
      const int64_t t1 = NowNs();
      Form1->cxGrid1DBTableView1->ApplyBestFit();
      const int64_t t2 = NowNs();
      WaitFor([&] { return probe.done_ns != 0; });
      const int64_t t3 = probe.done_ns;
      if (t3 == 0) {
        std::fprintf(stderr, "bench-app: the list was not painted\n");
        return false;
      }
      query = std::min(query, Seconds(t0, t1));
      bestfit = std::min(bestfit, Seconds(t1, t2));
      paint = std::min(paint, Seconds(t2, t3));
      total = std::min(total, Seconds(t0, t3));
    }
    std::printf("BENCH app.gss.%s.rows %d rows\n", range.name, Form1->qr_gss->RecordCount());
    std::printf("BENCH app.gss.%s.query %.3f s\n", range.name, query);
    std::printf("BENCH app.gss.%s.bestfit %.3f s\n", range.name, bestfit);
    std::printf("BENCH app.gss.%s.paint %.3f s\n", range.name, paint);
    std::printf("BENCH app.gss.%s.total %.3f s\n", range.name, total);
    std::fflush(stdout);
    if (range.name == std::string("1m.all") && !MeasureExport(range.name)) return false;
  }
  return true;
}

// The largest gap between two ticks of a timer of the user-interface thread.
class TStallProbe {
 public:
  TStallProbe() {
    FTimer.setTimerType(Qt::PreciseTimer);
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      const int64_t now = NowNs();
      FLongest = std::max(FLongest, now - FLast);
      FLast = now;
    });
  }
  void Start() {
    FLongest = 0;
    FLast = NowNs();
    FTimer.start();
  }
  // The longest gap, the one up to now included, in milliseconds.
  double Stop() {
    FLongest = std::max(FLongest, NowNs() - FLast);
    FTimer.stop();
    return double(FLongest) / 1e6;
  }

 private:
  QTimer FTimer;
  int64_t FLast = 0;
  int64_t FLongest = 0;
};

bool MeasureBackgroundRuns() {
  struct TList {
    const char* name;
    void (TForm1::*click)(QObject*);
    TcxGridWidget* TForm1::*grid;
    TOraQuery* TForm1::*query;
  } lists[] = {{"gss", &TForm1::dxNavBar1Item4Click, &TForm1::cxGrid1, &TForm1::qr_gss},
               {"fatura", &TForm1::dxNavBar1Item3Click, &TForm1::cxGrid2, &TForm1::qr_fatura}};
  Form1->cxDateEdit1->SetDate(EncodeDate(2023, 1, 1));
  Form1->cxDateEdit2->SetDate(EncodeDate(2026, 12, 31));
  TStallProbe stalls;
  for (const TList& list : lists) {
    TPaintProbe probe((Form1->*list.grid)->viewport());
    double time = 1e300, stall = 0;
    for (int run = 0; run < 3; ++run) {
      Form1->cxPageControl1->SetActivePageIndex(3);
      WaitFor([] { return true; });
      probe.Reset();
      stalls.Start();
      const int64_t t0 = NowNs();
      InvokeHandler([&] { (Form1->*list.click)(nullptr); });
      Form1->WaitForRun();
      probe.Reset();  // the paint of the swapped rows, not the greyed ones before
      WaitFor([&] { return probe.done_ns != 0; });
      const int64_t end = probe.done_ns ? probe.done_ns : NowNs();
      stall = std::max(stall, stalls.Stop());
      if ((Form1->*list.query)->RecordCount() == 0) {
        std::fprintf(stderr, "bench-app: the %s list ran without rows\n", list.name);
        return false;
      }
      time = std::min(time, Seconds(t0, end));
    }
    std::printf("BENCH app.run.%s.1m.all.rows %d rows\n", list.name,
                (Form1->*list.query)->RecordCount());
    std::printf("BENCH app.run.%s.1m.all.time %.3f s\n", list.name, time);
    std::printf("BENCH app.run.%s.1m.all.stall_max %.1f ms\n", list.name, stall);
    std::fflush(stdout);
  }
  return true;
}

// --- the invoice list's export: stalls and progress -------------------------------------------

// What the clerk sees of an export while it runs: the bar's value and the phase it names, as
// they change, and the gaps between the window's chances to paint.
struct TExportWatch {
  int64_t start_ns = 0;
  int64_t last_tick_ns = 0;
  int64_t longest_stall_ns = 0;
  int64_t longest_stall_end_ns = 0;
  QProgressDialog* dialog = nullptr;
  // Every gap over 100 ms: where it ended, how long it was, and the bar's value before it.
  struct TStall {
    int64_t end_ns;
    int64_t length_ns;
    double value;
  };
  std::vector<TStall> stalls;
  struct TChange {
    int64_t ns;
    double value;  // points
    QString phase;
  };
  std::vector<TChange> changes;

  void Tick() {
    const int64_t now = NowNs();
    if (start_ns == 0) return;
    if (now - last_tick_ns > longest_stall_ns) {
      longest_stall_ns = now - last_tick_ns;
      longest_stall_end_ns = now;
    }
    if (now - last_tick_ns > 100'000'000)
      stalls.push_back({now, now - last_tick_ns, changes.empty() ? 0.0 : changes.back().value});
    last_tick_ns = now;
    if (!dialog) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w);
            d && d->objectName() == QStringLiteral("ExportProgress"))
          dialog = d;
      if (dialog) {
        Record(now);
        if (auto* bar = dialog->findChild<QProgressBar*>())
          QObject::connect(bar, &QProgressBar::valueChanged, dialog, [this] { Record(NowNs()); });
        QObject::connect(dialog, &QObject::destroyed, [this] { dialog = nullptr; });
      }
    }
  }
  void Record(int64_t now) {
    QString phase;
    if (auto* label = dialog->findChild<QLabel*>()) phase = label->text();
    // The bar's position in points of its range.
    const double range = std::max(1, dialog->maximum() - dialog->minimum());
    changes.push_back({now, 100.0 * (dialog->value() - dialog->minimum()) / range, phase});
  }
  // The largest difference, in points, between the bar and the elapsed fraction of [start, end].
  double LargestGap(int64_t end_ns) const {
    const double total = double(end_ns - start_ns);
    double gap = 0;
    double value = 0;
    int64_t from = start_ns;
    auto compare = [&](int64_t at) {
      gap = std::max(gap, std::abs(value - 100.0 * double(at - start_ns) / total));
    };
    for (const TChange& c : changes) {
      compare(from);
      compare(c.ns);
      value = std::max(c.value, 0.0);
      from = c.ns;
    }
    compare(from);
    compare(end_ns);
    return gap;
  }
};

bool MeasureInvoiceExport() {
  Form1->cxDateEdit1->SetDate(EncodeDate(2023, 1, 1));
  Form1->cxDateEdit2->SetDate(EncodeDate(2026, 12, 31));
  Form1->dxNavBar1Item3Click(nullptr);
  Form1->WaitForRun();
  const int rows = Form1->qr_fatura->RecordCount();
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("fatura"));
  TExportWatch watch;
  QTimer answer;
  answer.setInterval(1);
  answer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file);
      watch.start_ns = watch.last_tick_ns = NowNs();
      static_cast<QDialog*>(dialog)->accept();
      return;
    }
    watch.Tick();
  });
  answer.start();
  Form1->FaturaListesi1->trigger();
  const int64_t end_ns = NowNs();
  answer.stop();
  watch.longest_stall_ns = std::max(watch.longest_stall_ns, end_ns - watch.last_tick_ns);
  if (watch.start_ns == 0 ||
      !std::filesystem::exists((file + QStringLiteral(".xlsx")).toStdString())) {
    std::fprintf(stderr, "bench-app: the invoice export wrote nothing\n");
    return false;
  }
  if (std::getenv("HALVENK_BENCH_TIMELINE"))
    for (const TExportWatch::TChange& c : watch.changes)
      std::fprintf(stderr, "%8.3f s %5.1f %% %5.1f %% %s\n", Seconds(watch.start_ns, c.ns), c.value,
                   100.0 * double(c.ns - watch.start_ns) / double(end_ns - watch.start_ns),
                   c.phase.toUtf8().constData());
  if (std::getenv("HALVENK_BENCH_TIMELINE")) {
    std::fprintf(stderr, "longest stall ends at %.3f s\n",
                 Seconds(watch.start_ns, watch.longest_stall_end_ns));
    for (const TExportWatch::TStall& stall : watch.stalls)
      std::fprintf(stderr, "stall of %.0f ms ends at %.3f s, the bar at %.1f %%\n",
                   double(stall.length_ns) / 1e6, Seconds(watch.start_ns, stall.end_ns),
                   stall.value);
  }
  std::printf("BENCH app.fatura.1m.all.rows %d rows\n", rows);
  std::printf("BENCH app.fatura.1m.all.export %.3f s\n", Seconds(watch.start_ns, end_ns));
  std::printf("BENCH app.fatura.1m.all.export_stall %.0f ms (target <= 200 ms)\n",
              double(watch.longest_stall_ns) / 1e6);
  std::printf("BENCH app.fatura.1m.all.export_progress_gap %.1f points (target <= 15 points)\n",
              watch.LargestGap(end_ns));
  std::fflush(stdout);
  return true;
}

}  // namespace
}  // namespace halvenk

int main(int argc, char** argv) {
  using namespace halvenk;
  if (argc == 3 && std::string(argv[1]) == "--startup-child")
    return StartupChild(argv, std::strtoll(argv[2], nullptr, 10));
  if (argc > 2) {
    std::fprintf(stderr, "usage: bench-app [DATABASE]\n");
    return 2;
  }
  std::string database = argc == 2 ? argv[1] : "bench-db-1m.db";
  database = std::filesystem::absolute(database).string();
  try {
    if (!std::filesystem::exists(database)) {
      TDemoOptions options;
      options.Visits = 1000000;
      const int64_t t0 = NowNs();
      WriteDemoDatabase(database, options);
      std::printf("BENCH app.generate.1m %.1f s\n", Seconds(t0, NowNs()));
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "bench-app: %s\n", e.what());
    return 1;
  }

  // The children find the prefill in settings of their own, naming the database.
  QTemporaryDir config;
  if (!config.isValid()) return 1;
  QDir(config.path()).mkpath("Brintel");
  if (FILE* f = std::fopen((config.path() + "/Brintel/Corvala.conf").toUtf8().constData(), "w")) {
    std::fprintf(f, "[General]\nserver=\"%s\"\nusername=hastane\n", database.c_str());
    std::fclose(f);
  }
  setenv("XDG_CONFIG_HOME", config.path().toUtf8().constData(), 1);

  const bool export_only = std::getenv("HALVENK_BENCH_APP_ONLY") &&
                           std::string(std::getenv("HALVENK_BENCH_APP_ONLY")) == "export";
  std::vector<double> startups;
  for (int i = 0; i < (export_only ? 0 : 5); ++i) {
    double s = StartupOnce("/proc/self/exe");
    if (s < 0) {
      std::fprintf(stderr, "bench-app: the start-up child failed\n");
      return 1;
    }
    startups.push_back(s);
  }
  std::sort(startups.begin(), startups.end());
  if (!startups.empty()) {
    std::printf("BENCH app.startup.signin.best %.0f ms\n", startups.front() * 1000);
    std::printf("BENCH app.startup.signin.median %.0f ms\n", startups[startups.size() / 2] * 1000);
    std::fflush(stdout);
  }

  bool ok = false;
  int program_argc = 1;
  RunProgram(program_argc, argv, [&] {
    WaitFor([] { return Form1->windowHandle() && Form1->windowHandle()->isExposed(); });
    ok = export_only ? SignInTo(database) && MeasureInvoiceExport()
                     : SignInTo(database) && MeasureGss() && MeasureBackgroundRuns() &&
                           MeasureInvoiceExport();
    Application->Terminate();
  });
  return ok ? 0 : 1;
}
