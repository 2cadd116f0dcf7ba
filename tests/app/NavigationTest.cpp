/*
 * Tests the window's left navigation bar and page control. These cover the groups, items and pages
 * as designed, which query each item or the search button runs, the date range passed to the
 * queries, a date text the regional settings refuse, and the announcements group. TRunCounter
 * watches the four list queries and counts each opening by query name, so a case can check exactly
 * which list ran and how often. Each case takes a fresh counter from Counter(), so its counts
 * cover only that case.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QtTest/QTest>

#include <map>

#include "app/AppFixture.h"
#include "app/main.h"
#include "platform/ui/Controls.h"
#include "platform/db/Query.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/NavBar.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/QtStrings.h"
#include "platform/ui/WebBrowser.h"

namespace halvenk {
namespace {

// Counts the openings of each query: one per run that fetched rows.
class TRunCounter : public IDataSetObserver {
 public:
  // Registers with every query in the list; the destructor removes itself from each one again, so
  // a counter must not outlive the window's queries.
  explicit TRunCounter(std::initializer_list<TOraQuery*> queries) : queries_(queries) {
    for (TOraQuery* q : queries_) q->AddObserver(this);
  }
  ~TRunCounter() override {
    for (TOraQuery* q : queries_) q->RemoveObserver(this);
  }
  void DataSetEvent(IDataSet& dataset, TDataEvent event) override {
    // Keyed by the query's Name. The cast holds because only TOraQuery objects are ever
    // registered; other events such as closing are ignored.
    if (event == TDataEvent::deOpened) ++runs[static_cast<TOraQuery&>(dataset).Name];
  }
  std::map<UString, int> runs;

 private:
  std::vector<TOraQuery*> queries_;
};

class NavigationTest : public TAppTest {
 protected:
  void SetUp() override {
    TAppTest::SetUp();
    SignedInOnFixture();
  }
  // Returned by value into a local; C++17's guaranteed copy elision means a single object
  // registers and unregisters, with no copy left to unregister twice.
  TRunCounter Counter() {
    return TRunCounter{form_->qr_gss, form_->qr_fatura, form_->qr_rehber, form_->qr_afet};
  }
  // Finds the item's widget by the item's Name as object name, clicks it, then waits so the run it
  // starts has finished before the test checks anything.
  void Click(const TdxNavBarItem* item) {
    QTest::mouseClick(form_->findChild<QWidget*>(ToQString(item->Name)), Qt::LeftButton);
    form_->WaitForRun();
  }
};

TEST_F(NavigationTest, shouldOfferTheGroupsItemsAndPagesAsDesigned) {
  const auto& groups = form_->dxNavBar1->Groups();
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0]->Caption(), u"Hasta Kabul");
  EXPECT_EQ(groups[1]->Caption(), u"Faturalama");
  EXPECT_EQ(groups[2]->Caption(), u"Duyurular");
  EXPECT_EQ(form_->dxNavBar1->ActiveGroup(), groups[0]);
  std::vector<std::pair<UString, UString>> links;
  for (TdxNavBarItem* item : groups[0]->Links()) links.push_back({item->Name, item->Caption});
  EXPECT_EQ(links, (std::vector<std::pair<UString, UString>>{
                       {u"dxNavBar1Item4", u"GSS Alınmayan"},
                       {u"dxNavBar1Item3", u"Fatura Kesilmeyen"},
                       {u"dxNavBar1Item2", U("Doğal Afet Hastaları")},
                       {u"dxNavBar1Item1", u"Rehber"}}));
  EXPECT_TRUE(groups[1]->Links().empty());
  EXPECT_TRUE(groups[2]->Links().empty());
  // Nothing is highlighted until a list page is chosen.
  EXPECT_EQ(form_->dxNavBar1->SelectedItem(), nullptr);
  EXPECT_EQ(form_->dxNavBar1->width(), 193);

  const char* pages[][2] = {{"tab_gss", "GSS Alınmayan"},
                            {"tab_fatura", "Fatura Kesmediklerim"},
                            {"tab_rehber", "Rehber"},
                            {"tab_afet", "Doğal Afet"},
                            {"tab_duyuru", "Duyurular"}};
  ASSERT_EQ(form_->cxPageControl1->PageCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(form_->cxPageControl1->Page(i)->objectName(), pages[i][0]);
    EXPECT_EQ(form_->cxPageControl1->TabCaption(i), FromUtf8(pages[i][1]));
    EXPECT_TRUE(form_->cxPageControl1->tabIcon(i).isNull());
  }
  // After sign-in the natural-disaster page is showing, not the first tab.
  EXPECT_EQ(form_->cxPageControl1->ActivePage(), form_->tab_afet);
}

TEST_F(NavigationTest, shouldTurnToTheListsPageAndRunItsQuery) {
  struct Case {
    TdxNavBarItem* item;
    QWidget* page;
    const char16_t* query;
    int rows;
  } cases[] = {
      {form_->dxNavBar1Item4, form_->tab_gss, u"qr_gss", 2},
      {form_->dxNavBar1Item3, form_->tab_fatura, u"qr_fatura", 2},
      {form_->dxNavBar1Item2, form_->tab_afet, u"qr_afet", 2},
      {form_->dxNavBar1Item1, form_->tab_rehber, u"qr_rehber", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.item->Caption));
    TRunCounter counter = Counter();
    // Starting each case on the announcements page makes the turn to the list's page observable.
    form_->cxPageControl1->SetActivePageIndex(4);
    Click(c.item);
    EXPECT_EQ(form_->cxPageControl1->ActivePage(), c.page);
    // The map must hold only this list's query, opened once: any other query run, or a second run,
    // fails the case.
    EXPECT_EQ(counter.runs, (std::map<UString, int>{{c.query, 1}}));
    EXPECT_EQ(form_->dxNavBar1->SelectedItem(), c.item);
    EXPECT_EQ(dialogs_.Shown.size(), 0u);
  }
  EXPECT_EQ(form_->qr_gss->RecordCount(), 2);
  EXPECT_EQ(form_->qr_fatura->RecordCount(), 2);
  EXPECT_EQ(form_->qr_afet->RecordCount(), 2);
  EXPECT_EQ(form_->qr_rehber->RecordCount(), 3);
}

TEST_F(NavigationTest, shouldRunThePageThatIsShowingFromTheSearchButton) {
  struct Case {
    int page;
    const char16_t* query;       // nullptr: nothing runs
  } cases[] = {{3, u"qr_afet"},  // the page showing right after sign-in
               {0, u"qr_gss"},  {1, u"qr_fatura"}, {2, u"qr_rehber"},
               {3, u"qr_afet"}, {4, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    form_->cxPageControl1->SetActivePageIndex(c.page);
    TRunCounter counter = Counter();
    QTest::mouseClick(form_->btn_ara, Qt::LeftButton);
    form_->WaitForRun();
    if (c.query) EXPECT_EQ(counter.runs, (std::map<UString, int>{{c.query, 1}}));
    else EXPECT_TRUE(counter.runs.empty());
    EXPECT_EQ(form_->cxPageControl1->ActivePageIndex(), c.page);
  }
  EXPECT_TRUE(dialogs_.Shown.empty());
}

TEST_F(NavigationTest, shouldReadTheDirectoryOnceAndTheOtherListsOnEveryRun) {
  Click(form_->dxNavBar1Item1);
  Click(form_->dxNavBar1Item4);
  ASSERT_EQ(form_->qr_rehber->RecordCount(), 3);
  ASSERT_EQ(form_->qr_gss->RecordCount(), 2);
  // New rows go into both the directory and the protocol tables after each list has been read
  // once.
  ExecuteOn(db_path_,
            "INSERT INTO REHBER VALUES ('Deniz Ak', 'Hemşire', '3', '2301', NULL, NULL, 'H');"
            "INSERT INTO PROTOKOL VALUES (7654330, 1234567, '2023-02-03 08:00:00', 10, 100, 1, 1,"
            " NULL, NULL, 'ayse', NULL, NULL, NULL);");
  Click(form_->dxNavBar1Item1);
  form_->cxPageControl1->SetActivePageIndex(2);
  QTest::mouseClick(form_->btn_ara, Qt::LeftButton);
  form_->WaitForRun();
  // The directory still shows 3 rows after both its item and the search button, so it is not read
  // again; the GSS list picks up the new row (2 to 3).
  EXPECT_EQ(form_->qr_rehber->RecordCount(), 3);
  Click(form_->dxNavBar1Item4);
  EXPECT_EQ(form_->qr_gss->RecordCount(), 3);
  EXPECT_TRUE(dialogs_.Shown.empty());
}

TEST_F(NavigationTest, shouldRunWithTheDateEditorsTextsAsAWholeDayRange) {
  struct Case {
    TDateTime from, to;
    int afet_rows;
  } cases[] = {
      {EncodeDate(2023, 2, 1), EncodeDate(2023, 2, 10), 2},
      {EncodeDate(2023, 2, 10), EncodeDate(2023, 2, 10), 1},  // 23:59:59 is in the day
      {EncodeDate(2023, 2, 2), EncodeDate(2023, 2, 9), 0},
      {EncodeDate(2023, 2, 10), EncodeDate(2023, 2, 1), 0},  // end before start: empty, and said
  };
  for (const Case& c : cases) {
    form_->cxDateEdit1->SetDate(c.from);
    form_->cxDateEdit2->SetDate(c.to);
    SCOPED_TRACE(ToUtf8(form_->cxDateEdit1->Text() + u" - " + form_->cxDateEdit2->Text()));
    dialogs_.Shown.clear();
    Click(form_->dxNavBar1Item2);
    EXPECT_EQ(form_->qr_afet->RecordCount(), c.afet_rows);
    // An end date before the start date still runs the query, which returns no rows, and shows one
    // message naming both dates in editor form.
    if (c.from > c.to) {
      ASSERT_EQ(dialogs_.Shown.size(), 1u);
      EXPECT_EQ(dialogs_.Shown[0].Kind, TRecordingDialogService::TKind::Message);
      EXPECT_EQ(dialogs_.Shown[0].Text,
                U("Başlangıç tarihi (10.02.2023) bitiş tarihinden (01.02.2023) "
                  "sonra: bu aralıkta kayıt bulunmaz, liste boş gelir."));
      EXPECT_TRUE(form_->qr_afet->Active()) << "the run goes on as asked";
    } else {
      EXPECT_TRUE(dialogs_.Shown.empty());
    }
    // Each parameter is the editor's text plus a time, widening the range to whole days:
    // 10.02.2023 to 10.02.2023 becomes 00:00:00 to 23:59:59 of that day, which finds one row.
    EXPECT_EQ(form_->qr_afet->ParamByName(u"tar1").AsString(),
              form_->cxDateEdit1->Text() + u" 00:00:00");
    EXPECT_EQ(form_->qr_afet->ParamByName(u"tar2").AsString(),
              form_->cxDateEdit2->Text() + u" 23:59:59");
  }
}

TEST_F(NavigationTest, shouldReportADateTextTheRegionalSettingsRefuse) {
  Click(form_->dxNavBar1Item4);
  ASSERT_EQ(form_->qr_gss->RecordCount(), 2);
  TFormatSettings slashes = TFormatSettings::Turkish();
  slashes.DateSeparator = u'/';
  slashes.ShortDateFormat = u"dd/mm/yyyy";
  // With the separator set to '/', the parameter text built from the editors with dots no longer
  // parses, and the run fails with one error dialog.
  TScopedFormatSettings scope(slashes);
  Click(form_->dxNavBar1Item4);
  ASSERT_EQ(dialogs_.Shown.size(), 1u);
  EXPECT_EQ(dialogs_.Shown[0].Kind, TRecordingDialogService::TKind::Error);
  EXPECT_EQ(dialogs_.Shown[0].Text, u"'01.02.2023 00:00:00' is not a valid date and time.");
  // The page stays turned and the list is empty.
  EXPECT_EQ(form_->cxPageControl1->ActivePage(), form_->tab_gss);
  EXPECT_FALSE(form_->qr_gss->Active());
  EXPECT_EQ(form_->cxGrid1DBTableView1->ViewData().RecordCount(), 0);
}

TEST_F(NavigationTest, shouldLoadTheAnnouncementsQuietlyWithoutTurningThePage) {
  Click(form_->dxNavBar1Item4);
  EXPECT_TRUE(form_->WebBrowser1->LocationURL().empty());
  // Clicking the header twice checks that a second click loads the same address silently again and
  // still does not turn the page.
  for (int click = 0; click < 2; ++click) {
    QTest::mouseClick(form_->bar_duyuru->Header(), Qt::LeftButton);
    EXPECT_EQ(form_->WebBrowser1->LocationURL(), u"http://brintel.test");
    EXPECT_TRUE(form_->WebBrowser1->Silent());
    EXPECT_EQ(form_->cxPageControl1->ActivePage(), form_->tab_gss);
  }
  // "Faturalama" only opens and closes its empty group.
  TRunCounter counter = Counter();
  QTest::mouseClick(form_->bar_faturalama->Header(), Qt::LeftButton);
  EXPECT_TRUE(counter.runs.empty());
  EXPECT_EQ(form_->cxPageControl1->ActivePage(), form_->tab_gss);
  EXPECT_TRUE(dialogs_.Shown.empty());
}

}  // namespace
}  // namespace halvenk
