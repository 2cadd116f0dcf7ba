/*
 * Tests how the four result lists present their data: headers over the values they name, column
 * naming, read-only design options, footer and group summaries, footer counts after runs, and
 * column widths fitted after a run. Some tests build only the window; others sign in on the
 * fixture or on a generated demo database. ShownRow, HeaderTexts and FooterCells turn what a view
 * shows into plain text for comparison. Scalar counts straight from the database so footers can be
 * checked against the tables rather than against the query.
 */
#include <gtest/gtest.h>

#include <string>

#include <sqlite3.h>

#include <QPushButton>
#include <QtTest/QTest>

#include "app/AppFixture.h"
#include "app/main.h"
#include "platform/db/Query.h"
#include "platform/grid/cxGridColumn.h"
#include "platform/grid/cxGridSummary.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/cxGridTableViewInfo.h"
#include "platform/grid/cxGridViewData.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/rtl/Conversions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/NavBar.h"
#include "platform/ui/PageControl.h"
#include "tools/DemoDatabase.h"

namespace halvenk {
namespace {

using ResultViewsTest = TAppTest;

// What the clerk reads of one row of a list: each header as the list shows it, in display
// order, with the text under it in the row whose column `AKeyField` shows `AKey`.
std::string ShownRow(const TcxGridTableView& AView, UStringView AKeyField, UStringView AKey) {
  // Searches the shown records, not the query, so filtering or sorting in the view affects what is
  // found.
  const TcxGridViewData& data = AView.ViewData();
  const TcxGridColumn* key = AView.FindColumnByFieldName(AKeyField);
  // When the key field has no column the loop never starts, and the returned message makes the
  // comparison fail with a readable reason.
  for (int r = 0; key && r < data.RecordCount(); ++r) {
    if (key->GetDisplayText(*data.Records(r)) != AKey) continue;
    std::string row;
    for (int i = 0; i < AView.VisibleColumnCount(); ++i) {
      const TcxGridColumn& column = *AView.VisibleColumns(i);
      // Visible columns only, in display order, as caption=text joined by " | ": two columns read
      // "A=1 | B=2".
      row += (i ? " | " : "") + ToUtf8(column.CaptionText()) + "=" +
             ToUtf8(column.GetDisplayText(*data.Records(r)));
    }
    return row;
  }
  // Also returned when no record shows the key.
  return "no row with " + ToUtf8(AKeyField) + " " + ToUtf8(AKey);
}

// Each list's headers, in the order the clerk reads them, over the values they name (two
// headers of the invoice list read "Soyadı", the second over the doctor; its file number's
// header keeps a trailing blank; CIRO and the natural-disaster list's headers show their field
// names). Every column is named after its view and field, which the window's members for single
// columns (cxGrid1DBTableView1DOSYA_NO, ...) rely on.
TEST_F(ResultViewsTest, shouldShowEachListsHeadersOverTheValuesTheyName) {
  SignedInOnFixture();
  struct Case {
    TcxGridDBTableView* view;
    const char16_t* key_field;
    const char16_t* key;
    const char* row;
  } cases[] = {
      {form_->cxGrid1DBTableView1, u"PROTOKOL_NO", u"7654321",
       "Hasta Adı=Işık | Hasta Soyadı=Çelik | Dosya=1234567 | Protokol=7654321 | "
       "Poliklinik=Dahiliye | Doktor=Dr. Ayşe Yılmaz | Kurum Adı=SGK Genel Sağlık Sigortası | "
       "GSS Takip No= | GSS Başvuru=B-100 | Protokol Açan=ayse | Protokol Değiştiren=mehmet"},
      {form_->cxGridDBTableView1, u"PROTOKOL_NO", u"7654321",
       "Adı=Işık | Soyadı=Çelik | Dosya =1234567 | Protokol=7654321 | Bölüm=Dahiliye | "
       "Soyadı=Dr. Ayşe Yılmaz | Kurum Adı=SGK Genel Sağlık Sigortası | Fatura Tipi=AnaKurum | "
       "CIRO=250,00 | İşlem Yapan KASA=Merkez Vezne | Ekleyen=veznedar"},
      {form_->cxGridDBTableView2, u"PROTOKOL_NO", u"7654321",
       "TARIH=01.02.2023 | DOSYA_NO=1234567 | ADI_SOYADI=Işık Çelik | PROTOKOL_NO=7654321 | "
       "BOLUM=10 | BOLUM_ADI=Dahiliye | DR_KODU=100 | DOKTOR=Dr. Ayşe Yılmaz | "
       "PROVIZYON=DOĞAL AFET | TEDAVI=AYAKTAN"},
      {form_->cxGrid3DBTableView1, u"AD", u"Zeynep Kaya",
       "Personel Tipi=Hemşire | Dahili=2201 | Personel=Zeynep Kaya | Görevi=Başhemşire | Kat=2 | "
       "Cep=0555 000 00 01 | Mail=zeynep@hastane.example"},
  };
  // Every list is run through its member function and awaited before the next, so all four views
  // hold rows before any row is read.
  for (void (TForm1::*run)() : {&TForm1::v_gss_sorgula, &TForm1::v_fatura_sorgula,
                                &TForm1::v_afet_sorgula, &TForm1::v_rehber_sorgula}) {
    (form_->*run)();
    form_->WaitForRun();
  }
  ASSERT_TRUE(dialogs_.Shown.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.view->Name));
    EXPECT_EQ(ShownRow(*c.view, c.key_field, c.key), c.row);
    for (int i = 0; i < c.view->ColumnCount(); ++i) {
      const TcxGridColumn& column = *c.view->Columns(i);
      // A column's Name is its view's Name followed by its field name: cxGrid1DBTableView1 and
      // DOSYA_NO give cxGrid1DBTableView1DOSYA_NO.
      EXPECT_EQ(column.Name, c.view->Name + column.DataBinding().FieldName());
    }
  }
}

