// The navigation bar, the page control, and the dispatch from the navigation items and the
// search button to the lists' run routines; the run routines themselves.
#include <QVBoxLayout>

#include <utility>

#include "app/ListRun.h"
#include "app/ListStatus.h"
#include "app/Publisher.h"
#include "app/RunningNote.h"
#include "app/main.h"
#include "data/datamodul.h"
#include "platform/db/Query.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavBar.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WebBrowser.h"

namespace halvenk {

namespace {

// Page indexes of the page control.
constexpr int kPageGss = 0;
constexpr int kPageFatura = 1;
constexpr int kPageRehber = 2;
constexpr int kPageAfet = 3;

}  // namespace

void TForm1::CreateNavBar() {
  dxNavBar1 = new TdxNavBar(this);
  dxNavBar1->setObjectName(QStringLiteral("dxNavBar1"));
  dxNavBar1->setFixedWidth(193);
  dxNavBar1->setEnabled(false);

  // The item names run in the reverse of their display order.
  dxNavBar1Item4 = &dxNavBar1->AddItem(u"dxNavBar1Item4", u"GSS Alınmayan");
  dxNavBar1Item3 = &dxNavBar1->AddItem(u"dxNavBar1Item3", u"Fatura Kesilmeyen");
  dxNavBar1Item2 = &dxNavBar1->AddItem(u"dxNavBar1Item2", u"Doğal Afet Hastaları");
  dxNavBar1Item1 = &dxNavBar1->AddItem(u"dxNavBar1Item1", u"Rehber");
  dxNavBar1Item4->OnClick = [this](QObject* sender) { dxNavBar1Item4Click(sender); };
  dxNavBar1Item3->OnClick = [this](QObject* sender) { dxNavBar1Item3Click(sender); };
  dxNavBar1Item2->OnClick = [this](QObject* sender) { dxNavBar1Item2Click(sender); };
  dxNavBar1Item1->OnClick = [this](QObject* sender) { dxNavBar1Item1Click(sender); };

  bar_hk = &dxNavBar1->AddGroup(u"bar_hk", u"Hasta Kabul");
  for (TdxNavBarItem* item : {dxNavBar1Item4, dxNavBar1Item3, dxNavBar1Item2, dxNavBar1Item1})
    bar_hk->AddLink(*item);
  bar_faturalama = &dxNavBar1->AddGroup(u"bar_faturalama", u"Faturalama");
  bar_duyuru = &dxNavBar1->AddGroup(u"bar_duyuru", u"Duyurular");
  bar_duyuru->OnClick = [this](QObject* sender) { bar_duyuruClick(sender); };
}

void TForm1::CreatePages() {
  cxPageControl1 = new TcxPageControl(this);
  cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
  cxPageControl1->setEnabled(false);
  tab_gss = cxPageControl1->AddPage(u"tab_gss", u"GSS Alınmayan");
  tab_fatura = cxPageControl1->AddPage(u"tab_fatura", u"Fatura Kesmediklerim");
  tab_rehber = cxPageControl1->AddPage(u"tab_rehber", u"Rehber");
  tab_afet = cxPageControl1->AddPage(u"tab_afet", u"Doğal Afet");
  tab_duyuru = cxPageControl1->AddPage(u"tab_duyuru", u"Duyurular");
  for (QWidget* page : {tab_gss, tab_fatura, tab_rehber, tab_afet, tab_duyuru}) {
    auto* fill = new QVBoxLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
  }
  WebBrowser1 = new TWebBrowser(tab_duyuru);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  tab_duyuru->layout()->addWidget(WebBrowser1);
  cxPageControl1->SetActivePageIndex(kPageAfet);
  // From here on the highlight follows the page shown, however it was chosen; no item is
  // highlighted before the clerk chooses one.
  QObject::connect(cxPageControl1, &QTabWidget::currentChanged, this,
                   [this] { ShowPageInNavBar(); });
  // However a date changes (typing, arrow keys, the calendar), the lists' strips follow.
  for (TcxDateEdit* edit : {cxDateEdit1, cxDateEdit2})
    QObject::connect(edit, &QLineEdit::textChanged, this, [this] { UpdateStaleNotes(); });
}

void TForm1::ShowPageInNavBar() {
  TdxNavBarItem* item = nullptr;
  switch (cxPageControl1->ActivePageIndex()) {
    case kPageGss: item = dxNavBar1Item4; break;
    case kPageFatura: item = dxNavBar1Item3; break;
    case kPageRehber: item = dxNavBar1Item1; break;
    case kPageAfet: item = dxNavBar1Item2; break;
    default: break;
  }
  dxNavBar1->SetSelectedItem(item);
}

void TForm1::UpdateStaleNotes() {
  // A list matches the editors when both read as the dates of its run; a text that is no date
  // (half typed, say) no longer matches.
  auto matches = [](const TcxDateEdit& edit, const UString& run_text) {
    TDateTime run_date = 0;
    return edit.IsDate() && ReadDateText(run_text, run_date) && edit.Date() == run_date;
  };
  for (TListStatus* status : {sts_gss, sts_fatura, sts_afet}) {
    if (!status) continue;  // the window is still being built
    status->SetStale(status->HasRange() && !(matches(*cxDateEdit1, status->From()) &&
                                             matches(*cxDateEdit2, status->To())));
  }
}

void TForm1::dxNavBar1Item4Click(QObject*) {
  cxPageControl1->SetActivePageIndex(kPageGss);
  v_gss_sorgula();
}

void TForm1::dxNavBar1Item3Click(QObject*) {
  cxPageControl1->SetActivePageIndex(kPageFatura);
  v_fatura_sorgula();
}

void TForm1::dxNavBar1Item2Click(QObject*) {
  cxPageControl1->SetActivePageIndex(kPageAfet);
  v_afet_sorgula();
}

void TForm1::dxNavBar1Item1Click(QObject*) {
  cxPageControl1->SetActivePageIndex(kPageRehber);
  v_rehber_sorgula();
}

void TForm1::btn_araClick(QObject*) {
  ShowPageInNavBar();
  // The index is read before each comparison; no routine turns the page.
  if (cxPageControl1->ActivePageIndex() == kPageGss) v_gss_sorgula();
  if (cxPageControl1->ActivePageIndex() == kPageFatura) v_fatura_sorgula();
  if (cxPageControl1->ActivePageIndex() == kPageRehber) v_rehber_sorgula();
  if (cxPageControl1->ActivePageIndex() == kPageAfet) v_afet_sorgula();
}

void TForm1::bar_duyuruClick(QObject*) {
  WebBrowser1->Navigate(kPublisherWebAddress);
  WebBrowser1->SetSilent(true);
}

void TForm1::CreateQueries() {
  queries_ = std::make_unique<TReportQueries>();
  qr_gss = &queries_->qr_gss;
  qr_fatura = &queries_->qr_fatura;
  qr_rehber = &queries_->qr_rehber;
  qr_afet = &queries_->qr_afet;
  ds_gss = &queries_->ds_gss;
  ds_fatura = &queries_->ds_fatura;
  ds_rehber = &queries_->ds_rehber;
  ds_afet = &queries_->ds_afet;
}

void TForm1::ResolveDataModule() {
  TOraSession* session = dm ? &dm->OraSession1 : nullptr;
  if (qr_gss->Session() != session) queries_->SetSession(session);
}

void TForm1::CreateListRunner() {
  runner_ = std::make_unique<TListRunner>();
  runner_->AddList(TReportList::rlGss, *qr_gss, *cxGrid1, *cxGrid1DBTableView1, *tab_gss,
                   {DosyaKopyala1, KopyalaProtokol1, GSSListesi1});
  runner_->AddList(TReportList::rlFatura, *qr_fatura, *cxGrid2, *cxGridDBTableView1, *tab_fatura,
                   {KopyalaDosya1, KopyalaProtokol2, FaturaListesi1});
  runner_->AddList(TReportList::rlRehber, *qr_rehber, *cxGrid3, *cxGrid3DBTableView1, *tab_rehber,
                   {Rehber1});
  runner_->AddList(TReportList::rlAfet, *qr_afet, *cxGrid4, *cxGridDBTableView2, *tab_afet,
                   {DoalAfet1});
  // A list's strip gets the range it was asked for and its count once its rows are shown.
  runner_->OnRowsShown = [this](TReportList list, const UString& from, const UString& to) {
    TListStatus& status = StatusOf(list);
    if (list != TReportList::rlRehber) status.SetRange(from, to);
    status.SetCount(runner_->Query(list).RecordCount());
    UpdateStaleNotes();
  };
}

const TForm1::TListPlace& TForm1::PlaceOf(TReportList AList) {
  static const TListPlace kPlaces[] = {
      {TReportList::rlGss, &TForm1::dxNavBar1Item4Click, &TForm1::cxGrid1, &TForm1::sts_gss,
       &TForm1::GSSListesi1},
      {TReportList::rlFatura, &TForm1::dxNavBar1Item3Click, &TForm1::cxGrid2, &TForm1::sts_fatura,
       &TForm1::FaturaListesi1},
      {TReportList::rlAfet, &TForm1::dxNavBar1Item2Click, &TForm1::cxGrid4, &TForm1::sts_afet,
       &TForm1::DoalAfet1},
      {TReportList::rlRehber, &TForm1::dxNavBar1Item1Click, &TForm1::cxGrid3, &TForm1::sts_rehber,
       &TForm1::Rehber1},
  };
  for (const TListPlace& place : kPlaces)
    if (place.List == AList) return place;
  throw EListError(u"The window has no place for this list");
}

TListStatus& TForm1::StatusOf(TReportList list) const { return *(this->*PlaceOf(list).Status); }

void TForm1::WaitForRun() { runner_->WaitForRun(); }

// A run is started here and ends in the background: the rows and the fitted widths reach the
// list when the statement has run (ListRun.h). Starting any list cancels the one that runs.
void TForm1::RunDatedList(TReportList list, TOraQuery& query) {
  ResolveDataModule();
  runner_->Cancel();
  // Until the run has its rows the list holds no range: a failed or cancelled run leaves it
  // empty.
  TListStatus& status = StatusOf(list);
  status.ClearRange();
  status.SetCount(-1);
  UpdateStaleNotes();
  // A field that is not a date (an empty one too, whose bare time the conversion would take as
  // 30.12.1899) fails the run as the conversion fails it: the list is closed and the message
  // names the text with its time.
  for (const auto& [edit, time] :
       {std::pair{cxDateEdit1, u" 00:00:00"}, std::pair{cxDateEdit2, u" 23:59:59"}}) {
    if (edit->IsDate()) continue;
    query.Close();
    runner_->Note(list).Clear();
    throw EConvertError(Format(u"'%s' is not a valid date and time", {edit->Text() + time}));
  }
  const UString from = cxDateEdit1->Text(), to = cxDateEdit2->Text();
  // A reversed range runs as asked (an empty list), but the clerk is told why it is empty.
  const UString reversed = ReversedRangeNote(from, to);
  if (!reversed.empty()) ShowPlainMessage(reversed);
  SetDateRange(query, from, to);
  runner_->Start(list, from, to);
}

void TForm1::v_gss_sorgula() { RunDatedList(TReportList::rlGss, *qr_gss); }
void TForm1::v_fatura_sorgula() { RunDatedList(TReportList::rlFatura, *qr_fatura); }
void TForm1::v_afet_sorgula() { RunDatedList(TReportList::rlAfet, *qr_afet); }

void TForm1::v_rehber_sorgula() {
  ResolveDataModule();
  // Read once: an open directory stays as read, and nothing runs.
  if (qr_rehber->Active()) {
    cxGrid3DBTableView1->ApplyBestFit();
    return;
  }
  sts_rehber->SetCount(-1);
  runner_->Start(TReportList::rlRehber);
}

}  // namespace halvenk
