// The export commands driven as a clerk drives them: the save dialog is the real one, filled in
// and confirmed (or cancelled) by the test while it is on screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "app/AppFixture.h"
#include "app/main.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/QtStrings.h"
#include "support/WorkbookCheck.h"

namespace halvenk {
namespace {

namespace fs = std::filesystem;

// What the save dialog showed, and what the test answered.
struct TDialogVisit {
  QString directory;   // the folder it opened in
  QString name;        // the name in its name box
  QString filter;      // the file type it showed
  int filter_count = 0;
};

class ExportCommandsTest : public TAppTest {
 protected:
  void SetUp() override {
    TAppTest::SetUp();
    SignedInOnFixture();
    start_dir_ = QDir::currentPath();
    out_ = dir_.path() + QStringLiteral("/out");
    QDir().mkpath(out_);
    QDir::setCurrent(out_);  // where a name without a folder would go
  }
  void TearDown() override {
    QDir::setCurrent(start_dir_);
    TAppTest::TearDown();
  }

  // Triggers `action`; when the save dialog is on screen, records it and answers with `path`
  // typed in its name box (an empty path cancels it).
  TDialogVisit Run(QAction* action, const QString& path) {
    TDialogVisit visit;
    bool seen = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog || seen) return;
      seen = true;
      visit.directory = dialog->directory().absolutePath();
      visit.name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
      visit.filter = dialog->selectedNameFilter();
      visit.filter_count = int(dialog->nameFilters().size());
      if (path.isEmpty()) {
        dialog->reject();
      } else {
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog*>(dialog)->accept();  // as the Save button does
      }
    });
    timer.start();
    action->trigger();
    EXPECT_TRUE(seen) << "no save dialog";
    return visit;
  }

  std::string File(const std::string& name) const { return out_.toStdString() + "/" + name; }
  QString start_dir_;
  QString out_;
};

