// The export commands driven as a clerk drives them: the save dialog is the real one, filled in
// and confirmed (or cancelled) by the test while it is on screen.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/AppFixture.h"
#include "app/main.h"
#include "data/ReportStatements.h"
#include "export/workbook/dxSpreadSheetColumnWidthHelper.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/QtStrings.h"
#include "support/WorkbookCheck.h"
#include "support/ZipReader.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/cxGridTableViewInfo.h"

namespace halvenk {
namespace {

// A number written with "." whatever the process locale (the window's tests also run under
// tr_TR.UTF-8, where the C library reads "," as the decimal separator).
double ParseNumber(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

namespace fs = std::filesystem;

// What the save dialog showed, and what the test answered.
struct TDialogVisit {
  QString directory;  // the folder it opened in
  QString name;       // the name in its name box
  QString filter;     // the file type it showed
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
    EXPECT_EQ(visit.filter,
              QStringLiteral("Excel files (*.xls)"));  // its pattern, *.xlsx, not shown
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
  // After a confirmed export the dialog opens in that export's folder (the file it replaces is
  // asked about first)
  dialogs_.Answers = {true};
  TDialogVisit second = Run(form_->FaturaListesi1, sub + QStringLiteral("/rapor.xls"));
  EXPECT_EQ(second.directory, sub);
  EXPECT_TRUE(test::CheckSavedWorkbook(sub.toStdString() + "/rapor.xlsx",
                                       {"cell A1 s \"Adı\"", "sheet rapor"}));
  EXPECT_FALSE(fs::exists(sub.toStdString() + "/rapor.xls"));
  // A cancelled dialog does not move it: the next one opens where the last export was written
  Run(form_->DoalAfet1, QString());
  TDialogVisit fourth = Run(form_->DoalAfet1, QString());
  EXPECT_EQ(fourth.directory, sub);
  ASSERT_EQ(dialogs_.Shown.size(), 1u);  // only the replace question of the second export
  EXPECT_EQ(dialogs_.Shown[0].Kind, TRecordingDialogService::TKind::Question);
}

// A database text longer than a cell holds is cut to 32,767 characters; after the export the
// clerk is told how many cells were cut, and halvenk-report says the same on its error stream.
TEST_F(ExportCommandsTest, shouldSayHowManyCellTextsWereCutAfterTheExport) {
  ExecuteOn(db_path_, "UPDATE REHBER SET GOREV = printf('%.40000c', 'g') WHERE rowid IN (1, 2)");
  form_->dxNavBar1Item1Click(nullptr);
  form_->WaitForRun();
  ASSERT_TRUE(dialogs_.Shown.empty());
  Run(form_->Rehber1, out_ + QStringLiteral("/rehber"));
  const std::string notice =
      "Excel'e aktarıldı. 2 hücrenin metni, bir hücrenin alabildiği 32.767 karakteri aştığı için "
      "kısaltıldı.";
  ASSERT_EQ(dialogs_.Shown.size(), 1u);
  EXPECT_EQ(dialogs_.Shown[0].Kind, TRecordingDialogService::TKind::Message);
  EXPECT_EQ(ToUtf8(dialogs_.Shown[0].Text), notice);
  const test::ZipArchive zip = test::ReadZip(test::ReadFileBytes(File("rehber.xlsx")));
  ASSERT_TRUE(zip.ok()) << zip.error;
  ASSERT_NE(zip.Find("xl/sharedStrings.xml"), nullptr);
  const std::string strings = zip.Find("xl/sharedStrings.xml")->data;
  EXPECT_NE(strings.find("<t>" + std::string(32767, 'g') + "</t>"), std::string::npos);
  EXPECT_EQ(strings.find(std::string(32768, 'g')), std::string::npos);
  EXPECT_EQ(test::ValidateXlsx(File("rehber.xlsx")).status, 0);
  const test::ToolResult tool = test::RunCommand(
      "HALVENK_PASSWORD= " +
      test::ShellQuote(std::string(HALVENK_BINARY_DIR) + "/bin/halvenk-report") + " --server " +
      test::ShellQuote(db_path_) + " --user hastane --list rehber --xlsx " +
      test::ShellQuote(File("cli.xlsx")));
  EXPECT_EQ(tool.status, 0) << tool.output;
  EXPECT_NE(tool.output.find(notice + "\n"), std::string::npos) << tool.output;
  // Without a cut text, nothing is said.
  dialogs_.Shown.clear();
  Run(form_->GSSListesi1, out_ + QStringLiteral("/gss"));
  EXPECT_TRUE(dialogs_.Shown.empty());
}

TEST_F(ExportCommandsTest, shouldShowTheLeadTextWithTheFileAndTheReasonWhenTheFileCannotBeWritten) {
  struct Case {
    const char* name;
    QString path;
    const char* reason;
  };
  const Case cases[] = {
      {"a folder that does not exist", out_ + QStringLiteral("/yok/rapor"), "klasör bulunamadı"},
      {"an extension without a name", out_ + QStringLiteral("/.xlsx"),
       "dosyanın adı eksik (klasörün ardından bir ad yazın, örneğin Liste.xlsx)"},
      {"a read-only folder (even for the superuser)", QStringLiteral("/proc/rapor"),
       "klasör bulunamadı"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs_.Shown.clear();
    Run(form_->GSSListesi1, c.path);
    ASSERT_EQ(dialogs_.Shown.size(), 1u);
    const UString text = dialogs_.Shown[0].Text;
    EXPECT_EQ(dialogs_.Shown[0].Kind, TRecordingDialogService::TKind::Message);
    const QString named =
        c.path.endsWith(QStringLiteral(".xlsx")) ? c.path : c.path + QStringLiteral(".xlsx");
    EXPECT_EQ(text, u"Excele Aktarım Başarısız,olası hata\r\n\"" + FromQString(named) +
                        u"\" kaydedilemedi: " + FromUtf8(c.reason));
  }
}

// The name typed and the file written differ by the extension rule: the question is asked once,
// about the file written; "Hayır" goes back to the dialog and writes nothing.
TEST_F(ExportCommandsTest, shouldAskOnceBeforeReplacingTheFileTheExtensionRuleWrites) {
  const std::string old_file = File("rapor.xlsx");
  const std::string old_bytes = "the old workbook";
  struct Case {
    const char* typed;
    bool replace;
  } cases[] = {{"rapor.xls", false}, {"rapor", false}, {"rapor.xlsx", false}, {"rapor.xls", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.replace ? " Evet" : " Hayır"));
    {
      std::ofstream old(old_file, std::ios::binary | std::ios::trunc);
      old << old_bytes;
    }
    dialogs_.Shown.clear();
    dialogs_.Answers = {c.replace};
    // The dialog is answered with the typed name, and a second time (after "Hayır") cancelled
    std::vector<QString> shown_names;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog || dialog->property("answered").toBool()) return;
      dialog->setProperty("answered", true);
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      shown_names.push_back(dialog->directory().absolutePath() + QStringLiteral("|") +
                            name->text());
      if (shown_names.size() > 1) return dialog->reject();
      name->setText(QString::fromUtf8(c.typed));
      static_cast<QDialog*>(dialog)->accept();
    });
    timer.start();
    form_->GSSListesi1->trigger();
    ASSERT_EQ(dialogs_.Shown.size(), 1u);
    EXPECT_EQ(dialogs_.Shown[0].Kind, TRecordingDialogService::TKind::Question);
    EXPECT_EQ(dialogs_.Shown[0].Text,
              U("\"" + old_file + "\" adlı dosya zaten var.\r\nDeğiştirmek istiyor musunuz?"));
    if (c.replace) {
      EXPECT_EQ(shown_names.size(), 1u);
      EXPECT_TRUE(test::CheckSavedWorkbook(old_file, {"cell A1 s \"Hasta Adı\""}));
    } else {
      ASSERT_EQ(shown_names.size(), 2u);  // back in the dialog, in the same folder
      EXPECT_EQ(shown_names[1], out_ + QStringLiteral("|") + QString::fromUtf8(c.typed));
      std::ifstream in(old_file, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old_bytes);
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out_.toStdString()))
      names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"rapor.xlsx"});
  }
  // A name that is free is written without a question
  dialogs_.Shown.clear();
  Run(form_->GSSListesi1, QStringLiteral("yeni.xls"));
  EXPECT_TRUE(fs::exists(File("yeni.xlsx")));
  EXPECT_TRUE(dialogs_.Shown.empty());
}

