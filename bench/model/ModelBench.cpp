// Fills N rows of 11 styled cells (texts from small pools, whole numbers, amounts, dates) the
// way the export provider does, row by row in increasing column order, and reports the time
// and the memory the workbook takes per cell.
//
//   bench-model [N]    (default 1000000)
//
// Prints BENCH lines: fill seconds (wall clock and processor time), pack seconds, revisit
// nanoseconds per look-up, resident bytes per cell (growth of the process while filling, divided by
// the cells) and the peak resident size.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "export/workbook/dxSpreadSheetCore.h"

using namespace halvenk;

namespace {

// Resident set size and its peak, in bytes, from /proc/self/status.
void Resident(size_t& ACurrent, size_t& APeak) {
  std::ifstream status("/proc/self/status");
  std::string line;
  ACurrent = APeak = 0;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) ACurrent = std::stoull(line.substr(6)) * 1024;
    if (line.rfind("VmHWM:", 0) == 0) APeak = std::stoull(line.substr(6)) * 1024;
  }
}

// Processor time of the process (user and system), which other load on the machine does not
// inflate as it does the wall-clock time.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Seconds(std::chrono::steady_clock::time_point AFrom) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - AFrom).count();
}

}  // namespace

int main(int argc, char** argv) {
  long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
  if (rows <= 0) {
    std::fprintf(stderr, "usage: bench-model [rows]\n");
    return 2;
  }
  const int columns = 11;
  size_t rssBefore, peakBefore;
  Resident(rssBefore, peakBefore);

  auto book = std::make_unique<TdxCustomSpreadSheet>();
  TdxSpreadSheetTableView& sheet = *book->GetActiveSheetAsTable();
  TdxSpreadSheetCellStyles& styles = book->CellStyles();

  // A few styles as a grid export registers them: header, odd and even rows, a date column.
  std::vector<TdxSpreadSheetCellStyleHandle*> style;
  for (int i = 0; i < 4; ++i) {
    auto font = styles.Fonts().CreateFont();
    font->Name = u"Tahoma";
    font->Size = 8;
    font->Style = i == 0 ? fsBold : 0;
    auto brush = styles.Brushes().CreateBrush();
    brush->BackgroundColor = i == 0 ? 0xF0F0F0 : (i == 1 ? 0xFFFFFF : 0xFAF4EC);
    auto borders = styles.Borders().CreateBorders();
    for (int side = bLeft; side <= bBottom; ++side) {
      borders->BorderStyle[side] = sscbsThin;
      borders->BorderColor[side] = 0xA0A0A0;
    }
    auto h = styles.CreateStyle(styles.Fonts().AddFont(std::move(font)),
                                i == 3 ? styles.Formats().AddFormat(u"dd.mm.yyyy") : nullptr,
                                styles.Borders().AddBorders(std::move(borders)),
                                styles.Brushes().AddBrush(std::move(brush)));
    TdxSpreadSheetCellStyleHandle* interned = styles.AddStyle(std::move(h));
    interned->AddRef();
    style.push_back(interned);
  }
  const char16_t* names[] = {u"AYŞE YILMAZ",  u"MEHMET KAYA",    u"FATMA DEMİR",  u"ALİ ÇELİK",
                             u"ZEYNEP ŞAHİN", u"MUSTAFA YILDIZ", u"EMİNE ÖZTÜRK", u"HÜSEYİN AYDIN"};
  const char16_t* units[] = {u"KARDİYOLOJİ", u"DAHİLİYE", u"ACİL SERVİS", u"ORTOPEDİ", u"GÖZ"};
  const char16_t* kinds[] = {u"SGK", u"ÖZEL", u"YEŞİL KART"};
  std::vector<UString> doctors;
  for (int i = 0; i < 200; ++i) doctors.push_back(u"DR. HEKİM " + IntToStr(i));

  auto start = std::chrono::steady_clock::now();
  double cpuStart = CpuSeconds();
  book->BeginUpdate();
  for (long r = 0; r < rows; ++r) {
    TdxSpreadSheetCellStyleHandle* rowStyle = style[r == 0 ? 0 : 1 + (r & 1)];
    TdxSpreadSheetTableRow* row = sheet.Rows().CreateItem(int(r));
    for (int c = 0; c < columns; ++c) {
      TdxSpreadSheetCell* cell = row->CreateCell(c);
      switch (c) {
        case 0: cell->SetAsInteger(int32_t(1000000 + r)); break;                // protocol
        case 1: cell->SetAsInteger(int32_t(500000 + (r * 7) % 300000)); break;  // file number
        case 2: cell->SetAsString(names[r % 8]); break;
        case 3: cell->SetAsString(units[r % 5]); break;
        case 4: cell->SetAsString(doctors[size_t(r % 200)]); break;
        case 5: cell->SetAsDateTime(44927 + double(r % 365) + 0.5); break;
        case 6: cell->SetAsFloat(double(r % 10000) * 1.25); break;  // amount
        case 7: cell->SetAsString(kinds[r % 3]); break;
        case 8: cell->SetAsInteger(int32_t(r % 97)); break;
        case 9: cell->SetAsString(r % 2 ? u"EVET" : u"HAYIR"); break;
        default: cell->SetAsFloat(double(r) / 3); break;
      }
      cell->SetStyleHandle(c == 5 ? style[3] : rowStyle);
    }
  }
  book->EndUpdate();
  double fill = Seconds(start);
  double fillCpu = CpuSeconds() - cpuStart;

  size_t rssFilled, peakFilled;
  Resident(rssFilled, peakFilled);
  double cells = double(rows) * columns;

  // Revisiting the last position and walking a row are the common look-ups of a producer.
  start = std::chrono::steady_clock::now();
  long found = 0;
  const int lookups = 1000000;
  for (int i = 0; i < lookups; ++i) found += sheet.GetCell(int(rows - 1), i % columns) != nullptr;
  double revisit = Seconds(start) / lookups * 1e9;

  start = std::chrono::steady_clock::now();
  sheet.Pack();
  double pack = Seconds(start);

  std::printf("BENCH model_fill_rows %ld rows\n", rows);
  std::printf("BENCH model_fill_seconds %.3f s\n", fill);
  std::printf("BENCH model_fill_cpu_seconds %.3f s\n", fillCpu);
  std::printf("BENCH model_fill_cells_per_cpu_second %.0f cells/s\n", cells / fillCpu);
  std::printf("BENCH model_pack_seconds %.3f s\n", pack);
  std::printf("BENCH model_revisit_lookup %.1f ns\n", revisit);
  std::printf("BENCH model_bytes_per_cell %.1f bytes\n", double(rssFilled - rssBefore) / cells);
  std::printf("BENCH model_cell_object_bytes %zu bytes\n", sizeof(TdxSpreadSheetCell));
  std::printf("BENCH model_peak_rss %.1f MiB\n", double(peakFilled) / (1024.0 * 1024.0));
  std::printf("BENCH model_strings %d entries\n", book->StringTable().ItemCount());
  std::printf("BENCH model_styles %d entries\n", styles.ItemCount());
  if (found != lookups) std::fprintf(stderr, "look-ups missed cells\n");
  for (TdxSpreadSheetCellStyleHandle* h : style) h->Release();
  return found == lookups ? 0 : 1;
}
