// The lists run in the background: the window keeps handling events while a list runs, the
// list's page shows the rows fetched so far with a cancel, its copy and export entries are
// disabled, a cancel empties the list and leaves the session ready, and a new start cancels the
// list that runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <string>

#include "app/ListRun.h"
#include "app/RunningNote.h"
#include "app/main.h"
#include "app/AppFixture.h"
#include "ui/TestApplication.h"
#include "data/datamodul.h"
#include "platform/db/Query.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/QtStrings.h"
#include "tools/DemoDatabase.h"

namespace halvenk {
namespace {

// A demo database large enough that the invoice list over every year runs for a while
// (about 180,000 rows), written once for all the tests here.
class BackgroundRunTest : public TAppTest {
 protected:
  static void SetUpTestSuite() {
    big_dir_ = new QTemporaryDir();
    big_path_ = big_dir_->filePath("hastane-200k.db").toStdString();
    TDemoOptions options;
    options.Visits = 200000;
    WriteDemoDatabase(big_path_, options);
  }
  static void TearDownTestSuite() {
    delete big_dir_;
    big_dir_ = nullptr;
  }

  void SetUp() override {
    TAppTest::SetUp();
    WriteSettings(QString::fromStdString(big_path_), QString("hastane"));
    CreateWindow();
    form_->setWindowState(Qt::WindowNoState);
    form_->resize(1200, 700);
    form_->show();
    form_->m_login();
    ASSERT_TRUE(dialogs_.Shown.empty()) << ToUtf8(dialogs_.Shown[0].Text);
    AllYears();
  }

  void AllYears() {
    form_->cxDateEdit1->SetDate(EncodeDate(2023, 1, 1));
    form_->cxDateEdit2->SetDate(EncodeDate(2026, 12, 31));
  }
  void OneWeek() {
    form_->cxDateEdit1->SetDate(EncodeDate(2023, 2, 1));
    form_->cxDateEdit2->SetDate(EncodeDate(2023, 2, 7));
  }
  TListRunner& Runner() { return form_->ListRunner(); }
  TRunningNote& Note(TReportList list) { return Runner().Note(list); }
  // The state of a list's page and entries in one string.
  std::string Page(TReportList list, TcxGridWidget* grid, std::initializer_list<QAction*> entries) {
    std::string s = Runner().RunningList() == list ? "running" : "idle";
    s += grid->isEnabled() ? " grid" : " disabled";
    if (Note(list).Veiled()) s += " greyed";
    for (QAction* a : entries) s += a->isEnabled() ? " +" : " -";
    const UString note = Note(list).Text();
    if (note.rfind(u"Sorgulanıyor… ", 0) == 0) s += " [counting]";
    else if (!note.empty()) s += " [" + ToUtf8(note) + "]";
    return s;
  }
  std::string Fatura() {
    return Page(TReportList::rlFatura, form_->cxGrid2,
                {form_->KopyalaDosya1, form_->KopyalaProtokol2, form_->FaturaListesi1});
  }
  std::string Gss() {
    return Page(TReportList::rlGss, form_->cxGrid1,
                {form_->DosyaKopyala1, form_->KopyalaProtokol1, form_->GSSListesi1});
  }

  static QTemporaryDir* big_dir_;
  static std::string big_path_;
};

QTemporaryDir* BackgroundRunTest::big_dir_ = nullptr;
std::string BackgroundRunTest::big_path_;

TEST_F(BackgroundRunTest, shouldHandleTheWindowsEventsWhileAListRuns) {
  // Given a timer of the window's thread and a run of the invoice list over every year
  int ticks_in_flight = 0;
  int64_t most_counted = 0;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (!Runner().Running()) return;
    ++ticks_in_flight;
    const UString note = Note(TReportList::rlFatura).Text();
    const size_t from = note.find(u' '), to = note.rfind(u' ');
    if (from != UString::npos && to > from) {
      UString digits;
      for (char16_t c : note.substr(from + 1, to - from - 1))
        if (c != u'.') digits.push_back(c);
      most_counted = std::max<int64_t>(most_counted, std::stoll(ToUtf8(digits)));
    }
  });
  timer.start();
  // When the list starts, its handler returns at once
  form_->dxNavBar1Item3Click(nullptr);
  EXPECT_EQ(Fatura(), "running disabled greyed - - - [counting]");
  EXPECT_EQ(Gss(), "idle grid + + +");  // the other lists' entries stay usable
  EXPECT_TRUE(form_->DoalAfet1->isEnabled());
  // Then the timer ticks and the note counts the rows while the list runs
  form_->WaitForRun();
  timer.stop();
  EXPECT_GT(ticks_in_flight, 1);
  EXPECT_GT(most_counted, 0);
  EXPECT_LE(most_counted, form_->qr_fatura->RecordCount());
  // And when it ends the rows are in the list, fitted, and the page is as before
  EXPECT_GT(form_->qr_fatura->RecordCount(), 100000);
  EXPECT_EQ(Fatura(), "idle grid + + +");
  EXPECT_TRUE(dialogs_.Shown.empty());
}

