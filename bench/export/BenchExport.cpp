// Exports W(N), the GSS list's shape, the way a clerk does: a grid with the GSS list's view
// (the window's own definition) bound to an in-memory dataset of N generated rows, opened and
// fitted by best fit with the toolkit's text measurer (offscreen), then ExportGridToXLSX.
// Prints
//   BENCH export.gss.<N> <seconds> s          the export call, from the grid to the closed file
//   BENCH export.gss.<N>.rss <MiB> MiB        peak resident memory minus what the process held
//                                             just before the export
//   BENCH export.gss.<N>.cpu <seconds> s      processor time of the export (all threads)
// usage: bench-export N [OUT.xlsx]   (without OUT the file goes to the temporary folder and is
// removed); bench/export/check-export OUT N checks the values against the generator.
#include <sys/resource.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "data/ResultViews.h"
#include "export/grid/cxGridExportLink.h"
#include "platform/ui/QtTextMeasurer.h"

extern "C" {
#include "wgen.h"
}

using namespace halvenk;

namespace {

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The GSS query's fields, filled with the generator's rows; empty texts are NULL, as the
// hospital's database returns them.
std::unique_ptr<TMemDataSet> Generate(long AN) {
  auto ds = std::make_unique<TMemDataSet>(ReportDefinition(TReportList::rlGss).Fields);
  ds->Reserve(size_t(AN));
  wrng g = {W_SEED};
  static wrow r;
  for (long i = 0; i < AN; ++i) {
    w_gen_row(&g, &r);
    for (int c = 0; c < W_NCOLS; ++c) {
      if (!r.v[c]) ds->AppendNumber(c, r.num[c]);
      else if (r.v[c][0]) ds->AppendUtf8(c, r.v[c]);
      else ds->AppendNull(c);
    }
  }
  ds->ShrinkToFit();
  return ds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: bench-export N [OUT.xlsx]\n");
    return 2;
  }
  const long n = std::atol(argv[1]);
  if (n < 0 || n > dxSpreadSheetMaxRowCount - 2) {
    std::fprintf(stderr, "bench-export: N must be 0..%d\n", dxSpreadSheetMaxRowCount - 2);
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  TQtTextMeasurer::Install();
  const std::string out =
      argc == 3 ? argv[2] : "/tmp/bench-export-" + std::to_string(getpid()) + ".xlsx";
  try {
    auto dataset = Generate(n);
    TDataSource source(dataset.get());
    TcxGrid grid;
    TcxGridDBTableView& view = CreateResultView(grid, TReportList::rlGss, source);
    grid.SetSize(1366, 600);  // the GSS page of a maximised window
    dataset->Open();
    view.ApplyBestFit();
    const double rss_before = ResidentMiB();
    const double cpu_before = ProcessorSeconds();
    const double t0 = w_now();
    ExportGridToXLSX(FromUtf8(out), &grid);
    const double t1 = w_now();
    std::printf("BENCH export.gss.%ld %.3f s\n", n, t1 - t0);
    std::printf("BENCH export.gss.%ld.rss %.1f MiB\n", n, PeakResidentMiB() - rss_before);
    std::printf("BENCH export.gss.%ld.cpu %.3f s\n", n, ProcessorSeconds() - cpu_before);
  } catch (const Exception& e) {
    std::fprintf(stderr, "bench-export: %s\n", e.what());
    return 1;
  }
  if (argc == 2) std::remove(out.c_str());
  return 0;
}
