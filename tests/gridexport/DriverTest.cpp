// The driver: file names, the sheet name, the grid's state around an export, and what a failed
// or stopped export leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "export/grid/cxGridExportLink.h"
#include "gridexport/GridExportTestSupport.h"
#include "platform/rtl/SystemServices.h"
#include "platform/rtl/TextMeasurer.h"
#include "export/provider/cxExportProviders.h"
#include "support/FailingFiles.h"
#include "support/WorkbookCheck.h"

namespace halvenk {
namespace {

namespace fs = std::filesystem;
using gridexporttest::TListGrid;
using test::TTempDir;

std::vector<Variant> GssRow(const char16_t* name, double file_no) {
  return {Variant(name),        Variant(u"Yılmaz"),       Variant(file_no),  Variant(1000.0),
          Variant(u"Dahiliye"), Variant(u"Dr. Cem Kaya"), Variant(u"SGK"),   Variant::Null(),
          Variant(u"B1"),       Variant(u"ayse"),         Variant(u"mehmet")};
}

std::vector<std::string> FolderListing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ExportDriver : public ::testing::Test {
 protected:
  TFixedTextMeasurer measurer_;
  TScopedTextMeasurer scoped_{measurer_};
  TTempDir dir_;
};

TEST_F(ExportDriver, shouldWriteTheGivenNameWithItsExtensionReplacedAndNameTheSheetAfterIt) {
  TListGrid t(TReportList::rlGss, {GssRow(u"Ali", 12)});
  t.DataSet->Open();
  struct Case {
    const char* given;
    const char16_t* ext;
    const char* written;
  };
  const Case cases[] = {
      {"rapor", u"xlsx", "rapor.xlsx"},
      {"rapor.xls", u"xlsx", "rapor.xlsx"},
      {"liste.v1", u"", "liste.v1"},  // an empty extension leaves the name as given
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    ExportGridToXLSX(FromUtf8(dir_.File(c.given)), &t.Grid, true, true, true, c.ext);
    ASSERT_TRUE(fs::exists(dir_.File(c.written)));
    // openpyxl reads only names ending in .xlsx
    const std::string title = fs::path(c.written).stem().string();
    fs::rename(dir_.File(c.written), dir_.File("check.xlsx"));
    EXPECT_TRUE(test::CheckSavedWorkbook(dir_.File("check.xlsx"), {"sheet " + title}));
    fs::remove(dir_.File("check.xlsx"));
  }
  EXPECT_TRUE(FolderListing(dir_.path()).empty());
}

TEST_F(ExportDriver, shouldRefuseAGridWithoutAViewAndLeaveItEnabled) {
  TcxGrid grid;
  try {
    ExportGridToXLSX(FromUtf8(dir_.File("rapor")), &grid);
    FAIL() << "exported";
  } catch (const EcxGridExport& e) {
    EXPECT_EQ(e.Message, u"Grid view does not exist");
  }
  EXPECT_TRUE(grid.Enabled());
  EXPECT_FALSE(grid.IsExporting());
  EXPECT_FALSE(grid.IsUpdateLocked());
  EXPECT_EQ(DefaultCursorService().Depth(), 0);
  EXPECT_TRUE(FolderListing(dir_.path()).empty());
  EXPECT_NO_THROW(ExportGridToXLSX(u"rapor", nullptr));  // no grid: nothing happens
}

// Stops the export at a chosen progress notice; records what it saw of the grid.
class TStoppingHandler : public IcxExportProgress {
 public:
  explicit TStoppingHandler(int stop_at) : stop_at_(stop_at) {}
  void OnProgress(TcxGrid& ASender, int APercents, bool& AAbort) override {
    ++notices;
    last = APercents;
    saw_disabled = saw_disabled && !ASender.Enabled() && ASender.IsExporting();
    hourglass = DefaultCursorService().Depth();
    if (stop_at_ >= 0 && APercents >= stop_at_) AAbort = true;
  }
  int notices = 0;
  int last = -1;
  bool saw_disabled = true;
  int hourglass = 0;

