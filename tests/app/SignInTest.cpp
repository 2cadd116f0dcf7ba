/*
 * Drives the main window's sign-in box through the test fixture. Settings written before the
 * window is created prefill the server and user-name fields, and only on the first show. Clicks
 * and Return key presses start the sign-in. The outcome is read from the recorded dialogs, the
 * data module's session and whether the panel, page control and nav bar are enabled. A refused
 * sign-in leaves the box shown and the rest disabled, and a later good attempt in the same window
 * unlocks it.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QtTest/QTest>

#include "app/AppFixture.h"
#include "app/main.h"
#include "data/datamodul.h"
#include "platform/db/Session.h"
#include "platform/ui/Controls.h"
#include "platform/ui/NavBar.h"
#include "platform/ui/PageControl.h"

namespace halvenk {
namespace {

using SignInTest = TAppTest;

// Each case writes its settings, or none, builds a new window and checks the prefilled fields and
// the focus. It then resets the fixture by hand before the next case.
TEST_F(SignInTest, shouldPrefillTheBoxFromTheSettingsStore) {
  struct Case {
    const char* name;
    bool any_settings;
    std::optional<QString> server, username;
    const char* shown_server;
    const char* shown_username;
  } cases[] = {
      {"no settings", false, std::nullopt, std::nullopt, "", ""},
      {"an empty key", true, std::nullopt, std::nullopt, "", ""},
      {"only the user name", true, std::nullopt, QString("hastane"), "", "hastane"},
      {"both", true, QString("/srv/hastane.db"), QString::fromUtf8("Işıl"), "/srv/hastane.db",
       "Işıl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With any_settings false nothing is written at all; the "an empty key" case still calls
    // WriteSettings, with both values null.
    if (c.any_settings) WriteSettings(c.server, c.username);
    CreateWindow();
    form_->show();
    EXPECT_EQ(form_->edt_server->Text(), FromUtf8(c.shown_server));
    EXPECT_EQ(form_->edt_username->Text(), FromUtf8(c.shown_username));
    EXPECT_EQ(form_->edt_pass->Text(), u"");
    EXPECT_EQ(form_->edt_server->cursorPosition(), 0);  // a long path shows its beginning
    // With a user name the box starts in the password field, else in the user name.
    QWidget* focus = form_->focusWidget();
    // The expected user name is non-empty when its first character is not the terminating zero.
    if (*c.shown_username) EXPECT_EQ(focus, form_->edt_pass);
    else
      EXPECT_TRUE(focus == nullptr || focus == form_->edt_username->lineEdit() ||
                  focus == form_->edt_username);
    // The data module's design values never reach the box.
    EXPECT_EQ(dm_->OraSession1.Server(), u"xe");
    EXPECT_TRUE(dialogs_.Shown.empty());
    // TearDown then SetUp give the next case a new window; the last SetUp is paired with the
    // TearDown that gtest runs after the test body.
    TearDown();
    SetUp();
  }
}

TEST_F(SignInTest, shouldPrefillOnlyWhenTheWindowIsFirstShown) {
  WriteSettings(QString("/srv/hastane.db"), QString("hastane"));
  CreateWindow();
  form_->show();
  // These edits come after the first show, so showing the window again must not put the stored
  // values back over them.
  form_->edt_username->SetText(u"baska");
  form_->edt_server->SetText(u"/srv/diger.db");
  form_->hide();
  form_->show();
  EXPECT_EQ(form_->edt_username->Text(), u"baska");
  EXPECT_EQ(form_->edt_server->Text(), u"/srv/diger.db");
}

TEST_F(SignInTest, shouldReportANonTextServerAndLeaveTheRestUnfilled) {
  WriteSettings(std::nullopt, QString("hastane"));
  {
    // Overwrites the server entry with a byte array instead of text; the block ends the QSettings
    // object so the value is written before the window reads the store.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Brintel", "Corvala");
    settings.setValue("server", QByteArray("\x05\x00\x00\x00", 4));
  }
  CreateWindow();
  form_->show();
  // The bad server value gives exactly one error dialog; the user name, although stored as text,
  // stays empty too, and the window stays shown.
  ASSERT_EQ(dialogs_.Shown.size(), 1u);
  EXPECT_EQ(dialogs_.Shown[0].Kind, TRecordingDialogService::TKind::Error);
  EXPECT_EQ(dialogs_.Shown[0].Caption, u"Halvenk");
  EXPECT_EQ(dialogs_.Shown[0].Text, u"Invalid data type for 'server'");
  EXPECT_EQ(form_->edt_server->Text(), u"");
  EXPECT_EQ(form_->edt_username->Text(), u"");
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(SignInTest, shouldShowTheClientsRefusalAndStaySignedOut) {
  // The valid fixture database is written for the second attempt below; bozuk.db is 4096 bytes of
  // 'x', which the database client refuses with a "not a database" message.
  WriteFixtureDatabase(db_path_);
  const std::string not_a_database = dir_.filePath("bozuk.db").toStdString();
  {
    QFile f(QString::fromStdString(not_a_database));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
  }
  WriteSettings(QString::fromStdString(not_a_database), QString("hastane"));
  CreateWindow();
  form_->show();
  form_->edt_pass->setText("gizli");
  QTest::mouseClick(form_->btnloginbuton, Qt::LeftButton);

  ASSERT_EQ(dialogs_.Shown.size(), 1u);
  const auto& shown = dialogs_.Shown[0];
  EXPECT_EQ(shown.Kind, TRecordingDialogService::TKind::Message);
  EXPECT_EQ(shown.Caption, u"Halvenk");
  // The message is a fixed lead ending in a carriage return followed by the client's own text, so
  // only the lead is compared exactly and the rest is searched for the client's phrase.
  const UString lead = U("Hatalı Giriş Problemi, Olası Neden \r");
  ASSERT_GT(shown.Text.size(), lead.size());
  EXPECT_EQ(shown.Text.substr(0, lead.size()), lead);
  EXPECT_NE(shown.Text.find(u"not a database"), UString::npos) << ToUtf8(shown.Text);

  EXPECT_TRUE(form_->cxGroupBox1->isVisible());
  EXPECT_FALSE(form_->Panel1->isEnabled());
  EXPECT_FALSE(form_->cxPageControl1->isEnabled());
  EXPECT_FALSE(form_->dxNavBar1->isEnabled());
  EXPECT_EQ(form_->edt_pass->Text(), u"gizli");
  // The session keeps what was set.
  EXPECT_EQ(dm_->OraSession1.Server(), FromUtf8(not_a_database));
  EXPECT_EQ(dm_->OraSession1.Password(), u"gizli");

  // A second attempt at once, with the right database, unlocks the window.
  form_->edt_server->SetText(FromUtf8(db_path_));
  QTest::mouseClick(form_->btnloginbuton, Qt::LeftButton);
  // Still one dialog: the successful second attempt adds none.
  EXPECT_EQ(dialogs_.Shown.size(), 1u);
  EXPECT_TRUE(dm_->OraSession1.Connected());
  EXPECT_FALSE(form_->cxGroupBox1->isVisible());
  EXPECT_TRUE(form_->Panel1->isEnabled());
  EXPECT_TRUE(form_->cxPageControl1->isEnabled());
  EXPECT_TRUE(form_->dxNavBar1->isEnabled());
}

TEST_F(SignInTest, shouldRefuseAFileWithoutTheHospitalsTablesAtSignIn) {
  // An empty file is a valid empty SQLite database: without the check the lists would fail
  // only when first run ("no such table: PROTOKOL").
  const std::string empty = dir_.filePath("bos.db").toStdString();
  {
    QFile f(QString::fromStdString(empty));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  WriteSettings(QString::fromStdString(empty), QString("hastane"));
  CreateWindow();
  form_->show();
  QTest::mouseClick(form_->btnloginbuton, Qt::LeftButton);
  ASSERT_EQ(dialogs_.Shown.size(), 1u);
  EXPECT_EQ(
      dialogs_.Shown[0].Text,
      U("Hatalı Giriş Problemi, Olası Neden \rBu dosya hastane veritabanı değil; eksik tablolar: "
        "KURUM, PROTOKOL, KIMLIK, ISLEMYAP, DRADI, BOLUM, ISLEMTIPI, MALZEME, VEZNEKASA, VEZNEADI, "
        "REHBER"));
  EXPECT_FALSE(dm_->OraSession1.Connected());
  EXPECT_TRUE(form_->cxGroupBox1->isVisible());
  EXPECT_FALSE(form_->dxNavBar1->isEnabled());
  EXPECT_EQ(QFileInfo(QString::fromStdString(empty)).size(), 0);  // opened read-only
}

TEST_F(SignInTest, shouldSignInWithEnterInEveryField) {
  WriteFixtureDatabase(db_path_);
  WriteSettings(QString::fromStdString(db_path_), QString("hastane"));
  struct Case {
    const char* name;
    // Each case picks its field through a function of the form, because the widgets exist only
    // after CreateWindow runs inside the loop.
    QWidget* (*field)(TForm1&);
  };
  const Case cases[] = {
      {"user name", [](TForm1& f) -> QWidget* { return f.edt_username->lineEdit(); }},
      {"password", [](TForm1& f) -> QWidget* { return f.edt_pass; }},
      {"server", [](TForm1& f) -> QWidget* { return f.edt_server; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreateWindow();
    form_->show();
    // The password is typed first, then Return is pressed in the case's field; a session password
    // of "x" shows the typed text was used.
    Type(form_->edt_pass, Qt::Key_X, "x");
    Type(c.field(*form_), Qt::Key_Return, "\r");
    EXPECT_TRUE(dialogs_.Shown.empty());
    EXPECT_TRUE(dm_->OraSession1.Connected());
    EXPECT_EQ(dm_->OraSession1.Password(), u"x");
    EXPECT_FALSE(form_->cxGroupBox1->isVisible());
    EXPECT_TRUE(form_->dxNavBar1->isEnabled());
    EXPECT_EQ(form_->edt_username->count(), 0);  // nothing added to the list
    // The box is gone for the rest of the run, also after resizing.
    form_->resize(900, 500);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form_->cxGroupBox1->isVisible());
    // Each case ends by destroying its window so that the next CreateWindow builds a new one; the
    // settings written once before the loop prefill every window.
    DestroyWindow();
  }
}

TEST_F(SignInTest, shouldTabThroughTheBoxTopToBottomAndLeftToRight) {
  CreateWindow();
  // "İptal" stands left of "Giriş"
  std::vector<QWidget*> wanted = {form_->edt_username, form_->edt_pass, form_->edt_server,
                                  form_->btn1, form_->btnloginbuton};
  std::vector<QWidget*> seen;
  QWidget* w = form_->edt_username;
  // Walks the focus chain once round from the user-name field, keeping only the first visit of
  // each wanted widget and skipping every other widget, such as inner line edits.
  do {
    if (std::find(wanted.begin(), wanted.end(), w) != wanted.end() &&
        std::find(seen.begin(), seen.end(), w) == seen.end())
      seen.push_back(w);
    // On the last widget the chain wraps back to the first, so the loop stops on its return to the
    // user-name field.
    w = w->nextInFocusChain();
  } while (w != form_->edt_username);
  EXPECT_EQ(seen, wanted);
}

}  // namespace
}  // namespace halvenk