TEST_F(ResultViewsTest, shouldMakeEveryListReadOnlyWithAFooterAndFittedColumns) {
  // Only the window is built, with no sign-in or run; these checks are of the design, not of data.
  CreateWindow();
  struct Case {
    const char* grid;
    TcxGridWidget* widget;
    TcxGridDBTableView* view;
    const char* level;
    const char* view_name;
    TDataSource* source;
    bool group_by_box;
    bool popup;
  } cases[] = {
      {"cxGrid1", form_->cxGrid1, form_->cxGrid1DBTableView1, "cxGrid1Level1",
       "cxGrid1DBTableView1", form_->ds_gss, false, true},
      {"cxGrid2", form_->cxGrid2, form_->cxGridDBTableView1, "cxGridLevel1", "cxGridDBTableView1",
       form_->ds_fatura, false, true},
      {"cxGrid3", form_->cxGrid3, form_->cxGrid3DBTableView1, "cxGrid3Level1",
       "cxGrid3DBTableView1", form_->ds_rehber, true, false},
      {"cxGrid4", form_->cxGrid4, form_->cxGridDBTableView2, "cxGridLevel2", "cxGridDBTableView2",
       form_->ds_afet, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    EXPECT_EQ(c.widget->objectName(), c.grid);
    ASSERT_EQ(c.widget->Grid().LevelCount(), 1);
    EXPECT_EQ(c.widget->Grid().Levels(0)->Name, FromUtf8(c.level));
    EXPECT_EQ(c.widget->ActiveView(), c.view);
    EXPECT_EQ(c.view->Name, FromUtf8(c.view_name));
    EXPECT_EQ(c.view->DataController().DataSource(), c.source);
    // All five data options are off for each list, which keeps it read-only.
    EXPECT_EQ(c.view->OptionsData(), (TcxGridTableOptionsData{false, false, false, false, false}));
    EXPECT_TRUE(c.view->OptionsView().ColumnAutoWidth);
    EXPECT_TRUE(c.view->OptionsView().Footer);
    EXPECT_EQ(c.view->OptionsView().GroupByBox, c.group_by_box);
    // The directory grid is the only one without the popup menu.
    EXPECT_EQ(c.widget->PopupMenu(c.view), c.popup ? form_->PopupMenu1 : nullptr);
  }
}

TEST_F(ResultViewsTest, shouldDefineTheFooterAndGroupSummaries) {
  CreateWindow();
  using K = TcxSummaryKind;
  using P = TcxSummaryPosition;
  struct Item {
    TcxGridColumn* column;
    P position;
    K kind;
    const char* format;
  };
  // Items are compared in order, after the count. An ASSERT inside this void lambda returns from
  // the lambda only, so a wrong count stops that one comparison and the test goes on.
  auto expect = [](const TcxDataSummaryItems& items, std::initializer_list<Item> want) {
    ASSERT_EQ(items.Count(), int(want.size()));
    int i = 0;
    for (const Item& w : want) {
      SCOPED_TRACE(i);
      const TcxGridTableSummaryItem& item = *items.Items(i++);
      EXPECT_EQ(item.Column, w.column);
      EXPECT_EQ(item.Position, w.position);
      EXPECT_EQ(item.Kind, w.kind);
      EXPECT_EQ(item.Format, FromUtf8(w.format));
    }
  };
  TcxDataSummary& gss = form_->cxGrid1DBTableView1->DataController().Summary();
  expect(gss.FooterSummaryItems,
         {{form_->cxGrid1DBTableView1DOSYA_NO, P::spFooter, K::skCount, ""}});
  expect(gss.DefaultGroupSummaryItems,
         {{form_->cxGrid1DBTableView1DOSYA_NO, P::spFooter, K::skCount, ""},
          {form_->cxGrid1DBTableView1DOSYA_NO, P::spGroup, K::skCount, ""}});
  TcxDataSummary& fatura = form_->cxGridDBTableView1->DataController().Summary();
  // The amount total sits under the only amount column.
  expect(fatura.FooterSummaryItems,
         {{form_->cxGridDBTableView1DOSYA_NO, P::spFooter, K::skCount, ""},
          {form_->cxGridDBTableView1CIRO, P::spFooter, K::skSum, "###,## ₺"}});
  // Two of the invoice list's default group items have no column; the footer items name the amount
  // column for the sum.
  expect(fatura.DefaultGroupSummaryItems,
         {{form_->cxGridDBTableView1DOSYA_NO, P::spFooter, K::skCount, ""},
          {form_->cxGridDBTableView1DOSYA_NO, P::spGroup, K::skCount, ""},
          {nullptr, P::spFooter, K::skSum, "###,## ₺"},
          {nullptr, P::spGroup, K::skSum, "###,## ₺"}});
  // The directory and natural-disaster lists define no summaries at all.
  for (TcxGridDBTableView* view : {form_->cxGrid3DBTableView1, form_->cxGridDBTableView2}) {
    EXPECT_EQ(view->DataController().Summary().FooterSummaryItems.Count(), 0);
    EXPECT_EQ(view->DataController().Summary().DefaultGroupSummaryItems.Count(), 0);
  }
}

TEST_F(ResultViewsTest, shouldCountEveryRowInTheFootersAfterARun) {
  SignedInOnFixture();
  // Before any run the lists are empty.
  EXPECT_EQ(form_->cxGrid1DBTableView1->ViewData().RecordCount(), 0);
  form_->v_gss_sorgula();
  form_->WaitForRun();
  form_->v_fatura_sorgula();
  form_->WaitForRun();
  form_->v_afet_sorgula();
  form_->WaitForRun();
  form_->v_rehber_sorgula();
  form_->WaitForRun();
  ASSERT_TRUE(dialogs_.Shown.empty());
  // The GSS row whose file number is empty counts too.
  EXPECT_EQ(FooterText(*form_->cxGrid1DBTableView1, 0), u"2");
  // Sorted because the row order is not part of the check; the empty file number is still one of
  // the two counted rows.
  std::vector<UString> files = ColumnTexts(*form_->cxGrid1DBTableView1, 2);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<UString>{u"", u"1234567"}));
  EXPECT_EQ(FooterText(*form_->cxGridDBTableView1, 0), u"2");
  // The amount footer shows the sum with its currency format applied.
  EXPECT_EQ(FooterText(*form_->cxGridDBTableView1, 1), U("250 ₺"));
  EXPECT_EQ(ColumnTexts(*form_->cxGridDBTableView2, 0),
            (std::vector<UString>{u"01.02.2023", u"10.02.2023"}));
  EXPECT_EQ(ColumnTexts(*form_->cxGridDBTableView2, 8),
            (std::vector<UString>{U("DOĞAL AFET"), U("DOĞAL AFET")}));
  EXPECT_EQ(ColumnTexts(*form_->cxGrid3DBTableView1, 2),
            (std::vector<UString>{u"Ahmet Demir", u"Can Arslan", u"Zeynep Kaya"}));
  EXPECT_EQ(ColumnTexts(*form_->cxGrid3DBTableView1, 0),
            (std::vector<UString>{U("Yönetim"), u"Sekreter", U("Hemşire")}));

  // A run without rows shows an empty list and counts 0.
  form_->cxDateEdit1->SetDate(EncodeDate(2024, 1, 1));
  form_->cxDateEdit2->SetDate(EncodeDate(2024, 1, 2));
  form_->v_gss_sorgula();
  form_->WaitForRun();
  form_->v_fatura_sorgula();
  form_->WaitForRun();
  EXPECT_EQ(form_->cxGrid1DBTableView1->ViewData().RecordCount(), 0);
  EXPECT_EQ(FooterText(*form_->cxGrid1DBTableView1, 0), u"0");
  EXPECT_EQ(FooterText(*form_->cxGridDBTableView1, 0), u"0");
}