 private:
  int stop_at_;
};

TEST_F(ExportDriver, shouldLeaveNothingBehindWhenTheExportFailsOrIsStoppedMidway) {
  std::vector<std::vector<Variant>> rows;
  for (int i = 0; i < 300; ++i) rows.push_back(GssRow(u"Ali", i));
  TListGrid t(TReportList::rlGss, rows);
  t.DataSet->Open();
  const std::string target = dir_.File("rapor.xlsx");
  {
    std::ofstream old(target, std::ios::binary);
    old << "the old workbook";
  }
  struct Case {
    const char* name;
    int stop_at;         // progress percent at which the handler stops the export; -1 never
    int fail_at_record;  // a content style that raises on this record; -1 never
  };
  const Case cases[] = {
      {"stopped while the rows are laid out", 10, -1},
      {"stopped while the cells are written", 50, -1},
      {"stopped while the file is saved", 90, -1},
      {"an error in the middle of the layout", -1, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.View->Styles().OnGetContentStyle = [&](const TcxCustomGridRecord* record,
                                             const TcxGridColumn*, const TcxStyle*&) {
      if (record && record->Index() == c.fail_at_record) throw EConvertError(u"bozuk kayıt");
    };
    TStoppingHandler handler(c.stop_at);
    if (c.stop_at >= 0) {
      EXPECT_THROW(ExportGridToXLSX(FromUtf8(target), &t.Grid, true, true, true, u"xlsx", &handler),
                   EAbort);
      EXPECT_GE(handler.last, c.stop_at);
      EXPECT_TRUE(handler.saw_disabled);
      EXPECT_EQ(handler.hourglass, 1);
    } else {
      EXPECT_THROW(ExportGridToXLSX(FromUtf8(target), &t.Grid), EConvertError);
    }
    EXPECT_EQ(ReadFile(target), "the old workbook");
    EXPECT_EQ(FolderListing(dir_.path()),
              std::vector<std::string>{"rapor.xlsx"});  // no temporary file
    EXPECT_TRUE(t.Grid.Enabled());
    EXPECT_FALSE(t.Grid.IsExporting());
    EXPECT_FALSE(t.Grid.IsUpdateLocked());
    EXPECT_EQ(DefaultCursorService().Depth(), 0);
  }
  // Then, without a fault, the same export replaces the old file
  t.View->Styles().OnGetContentStyle = nullptr;
  TStoppingHandler watcher(-1);
  ExportGridToXLSX(FromUtf8(target), &t.Grid, true, true, true, u"xlsx", &watcher);
  EXPECT_EQ(watcher.last, 100);
  EXPECT_NE(ReadFile(target), "the old workbook");
  EXPECT_TRUE(test::CheckSavedWorkbook(target, {"cell C301 n 299"}));
}

// Records the phased notices of an export; stops it at the first notice of `stop_phase` at or
// past `stop_at` thousandths.
class TPhaseRecorder : public IcxExportPhaseProgress {
 public:
  TPhaseRecorder(TcxExportPhase stop_phase = TcxExportPhase::epCells, int stop_at = -1)
      : stop_phase_(stop_phase), stop_at_(stop_at) {}
  void OnPhaseProgress(TcxGrid&, TcxExportPhase APhase, int APermille, bool& AAbort) override {
    notices.push_back({APhase, APermille});
    if (stop_at_ >= 0 && APhase == stop_phase_ && APermille >= stop_at_) AAbort = true;
  }
  struct TNotice {
    TcxExportPhase phase;
    int permille;
  };
  std::vector<TNotice> notices;

 private:
  TcxExportPhase stop_phase_;
  int stop_at_;
};

TEST_F(ExportDriver, shouldReportThePhasesWithTheSaveWeighedByItsWorkAndStopInEitherPhase) {
  std::vector<std::vector<Variant>> rows;
  for (int i = 0; i < 1000; ++i) rows.push_back(GssRow(u"Ali", i));
  TListGrid t(TReportList::rlGss, rows);
  t.DataSet->Open();
  const std::string target = dir_.File("rapor.xlsx");

  // Given a whole export, when its notices are read, then the cells come first and the file
  // after them, the share never goes back, the file begins at about half of the whole and the
  // save takes its measured share of about a half (not the fifth of one stage in five), and no
  // notice is more than a hundredth past the one before, the save included
  TPhaseRecorder all;
  ExportGridToXLSX(FromUtf8(target), &t.Grid, true, true, true, u"xlsx", &all);
  ASSERT_FALSE(all.notices.empty());
  EXPECT_EQ(all.notices.front().permille, 0);
  EXPECT_EQ(all.notices.back().permille, 1000);
  EXPECT_EQ(all.notices.back().phase, TcxExportPhase::epFile);
  int first_file = -1;
  for (size_t i = 1; i < all.notices.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& before = all.notices[i - 1];
    const auto& now = all.notices[i];
    EXPECT_GE(now.permille, before.permille);
    EXPECT_LE(now.permille - before.permille, 10);
    EXPECT_FALSE(before.phase == TcxExportPhase::epFile && now.phase == TcxExportPhase::epCells);
    if (first_file < 0 && now.phase == TcxExportPhase::epFile) first_file = now.permille;
  }
  EXPECT_GE(first_file, 470);
  EXPECT_LE(first_file, 530);
  ASSERT_TRUE(test::CheckSavedWorkbook(target, {"cell C1001 n 999"}));

  // When the clerk stops it in either phase, then no file is written and the old one stays
  std::ofstream(target, std::ios::binary) << "the old workbook";
  struct Case {
    const char* name;
    TcxExportPhase phase;
    int stop_at;
  };
  const Case cases[] = {
      {"while the cells are prepared", TcxExportPhase::epCells, 100},
      {"as the file is begun", TcxExportPhase::epFile, 0},
      {"late in the file", TcxExportPhase::epFile, 950},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPhaseRecorder stopper(c.phase, c.stop_at);
    EXPECT_THROW(ExportGridToXLSX(FromUtf8(target), &t.Grid, true, true, true, u"xlsx", &stopper),
                 EAbort);
    EXPECT_EQ(ReadFile(target), "the old workbook");
    EXPECT_EQ(FolderListing(dir_.path()), std::vector<std::string>{"rapor.xlsx"});
    EXPECT_TRUE(t.Grid.Enabled());
  }
}

TEST_F(ExportDriver, shouldExportEveryGroupExpandedAndLeaveTheGroupsExpanded) {
  auto afet = [](const char16_t* tedavi, double dosya) {
    return std::vector<Variant>{Variant(u"01.02.2023"), Variant(dosya),      Variant(u"Ali Veli"),
                                Variant(7.0),           Variant(3.0),        Variant(u"Acil"),
                                Variant(11.0),          Variant(u"Dr. Cem"), Variant(u"P1"),
                                Variant(tedavi)};
  };
  TListGrid t(TReportList::rlAfet, {afet(u"AYAKTA", 1), afet(u"YATAN", 2), afet(u"AYAKTA", 3)});
  t.DataSet->Open();
  t.View->FindColumnByFieldName(u"TEDAVI")->SetGroupIndex(0);
  t.View->DataController().FullCollapse();
  ASSERT_EQ(t.View->ViewData().RecordCount(), 2);
  ExportGridToXLSX(FromUtf8(dir_.File("afet")), &t.Grid);
  EXPECT_EQ(t.View->ViewData().RecordCount(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_TRUE(t.View->ViewData().Records(i)->IsData() ||
                t.View->ViewData().Records(i)->Expanded())
        << i;
  // Header, two group rows, three data rows, footer
  EXPECT_TRUE(test::CheckSavedWorkbook(
      dir_.File("afet.xlsx"), {"cell A2 s \"-\"", "cell B2 s \"AYAKTA\"", "cell A5 s \"-\"",
                               "cell B5 s \"YATAN\"", "merge B2:J2", "merge B5:J5"}));
}

// The XLSX provider writing through files that fail at a chosen write; registered under an
// export type of its own so that the whole export road reaches it.
constexpr int kFailingXlsx = 108;
size_t g_fail_at = 0;
std::shared_ptr<test::TFailingFileFactory> g_factory;

class TFailingXlsxProvider : public TcxExportToXLSXProvider {
 public:
  explicit TFailingXlsxProvider(const UString& AFileName) : TcxExportToXLSXProvider(AFileName) {
    g_factory = std::make_shared<test::TFailingFileFactory>(g_fail_at);
    SetStreamFactory(g_factory);
  }
  static int ExportType() { return kFailingXlsx; }
};

TEST_F(ExportDriver, shouldLeaveTheOldFileWhenTheSaveFailsAtAnyWrite) {
  TcxExport::RegisterProviderClass(&ExportProviderClassOf<TFailingXlsxProvider>());
  std::vector<std::vector<Variant>> rows;
  for (int i = 0; i < 40; ++i) rows.push_back(GssRow(u"Ali", i));
  TListGrid t(TReportList::rlGss, rows);
  t.DataSet->Open();
  const std::string target = dir_.File("rapor.xlsx");
  std::ofstream(target, std::ios::binary) << "the old workbook";
  // Fail at the first write, the second, ... until the export succeeds
  size_t fail_at = 1;
  for (;; ++fail_at) {
    SCOPED_TRACE(fail_at);
    g_fail_at = fail_at;
    try {
      ExportGridToFile(FromUtf8(target), kFailingXlsx, &t.Grid, true, true, true, u"", u"", u"",
                       u"xlsx");
      break;
    } catch (const EWriteError& e) {
      EXPECT_EQ(e.Message, u"disk full (injected)");
    }
    ASSERT_EQ(ReadFile(target), "the old workbook");
    ASSERT_EQ(FolderListing(dir_.path()), std::vector<std::string>{"rapor.xlsx"});
    ASSERT_TRUE(t.Grid.Enabled());
    ASSERT_LT(fail_at, 100000u);
  }
  EXPECT_GT(fail_at, 2u);                     // it failed at every write before the last
  EXPECT_EQ(g_factory->writes, fail_at - 1);  // the run that succeeded wrote one less
  EXPECT_TRUE(test::CheckSavedWorkbook(target, {"cell C41 n 39"}));
}

}  // namespace
}  // namespace halvenk
