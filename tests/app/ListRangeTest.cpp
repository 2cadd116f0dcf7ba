// Each list keeps the range it was run with: its page shows that range with the row count, says
// when the date editors no longer match it, and its export suggests a name with it; the left
// menu highlights the item of the page shown, however the page was chosen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

#include "app/AppFixture.h"
#include "app/ListStatus.h"
#include "app/main.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/NavBar.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/QtStrings.h"

namespace halvenk {
namespace {

class ListRangeTest : public TAppTest {
 protected:
  void SetUp() override {
    TAppTest::SetUp();
    SignedInOnFixture();
  }
  void SetDates(int from_month, int from_day, int to_month, int to_day) {
    form_->cxDateEdit1->SetDate(EncodeDate(2023, from_month, from_day));
    form_->cxDateEdit2->SetDate(EncodeDate(2023, to_month, to_day));
  }
  void ClickLink(const TdxNavBarItem* item) {
    QTest::mouseClick(form_->findChild<QWidget*>(ToQString(item->Name)), Qt::LeftButton);
    form_->WaitForRun();
  }
  void ClickTab(int index) {
    QTabBar* bar = form_->cxPageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    ASSERT_EQ(form_->cxPageControl1->ActivePageIndex(), index);
  }
  // The name the save dialog suggests for an export command; the dialog is then cancelled.
  QString SuggestedName(QAction* command) {
    QString name;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
      dialog->reject();
    });
    timer.start();
    command->trigger();
    return name;
  }
};

// The GSS list of all of 2023 stays on its page while the editors move on to February: the page
// says which range it holds and that the editors differ, the export names that range, and the
// menu highlights the GSS item the moment its tab is clicked.
TEST_F(ListRangeTest, shouldShowAndExportTheListsOwnRangeAfterTheDatesChanged) {
  SetDates(1, 1, 12, 31);
  ClickLink(form_->dxNavBar1Item4);
  ASSERT_EQ(form_->qr_gss->RecordCount(), 3);
  EXPECT_EQ(form_->sts_gss->SummaryText(), U("01.01.2023 – 31.12.2023 · 3 kayıt"));
  EXPECT_FALSE(form_->sts_gss->Stale());

  SetDates(2, 1, 2, 28);
  ClickLink(form_->dxNavBar1Item3);
  EXPECT_EQ(form_->sts_fatura->SummaryText(), U("01.02.2023 – 28.02.2023 · 2 kayıt"));
  EXPECT_FALSE(form_->sts_fatura->Stale());
  EXPECT_EQ(form_->dxNavBar1->SelectedItem(), form_->dxNavBar1Item3);

  ClickTab(0);
  EXPECT_EQ(form_->dxNavBar1->SelectedItem(), form_->dxNavBar1Item4);
  EXPECT_EQ(form_->sts_gss->SummaryText(), U("01.01.2023 – 31.12.2023 · 3 kayıt"));
  EXPECT_TRUE(form_->sts_gss->Stale());
  EXPECT_TRUE(form_->sts_gss->isVisible());
  EXPECT_EQ(form_->sts_gss->StaleText(), U("Tarihler değişti: listeyi yenilemek için Ara"));
  EXPECT_EQ(form_->qr_gss->RecordCount(), 3);  // nothing ran by itself
  EXPECT_EQ(SuggestedName(form_->GSSListesi1).toStdString(),
            "GSS Alınmayan Listesi (01.01.2023 vs31.12.2023).xlsx");
  EXPECT_EQ(SuggestedName(form_->FaturaListesi1).toStdString(),
            "Fatura Kesilmiyen Listesi (01.02.2023 vs28.02.2023).xlsx");

  // "Ara" runs the page's list with the editors' dates: the range and the editors agree again
  QTest::mouseClick(form_->btn_ara, Qt::LeftButton);
  form_->WaitForRun();
  EXPECT_EQ(form_->sts_gss->SummaryText(), U("01.02.2023 – 28.02.2023 · 2 kayıt"));
  EXPECT_FALSE(form_->sts_gss->Stale());
  EXPECT_EQ(SuggestedName(form_->GSSListesi1).toStdString(),
            "GSS Alınmayan Listesi (01.02.2023 vs28.02.2023).xlsx");

  // The highlight follows the tabs, the items and "Ara" alike; the announcements have no item
  const std::pair<int, TdxNavBarItem*> tabs[] = {{1, form_->dxNavBar1Item3},
                                                 {2, form_->dxNavBar1Item1},
                                                 {3, form_->dxNavBar1Item2},
                                                 {4, nullptr},
                                                 {0, form_->dxNavBar1Item4}};
  for (const auto& [tab, item] : tabs) {
    SCOPED_TRACE(tab);
    ClickTab(tab);
    EXPECT_EQ(form_->dxNavBar1->SelectedItem(), item);
  }
}