TEST_F(BackgroundRunTest, shouldEmptyACancelledListAndRunTheNextOne) {
  // Given the invoice list with rows, run again over every year
  OneWeek();
  form_->dxNavBar1Item3Click(nullptr);
  form_->WaitForRun();
  const int week = form_->qr_fatura->RecordCount();
  ASSERT_GT(week, 0);
  AllYears();
  form_->dxNavBar1Item3Click(nullptr);
  // The previous rows stay, greyed, under the note
  EXPECT_EQ(form_->qr_fatura->RecordCount(), week);
  EXPECT_EQ(Fatura(), "running disabled greyed - - - [counting]");
  // When the clerk presses "İptal", reached from the keyboard
  QPushButton* cancel = Note(TReportList::rlFatura).CancelButton();
  cancel->setFocus(Qt::TabFocusReason);
  QTest::keyClick(cancel, Qt::Key_Space);
  // Then the run is over, the list is empty and says why, and nothing is reported
  EXPECT_FALSE(Runner().Running());
  EXPECT_EQ(form_->qr_fatura->RecordCount(), 0);
  EXPECT_EQ(Fatura(), "idle grid + + + [Sorgu iptal edildi; liste boş.]");
  // And the focus went from the vanished button to the list, not on to a date editor whose
  // selected text the next key would replace
  QWidget* focused = form_->focusWidget();
  EXPECT_TRUE(focused == form_->cxGrid2 || form_->cxGrid2->isAncestorOf(focused))
      << (focused ? focused->objectName().toStdString() : "nothing");
  form_->WaitForRun();  // returns at once
  // And the next run works on the same session
  OneWeek();
  QTest::mouseClick(form_->btn_ara, Qt::LeftButton);  // the invoice page is showing
  form_->WaitForRun();
  EXPECT_EQ(form_->qr_fatura->RecordCount(), week);
  EXPECT_EQ(Fatura(), "idle grid + + +");
  EXPECT_TRUE(dialogs_.Shown.empty());
}

TEST_F(BackgroundRunTest, shouldCancelTheRunningListWhenAListStarts) {
  // Another list: the invoice list is cancelled and empty, the GSS list runs
  form_->dxNavBar1Item3Click(nullptr);
  form_->dxNavBar1Item4Click(nullptr);
  EXPECT_EQ(Fatura(), "idle grid + + + [Sorgu iptal edildi; liste boş.]");
  EXPECT_EQ(Gss(), "running disabled greyed - - - [counting]");
  EXPECT_FALSE(form_->qr_fatura->Active());
  form_->WaitForRun();
  EXPECT_GT(form_->qr_gss->RecordCount(), 0);
  EXPECT_FALSE(form_->qr_fatura->Active());
  EXPECT_EQ(Gss(), "idle grid + + +");
  // The same list again: one run, with the dates it was last started with
  form_->dxNavBar1Item4Click(nullptr);
  OneWeek();
  form_->dxNavBar1Item4Click(nullptr);
  EXPECT_EQ(Gss(), "running disabled greyed - - - [counting]");
  form_->WaitForRun();
  EXPECT_EQ(Gss(), "idle grid + + +");
  EXPECT_EQ(form_->qr_gss->ParamByName(u"tar1").AsString(), u"01.02.2023 00:00:00");
  EXPECT_LT(form_->qr_gss->RecordCount(), 1000);
  EXPECT_TRUE(dialogs_.Shown.empty());
}

TEST_F(BackgroundRunTest, shouldCloseAtOnceWhileAListRuns) {
  form_->dxNavBar1Item3Click(nullptr);
  ASSERT_TRUE(Runner().Running());
  EXPECT_TRUE(form_->close());
  EXPECT_FALSE(Runner().Running());
  EXPECT_TRUE(form_->isHidden());
  // The data module and the window go while the worker may still read: the session waits for it.
  DestroyWindow();
  EXPECT_TRUE(dialogs_.Shown.empty());
  // Closing the window asked the application's message loop to end, which would end every
  // modal loop the later tests of this program open at once; a turn of that loop takes the
  // request.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  TestApplication().exec();
}

TEST_F(BackgroundRunTest, shouldShowAFailureOfARunAsTheDefaultErrorHandlerDoes) {
  // The database file goes away after sign-in: the run fails in the background.
  ASSERT_EQ(std::rename(big_path_.c_str(), (big_path_ + ".away").c_str()), 0);
  form_->dxNavBar1Item4Click(nullptr);
  form_->WaitForRun();
  ASSERT_EQ(std::rename((big_path_ + ".away").c_str(), big_path_.c_str()), 0);
  ASSERT_EQ(dialogs_.Shown.size(), 1u);
  EXPECT_EQ(dialogs_.Shown[0].Kind, TRecordingDialogService::TKind::Error);
  EXPECT_EQ(dialogs_.Shown[0].Text, u"unable to open database file.");
  EXPECT_FALSE(form_->qr_gss->Active());
  EXPECT_EQ(Gss(), "idle grid + + +");
}

}  // namespace
}  // namespace halvenk