// What the window paints of a view: header texts in display order, and footer cells as
// "<column name>=<text>".
std::vector<UString> HeaderTexts(const TcxGridTableView& view) {
  std::vector<UString> texts;
  for (const TcxGridColumnHeaderViewInfo& item : view.ViewInfo().HeaderViewInfo.Items)
    texts.push_back(item.Text);
  return texts;
}
std::vector<UString> FooterCells(const TcxGridTableView& view) {
  std::vector<UString> cells;
  for (const TcxGridFooterCellViewInfo& item : view.ViewInfo().FooterViewInfo.Items)
    cells.push_back((item.Column ? item.Column->Name : UString(u"?")) + u"=" + item.Text);
  return cells;
}

// One number from the database, counted straight from its tables.
double Scalar(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // Opened read-only, so counting cannot change the data the window reads.
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // Stays -1 when the statement fails or returns no row; the EXPECTs record the failure but still
  // return a value.
  double value = -1;
  if (st && sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_double(st, 0);
  // Finalizing a null statement does nothing in SQLite, so this runs even when prepare failed.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return value;
}

// The demo database, signed in as a user would, each list opened from the navigation bar: the
// headers read as designed and the footers count what the tables hold for the range.
TEST_F(ResultViewsTest, shouldShowTheDemoDatabasesListsWithTheirCaptionsAndFooterCounts) {
  TDemoOptions options;
  options.Visits = 4000;
  // A generated database of 4000 visits, large enough for the range to hold rows of every kind.
  WriteDemoDatabase(db_path_, options);
  WriteSettings(QString::fromStdString(db_path_), QString("hastane"));
  CreateWindow();
  form_->setWindowState(Qt::WindowNoState);
  form_->resize(1382, 744);
  form_->show();
  QTest::mouseClick(form_->btnloginbuton, Qt::LeftButton);
  // The streamed text is evaluated only when the assertion fails, so Shown[0] is read only when a
  // dialog exists.
  ASSERT_TRUE(dialogs_.Shown.empty()) << ToUtf8(dialogs_.Shown[0].Text);
  form_->cxDateEdit1->SetDate(EncodeDate(2023, 1, 1));
  form_->cxDateEdit2->SetDate(EncodeDate(2023, 6, 30));
  // Each link is clicked in the bar's order, and its run is awaited before the next click.
  for (const TdxNavBarItem* item : form_->bar_hk->Links()) {
    QTest::mouseClick(form_->bar_hk->LinkWidget(*item), Qt::LeftButton);
    form_->WaitForRun();
  }
  ASSERT_TRUE(dialogs_.Shown.empty()) << ToUtf8(dialogs_.Shown[0].Text);

  // The range is built with spaces on both sides, so the concatenations below read "WHERE p.GTARIH
  // BETWEEN ... AND ...".
  const std::string range = " p.GTARIH BETWEEN '2023-01-01 00:00:00' AND '2023-06-30 23:59:59' ";
  const int gss = int(Scalar(
      db_path_, "SELECT count(*) FROM PROTOKOL p JOIN KURUM kr ON kr.KURUM_NO = p.KURUM_NO WHERE" +
                    range + "AND kr.GSSMI = 'T' AND p.GSS_TAKIP_NO IS NULL AND p.HASTA_A_Y = 1"));
  // total() returns 0.0 rather than NULL when no rows match, so the sum is always a number.
  const double open_charges = Scalar(
      db_path_,
      "SELECT total(a.UCRETI) FROM PROTOKOL p JOIN ISLEMYAP a ON a.PROTOKOL_NO = p.PROTOKOL_NO"
      " AND a.DOSYA_NO = p.DOSYA_NO WHERE" +
          range + "AND a.FATURA_NO IS NULL");
  const int afet = int(
      Scalar(db_path_,
             "SELECT count(*) FROM PROTOKOL p JOIN BOLUM b ON b.BOLUM = p.BOLUM JOIN KIMLIK k ON"
             " k.DOSYA_NO = p.DOSYA_NO JOIN DRADI d ON d.DR_KODU = p.DR_KODU WHERE" +
                 range + "AND p.MEDULA_PROVIZYON_TIPI = 'D'"));
  const int rehber = int(Scalar(db_path_, "SELECT count(*) FROM REHBER"));
  // Each count must be above zero, or every footer check below could pass as 0 equals 0.
  ASSERT_GT(gss, 0);
  ASSERT_GT(open_charges, 0);
  ASSERT_GT(afet, 0);
  ASSERT_GT(rehber, 0);

  const TcxGridDBTableView& gss_view = *form_->cxGrid1DBTableView1;
  EXPECT_EQ(HeaderTexts(gss_view),
            (std::vector<UString>{U("Hasta Adı"), U("Hasta Soyadı"), u"Dosya", u"Protokol",
                                  u"Poliklinik", u"Doktor", U("Kurum Adı"), u"GSS Takip No",
                                  U("GSS Başvuru"), U("Protokol Açan"), U("Protokol Değiştiren")}));
  EXPECT_EQ(gss_view.ViewData().RecordCount(), gss);
  EXPECT_EQ(FooterCells(gss_view),
            (std::vector<UString>{u"cxGrid1DBTableView1DOSYA_NO=" + IntToStr(gss)}));

  const TcxGridDBTableView& fatura_view = *form_->cxGridDBTableView1;
  EXPECT_EQ(HeaderTexts(fatura_view),
            (std::vector<UString>{U("Adı"), U("Soyadı"), u"Dosya ", u"Protokol", U("Bölüm"),
                                  U("Soyadı"), U("Kurum Adı"), u"Fatura Tipi", u"CIRO",
                                  U("İşlem Yapan KASA"), u"Ekleyen"}));
  const int fatura_rows = fatura_view.ViewData().RecordCount();
  EXPECT_GT(fatura_rows, 0);
  // The invoice rows are counted by the query, not by an SQL count, and the view must show the
  // same number.
  EXPECT_EQ(fatura_rows, form_->qr_fatura->RecordCount());
  EXPECT_EQ(FooterCells(fatura_view),
            (std::vector<UString>{
                u"cxGridDBTableView1DOSYA_NO=" + IntToStr(fatura_rows),
                u"cxGridDBTableView1CIRO=" + FormatFloat(U("###,## ₺"), open_charges)}));

  const TcxGridDBTableView& afet_view = *form_->cxGridDBTableView2;
  EXPECT_EQ(HeaderTexts(afet_view),
            (std::vector<UString>{u"TARIH", u"DOSYA_NO", u"ADI_SOYADI", u"PROTOKOL_NO", u"BOLUM",
                                  u"BOLUM_ADI", u"DR_KODU", u"DOKTOR", u"PROVIZYON", u"TEDAVI"}));
  EXPECT_EQ(afet_view.ViewData().RecordCount(), afet);

  const TcxGridDBTableView& rehber_view = *form_->cxGrid3DBTableView1;
  EXPECT_EQ(HeaderTexts(rehber_view),
            (std::vector<UString>{u"Personel Tipi", u"Dahili", u"Personel", U("Görevi"), u"Kat",
                                  u"Cep", u"Mail"}));
  EXPECT_EQ(rehber_view.ViewData().RecordCount(), rehber);

  // Footers are shown everywhere, empty where a list has no summaries; only the directory and
  // natural-disaster lists show the group-by box.
  for (const TcxGridDBTableView* view : {&afet_view, &rehber_view}) {
    EXPECT_TRUE(view->ViewInfo().FooterViewInfo.Visible);
    // These two lists define no summaries, so their visible footers hold no cells.
    EXPECT_TRUE(FooterCells(*view).empty());
    EXPECT_TRUE(view->ViewInfo().GroupByBoxViewInfo.Visible);
  }
  for (const TcxGridDBTableView* view : {&gss_view, &fatura_view}) {
    EXPECT_TRUE(view->ViewInfo().FooterViewInfo.Visible);
    EXPECT_FALSE(view->ViewInfo().GroupByBoxViewInfo.Visible);
  }
}

TEST_F(ResultViewsTest, shouldFitTheColumnsToTheirWidestTextAfterEveryRun) {
  SignedInOnFixture();
  TcxGridDBTableView& view = *form_->cxGrid1DBTableView1;
  form_->v_gss_sorgula();
  form_->WaitForRun();
  for (int i = 0; i < view.ColumnCount(); ++i) {
    const TcxGridColumn& column = *view.Columns(i);
    SCOPED_TRACE(ToUtf8(column.Name));
    // After a run, each column's stored width equals the width the view computes as its best fit.
    EXPECT_EQ(column.StoredWidth(), view.GetColumnBestFitWidth(column));
  }
  // The widest institution name sets its column's width.
  EXPECT_GT(view.Columns(6)->StoredWidth(), view.Columns(3)->StoredWidth());
}

}  // namespace
}  // namespace halvenk