// A failed export does not move the dialog: it opens where the last export was written, never
// in the folder that refused the file (from /proc, whose files the dialog would read, the
// window froze).
TEST_F(ExportCommandsTest, shouldStartTheDialogInTheFolderOfTheLastExportThatWasWritten) {
  const QString sub = out_ + QStringLiteral("/raporlar");
  QDir().mkpath(sub);
  QDir().mkpath(out_ + QStringLiteral("/klasor.xlsx"));
  Run(form_->GSSListesi1, sub + QStringLiteral("/rapor"));
  ASSERT_TRUE(dialogs_.Shown.empty()) << "written";
  Run(form_->FaturaListesi1, out_ + QStringLiteral("/klasor"));  // a folder in the file's place
  Run(form_->FaturaListesi1, out_ + QStringLiteral("/yok/rapor"));
  ASSERT_EQ(dialogs_.Shown.size(), 2u);
  EXPECT_EQ(Run(form_->DoalAfet1, QString()).directory, sub);
}

TEST_F(ExportCommandsTest, shouldExportItsOwnListWhicheverPageIsShownAndAListThatNeverRan) {
  // On the natural-disaster page (which runs its list), "GSS Listesi" writes the GSS list, which
  // never ran: its header and the footer count 0
  form_->dxNavBar1Item2Click(nullptr);
  form_->WaitForRun();
  Run(form_->GSSListesi1, QStringLiteral("gss"));
  EXPECT_TRUE(test::CheckSavedWorkbook(
      File("gss.xlsx"), {"cell A1 s \"Hasta Adı\"", "cell C1 s \"Dosya\"", "cell C2 n 0"}));
  // "Doğal Afet" writes the list shown, with its rows
  Run(form_->DoalAfet1, QStringLiteral("afet"));
  EXPECT_TRUE(
      test::CheckSavedWorkbook(File("afet.xlsx"), {"cell A1 s \"TARIH\"", "cell B2 n 1234567"}));
  EXPECT_TRUE(dialogs_.Shown.empty());
}