TEST_F(ListRangeTest, shouldSayTheDatesChangedHoweverTheyChangedAndNotWhenTheyMatchAgain) {
  form_->v_afet_sorgula();
  form_->WaitForRun();
  ASSERT_EQ(form_->sts_afet->SummaryText(), U("01.02.2023 – 10.02.2023 · 2 kayıt"));
  TcxDateEdit* start = form_->cxDateEdit1;
  struct Way {
    const char* name;
    std::function<void()> change;
  } ways[] = {
      {"typing",
       [&] {
         start->setFocus();
         start->selectAll();
         QTest::keyClicks(start, "02.02.2023");
       }},
      {"arrow key",
       [&] {
         start->setFocus();
         start->setCursorPosition(0);
         QTest::keyClick(start, Qt::Key_Up);
       }},
      {"calendar",
       [&] {
         start->DropDown();
         start->Calendar()->setSelectedDate(QDate(2023, 2, 3));
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
       }},
      {"half typed",
       [&] {
         start->setFocus();
         start->selectAll();
         QTest::keyClicks(start, "01.0");
       }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    start->SetDate(EncodeDate(2023, 2, 1));
    ASSERT_FALSE(form_->sts_afet->Stale());
    w.change();
    EXPECT_NE(start->Text(), u"01.02.2023");
    EXPECT_TRUE(form_->sts_afet->Stale());
    EXPECT_EQ(form_->sts_afet->SummaryText(), U("01.02.2023 – 10.02.2023 · 2 kayıt"));
  }
  // Back to the list's dates: the note goes; a list that never ran has none
  start->SetDate(EncodeDate(2023, 2, 1));
  EXPECT_FALSE(form_->sts_afet->Stale());
  form_->cxDateEdit2->SetDate(EncodeDate(2023, 3, 1));
  EXPECT_TRUE(form_->sts_afet->Stale());
  EXPECT_FALSE(form_->sts_gss->Stale());
  EXPECT_EQ(form_->sts_gss->SummaryText(), u"");
  EXPECT_EQ(form_->qr_afet->RecordCount(), 2);
}

TEST_F(ListRangeTest, shouldShowTheDirectorysCountAloneAndNoRangeAfterAFailedRun) {
  form_->dxNavBar1Item1Click(nullptr);
  form_->WaitForRun();
  EXPECT_EQ(form_->sts_rehber->SummaryText(), U("3 kayıt"));
  form_->cxDateEdit1->SetDate(EncodeDate(2024, 1, 1));
  EXPECT_FALSE(form_->sts_rehber->Stale());

  form_->v_gss_sorgula();
  form_->WaitForRun();
  EXPECT_EQ(form_->sts_gss->SummaryText(), U("01.01.2024 – 10.02.2023 · 0 kayıt"));
  // A run that fails leaves the list empty, holding no range: nothing to call stale, and the
  // export suggests the editors' dates
  form_->cxDateEdit2->setText(QStringLiteral("31.02.2023"));
  dialogs_.Shown.clear();  // the reversed range's note of the run before
  QTest::mouseClick(form_->findChild<QWidget*>(QStringLiteral("dxNavBar1Item4")), Qt::LeftButton);
  form_->WaitForRun();
  ASSERT_EQ(dialogs_.Shown.size(), 1u);
  EXPECT_FALSE(form_->qr_gss->Active());
  EXPECT_EQ(form_->sts_gss->SummaryText(), u"");
  EXPECT_FALSE(form_->sts_gss->Stale());
  EXPECT_EQ(SuggestedName(form_->GSSListesi1).toStdString(),
            "GSS Alınmayan Listesi (01.01.2024 vs31.02.2023).xlsx");
}

}  // namespace
}  // namespace halvenk