TEST_F(ExportCommandsTest, shouldSuggestTheListsTitleWithTheDatesAndOfferOneExcelFilter) {
  struct Case {
    QAction* TForm1::*action;
    const char* suggested;
  };
  const Case cases[] = {
      {&TForm1::GSSListesi1, "GSS Alınmayan Listesi (01.02.2023 vs10.02.2023).xlsx"},
      {&TForm1::FaturaListesi1, "Fatura Kesilmiyen Listesi (01.02.2023 vs10.02.2023).xlsx"},
      {&TForm1::Rehber1, "Rehber Listesi (01.02.2023 vs10.02.2023).xlsx"},
      {&TForm1::DoalAfet1, "Doğal Afet Listesi (01.02.2023 vs10.02.2023).xlsx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suggested);
    const TDialogVisit visit = Run(form_->*c.action, QString());  // cancelled
    EXPECT_EQ(visit.name.toStdString(), c.suggested);
    EXPECT_EQ(visit.filter, QStringLiteral("Excel files (*.xls)"));  // its pattern, *.xlsx, not shown
    EXPECT_EQ(visit.filter_count, 1);
  }
  // A cancelled dialog writes nothing and shows nothing
  EXPECT_TRUE(fs::is_empty(out_.toStdString()));
  EXPECT_TRUE(dialogs_.Shown.empty());
}

TEST_F(ExportCommandsTest, shouldWriteTheChosenNameAsXlsxAndStartTheNextDialogInItsFolder) {
  const QString sub = out_ + QStringLiteral("/raporlar");
  QDir().mkpath(sub);
  // First export: the folder is left to the toolkit (the current one)
  TDialogVisit first = Run(form_->GSSListesi1, sub + QStringLiteral("/rapor"));
  EXPECT_EQ(first.directory, QDir::currentPath());
  EXPECT_TRUE(fs::exists(sub.toStdString() + "/rapor.xlsx"));
  // After a confirmed export the dialog opens in that export's folder
  TDialogVisit second = Run(form_->FaturaListesi1, sub + QStringLiteral("/rapor.xls"));
  EXPECT_EQ(second.directory, sub);
  EXPECT_TRUE(test::CheckSavedWorkbook(sub.toStdString() + "/rapor.xlsx", {"cell A1 s \"Adı\"", "sheet rapor"}));
  EXPECT_FALSE(fs::exists(sub.toStdString() + "/rapor.xls"));
  // After a cancelled one the kept name has no folder: the toolkit chooses again
  Run(form_->DoalAfet1, QString());
  TDialogVisit fourth = Run(form_->DoalAfet1, QString());
  EXPECT_EQ(fourth.directory, QDir::currentPath());
  EXPECT_TRUE(dialogs_.Shown.empty());
}

TEST_F(ExportCommandsTest, shouldShowTheLeadTextWithTheSystemsMessageWhenTheFileCannotBeWritten) {
  struct Case {
    const char* name;
    QString path;
  };
  const Case cases[] = {
      {"a folder that does not exist", out_ + QStringLiteral("/yok/rapor")},
      {"a read-only folder (even for the superuser)", QStringLiteral("/proc/rapor")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs_.Shown.clear();
    Run(form_->GSSListesi1, c.path);
    ASSERT_EQ(dialogs_.Shown.size(), 1u);
    const UString text = dialogs_.Shown[0].Text;
    EXPECT_EQ(dialogs_.Shown[0].Kind, TRecordingDialogService::TKind::Message);
    EXPECT_EQ(text.rfind(u"Excele Aktarım Başarısız,olası hata\r\nCannot create file", 0), 0u) << ToUtf8(text);
    EXPECT_NE(text.find(FromQString(c.path) + u".xlsx"), UString::npos) << ToUtf8(text);
  }
}

TEST_F(ExportCommandsTest, shouldExportItsOwnListWhicheverPageIsShownAndAListThatNeverRan) {
  // On the natural-disaster page (which runs its list), "GSS Listesi" writes the GSS list, which
  // never ran: its header and the footer count 0
  form_->dxNavBar1Item2Click(nullptr);
  Run(form_->GSSListesi1, QStringLiteral("gss"));
  EXPECT_TRUE(test::CheckSavedWorkbook(File("gss.xlsx"), {"cell A1 s \"Hasta Adı\"", "cell C1 s \"Dosya\"",
                                                          "cell C2 n 0"}));
  // "Doğal Afet" writes the list shown, with its rows
  Run(form_->DoalAfet1, QStringLiteral("afet"));
  EXPECT_TRUE(test::CheckSavedWorkbook(File("afet.xlsx"), {"cell A1 s \"TARIH\"", "cell B2 n 1234567"}));
  EXPECT_TRUE(dialogs_.Shown.empty());
}

TEST_F(ExportCommandsTest, shouldLeaveTheOldFileAsItWasWhenTheClerkCancelsTheProgress) {
  {
    std::ofstream old(File("gss.xlsx"), std::ios::binary);
    old << "the old workbook";
  }
  form_->ExportProgressDelay = 0;  // the progress dialog at once
  bool cancelled = false;
  QTimer clicker;
  clicker.setInterval(5);
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<QProgressDialog*>(w);
      if (progress && progress->isVisible() && !cancelled) {
        cancelled = true;
        EXPECT_FALSE(form_->cxGrid1->isEnabled());  // the window takes no input meanwhile
        for (QAbstractButton* b : progress->findChildren<QAbstractButton*>())
          if (b->text() == QString::fromUtf8("İptal")) b->click();
      }
    }
  });
  clicker.start();
  Run(form_->GSSListesi1, QStringLiteral("gss"));
  EXPECT_TRUE(cancelled);
  std::ifstream in(File("gss.xlsx"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old workbook");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(out_.toStdString())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"gss.xlsx"});  // no temporary file
  EXPECT_TRUE(dialogs_.Shown.empty());                     // no error box
  EXPECT_TRUE(form_->cxGrid1->isEnabled());
}

}  // namespace
}  // namespace halvenk
