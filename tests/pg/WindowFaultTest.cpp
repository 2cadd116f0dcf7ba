// The window against a PostgreSQL server that goes away: at sign-in the box stays and signing in
// works once the server is back; during a run the clerk sees the server's message, the window
// stays usable, and the first run after the server is back signs in again by itself.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QtTest/QTest>

#include "app/AppFixture.h"
#include "app/main.h"
#include "data/datamodul.h"
#include "platform/db/Query.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/ui/Controls.h"
#include "platform/ui/NavBar.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/QtStrings.h"
#include "pg/PostgresServer.h"

namespace halvenk {
namespace {

class WindowFaultTest : public TAppTest {
 protected:
  void SetUp() override {
    TAppTest::SetUp();
    if (!server_.Available()) GTEST_SKIP() << server_.Why();
    WriteSettings(ToQString(server_.Server()), QString("hastane"));
    CreateWindow();
    form_->setWindowState(Qt::WindowNoState);
    form_->resize(1200, 700);
    form_->show();
    form_->edt_pass->setText("gizli");
  }
  void TearDown() override {
    TAppTest::TearDown();
    if (server_.Available()) server_.Start();  // running again for the next test
  }

  void ClickSignIn() { QTest::mouseClick(form_->btnloginbuton, Qt::LeftButton); }
  void Click(const TdxNavBarItem* item) {
    QTest::mouseClick(form_->findChild<QWidget*>(ToQString(item->Name)), Qt::LeftButton);
    form_->WaitForRun();
  }
  bool Unlocked() const {
    return form_->cxGroupBox1->isHidden() && form_->Panel1->isEnabled() &&
           form_->cxPageControl1->isEnabled() && form_->dxNavBar1->isEnabled();
  }
  std::string RunFixedStatement() {
    TOraQuery query;
    query.SetSession(&dm_->OraSession1);
    query.SetSQL({u"select 'Işık' as AD, 42 as N"});
    query.Execute();
    std::vector<std::string> rows = test::RowStrings(query);
    return rows.size() == 1 ? rows[0] : "(" + std::to_string(rows.size()) + " rows)";
  }

  test::TPostgresServer& server_ = test::TPostgresServer::Get();
};

TEST_F(WindowFaultTest, shouldKeepTheSignInBoxWhileTheServerIsDownAndSignInOnceItIsBack) {
  ASSERT_TRUE(server_.Stop());
  ClickSignIn();
  ASSERT_EQ(dialogs_.Shown.size(), 1u);
  EXPECT_EQ(dialogs_.Shown[0].Text.rfind(kSignInFailureLead, 0), 0u)
      << ToUtf8(dialogs_.Shown[0].Text);
  EXPECT_NE(dialogs_.Shown[0].Text.find(u"socket"), UString::npos)
      << ToUtf8(dialogs_.Shown[0].Text);
  EXPECT_TRUE(form_->cxGroupBox1->isVisible());
  EXPECT_FALSE(form_->dxNavBar1->isEnabled());
  EXPECT_EQ(form_->edt_pass->Text(), u"gizli");

  ASSERT_TRUE(server_.Start());
  ClickSignIn();
  EXPECT_EQ(dialogs_.Shown.size(), 1u);
  EXPECT_TRUE(Unlocked());
  EXPECT_EQ(RunFixedStatement(), "Işık|42");
}

TEST_F(WindowFaultTest, shouldShowALostConnectionAndRunAgainOnceTheServerIsBack) {
  ClickSignIn();
  ASSERT_TRUE(dialogs_.Shown.empty()) << ToUtf8(dialogs_.Shown[0].Text);
  ASSERT_EQ(RunFixedStatement(), "Işık|42");

  ASSERT_TRUE(server_.Stop());
  Click(form_->dxNavBar1Item4);
  ASSERT_EQ(dialogs_.Shown.size(), 1u);
  EXPECT_EQ(dialogs_.Shown[0].Kind, TRecordingDialogService::TKind::Error);
  EXPECT_NE(dialogs_.Shown[0].Text.find(u"server closed the connection unexpectedly"),
            UString::npos)
      << ToUtf8(dialogs_.Shown[0].Text);
  // The window stays usable: the page turned, the list is empty, nothing is locked.
  EXPECT_TRUE(Unlocked());
  EXPECT_EQ(form_->cxPageControl1->ActivePage(), form_->tab_gss);
  EXPECT_FALSE(form_->qr_gss->Active());
  EXPECT_TRUE(form_->cxGrid1->isEnabled());

  // The next run finds the link gone and signs in again at once: the run after the server is
  // back works without a new sign-in by the clerk.
  ASSERT_TRUE(server_.Start());
  EXPECT_EQ(RunFixedStatement(), "Işık|42");

  // While the server stays away, a second run answers with the server's connect message
  // instead of hanging or repeating the first, and the run after it is back signs in again.
  ASSERT_TRUE(server_.Stop());
  Click(form_->dxNavBar1Item4);
  Click(form_->dxNavBar1Item3);
  ASSERT_EQ(dialogs_.Shown.size(), 3u);
  EXPECT_NE(dialogs_.Shown[2].Text.find(u"Is the server running locally"), UString::npos)
      << ToUtf8(dialogs_.Shown[2].Text);
  EXPECT_EQ(form_->cxPageControl1->ActivePage(), form_->tab_fatura);
  EXPECT_TRUE(Unlocked());
  ASSERT_TRUE(server_.Start());
  EXPECT_EQ(RunFixedStatement(), "Işık|42");
}

}  // namespace
}  // namespace halvenk
