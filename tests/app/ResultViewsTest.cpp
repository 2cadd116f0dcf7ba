#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "app/AppFixture.h"
#include "app/main.h"
#include "platform/db/Query.h"
#include "platform/grid/cxGridColumn.h"
#include "platform/grid/cxGridSummary.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/rtl/Conversions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/PageControl.h"

namespace halvenk {
namespace {

using ResultViewsTest = TAppTest;

struct TColumnExpectation {
  const char* name;
  const char* field;
  const char* header;  // what the header shows
  int width;           // stored width before the first run; 0 for the default
};

void ExpectColumns(const TcxGridTableView& view, std::initializer_list<TColumnExpectation> want) {
  ASSERT_EQ(view.ColumnCount(), int(want.size()));
  int i = 0;
  for (const TColumnExpectation& c : want) {
    SCOPED_TRACE(c.name);
    const TcxGridColumn& column = *view.Columns(i++);
    EXPECT_EQ(column.Name, FromUtf8(c.name));
    EXPECT_EQ(column.DataBinding().FieldName(), FromUtf8(c.field));
    EXPECT_EQ(column.CaptionText(), FromUtf8(c.header));
    EXPECT_EQ(column.StoredWidth(), c.width);
  }
}

TEST_F(ResultViewsTest, shouldShowTheColumnsOfEachListInOrder) {
  CreateWindow();
  ExpectColumns(*form_->cxGrid1DBTableView1, {
      {"cxGrid1DBTableView1ADI", "ADI", "Hasta Adı", 66},
      {"cxGrid1DBTableView1SOYADI", "SOYADI", "Hasta Soyadı", 117},
      {"cxGrid1DBTableView1DOSYA_NO", "DOSYA_NO", "Dosya", 75},
      {"cxGrid1DBTableView1PROTOKOL_NO", "PROTOKOL_NO", "Protokol", 22},
      {"cxGrid1DBTableView1BOLUM_ADI", "BOLUM_ADI", "Poliklinik", 66},
      {"cxGrid1DBTableView1ADI_SOYADI", "ADI_SOYADI", "Doktor", 70},
      {"cxGrid1DBTableView1KURUM_ADI", "KURUM_ADI", "Kurum Adı", 280},
      {"cxGrid1DBTableView1GSS_TAKIP_NO", "GSS_TAKIP_NO", "GSS Takip No", 44},
      {"cxGrid1DBTableView1GSS_BASVURU_NO", "GSS_BASVURU_NO", "GSS Başvuru", 45},
      {"cxGrid1DBTableView1KULLANICI_ACAN", "KULLANICI_ACAN", "Protokol Açan", 69},
      {"cxGrid1DBTableView1KULLANICI_DEGISTIREN", "KULLANICI_DEGISTIREN", "Protokol Değiştiren", 70},
  });
  ExpectColumns(*form_->cxGridDBTableView1, {
      {"cxGridDBTableView1ADI", "ADI", "Adı", 133},
      {"cxGridDBTableView1SOYADI", "SOYADI", "Soyadı", 133},
      {"cxGridDBTableView1DOSYA_NO", "DOSYA_NO", "Dosya ", 27},
      {"cxGridDBTableView1PROTOKOL_NO", "PROTOKOL_NO", "Protokol", 28},
      {"cxGridDBTableView1BOLUM_ADI", "BOLUM_ADI", "Bölüm", 80},
      {"cxGridDBTableView1ADI_SOYADI", "ADI_SOYADI", "Soyadı", 120},
      {"cxGridDBTableView1KURUM_ADI", "KURUM_ADI", "Kurum Adı", 228},
      {"cxGridDBTableView1FATURATIPI", "FATURATIPI", "Fatura Tipi", 68},
      {"cxGridDBTableView1CIRO", "CIRO", "CIRO", 67},
      {"cxGridDBTableView1ODETMEALAN", "ODETMEALAN", "İşlem Yapan KASA", 0},
      {"cxGridDBTableView1EKLEYEN", "EKLEYEN", "Ekleyen", 0},
  });
  ExpectColumns(*form_->cxGrid3DBTableView1, {
      {"cxGrid3DBTableView1TUR", "TUR", "Personel Tipi", 90},
      {"cxGrid3DBTableView1DAHILI", "DAHILI", "Dahili", 46},
      {"cxGrid3DBTableView1AD", "AD", "Personel", 133},
      {"cxGrid3DBTableView1GOREV", "GOREV", "Görevi", 149},
      {"cxGrid3DBTableView1KAT", "KAT", "Kat", 30},
      {"cxGrid3DBTableView1CEP", "CEP", "Cep", 239},
      {"cxGrid3DBTableView1MAIL", "MAIL", "Mail", 237},
  });
  ExpectColumns(*form_->cxGridDBTableView2, {
      {"cxGridDBTableView2TARIH", "TARIH", "TARIH", 0},
      {"cxGridDBTableView2DOSYA_NO", "DOSYA_NO", "DOSYA_NO", 0},
      {"cxGridDBTableView2ADI_SOYADI", "ADI_SOYADI", "ADI_SOYADI", 0},
      {"cxGridDBTableView2PROTOKOL_NO", "PROTOKOL_NO", "PROTOKOL_NO", 0},
      {"cxGridDBTableView2BOLUM", "BOLUM", "BOLUM", 0},
      {"cxGridDBTableView2BOLUM_ADI", "BOLUM_ADI", "BOLUM_ADI", 0},
      {"cxGridDBTableView2DR_KODU", "DR_KODU", "DR_KODU", 0},
      {"cxGridDBTableView2DOKTOR", "DOKTOR", "DOKTOR", 0},
      {"cxGridDBTableView2PROVIZYON", "PROVIZYON", "PROVIZYON", 0},
      {"cxGridDBTableView2TEDAVI", "TEDAVI", "TEDAVI", 0},
  });
}

TEST_F(ResultViewsTest, shouldMakeEveryListReadOnlyWithAFooterAndFittedColumns) {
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
      {"cxGrid2", form_->cxGrid2, form_->cxGridDBTableView1, "cxGridLevel1",
       "cxGridDBTableView1", form_->ds_fatura, false, true},
      {"cxGrid3", form_->cxGrid3, form_->cxGrid3DBTableView1, "cxGrid3Level1",
       "cxGrid3DBTableView1", form_->ds_rehber, true, false},
      {"cxGrid4", form_->cxGrid4, form_->cxGridDBTableView2, "cxGridLevel2",
       "cxGridDBTableView2", form_->ds_afet, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    EXPECT_EQ(c.widget->objectName(), c.grid);
    ASSERT_EQ(c.widget->Grid().LevelCount(), 1);
    EXPECT_EQ(c.widget->Grid().Levels(0)->Name, FromUtf8(c.level));
    EXPECT_EQ(c.widget->ActiveView(), c.view);
    EXPECT_EQ(c.view->Name, FromUtf8(c.view_name));
    EXPECT_EQ(c.view->DataController().DataSource(), c.source);
    EXPECT_EQ(c.view->OptionsData(), (TcxGridTableOptionsData{false, false, false, false, false}));
    EXPECT_TRUE(c.view->OptionsView().ColumnAutoWidth);
    EXPECT_TRUE(c.view->OptionsView().Footer);
    EXPECT_EQ(c.view->OptionsView().GroupByBox, c.group_by_box);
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
  expect(gss.FooterSummaryItems, {{form_->cxGrid1DBTableView1DOSYA_NO, P::spFooter, K::skCount, ""}});
  expect(gss.DefaultGroupSummaryItems,
         {{form_->cxGrid1DBTableView1DOSYA_NO, P::spFooter, K::skCount, ""},
          {form_->cxGrid1DBTableView1DOSYA_NO, P::spGroup, K::skCount, ""}});
  TcxDataSummary& fatura = form_->cxGridDBTableView1->DataController().Summary();
  // The amount total sits under the only amount column.
  expect(fatura.FooterSummaryItems,
         {{form_->cxGridDBTableView1DOSYA_NO, P::spFooter, K::skCount, ""},
          {form_->cxGridDBTableView1CIRO, P::spFooter, K::skSum, "###,## ₺"}});
  expect(fatura.DefaultGroupSummaryItems,
         {{form_->cxGridDBTableView1DOSYA_NO, P::spFooter, K::skCount, ""},
          {form_->cxGridDBTableView1DOSYA_NO, P::spGroup, K::skCount, ""},
          {nullptr, P::spFooter, K::skSum, "###,## ₺"},
          {nullptr, P::spGroup, K::skSum, "###,## ₺"}});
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
  form_->v_fatura_sorgula();
  form_->v_afet_sorgula();
  form_->v_rehber_sorgula();
  ASSERT_TRUE(dialogs_.Shown.empty());
  // The GSS row whose file number is empty counts too.
  EXPECT_EQ(FooterText(*form_->cxGrid1DBTableView1, 0), u"2");
  std::vector<UString> files = ColumnTexts(*form_->cxGrid1DBTableView1, 2);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<UString>{u"", u"1234567"}));
  EXPECT_EQ(FooterText(*form_->cxGridDBTableView1, 0), u"2");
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
  form_->v_fatura_sorgula();
  EXPECT_EQ(form_->cxGrid1DBTableView1->ViewData().RecordCount(), 0);
  EXPECT_EQ(FooterText(*form_->cxGrid1DBTableView1, 0), u"0");
  EXPECT_EQ(FooterText(*form_->cxGridDBTableView1, 0), u"0");
}

TEST_F(ResultViewsTest, shouldFitTheColumnsToTheirWidestTextAfterEveryRun) {
  SignedInOnFixture();
  TcxGridDBTableView& view = *form_->cxGrid1DBTableView1;
  form_->v_gss_sorgula();
  for (int i = 0; i < view.ColumnCount(); ++i) {
    const TcxGridColumn& column = *view.Columns(i);
    SCOPED_TRACE(ToUtf8(column.Name));
    EXPECT_EQ(column.StoredWidth(), view.GetColumnBestFitWidth(column));
  }
  // The widest institution name sets its column's width.
  EXPECT_GT(view.Columns(6)->StoredWidth(), view.Columns(3)->StoredWidth());
}

}  // namespace
}  // namespace halvenk
