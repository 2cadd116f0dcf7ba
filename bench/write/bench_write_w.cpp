// Writes W(N), the shape of the GSS list (a header row of 11 captions, N data rows of texts and
// whole numbers, a footer row with the count under "Dosya"; every cell styled, every width and
// height set, A:B and D:K of the footer merged), through the workbook model and the XLSX
// writer, and prints the figures:
//   BENCH write_w_fill_s <seconds> s        filling the workbook
//   BENCH write_w_save_s <seconds> s        saving it as XLSX
//   BENCH write_w_total_s <seconds> s       filling and saving
//   BENCH write_w_free_s <seconds> s        destroying the workbook afterwards
//   BENCH write_w_cpu_s <seconds> s         processor time of all threads (user + system); above
//                                           the total when the deflate worker ran beside the XML
//   BENCH write_w_peak_rss <MiB> MiB        peak resident memory of the process
//   BENCH write_w_file <MB> MB
// usage: bench-write-w N OUT.xlsx
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "export/workbook/dxSpreadSheetCore.h"
#include "export/xlsx/dxSpreadSheetFormatXLSXWriter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

extern "C" {
#include "wgen.h"
}

namespace halvenk {
namespace {

// Pixel sizes of the list on screen (the widths and heights the export writes).
constexpr int kColumnPixels[W_NCOLS] = {80, 105, 70, 80, 130, 140, 280, 90, 90, 100, 115};
constexpr int kHeaderPixels = 21, kRowPixels = 17, kFooterPixels = 19;

TdxSpreadSheetCellStyleHandle* MakeStyle(TdxSpreadSheetCellStyles& AStyles, int ASize, bool ABold,
                                         TColor AFill, TdxSpreadSheetDataAlignHorz AAlign) {
  TdxSpreadSheetFontData font;
  font.Name = u"Roboto";
  font.Size = ASize;
  font.Charset = 162;
  font.Style = ABold ? TFontStyles(fsBold) : TFontStyles(0);
  TdxSpreadSheetBrushData brush;
  brush.BackgroundColor = AFill;
  TdxSpreadSheetBordersData borders;
  for (int side = 0; side < 4; ++side) {
    borders.BorderStyle[size_t(side)] = sscbsThin;
    borders.BorderColor[size_t(side)] = RGB(0xA0, 0xA0, 0xA0);
  }
  auto handle = AStyles.CreateStyle(
      AStyles.Fonts().AddFont(std::make_unique<TdxSpreadSheetFontHandle>(font)), nullptr,
      AStyles.Borders().AddBorders(std::make_unique<TdxSpreadSheetBordersHandle>(borders)),
      AStyles.Brushes().AddBrush(std::make_unique<TdxSpreadSheetBrushHandle>(brush)));
  handle->SetAlignHorz(AAlign);
  handle->SetAlignVert(ssavCenter);
  TdxSpreadSheetCellStyleHandle* interned = AStyles.AddStyle(std::move(handle));
  interned->AddRef();  // kept for the length of the run
  return interned;
}

void Fill(TdxCustomSpreadSheet& ABook, long AN) {
  TdxSpreadSheetTableView& sheet = *ABook.GetActiveSheetAsTable();
  sheet.SetCaption(u"Liste");
  TdxSpreadSheetCellStyles& styles = ABook.CellStyles();
  TdxSpreadSheetCellStyleHandle* header =
      MakeStyle(styles, 10, true, RGB(0xDC, 0xE6, 0xF1), ssahCenter);
  TdxSpreadSheetCellStyleHandle* text = MakeStyle(styles, 8, false, clWhite, ssahLeft);
  TdxSpreadSheetCellStyleHandle* number = MakeStyle(styles, 8, false, clWhite, ssahRight);
  TdxSpreadSheetCellStyleHandle* footer =
      MakeStyle(styles, 8, false, RGB(0xF0, 0xF0, 0xF0), ssahRight);

  ABook.BeginUpdate();
  for (int c = 0; c < W_NCOLS; ++c) sheet.Columns().CreateItem(c)->SetSize(kColumnPixels[c]);
  sheet.Rows().CreateItem(0)->SetSize(kHeaderPixels);
  for (int c = 0; c < W_NCOLS; ++c) {
    TdxSpreadSheetCell* cell = sheet.CreateCell(0, c);
    cell->SetAsString(FromUtf8(W_HEADERS[c]));
    cell->SetStyleHandle(header);
  }
  wrng g = {W_SEED};
  static wrow r;
  for (long i = 0; i < AN; ++i) {
    const int row = int(i + 1);
    w_gen_row(&g, &r);
    TdxSpreadSheetTableRow& item = *sheet.Rows().CreateItem(row);
    item.SetSize(kRowPixels);
    for (int c = 0; c < W_NCOLS; ++c) {
      TdxSpreadSheetCell* cell = item.CreateCell(c);
      if (!r.v[c]) {
        cell->SetAsFloat(r.num[c]);
        cell->SetStyleHandle(number);
      } else {
        if (r.v[c][0]) cell->SetAsString(FromUtf8(r.v[c]));
        cell->SetStyleHandle(text);
      }
    }
  }
  const int last = int(AN + 1);
  sheet.Rows().CreateItem(last)->SetSize(kFooterPixels);
  for (int c = 0; c < W_NCOLS; ++c) sheet.CreateCell(last, c)->SetStyleHandle(footer);
  sheet.GetCell(last, 2)->SetAsFloat(double(AN));
  sheet.MergedCells().Add(TdxSpreadSheetArea::Make(0, last, 1, last));
  sheet.MergedCells().Add(TdxSpreadSheetArea::Make(3, last, 10, last));
  ABook.EndUpdate();
  for (TdxSpreadSheetCellStyleHandle* h : {header, text, number, footer}) h->Release();
}

double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int Run(long AN, const char* AOut) {
  const double t0 = w_now();
  auto book = std::make_unique<TdxCustomSpreadSheet>();
  Fill(*book, AN);
  const double t1 = w_now();
  int64_t size = 0;
  {
    TFileStream file(FromUtf8(AOut), TFileMode::fmCreate);
    book->SaveToStream(file, TdxSpreadSheetXLSXFormat::Instance());
    size = file.Size();
    file.Close();
  }
  const double t2 = w_now();
  book.reset();
  const double t3 = w_now();
  std::printf("BENCH write_w_fill_s %.3f s\n", t1 - t0);
  std::printf("BENCH write_w_save_s %.3f s\n", t2 - t1);
  std::printf("BENCH write_w_total_s %.3f s\n", t2 - t0);
  std::printf("BENCH write_w_free_s %.3f s\n", t3 - t2);
  std::printf("BENCH write_w_cpu_s %.3f s\n", ProcessorSeconds());
  std::printf("BENCH write_w_peak_rss %.1f MiB\n", PeakResidentMiB());
  std::printf("BENCH write_w_file %.2f MB\n", double(size) / 1e6);
  return 0;
}

}  // namespace
}  // namespace halvenk

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench-write-w N OUT.xlsx\n");
    return 2;
  }
  long n = std::atol(argv[1]);
  if (n < 0 || n > halvenk::dxSpreadSheetMaxRowIndex - 1) {
    std::fprintf(stderr, "bench-write-w: N must be 0..%d\n", halvenk::dxSpreadSheetMaxRowIndex - 1);
    return 2;
  }
  try {
    return halvenk::Run(n, argv[2]);
  } catch (const halvenk::Exception& e) {
    std::fprintf(stderr, "bench-write-w: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-write-w: %s\n", e.what());
    return 1;
  }
}
