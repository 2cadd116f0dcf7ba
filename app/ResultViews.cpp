// The four lists: a grid filling each list page, its table view with the columns in display
// order, the read-only options, the footer summaries, and the popup menu of three of them.
#include <QLayout>

#include "app/main.h"
#include "platform/db/DataSet.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/widget/cxGridWidget.h"

namespace halvenk {

namespace {

struct TColumnDesign {
  TcxGridDBColumn** column;
  const char16_t* name;
  const char16_t* field;
  const char16_t* caption;  // empty: the header shows the field name
  int width;                // 0: the default from the field's display width
};

TcxGridWidget* CreateGrid(QWidget* page, const char* name) {
  auto* grid = new TcxGridWidget(page);
  grid->setObjectName(QString::fromUtf8(name));
  grid->Grid().Name = FromUtf8(name);
  page->layout()->addWidget(grid);
  return grid;
}

TcxGridDBTableView& CreateView(TcxGridWidget& grid, const char16_t* level_name,
                               const char16_t* view_name, TcxGridLevel*& level,
                               TDataSource& source, bool group_by_box) {
  level = &grid.Grid().AddLevel(level_name);
  auto& view = level->CreateView<TcxGridDBTableView>(view_name);
  view.DataController().SetDataSource(&source);
  // Read-only lists whose columns share the whole width, with a footer.
  TcxGridTableOptionsData& data = view.OptionsData();
  data.Editing = false;
  data.Inserting = false;
  data.Deleting = false;
  data.DeletingConfirmation = false;
  data.CancelOnExit = false;
  view.OptionsView().ColumnAutoWidth = true;
  view.OptionsView().Footer = true;
  view.OptionsView().GroupByBox = group_by_box;
  return view;
}

void CreateColumns(TcxGridDBTableView& view, std::initializer_list<TColumnDesign> columns) {
  for (const TColumnDesign& design : columns) {
    TcxGridDBColumn& column = view.CreateColumn(design.name);
    column.DataBinding().SetFieldName(design.field);
    column.SetCaption(design.caption);
    if (design.width > 0) column.SetWidth(design.width);
    *design.column = &column;
  }
}

}  // namespace

void TForm1::CreateResultViews() {
  cxGrid1 = CreateGrid(tab_gss, "cxGrid1");
  TcxGridDBTableView& gss = CreateView(*cxGrid1, u"cxGrid1Level1", u"cxGrid1DBTableView1",
                                       cxGrid1Level1, *ds_gss, false);
  cxGrid1DBTableView1 = &gss;
  CreateColumns(gss, {
      {&cxGrid1DBTableView1ADI, u"cxGrid1DBTableView1ADI", u"ADI", u"Hasta Adı", 66},
      {&cxGrid1DBTableView1SOYADI, u"cxGrid1DBTableView1SOYADI", u"SOYADI", u"Hasta Soyadı", 117},
      {&cxGrid1DBTableView1DOSYA_NO, u"cxGrid1DBTableView1DOSYA_NO", u"DOSYA_NO", u"Dosya", 75},
      {&cxGrid1DBTableView1PROTOKOL_NO, u"cxGrid1DBTableView1PROTOKOL_NO", u"PROTOKOL_NO", u"Protokol", 22},
      {&cxGrid1DBTableView1BOLUM_ADI, u"cxGrid1DBTableView1BOLUM_ADI", u"BOLUM_ADI", u"Poliklinik", 66},
      {&cxGrid1DBTableView1ADI_SOYADI, u"cxGrid1DBTableView1ADI_SOYADI", u"ADI_SOYADI", u"Doktor", 70},
      {&cxGrid1DBTableView1KURUM_ADI, u"cxGrid1DBTableView1KURUM_ADI", u"KURUM_ADI", u"Kurum Adı", 280},
      {&cxGrid1DBTableView1GSS_TAKIP_NO, u"cxGrid1DBTableView1GSS_TAKIP_NO", u"GSS_TAKIP_NO", u"GSS Takip No", 44},
      {&cxGrid1DBTableView1GSS_BASVURU_NO, u"cxGrid1DBTableView1GSS_BASVURU_NO", u"GSS_BASVURU_NO", u"GSS Başvuru", 45},
      {&cxGrid1DBTableView1KULLANICI_ACAN, u"cxGrid1DBTableView1KULLANICI_ACAN", u"KULLANICI_ACAN", u"Protokol Açan", 69},
      {&cxGrid1DBTableView1KULLANICI_DEGISTIREN, u"cxGrid1DBTableView1KULLANICI_DEGISTIREN", u"KULLANICI_DEGISTIREN", u"Protokol Değiştiren", 70},
  });
  {
    TcxDataSummary& summary = gss.DataController().Summary();
    summary.FooterSummaryItems.Add(cxGrid1DBTableView1DOSYA_NO, TcxSummaryPosition::spFooter,
                                   TcxSummaryKind::skCount);
    summary.DefaultGroupSummaryItems.Add(cxGrid1DBTableView1DOSYA_NO,
                                         TcxSummaryPosition::spFooter, TcxSummaryKind::skCount);
    summary.DefaultGroupSummaryItems.Add(cxGrid1DBTableView1DOSYA_NO,
                                         TcxSummaryPosition::spGroup, TcxSummaryKind::skCount);
  }

  cxGrid2 = CreateGrid(tab_fatura, "cxGrid2");
  TcxGridDBTableView& fatura = CreateView(*cxGrid2, u"cxGridLevel1", u"cxGridDBTableView1",
                                          cxGridLevel1, *ds_fatura, false);
  cxGridDBTableView1 = &fatura;
  CreateColumns(fatura, {
      {&cxGridDBTableView1ADI, u"cxGridDBTableView1ADI", u"ADI", u"Adı", 133},
      {&cxGridDBTableView1SOYADI, u"cxGridDBTableView1SOYADI", u"SOYADI", u"Soyadı", 133},
      {&cxGridDBTableView1DOSYA_NO, u"cxGridDBTableView1DOSYA_NO", u"DOSYA_NO", u"Dosya ", 27},
      {&cxGridDBTableView1PROTOKOL_NO, u"cxGridDBTableView1PROTOKOL_NO", u"PROTOKOL_NO", u"Protokol", 28},
      {&cxGridDBTableView1BOLUM_ADI, u"cxGridDBTableView1BOLUM_ADI", u"BOLUM_ADI", u"Bölüm", 80},
      // The doctor's name column carries the same caption as the surname column.
      {&cxGridDBTableView1ADI_SOYADI, u"cxGridDBTableView1ADI_SOYADI", u"ADI_SOYADI", u"Soyadı", 120},
      {&cxGridDBTableView1KURUM_ADI, u"cxGridDBTableView1KURUM_ADI", u"KURUM_ADI", u"Kurum Adı", 228},
      {&cxGridDBTableView1FATURATIPI, u"cxGridDBTableView1FATURATIPI", u"FATURATIPI", u"Fatura Tipi", 68},
      {&cxGridDBTableView1CIRO, u"cxGridDBTableView1CIRO", u"CIRO", u"", 67},
      {&cxGridDBTableView1ODETMEALAN, u"cxGridDBTableView1ODETMEALAN", u"ODETMEALAN", u"İşlem Yapan KASA", 0},
      {&cxGridDBTableView1EKLEYEN, u"cxGridDBTableView1EKLEYEN", u"EKLEYEN", u"Ekleyen", 0},
  });
  {
    TcxDataSummary& summary = fatura.DataController().Summary();
    summary.FooterSummaryItems.Add(cxGridDBTableView1DOSYA_NO, TcxSummaryPosition::spFooter,
                                   TcxSummaryKind::skCount);
    // The amount total is shown in the footer under the only amount column.
    summary.FooterSummaryItems.Add(cxGridDBTableView1CIRO, TcxSummaryPosition::spFooter,
                                   TcxSummaryKind::skSum, u"###,## ₺");
    summary.DefaultGroupSummaryItems.Add(cxGridDBTableView1DOSYA_NO,
                                         TcxSummaryPosition::spFooter, TcxSummaryKind::skCount);
    summary.DefaultGroupSummaryItems.Add(cxGridDBTableView1DOSYA_NO,
                                         TcxSummaryPosition::spGroup, TcxSummaryKind::skCount);
    summary.DefaultGroupSummaryItems.Add(nullptr, TcxSummaryPosition::spFooter,
                                         TcxSummaryKind::skSum, u"###,## ₺");
    summary.DefaultGroupSummaryItems.Add(nullptr, TcxSummaryPosition::spGroup,
                                         TcxSummaryKind::skSum, u"###,## ₺");
  }

  cxGrid3 = CreateGrid(tab_rehber, "cxGrid3");
  TcxGridDBTableView& rehber = CreateView(*cxGrid3, u"cxGrid3Level1", u"cxGrid3DBTableView1",
                                          cxGrid3Level1, *ds_rehber, true);
  cxGrid3DBTableView1 = &rehber;
  // The column order differs from the field order of the directory query.
  CreateColumns(rehber, {
      {&cxGrid3DBTableView1TUR, u"cxGrid3DBTableView1TUR", u"TUR", u"Personel Tipi", 90},
      {&cxGrid3DBTableView1DAHILI, u"cxGrid3DBTableView1DAHILI", u"DAHILI", u"Dahili", 46},
      {&cxGrid3DBTableView1AD, u"cxGrid3DBTableView1AD", u"AD", u"Personel", 133},
      {&cxGrid3DBTableView1GOREV, u"cxGrid3DBTableView1GOREV", u"GOREV", u"Görevi", 149},
      {&cxGrid3DBTableView1KAT, u"cxGrid3DBTableView1KAT", u"KAT", u"Kat", 30},
      {&cxGrid3DBTableView1CEP, u"cxGrid3DBTableView1CEP", u"CEP", u"Cep", 239},
      {&cxGrid3DBTableView1MAIL, u"cxGrid3DBTableView1MAIL", u"MAIL", u"Mail", 237},
  });

  cxGrid4 = CreateGrid(tab_afet, "cxGrid4");
  TcxGridDBTableView& afet = CreateView(*cxGrid4, u"cxGridLevel2", u"cxGridDBTableView2",
                                        cxGridLevel2, *ds_afet, true);
  cxGridDBTableView2 = &afet;
  // No captions: each header shows its field name.
  CreateColumns(afet, {
      {&cxGridDBTableView2TARIH, u"cxGridDBTableView2TARIH", u"TARIH", u"", 0},
      {&cxGridDBTableView2DOSYA_NO, u"cxGridDBTableView2DOSYA_NO", u"DOSYA_NO", u"", 0},
      {&cxGridDBTableView2ADI_SOYADI, u"cxGridDBTableView2ADI_SOYADI", u"ADI_SOYADI", u"", 0},
      {&cxGridDBTableView2PROTOKOL_NO, u"cxGridDBTableView2PROTOKOL_NO", u"PROTOKOL_NO", u"", 0},
      {&cxGridDBTableView2BOLUM, u"cxGridDBTableView2BOLUM", u"BOLUM", u"", 0},
      {&cxGridDBTableView2BOLUM_ADI, u"cxGridDBTableView2BOLUM_ADI", u"BOLUM_ADI", u"", 0},
      {&cxGridDBTableView2DR_KODU, u"cxGridDBTableView2DR_KODU", u"DR_KODU", u"", 0},
      {&cxGridDBTableView2DOKTOR, u"cxGridDBTableView2DOKTOR", u"DOKTOR", u"", 0},
      {&cxGridDBTableView2PROVIZYON, u"cxGridDBTableView2PROVIZYON", u"PROVIZYON", u"", 0},
      {&cxGridDBTableView2TEDAVI, u"cxGridDBTableView2TEDAVI", u"TEDAVI", u"", 0},
  });

  for (TcxGridDBTableView* view : {&gss, &fatura, &rehber, &afet}) view->LayoutChanged();
}

}  // namespace halvenk
