/*
 * Tests for the workbook core: a new book's defaults, the deferred last-modification update that
 * changes arm, nested BeginUpdate/EndUpdate, and how SaveToStream runs a format's writer.
 * RecordingFormat creates a RecordingWriter bound to it. While SaveToStream runs that writer, the
 * writer copies what it finds in the book into the format's mutable Seen, so each test can read it
 * after the save returns. The Plain* classes and QuietCell form a derived workbook that replaces
 * each layer: sheet, rows list, row and cell. A save through RecordingFormat then shows that these
 * replacements are used. The WorkbookTest fixture supplies the fixed clock and user, the Turkish
 * settings, and the manual timers that Elapse drives.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WorkbookTestSupport.h"

namespace halvenk {
namespace {

// A format whose writer records what it finds in the workbook while it runs.
struct Seen {
  // Whether sssWriting was in the book's state when WriteData ran.
  bool writing = false;
  bool locked = false;
  int rows = 0;
  int cells = 0;
  // The decimal separator of the book's format settings during WriteData. It stays 0 until a
  // writer has run.
  char16_t decimal = 0;
  TDateTime lastModified = 0;
  UString lastModifiedBy;
};

// A writable test format. OwnSettings makes it supply invariant format settings for the save, and
// Fail makes its writer throw halfway through.
class RecordingFormat : public TdxSpreadSheetCustomFormat {
 public:
  UString ClassName() const override { return u"RecordingFormat"; }
  UString GetExt() const override { return u".rec"; }
  UString GetDescription() const override { return u"Recording"; }
  bool CanWrite() const override { return true; }
  std::unique_ptr<TdxSpreadSheetCustomFiler> CreateWriter(TdxCustomSpreadSheet& AOwner,
                                                          TStream& AStream) const override;
  // Returning nullptr means the format brings no settings of its own. With OwnSettings, the
  // invariant settings apply while writing, so the writer sees '.' and the book keeps its ','.
  std::unique_ptr<TdxSpreadSheetFormatSettings> CreateFormatSettings() const override {
    if (!OwnSettings) return nullptr;
    return std::make_unique<TdxSpreadSheetFormatSettings>(TFormatSettings::Invariant());
  }
  bool OwnSettings = false;
  bool Fail = false;
  // Mutable because CreateWriter is const and the writer holds a const reference, yet it must
  // record here. cells is added to, not reset, so each test uses a new format for one save.
  mutable Seen seen;
};

class RecordingWriter : public TdxSpreadSheetCustomFiler {
 public:
  RecordingWriter(TdxCustomSpreadSheet& AOwner, TStream& AStream, const RecordingFormat& AFormat)
      : TdxSpreadSheetCustomFiler(AOwner, AStream), FFormat(AFormat) {}
  // Everything is snapshotted before the progress stage, so the values show the book as
  // SaveToStream prepared it for the writer.
  void WriteData() override {
    TdxCustomSpreadSheet& book = SpreadSheet();
    Seen& s = FFormat.seen;
    s.writing = book.State().Contains(sssWriting);
    s.locked = book.IsLocked();
    TdxSpreadSheetTableView& sheet = *book.GetActiveSheetAsTable();
    s.rows = sheet.Rows().Count();
    for (TdxDynamicListItem* row : sheet.Rows())
      s.cells += static_cast<TdxSpreadSheetTableRow*>(row)->Cells().Count();
    s.decimal = book.FormatSettings().Data.DecimalSeparator;
    s.lastModified = book.OptionsMetadata().LastModified();
    s.lastModifiedBy = book.OptionsMetadata().LastModifiedBy();
    // A stage of two tasks. On the book's default scale this produces the 0, 50, 100 that the save
    // test records.
    ProgressHelper().BeginStage(2);
    ProgressHelper().NextTask();
    // Fail throws after the first task, before WriteBuffer, so nothing reaches the stream and the
    // book must be restored on the exception path.
    if (FFormat.Fail) throw EWriteError(u"No space left on device");
    ProgressHelper().NextTask();
    ProgressHelper().EndStage();
    Stream().WriteBuffer("ok", 2);
  }

 private:
  // The format that created this writer. It must outlive the writer.
  const RecordingFormat& FFormat;
};

std::unique_ptr<TdxSpreadSheetCustomFiler> RecordingFormat::CreateWriter(
    TdxCustomSpreadSheet& AOwner, TStream& AStream) const {
  return std::make_unique<RecordingWriter>(AOwner, AStream, *this);
}

// Each test gets a new book. sheet_ is bound after book_ because members initialise in declaration
// order.
class BookTest : public WorkbookTest {
 protected:
  TdxCustomSpreadSheet book_;
  TdxSpreadSheetTableView& sheet_ = *book_.GetActiveSheetAsTable();
};

// Created and CreatedBy are taken from the fixed services at construction. LastModified stays 0
// because no change has yet armed the deferred update.
TEST_F(BookTest, shouldStartWithOneActiveSheetAndItsCreationProperties) {
  EXPECT_EQ(book_.SheetCount(), 1);
  EXPECT_EQ(book_.ActiveSheetIndex(), 0);
  EXPECT_EQ(sheet_.Caption(), u"Sheet1");
  EXPECT_TRUE(sheet_.Visible());
  EXPECT_EQ(sheet_.ClassName(), u"TdxSpreadSheetTableView");
  const TdxSpreadSheetOptionsMetadata& meta = book_.OptionsMetadata();
  EXPECT_EQ(meta.Created(), services_.FixedNowUTC);
  EXPECT_EQ(meta.CreatedBy(), u"Test User");
  EXPECT_EQ(meta.LastModified(), 0);
  EXPECT_EQ(meta.LastModifiedBy(), u"");
  EXPECT_TRUE(meta.HasData());
  EXPECT_FALSE(book_.Modified());
  EXPECT_FALSE(book_.UpdateMetadataHelper().IsActive());  // creating is no modification
  const TdxSpreadSheetOptionsView& view = book_.OptionsView();
  EXPECT_TRUE(view.CellAutoHeight());
  EXPECT_EQ(view.DateTimeSystem(), dts1900);
  EXPECT_TRUE(view.GridLines() && view.Headers() && view.ZeroValues());
  EXPECT_TRUE(view.HorizontalScrollBar() && view.VerticalScrollBar());
  EXPECT_FALSE(view.ShowFormulas() || view.R1C1Reference());
  EXPECT_TRUE(book_.PageControl().Visible());
  EXPECT_EQ(sheet_.Options().DefaultColumnWidth(), 85);
  EXPECT_EQ(sheet_.Options().DefaultRowHeight(), 20);
  EXPECT_EQ(sheet_.Options().ZoomFactor(), 100);
  EXPECT_EQ(sheet_.Options().GridLines(), bDefault);
  EXPECT_TRUE(sheet_.Options().ActualGridLines());
  EXPECT_FALSE(sheet_.Options().ActualShowFormulas());
  EXPECT_EQ(sheet_.FrozenRow(), -1);
  EXPECT_EQ(sheet_.FrozenColumn(), -1);
  ASSERT_EQ(sheet_.Selection().Count(), 1);
  EXPECT_EQ(sheet_.Selection().Areas(0), TdxSpreadSheetArea::Make(0, 0, 0, 0));
  EXPECT_EQ(sheet_.Rows().Count(), 0);
  EXPECT_EQ(book_.StringTable().ItemCount(), 0);
}

// Elapsed time runs 0, 299, 499, 599, 799. The change at 299 resets the quiet period. No tick
// falls due by 599. The next tick, reached by 799, finds more than 300 ms of quiet and stamps the
// clock value.
TEST_F(BookTest, shouldUpdateLastModificationOnceChangesStopFor300Milliseconds) {
  sheet_.SetCaption(u"GSS Listesi");
  EXPECT_TRUE(book_.Modified());
  EXPECT_TRUE(book_.UpdateMetadataHelper().IsActive());
  EXPECT_EQ(timers_.ActiveTimers(), 1u);
  Elapse(299);
  EXPECT_EQ(book_.OptionsMetadata().LastModified(), 0);
  book_.OptionsView().SetCellAutoHeight(false);  // another change restarts the wait
  EXPECT_EQ(timers_.ActiveTimers(), 1u);
  Elapse(200);
  EXPECT_EQ(book_.OptionsMetadata().LastModified(), 0);
  // Set after the changes and before the tick, so the stamp is the time the update runs, not the
  // time of the change.
  services_.FixedNowUTC = 45001.125;
  Elapse(100);  // 300 ms after the last change, but the timer ticks only every 300 ms
  EXPECT_EQ(book_.OptionsMetadata().LastModified(), 0);
  Elapse(200);  // the first tick after the quiet period
  EXPECT_EQ(book_.OptionsMetadata().LastModified(), 45001.125);
  EXPECT_EQ(book_.OptionsMetadata().LastModifiedBy(), u"Test User");
  EXPECT_FALSE(book_.UpdateMetadataHelper().IsActive());
  EXPECT_EQ(timers_.ActiveTimers(), 0u);
}

// An explicit metadata edit deactivates the pending update, so LastModified stays 0 even after a
// second of ticks.
TEST_F(BookTest, shouldCancelTheAutomaticUpdateWhenThePropertiesAreEdited) {
  sheet_.SetCaption(u"Rehber");
  book_.OptionsMetadata().SetTitle(u"Telefon rehberi");
  EXPECT_FALSE(book_.UpdateMetadataHelper().IsActive());
  Elapse(1000);
  EXPECT_EQ(book_.OptionsMetadata().LastModified(), 0);
}

// Changes collect in Changes() through the inner EndUpdate. They are handled, arming the metadata
// update and clearing the set, only when the outer EndUpdate brings the count back to zero.
TEST_F(BookTest, shouldProcessChangesOnceAtTheOutermostEndUpdate) {
  book_.BeginUpdate();
  book_.BeginUpdate();
  sheet_.SetCaption(u"Fatura");
  book_.EndUpdate();
  EXPECT_FALSE(book_.UpdateMetadataHelper().IsActive());
  EXPECT_TRUE(book_.Changes().Contains(sscModified));
  book_.EndUpdate();
  EXPECT_TRUE(book_.UpdateMetadataHelper().IsActive());
  EXPECT_TRUE(book_.Changes().Empty());
}

// The blank cell at (0,0) is packed before the writer runs, and row 0 goes with it. The writer
// therefore sees one row holding the float. The deferred update also runs first, stamping 45002.5.
TEST_F(BookTest, shouldRunThePendingUpdatePackAndLockWhileTheWriterRuns) {
  sheet_.SetCaption(u"Afet");
  services_.FixedNowUTC = 45002.5;
  sheet_.CreateCell(0, 0);  // blank with the default style: packed away
  sheet_.CreateCell(1, 1)->SetAsFloat(1.5);
  RecordingFormat format;
  format.OwnSettings = true;
  std::vector<int> progress;
  // Records every percentage the save reports, in order.
  book_.SetOnProgress([&](TdxCustomSpreadSheet&, int APercent) { progress.push_back(APercent); });
  TMemoryStream stream;
  book_.SaveToStream(stream, format);
  EXPECT_EQ(stream.ToString(), "ok");
  EXPECT_TRUE(format.seen.writing);
  EXPECT_TRUE(format.seen.locked);
  EXPECT_EQ(format.seen.rows, 1);
  EXPECT_EQ(format.seen.cells, 1);
  EXPECT_EQ(format.seen.decimal, u'.');  // the format's own settings while it writes
  EXPECT_EQ(format.seen.lastModified, 45002.5);
  EXPECT_EQ(format.seen.lastModifiedBy, u"Test User");
  EXPECT_EQ(progress, (std::vector<int>{0, 50, 100}));
  // After the save the book is back on its own Turkish separator.
  EXPECT_EQ(book_.FormatSettings().Data.DecimalSeparator, u',');
  EXPECT_FALSE(book_.State().Contains(sssWriting));
  EXPECT_FALSE(book_.IsLocked());
  EXPECT_FALSE(book_.UpdateMetadataHelper().IsActive());
}

// The writer throws mid-stage. Afterwards the writing state, the lock and the book's decimal
// separator are all back.
TEST_F(BookTest, shouldRestoreItsStateWhenTheWriterFails) {
  RecordingFormat format;
  format.OwnSettings = true;
  format.Fail = true;
  TMemoryStream stream;
  EXPECT_THROW(book_.SaveToStream(stream, format), EWriteError);
  EXPECT_FALSE(book_.State().Contains(sssWriting));
  EXPECT_FALSE(book_.IsLocked());
  EXPECT_EQ(book_.FormatSettings().Data.DecimalSeparator, u',');
}

// Each listed built-in format reports CanWrite false. SaveToStream throws
// EdxSpreadSheetFormatError with nothing in the stream and leaves the book unlocked.
TEST_F(BookTest, shouldRefuseFormatsWithoutAWriter) {
  const TdxSpreadSheetCustomFormat* formats[] = {
      &TdxSpreadSheetCSVFormat::Instance(), &TdxSpreadSheetHTMLFormat::Instance(),
      &TdxSpreadSheetTXTFormat::Instance(), &TdxSpreadSheetXLSFormat::Instance(),
      &TdxSpreadSheetXMLFormat::Instance()};
  sheet_.SetCaption(u"Liste");
  for (const TdxSpreadSheetCustomFormat* format : formats) {
    // Names the failing format in the test output.
    SCOPED_TRACE(ToUtf8(format->ClassName()));
    TMemoryStream stream;
    try {
      book_.SaveToStream(stream, *format);
      ADD_FAILURE() << "saved";
    } catch (const EdxSpreadSheetFormatError& e) {
      EXPECT_EQ(e.Message, u"Unsupported document format");
    }
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_FALSE(format->CanWrite());
    EXPECT_FALSE(book_.IsLocked());
  }
  // The pending update ran before the format was refused.
  EXPECT_EQ(book_.OptionsMetadata().LastModified(), services_.FixedNowUTC);
}

// Four stages of 25 each on a 0-100 scale. Thirds of the first stage truncate to 8 and 16. The
// empty second stage jumps to 50. Task 5 of 2 counts as 2, giving 75. A position already reported
// is not reported again.
TEST(ProgressHelper, shouldSplitTheSaveIntoEqualStages) {
  TFixedSystemServices services;
  TScopedSystemServices scope(services);
  TdxCustomSpreadSheet book;
  std::vector<int> seen;
  TdxSpreadSheetProgressHelper helper(
      book, [&](TdxCustomSpreadSheet&, int p) { seen.push_back(p); }, 4);
  helper.BeginStage(3);
  helper.NextTask();
  helper.NextTask();
  helper.NextTask();
  helper.BeginStage(0);  // ends the running stage first
  helper.EndStage();
  helper.BeginStage(2);
  helper.SetTaskNumber(5);  // clamped to the stage
  helper.EndStage();
  helper.BeginStage(1);
  helper.EndStage();
  EXPECT_EQ(seen, (std::vector<int>{0, 8, 16, 25, 50, 75, 100}));
}

TEST(ProgressHelper, shouldGiveWeightedStagesTheirShareInTheEventsScale) {
  TFixedSystemServices services;
  TScopedSystemServices scope(services);
  TdxCustomSpreadSheet book;
  std::vector<int> seen;
  // A sheet of 9,000 cells, a few strings, a few styles; in ten-thousandths
  TdxSpreadSheetProgressHelper helper(
      book, [&](TdxCustomSpreadSheet&, int p) { seen.push_back(p); }, 3, 10000);
  // These weights sum to the 10000 scale. Stage one spans 0-9000, so its first of three tasks
  // reports 3000. Stage two spans 9000-9900, so half of it is 9450. Stage three spans 9900-10000.
  helper.SetStageWeights({9000, 900, 100});
  // The count given to the constructor stays after the weights are set.
  EXPECT_EQ(helper.StageCount(), 3);
  helper.BeginStage(3);
  helper.NextTask();
  helper.EndStage();
  helper.BeginStage(2);
  helper.NextTask();
  helper.EndStage();
  helper.BeginStage(0);
  helper.EndStage();
  EXPECT_EQ(seen, (std::vector<int>{0, 3000, 9000, 9450, 9900, 10000}));
}

// Registering the same instance twice keeps one entry. Lookup ignores the extension's case. After
// Unregister the extension finds nothing.
TEST(FormatsRepository, shouldFindFormatsByExtension) {
  TdxSpreadSheetFormatsRepository repository;
  repository.Register(TdxSpreadSheetCSVFormat::Instance());
  repository.Register(TdxSpreadSheetXMLFormat::Instance());
  repository.Register(TdxSpreadSheetCSVFormat::Instance());
  EXPECT_EQ(repository.Count(), 2);
  EXPECT_EQ(repository.FindByExt(u".CSV"), &TdxSpreadSheetCSVFormat::Instance());
  EXPECT_EQ(repository.FindByExt(u".xlsx"), nullptr);
  repository.Unregister(TdxSpreadSheetCSVFormat::Instance());
  EXPECT_EQ(repository.FindByExt(u".csv"), nullptr);
}

// Warnings are dropped. An error still throws even when IgnoreMessages lists ssmtError.
// DoInternalError prefixes its text with Internal error: and quotes it.
TEST(CustomFiler, shouldRaiseErrorsAndIgnoreWarnings) {
  TFixedSystemServices services;
  TScopedSystemServices scope(services);
  TdxCustomSpreadSheet book;
  TMemoryStream stream;
  RecordingFormat format;
  std::unique_ptr<TdxSpreadSheetCustomFiler> filer = format.CreateWriter(book, stream);
  EXPECT_NO_THROW(filer->DoError(u"odd", ssmtWarning));
  EXPECT_THROW(filer->DoError(u"bad", ssmtError), EdxSpreadSheetReaderError);
  filer->IgnoreMessages = {ssmtWarning, ssmtError};
  EXPECT_THROW(filer->DoError(u"bad", ssmtError), EdxSpreadSheetReaderError);
  try {
    filer->DoInternalError(u"export of TdxSpreadSheetChartView is not supported");
    ADD_FAILURE() << "no error raised";
  } catch (const EdxSpreadSheetReaderError& e) {
    EXPECT_EQ(e.Message, u"Internal error: \"export of TdxSpreadSheetChartView is not supported\"");
  }
}

// A workbook of its own sheet, rows and cell classes, as a producer substitutes them.
class QuietCell : public TdxSpreadSheetCell {
 public:
  // Cells of this class are built only by PlainRow::NewCell.
  QuietCell(TdxSpreadSheetTableRow& ARow, int AColumn) : TdxSpreadSheetCell(ARow, AColumn) {}
  // Counts Changed calls across all QuietCells. The test resets it just before the edit it
  // measures.
  static int changes;

 protected:
  // Replaces the base reaction with a count; the base version is not called.
  void Changed(TdxSpreadSheetChanges) override { ++changes; }
};
int QuietCell::changes = 0;

class PlainRow : public TdxSpreadSheetTableRow {
 public:
  PlainRow(TdxSpreadSheetTableRows& AOwner, int AIndex) : TdxSpreadSheetTableRow(AOwner, AIndex) {
    // Set in the constructor so the test can tell that this row class built row 0.
    FBestFitIsDirty = true;
  }

 protected:
  // ConstructCell builds the cell in the place the row provides, here as a QuietCell.
  TdxSpreadSheetCell* NewCell(void* APlace, int AColumn) override {
    return ConstructCell<QuietCell>(APlace, AColumn);
  }
  void DoCellCreated(TdxSpreadSheetCell&) override {}  // keeps the default style
};

class PlainRows : public TdxSpreadSheetTableRows {
 public:
  using TdxSpreadSheetTableRows::TdxSpreadSheetTableRows;

 protected:
  // Every row this list creates is a PlainRow.
  std::unique_ptr<TdxDynamicListItem> DoCreateItem(int AIndex) override {
    return std::make_unique<PlainRow>(*this, AIndex);
  }
};

class PlainSheet : public TdxSpreadSheetTableView {
 public:
  // The rows factory goes to the base constructor, so the sheet's rows list is a PlainRows from
  // the start.
  explicit PlainSheet(TdxCustomSpreadSheet& AOwner)
      : TdxSpreadSheetTableView(
            AOwner, [](TdxSpreadSheetTableView& AView) -> std::unique_ptr<TdxSpreadSheetTableRows> {
              return std::make_unique<PlainRows>(AView);
            }) {}
  // Counts the packs and does not call the base, so the test can expect exactly one pack per save.
  void Pack() override { ++packs; }
  int packs = 0;
};

class PlainBook : public TdxCustomSpreadSheet {
 public:
  // The constructor's factory and DoCreateSheet both yield PlainSheet. The test checks both the
  // first sheet and one added later.
  PlainBook() : TdxCustomSpreadSheet(&dxCreateSheetOfClass<PlainSheet>) {}

 protected:
  // Ignores the requested caption and class and always returns a PlainSheet.
  std::unique_ptr<TdxSpreadSheetCustomView> DoCreateSheet(UStringView,
                                                          TdxSpreadSheetCustomViewClass) override {
    return std::make_unique<PlainSheet>(*this);
  }
};

TEST_F(WorkbookTest, shouldLetADerivedWorkbookSubstituteItsSheetRowAndCellClasses) {
  PlainBook book;
  auto* sheet = dynamic_cast<PlainSheet*>(book.GetActiveSheetAsTable());
  ASSERT_NE(sheet, nullptr);
  EXPECT_NE(dynamic_cast<PlainSheet*>(&book.AddSheet(u"İkinci")), nullptr);
  // Column 0 is aligned right. PlainRow's empty DoCellCreated still leaves the new cell on the
  // default style handle.
  sheet->Columns().CreateItem(0)->Style().SetAlignHorz(ssahRight);
  TdxSpreadSheetCell* cell = sheet->CreateCell(0, 0);
  EXPECT_NE(dynamic_cast<QuietCell*>(cell), nullptr);
  EXPECT_TRUE(sheet->Rows().GetItem(0)->FBestFitIsDirty);
  EXPECT_EQ(cell->GetStyleHandle(), book.CellStyles().DefaultStyle());
  QuietCell::changes = 0;
  cell->SetAsString(u"x");
  // One SetAsString produces exactly one Changed call on the cell.
  EXPECT_EQ(QuietCell::changes, 1);
  RecordingFormat format;
  TMemoryStream stream;
  book.SaveToStream(stream, format);
  EXPECT_EQ(sheet->packs, 1);
  // One cell: the x cell, counted by the writer after the single counted pack.
  EXPECT_EQ(format.seen.cells, 1);
}

}  // namespace
}  // namespace halvenk
