// The four lists: a grid widget filling each list page, showing the list's table view as the
// data module's definitions make it.
#include <QLayout>

#include "app/ListStatus.h"
#include "app/main.h"
#include "data/ResultViews.h"
#include "platform/db/DataSet.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/ui/QtStrings.h"

namespace halvenk {

namespace {

// Gives the grid the name ResultGridName returns and copies it into the Qt object name, so the
// grid can be found by name. The page must already have a layout, since page->layout() is used
// without a check.
TcxGridWidget* CreateGrid(QWidget* page, TReportList list) {
  auto* grid = new TcxGridWidget(page);
  grid->Grid().Name = ResultGridName(list);
  grid->setObjectName(ToQString(grid->Grid().Name));
  page->layout()->addWidget(grid);
  return grid;
}

// The strip under a list, at the foot of its page.
TListStatus* CreateStatus(QWidget* page, const char* name) {
  // Added to the page's layout after the grid, so the strip sits below it.
  auto* status = new TListStatus(page);
  status->setObjectName(QString::fromUtf8(name));
  page->layout()->addWidget(status);
  return status;
}

// The view's columns, in display order, into the form's fields.
void BindColumns(TcxGridDBTableView& view, std::initializer_list<TcxGridDBColumn**> fields) {
  // Pointer i receives column i. Each cast is unchecked, so the list must name the view's columns
  // in the order CreateResultView creates them, and must not be longer than that.
  int i = 0;
  for (TcxGridDBColumn** field : fields) *field = static_cast<TcxGridDBColumn*>(view.Columns(i++));
}

}  // namespace

// Builds the four list pages in the same order of steps. The grid is added first and its status
// strip second, so the strip lands at the foot. Then the table view is made on the grid from the
// list's definition and its data set, its first level is kept, and the columns are bound into the
// form's fields.
void TForm1::CreateResultViews() {
  cxGrid1 = CreateGrid(tab_gss, TReportList::rlGss);
  sts_gss = CreateStatus(tab_gss, "sts_gss");
  // CreateResultView returns a reference, and its address is kept. ds_gss is dereferenced, so the
  // data set must exist before this runs.
  cxGrid1DBTableView1 = &CreateResultView(cxGrid1->Grid(), TReportList::rlGss, *ds_gss);
  cxGrid1Level1 = cxGrid1->Grid().Levels(0);
  // Eleven GSS columns, in display order.
  BindColumns(*cxGrid1DBTableView1,
              {&cxGrid1DBTableView1ADI, &cxGrid1DBTableView1SOYADI, &cxGrid1DBTableView1DOSYA_NO,
               &cxGrid1DBTableView1PROTOKOL_NO, &cxGrid1DBTableView1BOLUM_ADI,
               &cxGrid1DBTableView1ADI_SOYADI, &cxGrid1DBTableView1KURUM_ADI,
               &cxGrid1DBTableView1GSS_TAKIP_NO, &cxGrid1DBTableView1GSS_BASVURU_NO,
               &cxGrid1DBTableView1KULLANICI_ACAN, &cxGrid1DBTableView1KULLANICI_DEGISTIREN});

  cxGrid2 = CreateGrid(tab_fatura, TReportList::rlFatura);
  sts_fatura = CreateStatus(tab_fatura, "sts_fatura");
  cxGridDBTableView1 = &CreateResultView(cxGrid2->Grid(), TReportList::rlFatura, *ds_fatura);
  cxGridLevel1 = cxGrid2->Grid().Levels(0);
  // Eleven invoice columns, in display order.
  BindColumns(
      *cxGridDBTableView1,
      {&cxGridDBTableView1ADI, &cxGridDBTableView1SOYADI, &cxGridDBTableView1DOSYA_NO,
       &cxGridDBTableView1PROTOKOL_NO, &cxGridDBTableView1BOLUM_ADI, &cxGridDBTableView1ADI_SOYADI,
       &cxGridDBTableView1KURUM_ADI, &cxGridDBTableView1FATURATIPI, &cxGridDBTableView1CIRO,
       &cxGridDBTableView1ODETMEALAN, &cxGridDBTableView1EKLEYEN});

  // The directory list: grid 3 with view cxGrid3DBTableView1.
  cxGrid3 = CreateGrid(tab_rehber, TReportList::rlRehber);
  sts_rehber = CreateStatus(tab_rehber, "sts_rehber");
  cxGrid3DBTableView1 = &CreateResultView(cxGrid3->Grid(), TReportList::rlRehber, *ds_rehber);
  cxGrid3Level1 = cxGrid3->Grid().Levels(0);
  // Seven directory columns, in display order.
  BindColumns(*cxGrid3DBTableView1,
              {&cxGrid3DBTableView1TUR, &cxGrid3DBTableView1DAHILI, &cxGrid3DBTableView1AD,
               &cxGrid3DBTableView1GOREV, &cxGrid3DBTableView1KAT, &cxGrid3DBTableView1CEP,
               &cxGrid3DBTableView1MAIL});

  // The disaster list uses grid 4, but its view and level are named with a 2.
  cxGrid4 = CreateGrid(tab_afet, TReportList::rlAfet);
  sts_afet = CreateStatus(tab_afet, "sts_afet");
  cxGridDBTableView2 = &CreateResultView(cxGrid4->Grid(), TReportList::rlAfet, *ds_afet);
  cxGridLevel2 = cxGrid4->Grid().Levels(0);
  // Ten disaster-list columns, in display order.
  BindColumns(*cxGridDBTableView2,
              {&cxGridDBTableView2TARIH, &cxGridDBTableView2DOSYA_NO, &cxGridDBTableView2ADI_SOYADI,
               &cxGridDBTableView2PROTOKOL_NO, &cxGridDBTableView2BOLUM,
               &cxGridDBTableView2BOLUM_ADI, &cxGridDBTableView2DR_KODU, &cxGridDBTableView2DOKTOR,
               &cxGridDBTableView2PROVIZYON, &cxGridDBTableView2TEDAVI});
}

}  // namespace halvenk
