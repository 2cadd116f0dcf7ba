// The grid at the size of the biggest list: 1,000,000 rows of 11 columns shaped like the GSS
// list (names, file and protocol numbers, departments, doctors, institutions, follow-up and
// application numbers, users), in memory. Prints
//   BENCH grid.load.1m       seconds  (the dataset opens: rows read, texts keyed)
//   BENCH grid.bestfit.1m    seconds  (best fit of every column over every row, toolkit measurer)
//   BENCH grid.sort.1m       seconds  (header click on a text column)
//   BENCH grid.sort_distinct.1m seconds (header click on a column of mostly distinct texts)
//   BENCH grid.group.1m      seconds  (grouping by one column)
//   BENCH grid.repaint       milliseconds (one paint of the widget, median of 25)
// Usage: bench-grid [rows]
#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/grid/cxGrid.h"
#include "platform/grid/cxGridFieldKeys.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/ui/QtTextMeasurer.h"

using namespace halvenk;

namespace {

// Wall-clock seconds from `since` to now. The steady clock is used so that a change to the system
// time during a run cannot distort a figure.
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Processor time of this process; with other programs on the machine the wall-clock figures
// include waiting for a processor, these do not.
double CpuSeconds() {
  // CLOCK_PROCESS_CPUTIME_ID counts every thread of the process, so a step that spreads over
  // several threads can show more processor time than wall-clock time.
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The literals are narrow UTF-8 strings holding Turkish letters, so each one goes through FromUtf8
// before it is stored as a UString.
std::vector<UString> Words(std::initializer_list<const char*> words) {
  std::vector<UString> out;
  for (const char* w : words) out.push_back(FromUtf8(w));
  return out;
}

// Builds the dataset with 9 text fields and 2 number fields. Each row appends exactly one value
// per column, in field order, so the append calls below must follow the field list one for one.
std::unique_ptr<TMemDataSet> MakeGss(int rows) {
  auto text = [](const char16_t* name, int size) {
    TFieldDef f;
    f.Name = name;
    f.DataType = TFieldType::ftString;
    f.Size = size;
    return f;
  };
  auto number = [](const char16_t* name) {
    TFieldDef f;
    f.Name = name;
    f.DataType = TFieldType::ftFloat;
    return f;
  };
  auto ds = std::make_unique<TMemDataSet>(std::vector<TFieldDef>{
      text(u"ADI", 50), text(u"SOYADI", 50), number(u"DOSYA_NO"), number(u"PROTOKOL_NO"),
      text(u"BOLUM_ADI", 30), text(u"ADI_SOYADI", 45), text(u"KURUM_ADI", 130),
      text(u"GSS_TAKIP_NO", 20), text(u"GSS_BASVURU_NO", 20), text(u"KULLANICI_ACAN", 32),
      text(u"KULLANICI_DEGISTIREN", 32)});
  // The four pools hold 24 first names, 24 surnames, 14 departments and 8 institutions. Sorting,
  // grouping and filtering below therefore work on few distinct values.
  const auto first =
      Words({"Ahmet",   "Mehmet", "Ayşe",  "Fatma", "Mustafa", "Emine", "Ali",    "Hatice",
             "Hüseyin", "Zeynep", "Hasan", "Elif",  "İbrahim", "Merve", "İsmail", "Özlem",
             "Ömer",    "Şule",   "Çağla", "Işıl",  "Gülşen",  "Oğuz",  "Ümran",  "Cem"});
  const auto last =
      Words({"Yılmaz", "Kaya",    "Demir",  "Şahin",  "Çelik", "Yıldız", "Yıldırım", "Öztürk",
             "Aydın",  "Özdemir", "Arslan", "Doğan",  "Kılıç", "Aslan",  "Çetin",    "Kara",
             "Koç",    "Kurt",    "Özkan",  "Şimşek", "Polat", "Öz",     "Güneş",    "Erdoğan"});
  const auto depts =
      Words({"Dahiliye", "Kardiyoloji", "Göz Hastalıkları", "Kulak Burun Boğaz", "Ortopedi",
             "Nöroloji", "Üroloji", "Genel Cerrahi", "Çocuk Sağlığı", "Kadın Doğum", "Dermatoloji",
             "Psikiyatri", "Fizik Tedavi", "Acil Servis"});
  const auto insts =
      Words({"Sosyal Güvenlik Kurumu Genel Sağlık Sigortası", "Emekli Sandığı Genel Müdürlüğü",
             "Bağ-Kur Genel Müdürlüğü", "Özel Sağlık Sigortası A.Ş.", "İl Sağlık Müdürlüğü",
             "Yeşil Kart Sahipleri", "Türk Silahlı Kuvvetleri Sağlık Komutanlığı",
             "Belediye Personel Sağlık Fonu"});
  std::vector<UString> doctors, users;
  // The first name is picked with i % 24 and the surname with 7i % 24. Rows i and i+24 get the
  // same pair because 7·24 = 168 ≡ 0 (mod 24). For example, i=1 and i=25 both give first[1] with
  // last[7], so the 150 entries hold only 24 distinct doctor names.
  for (int i = 0; i < 150; ++i)
    doctors.push_back(u"Dr. " + first[size_t(i) % first.size()] + u" " +
                      last[size_t(i * 7) % last.size()]);
  // 40 user names, kullanici0 to kullanici39, shared by the opening-user and changing-user
  // columns.
  for (int i = 0; i < 40; ++i) users.push_back(u"kullanici" + IntToStr(i));
  // A fixed seed makes every run produce the same rows, so figures from separate runs compare like
  // with like.
  std::mt19937 rng(20230211);
  ds->Reserve(size_t(rows));
  for (int r = 0; r < rows; ++r) {
    // About 1 row in 50 gets NULL in all three identity columns together, never in just one of
    // them.
    bool identity = rng() % 50 != 0;  // a few visits have no identity row
    if (identity) {
      ds->AppendText(0, first[rng() % first.size()]);
      ds->AppendText(1, last[rng() % last.size()]);
      ds->AppendNumber(2, double(100000 + rng() % 400000));
    } else {
      ds->AppendNull(0);
      ds->AppendNull(1);
      ds->AppendNull(2);
    }
    // The protocol number is the only value that is unique on every row: 20000000, 20000001 and so
    // on, up to 20000000 + rows − 1.
    ds->AppendNumber(3, double(20000000 + r));
    ds->AppendText(4, depts[rng() % depts.size()]);
    ds->AppendText(5, doctors[rng() % doctors.size()]);
    ds->AppendText(6, insts[rng() % insts.size()]);
    // Column 7 is NULL on every row.
    ds->AppendNull(7);
    // About half the rows get an 8-digit text from 10000000 to 99999999. The other half get NULL.
    if (rng() % 2) ds->AppendText(8, IntToStr(10000000 + rng() % 90000000));
    else ds->AppendNull(8);
    ds->AppendText(9, users[rng() % users.size()]);
    ds->AppendText(10, users[rng() % users.size()]);
  }
  return ds;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TQtTextMeasurer::Install();
  // atoi does no checking; the default is 1,000,000 rows. Only exactly 1,000,000 is printed as the
  // "1m" suffix; any other count is printed in full.
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const std::string suffix = rows == 1000000 ? "1m" : std::to_string(rows);

  auto ds = MakeGss(rows);
  TDataSource source(ds.get());
  TcxGridWidget widget;
  widget.resize(1280, 720);
  TcxGridLevel& level = widget.Grid().AddLevel(u"cxGrid1Level1");
  auto& view = level.CreateView<TcxGridDBTableView>(u"cxGrid1DBTableView1");
  const char16_t* captions[] = {u"Hasta Adı",     u"Hasta Soyadı",       u"Dosya",
                                u"Protokol",      u"Poliklinik",         u"Doktor",
                                u"Kurum Adı",     u"GSS Takip No",       u"GSS Başvuru",
                                u"Protokol Açan", u"Protokol Değiştiren"};
  // These starting widths do not last: ColumnAutoWidth and the best fit below recompute them.
  const int widths[] = {66, 117, 75, 22, 66, 70, 280, 44, 45, 69, 70};
  for (int f = 0; f < ds->FieldCount(); ++f) {
    // Each column's component name is the view's name followed by the field name, and the column
    // is bound to that field by name.
    TcxGridDBColumn& c = view.CreateColumn(u"cxGrid1DBTableView1" + ds->FieldDef(f).Name);
    c.DataBinding().SetFieldName(ds->FieldDef(f).Name);
    c.SetCaption(captions[f]);
    c.SetWidth(widths[f]);
  }
  view.OptionsData().Editing = false;
  view.OptionsView().ColumnAutoWidth = true;
  view.OptionsView().Footer = true;
  view.OptionsView().GroupByBox = true;
  // A count summary on the file-number column. Its footer text is printed at the end as a check on
  // the filtered count.
  view.DataController().Summary().FooterSummaryItems.Add(
      view.Columns(2), TcxSummaryPosition::spFooter, TcxSummaryKind::skCount);
  // The view is bound and the widget is shown before the dataset opens. Processing events here
  // lets the widget lay itself out, so that work stays out of the timed load.
  view.DataController().SetDataSource(&source);
  widget.show();
  app.processEvents();

  auto t0 = std::chrono::steady_clock::now();
  double c0 = CpuSeconds();
  // Opening the dataset is the only step inside the grid.load timing.
  ds->Open();
  std::printf("BENCH grid.load.%s %.3f s\n", suffix.c_str(), Seconds(t0));
  std::printf("BENCH grid.load.%s.cpu %.3f s\n", suffix.c_str(), CpuSeconds() - c0);

  // Runs only when BENCH_GRID_DETAIL is set. It reports, per field, the key build and, per column,
  // the best-fit width with their processor times. These runs are extra work outside the grid.*
  // figures.
  if (std::getenv("BENCH_GRID_DETAIL")) {
    for (int f = 0; f < ds->FieldCount(); ++f) {
      double tf = CpuSeconds();
      TcxFieldKeys keys;
      keys.Build(*ds, f);
      std::printf("  keys %s %u ranks %.3f s cpu\n", ToUtf8(ds->FieldDef(f).Name).c_str(),
                  keys.RankCount(), CpuSeconds() - tf);
    }
    for (int c = 0; c < view.ColumnCount(); ++c) {
      double tc = CpuSeconds();
      int w = view.GetColumnBestFitWidth(*view.Columns(c));
      std::printf("  bestfit %s %d px %.3f s cpu\n", ToUtf8(view.Columns(c)->Caption()).c_str(), w,
                  CpuSeconds() - tc);
    }
  }
  t0 = std::chrono::steady_clock::now();
  c0 = CpuSeconds();
  view.ApplyBestFit();
  std::printf("BENCH grid.bestfit.%s %.3f s\n", suffix.c_str(), Seconds(t0));
  std::printf("BENCH grid.bestfit.%s.cpu %.3f s\n", suffix.c_str(), CpuSeconds() - c0);

  t0 = std::chrono::steady_clock::now();
  c0 = CpuSeconds();
  // The first toggle on a column sorts it ascending; the next toggle on the same column reverses
  // it.
  view.ToggleSortOrder(*view.Columns(1));  // surname
  std::printf("BENCH grid.sort.%s %.3f s\n", suffix.c_str(), Seconds(t0));
  std::printf("BENCH grid.sort.%s.cpu %.3f s\n", suffix.c_str(), CpuSeconds() - c0);

  t0 = std::chrono::steady_clock::now();
  c0 = CpuSeconds();
  view.ToggleSortOrder(*view.Columns(1));  // again: descending
  std::printf("BENCH grid.sort_descending.%s %.3f s\n", suffix.c_str(), Seconds(t0));
  std::printf("BENCH grid.sort_descending.%s.cpu %.3f s\n", suffix.c_str(), CpuSeconds() - c0);

  // A column whose texts hardly repeat (half a million distinct follow-up numbers, half NULL):
  // every text is collated, not just a few hundred names.
  t0 = std::chrono::steady_clock::now();
  c0 = CpuSeconds();
  // Column 8 is the half-NULL column of 8-digit texts built in MakeGss.
  view.ToggleSortOrder(*view.Columns(8));
  std::printf("BENCH grid.sort_distinct.%s %.3f s\n", suffix.c_str(), Seconds(t0));
  std::printf("BENCH grid.sort_distinct.%s.cpu %.3f s\n", suffix.c_str(), CpuSeconds() - c0);
  view.ToggleSortOrder(*view.Columns(1));  // back to the surname, ascending
  view.ToggleSortOrder(*view.Columns(1));

  // A paint of the sorted list with a scrolled position, the usual sight.
  view.Controller().SetFocusedRowIndex(rows / 2);
  // Lets the focus change and the scroll it causes take effect before any paint is timed.
  app.processEvents();
  std::vector<double> paints, cpu;
  // 30 paints are taken. The first 5 act as warm-up and are left out of the sort, which leaves 25
  // samples.
  for (int i = 0; i < 30; ++i) {
    t0 = std::chrono::steady_clock::now();
    c0 = CpuSeconds();
    widget.viewport()->repaint();
    paints.push_back(Seconds(t0) * 1000);
    cpu.push_back((CpuSeconds() - c0) * 1000);
  }
  std::sort(paints.begin() + 5, paints.end());
  std::sort(cpu.begin() + 5, cpu.end());
  // After sorting the 25 samples from index 5, index 5 + 12 is the 13th of 25, which is their
  // median.
  std::printf("BENCH grid.repaint %.2f ms\n", paints[5 + 12]);
  std::printf("BENCH grid.repaint.cpu %.2f ms\n", cpu[5 + 12]);

  t0 = std::chrono::steady_clock::now();
  c0 = CpuSeconds();
  // Grouping by institution gives 8 top-level groups, the size of the institution pool.
  view.Columns(6)->SetGroupIndex(0);  // institution
  std::printf("BENCH grid.group.%s %.3f s\n", suffix.c_str(), Seconds(t0));
  std::printf("BENCH grid.group.%s.cpu %.3f s\n", suffix.c_str(), CpuSeconds() - c0);

  t0 = std::chrono::steady_clock::now();
  c0 = CpuSeconds();
  view.DataController().FullExpand();
  std::printf("BENCH grid.expand_all.%s %.3f s\n", suffix.c_str(), Seconds(t0));
  std::printf("BENCH grid.expand_all.%s.cpu %.3f s\n", suffix.c_str(), CpuSeconds() - c0);

  t0 = std::chrono::steady_clock::now();
  c0 = CpuSeconds();
  // Keeps two of the 14 departments, so about 2/14 of the rows should remain.
  view.DataController().SetColumnFilter(*view.Columns(4), {u"Dahiliye", u"Kardiyoloji"});
  std::printf("BENCH grid.filter.%s %.3f s\n", suffix.c_str(), Seconds(t0));
  std::printf("BENCH grid.filter.%s.cpu %.3f s\n", suffix.c_str(), CpuSeconds() - c0);

  // The row count, footer and group count let a reader check that the filter and grouping did what
  // was asked.
  std::printf("rows %d, footer %s, groups %d\n", view.DataController().FilteredRecordCount(),
              ToUtf8(view.DataController().Summary().FooterSummaryTexts(0)).c_str(),
              view.DataController().TopGroupCount());
  return 0;
}
