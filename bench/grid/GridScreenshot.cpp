// Shows a grouped staff list with a footer count in the grid widget, the way the directory page
// shows it after "Personel Tipi" was dragged into the group-by box, and saves what the screen
// shows of the window as a picture. Run it on a (virtual) display:
//   QT_QPA_PLATFORM=xcb DISPLAY=:92 grid-screenshot OUT.png [--sorted] [--focus ROW]
#include <QApplication>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/grid/cxGrid.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/grid/widget/dxSkinQt.h"
#include "platform/rtl/Conversions.h"
#include "platform/ui/Application.h"

using namespace halvenk;

namespace {

// Builds a string field of the given width.
TFieldDef Text(const char16_t* name, int size) {
  TFieldDef f;
  f.Name = name;
  f.DataType = TFieldType::ftString;
  f.Size = size;
  return f;
}

// Seven text fields, all ftString, even the floor number KAT, whose "-1" and "0" stay texts.
std::unique_ptr<TMemDataSet> MakeDirectory() {
  auto ds = std::make_unique<TMemDataSet>(std::vector<TFieldDef>{
      Text(u"TUR", 20), Text(u"DAHILI", 10), Text(u"AD", 60), Text(u"GOREV", 60), Text(u"KAT", 10),
      Text(u"CEP", 20), Text(u"MAIL", 60)});
  const char* rows[][7] = {
      {"Doktor", "2105", "Zeynep Kaya", "Kardiyoloji Uzmanı", "3", "0532 410 22 18",
       "zeynep.kaya@hastane.example"},
      {"Hemşire", "1180", "Ömer Çelik", "Servis Hemşiresi", "1", "0541 220 37 90",
       "omer.celik@hastane.example"},
      {"Doktor", "2107", "Ali Yılmaz", "Genel Cerrah", "4", "", "ali.yilmaz@hastane.example"},
      {"Sekreter", "3010", "Işık Demir", "Poliklinik Sekreteri", "0", "0505 118 64 02", ""},
      {"Hemşire", "1183", "Çağla Er", "Yoğun Bakım Hemşiresi", "2", "0533 902 11 47",
       "cagla.er@hastane.example"},
      {"Doktor", "2110", "Cem Ak", "Dahiliye Uzmanı", "3", "0542 300 58 61",
       "cem.ak@hastane.example"},
      {"Teknisyen", "4002", "İpek Şahin", "Radyoloji Teknisyeni", "-1", "0536 774 20 05",
       "ipek.sahin@hastane.example"},
      {"Hemşire", "1191", "Gülşen Öztürk", "Ameliyathane Hemşiresi", "4", "0532 615 40 72", ""},
      {"Sekreter", "3014", "Oğuz Kılıç", "Hasta Kabul Sekreteri", "0", "0544 281 93 16",
       "oguz.kilic@hastane.example"},
      {"Doktor", "2121", "Ümran Polat", "Çocuk Sağlığı Uzmanı", "2", "0530 447 12 88",
       "umran.polat@hastane.example"},
  };
  for (const auto& row : rows) {
    std::vector<Variant> values;
    // An empty text (first byte zero) is stored as Null, so Ali Yılmaz has no CEP and Işık Demir
    // no MAIL; any other text is converted from UTF-8.
    for (const char* v : row) values.push_back(*v ? Variant(FromUtf8(v)) : Variant::Null());
    ds->AppendRow(values);
  }
  return ds;
}

}  // namespace

int main(int argc, char** argv) {
  // The output path is required. Usage errors exit with 2, a failed save with 1.
  if (argc < 2) {
    std::fprintf(stderr, "usage: grid-screenshot OUT.png [--sorted] [--focus ROW]\n");
    return 2;
  }
  TApplication app(argc, argv);
  app.Initialize();
  TdxSkinController().Apply(app);
  const char* out = argv[1];
  bool sorted = false;
  // Row 3 is focused unless --focus gives another. atoi turns a non-number into 0, and a --focus
  // with no value after it is ignored, as is any unknown argument.
  int focus = 3;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--sorted")) sorted = true;
    else if (!std::strcmp(argv[i], "--focus") && i + 1 < argc) focus = std::atoi(argv[++i]);
  }

  auto ds = MakeDirectory();
  // The source points at ds, which is declared first and so destroyed after the source and the
  // widget.
  TDataSource source(ds.get());
  TcxGridWidget widget;
  widget.setWindowTitle(QStringLiteral("Rehber"));
  TcxGridLevel& level = widget.Grid().AddLevel(u"cxGrid3Level1");
  auto& view = level.CreateView<TcxGridDBTableView>(u"cxGrid3DBTableView1");
  view.DataController().SetDataSource(&source);
  const struct {
    const char16_t* field;
    const char16_t* caption;
    int width;
  } columns[] = {{u"TUR", u"Personel Tipi", 90}, {u"DAHILI", u"Dahili", 46},
                 {u"AD", u"Personel", 133},      {u"GOREV", u"Görevi", 149},
                 {u"KAT", u"Kat", 30},           {u"CEP", u"Cep", 239},
                 {u"MAIL", u"Mail", 237}};
  for (const auto& c : columns) {
    // Each column is named after the view plus its field, e.g. "cxGrid3DBTableView1AD".
    TcxGridDBColumn& column = view.CreateColumn(u"cxGrid3DBTableView1" + UString(c.field));
    column.DataBinding().SetFieldName(c.field);
    column.SetCaption(c.caption);
    column.SetWidth(c.width);
  }
  view.OptionsData().Editing = false;
  view.OptionsView().ColumnAutoWidth = true;
  view.OptionsView().Footer = true;
  view.OptionsView().GroupByBox = true;
  // Puts a count in the footer under column 2 (Personel), with "Kayıt: " before the number.
  view.DataController().Summary().FooterSummaryItems.Add(
      view.Columns(2), TcxSummaryPosition::spFooter, TcxSummaryKind::skCount, u"'Kayıt: '0");
  ds->Open();
  view.ApplyBestFit();
  // Grouping by column 0 (Personel Tipi) comes after the best fit, as on the page after the drag.
  view.Columns(0)->SetGroupIndex(0);
  // --sorted toggles the sort on the Personel column.
  if (sorted) view.ToggleSortOrder(*view.Columns(2));
  // Every group open but the technicians'.
  view.DataController().FullExpand();
  // This walks backwards because collapsing a group at index i changes only the records after it,
  // so the indexes still to be visited stay valid.
  for (int i = view.ViewData().RecordCount() - 1; i >= 0; --i) {
    TcxCustomGridRecord* r = view.ViewData().Records(i);
    if (!r->IsData() && r->GroupValueText() == u"Teknisyen") r->Collapse(false);
  }
  // This index counts the view's rows after grouping and collapsing, group rows included.
  view.Controller().SetFocusedRowIndex(focus);

  widget.resize(900, 430);
  widget.move(20, 20);
  widget.show();
  widget.activateWindow();
  widget.setFocus();
  // About 500 ms of event processing (20 rounds of 25 ms) lets the window be mapped and painted
  // before the grab.
  for (int i = 0; i < 20; ++i) {
    app.processEvents();
    QThread::msleep(25);
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect frame = widget.frameGeometry();
  // This grabs the screen (window 0) over the frame rectangle, so the title bar and anything
  // covering the window appear in the picture.
  QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  // QPixmap::save picks the format from the file suffix.
  if (!shot.save(QString::fromLocal8Bit(out))) {
    std::fprintf(stderr, "grid-screenshot: cannot write %s\n", out);
    return 1;
  }
  std::printf("%s: %dx%d\n", out, shot.width(), shot.height());
  return 0;
}
