/*
 * Test fixture for the whole program: it writes a seeded SQLite database, redirects per-user
 * settings to a temporary folder, and creates or destroys the main form and data module, with
 * helpers that read grid texts and send keys. SetUp must run first. ShownOnFixture writes the
 * database and settings and then shows the window, and SignedInOnFixture adds a date range and a
 * login on top.
 */
#include "app/AppFixture.h"

#include <sqlite3.h>

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QSettings>
#include <QtTest/QTest>

#include <stdexcept>

#include "app/main.h"
#include "data/HastaneSchema.h"
#include "data/datamodul.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/cxGridViewData.h"
#include "platform/ui/Controls.h"
#include "ui/TestApplication.h"

namespace halvenk {

namespace {

// DONE and ROW pass as well as OK.
void Check(sqlite3* db, int rc, const std::string& what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(what + ": " + sqlite3_errmsg(db));
}

struct TDb {
  explicit TDb(const std::string& path) {
    int rc = sqlite3_open(path.c_str(), &db);
    Check(db, rc, "open " + path);
  }
  ~TDb() { sqlite3_close(db); }
  void Exec(const std::string& sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    // The message is copied before SQLite frees it.
    sqlite3_free(error);
    if (rc != SQLITE_OK) throw std::runtime_error(sql + ": " + message);
  }
  sqlite3* db = nullptr;
};

}  // namespace

void WriteFixtureDatabase(const std::string& path) {
  TDb db(path);
  // Tables are made from the schema's statements before any rows go in.
  for (std::string_view table : HastaneSQLiteTables()) db.Exec(std::string(table));
  // Protocol 7654322 names a patient absent from KIMLIK; 7654321 carries two amounts, 150.25 and
  // 99.75, which sum to 250; the visit dates sit on and past the 1 to 10 February range
  // SignedInOnFixture picks, one at 23:59:59 on the last day and one on 1 March.
  db.Exec(
      "INSERT INTO KURUM VALUES (1, 'SGK Genel Sağlık Sigortası', 'T'), (2, 'Özel Sigorta', 'F');"
      "INSERT INTO BOLUM VALUES (10, 'Dahiliye'), (20, 'Kardiyoloji');"
      "INSERT INTO DRADI VALUES (100, 'Dr. Ayşe Yılmaz'), (101, 'Dr. Mehmet Öztürk');"
      "INSERT INTO KIMLIK VALUES (1234567, 'Işık', 'Çelik'), (2345678, 'Ümit', 'Şahin');"
      "INSERT INTO VEZNEKASA VALUES (1, 'Kasa 1');"
      "INSERT INTO VEZNEADI VALUES (1, 'Merkez Vezne');"
      "INSERT INTO ISLEMTIPI VALUES (1, 'Muayene');"
      "INSERT INTO PROTOKOL VALUES"
      " (7654321, 1234567, '2023-02-01 09:00:00', 10, 100, 1, 1, NULL, 'B-100', 'ayse', 'mehmet', "
      "'D', 'A'),"
      " (7654322, 9999999, '2023-02-05 10:30:00', 20, 101, 1, 1, NULL, NULL, 'ali', NULL, NULL, "
      "NULL),"
      " (7654323, 2345678, '2023-02-10 23:59:59', 10, 100, 2, 1, NULL, NULL, 'ayse', NULL, 'D', "
      "'Y'),"
      " (7654324, 2345678, '2023-03-01 00:00:00', 10, 100, 1, 1, NULL, NULL, 'ayse', NULL, 'D', "
      "'A');"
      "INSERT INTO ISLEMYAP VALUES"
      " (1, 7654321, 1234567, 1, NULL, 150.25, NULL, 0, 1, 'veznedar'),"
      " (2, 7654321, 1234567, 1, NULL, 99.75, NULL, 0, 1, 'veznedar'),"
      " (3, 7654323, 2345678, 1, NULL, 500, 555, 1, 1, 'veznedar');"
      "INSERT INTO REHBER VALUES"
      " ('Zeynep Kaya', 'Başhemşire', '2', '2201', '0555 000 00 01', 'zeynep@hastane.example', "
      "'H'),"
      " ('Ahmet Demir', 'Başhekim', '5', '2501', '0555 000 00 02', 'ahmet@hastane.example', 'Y'),"
      " ('Can Arslan', 'Sekreter', '1', '2101', NULL, NULL, 'S');");
}

void ExecuteOn(const std::string& path, const std::string& sql) {
  TDb db(path);
  db.Exec(sql);
}

std::vector<UString> ColumnTexts(const TcxGridTableView& view, int column_index) {
  std::vector<UString> texts;
  const TcxGridViewData& data = view.ViewData();
  // Records come in the view's current order, each text as the column displays it.
  for (int i = 0; i < data.RecordCount(); ++i)
    texts.push_back(view.Columns(column_index)->GetDisplayText(*data.Records(i)));
  return texts;
}

UString FooterText(const TcxGridTableView& view, int item_index) {
  return view.DataController().Summary().FooterSummaryTexts(item_index);
}

void TAppTest::SetUp() {
  TestApplication();
  ASSERT_TRUE(dir_.isValid());
  // User-scope native settings go to the temporary folder where that format is file-based, so the
  // program reads the test's settings there.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
  db_path_ = dir_.filePath("hastane.db").toStdString();
  // Dialogs go to dialogs_, which records each one shown in Shown.
  dialogs_scope_ = std::make_unique<TScopedDialogService>(dialogs_);
}

void TAppTest::TearDown() {
  // The window goes while the dialog service is still in place.
  DestroyWindow();
  dialogs_scope_.reset();
}

void TAppTest::DestroyWindow() {
  delete dm_;
  delete form_;
  // Nulled so that a second call, as from TearDown after a test's own, deletes nothing twice.
  dm_ = nullptr;
  form_ = nullptr;
}

void TAppTest::WriteSettings(std::optional<QString> server, std::optional<QString> username) {
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Brintel", "Corvala");
  // Values from an earlier write are cleared first.
  settings.clear();
  if (server) settings.setValue("server", *server);
  if (username) settings.setValue("username", *username);
  if (!server && !username) settings.setValue("unrelated", "x");  // the key exists, empty
}

void TAppTest::CreateWindow() {
  form_ = new TForm1();
  dm_ = new Tdm();
}

void TAppTest::ShownOnFixture() {
  WriteFixtureDatabase(db_path_);
  WriteSettings(QString::fromStdString(db_path_), QString("hastane"));
  CreateWindow();
  // A normal state and a fixed size keep the layout the same on any screen.
  form_->setWindowState(Qt::WindowNoState);
  form_->resize(1200, 700);
  form_->show();
}

void TAppTest::SignedInOnFixture() {
  ShownOnFixture();
  // The range runs from 1 to 10 February 2023, and the fixture's visits are set around it.
  form_->cxDateEdit1->SetDate(EncodeDate(2023, 2, 1));
  form_->cxDateEdit2->SetDate(EncodeDate(2023, 2, 10));
  form_->m_login();
  // The message reads the first dialog only when the assertion fails.
  ASSERT_TRUE(dialogs_.Shown.empty()) << ToUtf8(dialogs_.Shown[0].Text);
  ASSERT_TRUE(form_->cxGroupBox1->isHidden());
}

void TAppTest::Type(QWidget* target, int key, const QString& text) {
  // Press then release, sent straight to the target with no modifiers and without going through
  // the event loop.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

}  // namespace halvenk