TEST_F(ExportCommandsTest, shouldLeaveTheOldFileAsItWasWhenTheClerkCancelsTheProgress) {
  {
    std::ofstream old(File("gss.xlsx"), std::ios::binary);
    old << "the old workbook";
  }
  form_->ExportProgressDelay = 0;  // the progress dialog at once
  dialogs_.Answers = {true};       // replace it
  bool cancelled = false;
  QTimer clicker;
  clicker.setInterval(5);
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<QProgressDialog*>(w);
      if (progress && progress->isVisible() && !cancelled) {
        cancelled = true;
        EXPECT_FALSE(form_->cxGrid1->isEnabled());  // the window takes no input meanwhile
        // The dialog names the phase running
        const QString phase = progress->labelText();
        EXPECT_TRUE(phase == QString::fromUtf8("Hücreler hazırlanıyor…") ||
                    phase == QString::fromUtf8("Dosya yazılıyor…"))
            << phase.toStdString();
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
  for (const auto& e : fs::directory_iterator(out_.toStdString()))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"gss.xlsx"});  // no temporary file
  ASSERT_EQ(dialogs_.Shown.size(), 1u);                    // the question, no error box
  EXPECT_EQ(dialogs_.Shown[0].Kind, TRecordingDialogService::TKind::Question);
  EXPECT_TRUE(form_->cxGrid1->isEnabled());
}

// The rows halvenk-report prints for a list: the header line of field names, then the rows.
std::vector<std::vector<std::string>> ReportRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : test::Lines(text)) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    rows.push_back(fields);
  }
  return rows;
}

std::string CellName(int column, int row) {
  return std::string(1, char('A' + column)) + std::to_string(row);
}

// Every part of two workbooks, byte for byte, once the document times are set equal.
std::string PartsDifference(const std::string& a_path, const std::string& b_path) {
  const test::ZipArchive a = test::ReadZip(test::ReadFileBytes(a_path));
  const test::ZipArchive b = test::ReadZip(test::ReadFileBytes(b_path));
  if (!a.ok() || !b.ok()) return "unreadable: " + a.error + b.error;
  if (a.Names() != b.Names()) return "other parts";
  auto times_out = [](std::string xml) {
    for (const char* tag : {"dcterms:created", "dcterms:modified"}) {
      const size_t open = xml.find(std::string("<") + tag);
      const size_t body = xml.find('>', open) + 1;
      const size_t close = xml.find("</", body);
      if (open != std::string::npos) xml.replace(body, close - body, "T");
    }
    return xml;
  };
  for (const test::ZipEntry& e : a.entries) {
    std::string x = e.data, y = b.Find(e.name)->data;
    if (e.name == "docProps/core.xml") x = times_out(x), y = times_out(y);
    if (x != y) return "part " + e.name + " differs";
  }
  return "";
}

TEST_F(ExportCommandsTest, shouldWriteTheSameWorkbookFromTheWindowAndFromHalvenkReport) {
  struct Case {
    const char* list;  // as halvenk-report names it
    TReportList id;
  };
  const Case cases[] = {
      {"gss", TReportList::rlGss},
      {"fatura", TReportList::rlFatura},
      {"afet", TReportList::rlAfet},
      {"rehber", TReportList::rlRehber},
  };
  // The window as the fixture shows it, 1200 x 700 pixels: the tool lays it out at that size
  const std::string tool = std::string(HALVENK_BINARY_DIR) + "/bin/halvenk-report";
  // The same file name in two folders: the name is also the sheet's
  QDir().mkpath(out_ + QStringLiteral("/win"));
  QDir().mkpath(out_ + QStringLiteral("/cli"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    form_->ShowList(c.id);
    form_->WaitForRun();
    ASSERT_TRUE(dialogs_.Shown.empty());
    Run(form_->*TForm1::PlaceOf(c.id).Export,
        out_ + QStringLiteral("/win/") + QString::fromUtf8(c.list));
    const std::string window_file = File(std::string("win/") + c.list + ".xlsx");
    const std::string tool_file = File(std::string("cli/") + c.list + ".xlsx");
    const std::string common = "HALVENK_PASSWORD= " + test::ShellQuote(tool) + " --server " +
                               test::ShellQuote(db_path_) + " --user hastane --list " + c.list +
                               " --from 01.02.2023 --to 10.02.2023";
    const test::ToolResult exported = test::RunCommand(
        common + " --size 1200x700 --xlsx " + test::ShellQuote(File(std::string("cli/") + c.list)));
    ASSERT_EQ(exported.status, 0) << exported.output;
    EXPECT_EQ(PartsDifference(window_file, tool_file), "");
    // The values are those the text report prints, numbers as numbers; the widths the grid's
    const test::ToolResult text = test::RunCommand(common);
    ASSERT_EQ(text.status, 0) << text.output;
    const auto rows = ReportRows(text.output);
    const test::ToolResult back = test::ReadBackXlsx(tool_file);
    ASSERT_EQ(test::ValidateXlsx(tool_file).status, 0);
    TcxGridTableView& view = *form_->GridOf(c.id).Grid().ActiveTableView();
    const TcxGridTableViewInfo& vi = view.ViewInfo();
    std::vector<std::string> expected;
    TdxSpreadSheetExcelColumnWidthHelper widths;
    for (int col = 0; col < view.VisibleColumnCount(); ++col) {
      const std::string field = ToUtf8(view.VisibleColumns(col)->DataBinding().FieldName());
      const size_t f = size_t(std::find(rows[0].begin(), rows[0].end(), field) - rows[0].begin());
      ASSERT_LT(f, rows[0].size()) << field;
      for (size_t r = 1; r < rows.size(); ++r) {
        std::string value = rows[r][f];
        if (value.empty()) continue;
        const bool number =
            IsNumericField(view.VisibleColumns(col)->DataBinding().Field()->DataType);
        if (number) {
          std::replace(value.begin(), value.end(), ',', '.');
          const double d = ParseNumber(value);
          char buf[64];
          std::snprintf(buf, sizeof buf, d == double(int64_t(d)) ? "%.0f" : "%.17g", d);
          expected.push_back("cell " + CellName(col, int(r) + 1) + " n " +
                             (d == double(int64_t(d)) ? buf : value));
        } else {
          expected.push_back("cell " + CellName(col, int(r) + 1) + " s \"" + value + "\"");
        }
      }
      // The column's width in the file, in the pixels the spreadsheet shows it at (the
      // workbook's own conversion with its default font), is the grid's (equal neighbouring
      // widths share one "col MIN:MAX" range)
      const double chars = [&] {
        for (const std::string& line : test::Lines(back.output)) {
          int min = 0, max = 0;
          if (std::sscanf(line.c_str(), "col %d:%d ", &min, &max) == 2 && min <= col + 1 &&
              col + 1 <= max)
            return ParseNumber(line.substr(line.find("width=") + 6));
        }
        return -1.0;
      }();
      EXPECT_EQ(widths.WidthToPixels(chars), vi.HeaderCellContentsBounds(col).Width()) << field;
    }
    EXPECT_TRUE(test::HasLines(back, expected)) << back.output;
    if (test::HaveLibreOffice()) {
      EXPECT_EQ(test::ConvertToCsvWithLibreOffice(tool_file).status, 0);
    }
  }
}

}  // namespace
}  // namespace halvenk
