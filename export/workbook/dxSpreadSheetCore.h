// The workbook: its sheets, shared resources (cell styles and strings), options, document
// properties, change processing and saving. The chief header of the workbook model.
#pragma once

#include <memory>
#include <vector>

#include "export/workbook/dxHashTable.h"
#include "export/workbook/dxSpreadSheetCellStyle.h"
#include "export/workbook/dxSpreadSheetCellStyles.h"
#include "export/workbook/dxSpreadSheetCells.h"
#include "export/workbook/dxSpreadSheetChangeAggregator.h"
#include "export/workbook/dxSpreadSheetColumnWidthHelper.h"
#include "export/workbook/dxSpreadSheetFiler.h"
#include "export/workbook/dxSpreadSheetMergedCells.h"
#include "export/workbook/dxSpreadSheetNumberFormats.h"
#include "export/workbook/dxSpreadSheetOutline.h"
#include "export/workbook/dxSpreadSheetStrings.h"
#include "export/workbook/dxSpreadSheetStyleItems.h"
#include "export/workbook/dxSpreadSheetTableItems.h"
#include "export/workbook/dxSpreadSheetTableView.h"
#include "export/workbook/dxSpreadSheetTypes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Streams.h"

namespace halvenk {

class TdxCustomSpreadSheet;

// Document properties. Dates are UTC date-times, 0 when not set.
class TdxSpreadSheetOptionsMetadata {
 public:
  explicit TdxSpreadSheetOptionsMetadata(TdxCustomSpreadSheet& AOwner) : FOwner(AOwner) {}

  TDateTime Created() const { return FCreated; }
  TDateTime LastModified() const { return FLastModified; }
  TDateTime LastPrinted() const { return FLastPrinted; }
  const UString& CreatedBy() const { return FCreatedBy; }
  const UString& Description() const { return FDescription; }
  const UString& Keywords() const { return FKeywords; }
  const UString& LastModifiedBy() const { return FLastModifiedBy; }
  const UString& Subject() const { return FSubject; }
  const UString& Title() const { return FTitle; }

  // Each setter records a metadata change (which cancels a pending automatic update).
  void SetCreated(TDateTime AValue);
  void SetLastModified(TDateTime AValue);
  void SetLastPrinted(TDateTime AValue);
  void SetCreatedBy(const UString& AValue);
  void SetDescription(const UString& AValue);
  void SetKeywords(const UString& AValue);
  void SetLastModifiedBy(const UString& AValue);
  void SetSubject(const UString& AValue);
  void SetTitle(const UString& AValue);

  // Any date above 0 or any string not empty.
  bool HasData() const;
  // Created := now (UTC), CreatedBy := the user's display name.
  void InitializeCreationData();
  // LastModified := now (UTC), LastModifiedBy := the user's display name.
  void UpdateLastModificationData();

 private:
  void Changed();
  TdxCustomSpreadSheet& FOwner;
  TDateTime FCreated = 0;
  TDateTime FLastModified = 0;
  TDateTime FLastPrinted = 0;
  UString FCreatedBy;
  UString FDescription;
  UString FKeywords;
  UString FLastModifiedBy;
  UString FSubject;
  UString FTitle;
};

// Workbook-wide view options; changing one records data, layout and modified changes.
class TdxSpreadSheetOptionsView {
 public:
  explicit TdxSpreadSheetOptionsView(TdxCustomSpreadSheet& AOwner) : FOwner(AOwner) {}

  bool CellAutoHeight() const { return FCellAutoHeight; }
  TdxSpreadSheetDateTimeSystem DateTimeSystem() const { return FDateTimeSystem; }
  // dts1904 or dts1900 (dtsDefault means 1900).
  TdxSpreadSheetDateTimeSystem ActualDateTimeSystem() const {
    return FDateTimeSystem == dts1904 ? dts1904 : dts1900;
  }
  bool GridLines() const { return FGridLines; }
  bool Headers() const { return FHeaders; }
  bool ZeroValues() const { return FZeroValues; }
  bool HorizontalScrollBar() const { return FHorizontalScrollBar; }
  bool VerticalScrollBar() const { return FVerticalScrollBar; }
  bool ShowFormulas() const { return FShowFormulas; }
  bool R1C1Reference() const { return FR1C1Reference; }

  void SetCellAutoHeight(bool AValue) { Assign(FCellAutoHeight, AValue); }
  void SetDateTimeSystem(TdxSpreadSheetDateTimeSystem AValue) { Assign(FDateTimeSystem, AValue); }
  void SetGridLines(bool AValue) { Assign(FGridLines, AValue); }
  void SetHeaders(bool AValue) { Assign(FHeaders, AValue); }
  void SetZeroValues(bool AValue) { Assign(FZeroValues, AValue); }
  void SetHorizontalScrollBar(bool AValue) { Assign(FHorizontalScrollBar, AValue); }
  void SetVerticalScrollBar(bool AValue) { Assign(FVerticalScrollBar, AValue); }
  void SetShowFormulas(bool AValue) { Assign(FShowFormulas, AValue); }
  void SetR1C1Reference(bool AValue) { Assign(FR1C1Reference, AValue); }

 private:
  template <class T>
  void Assign(T& AField, T AValue) {
    if (AField == AValue) return;
    AField = AValue;
    Changed();
  }
  void Changed();

  TdxCustomSpreadSheet& FOwner;
  bool FCellAutoHeight = true;
  TdxSpreadSheetDateTimeSystem FDateTimeSystem = dts1900;
  bool FGridLines = true;
  bool FHeaders = true;
  bool FZeroValues = true;
  bool FHorizontalScrollBar = true;
  bool FVerticalScrollBar = true;
  bool FShowFormulas = false;
  bool FR1C1Reference = false;
};

// The sheet tab bar.
class TdxSpreadSheetPageControl {
 public:
  explicit TdxSpreadSheetPageControl(TdxCustomSpreadSheet& AOwner) : FOwner(AOwner) {}
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue);

 private:
  TdxCustomSpreadSheet& FOwner;
  bool FVisible = true;
};

// The workbook. A new workbook has its option objects, the cell styles with their tables, the
// default style wrapper, the string table, the sheet list and the regional settings, and
// exactly one sheet, which is active.
class TdxCustomSpreadSheet {
 public:
  // The wait interval of the deferred last-modification update (milliseconds).
  static constexpr unsigned MetadataUpdateInterval = 300;

  // ASheetClass is the class of the sheets the workbook creates by default, the first one
  // included (a derived workbook passes its own, as its DoCreateSheet is not reached while the
  // base is constructed).
  explicit TdxCustomSpreadSheet(
      TdxSpreadSheetCustomViewClass ASheetClass = &dxCreateSheetOfClass<TdxSpreadSheetTableView>);
  virtual ~TdxCustomSpreadSheet();
  TdxCustomSpreadSheet(const TdxCustomSpreadSheet&) = delete;
  TdxCustomSpreadSheet& operator=(const TdxCustomSpreadSheet&) = delete;

  // Sheets.
  int SheetCount() const { return int(FSheets.size()); }
  TdxSpreadSheetCustomView& Sheets(int AIndex) const;
  int IndexOfSheet(const TdxSpreadSheetCustomView& ASheet) const;
  int ActiveSheetIndex() const { return FActiveSheetIndex; }
  void SetActiveSheetIndex(int AValue);
  TdxSpreadSheetCustomView* ActiveSheet() const;
  // The active sheet as a table sheet, or none.
  TdxSpreadSheetTableView* GetActiveSheetAsTable() const;
  // The sheet with the caption (ignoring letter case), or none.
  TdxSpreadSheetCustomView* GetSheetByCaption(UStringView ACaption) const;
  // Returns the existing sheet of that caption, or a new sheet (of AClass, or the workbook's
  // sheet class) with the caption prepared by ValidateSheetCaption.
  TdxSpreadSheetCustomView& AddSheet(UStringView ACaption = u"",
                                     TdxSpreadSheetCustomViewClass AClass = nullptr);
  // The caption repaired as SetCaption does; an empty one becomes "Sheet%d" with the smallest
  // free number from 1; a name that is taken (a long caption cut to 31 characters, say) loses
  // characters from its end for an appended number 1, 2, ... until a free name results.
  UString ValidateSheetCaption(UStringView ACaption) const;

  // Shared resources and settings.
  TdxSpreadSheetCellStyles& CellStyles() const { return *FCellStyles; }
  TdxSpreadSheetDefaultCellStyle& DefaultCellStyle() const { return *FDefaultCellStyle; }
  TdxSpreadSheetSharedStringTable& StringTable() const { return *FStringTable; }
  // The regional settings used when parsing text (a format's own while it writes).
  TdxSpreadSheetFormatSettings& FormatSettings() const { return *FFormatSettings; }
  TdxSpreadSheetOptionsMetadata& OptionsMetadata() { return FOptionsMetadata; }
  const TdxSpreadSheetOptionsMetadata& OptionsMetadata() const { return FOptionsMetadata; }
  TdxSpreadSheetOptionsView& OptionsView() { return FOptionsView; }
  const TdxSpreadSheetOptionsView& OptionsView() const { return FOptionsView; }
  TdxSpreadSheetPageControl& PageControl() { return FPageControl; }
  const TdxSpreadSheetPageControl& PageControl() const { return FPageControl; }
  TdxSpreadSheetChangeAggregator& UpdateMetadataHelper() const { return *FUpdateMetadataHelper; }

  // Changes and state.
  void BeginUpdate();
  void EndUpdate();
  bool IsLocked() const { return FLockCount > 0; }
  int LockCount() const { return FLockCount; }
  // Collects changes and processes them at once unless locked, loading or being destroyed.
  void AddChanges(TdxSpreadSheetChanges AChanges);
  TdxSpreadSheetChanges Changes() const { return FChanges; }
  TdxSpreadSheetStates State() const { return FState; }
  bool IsLoading() const { return FState.Contains(sssReading); }
  bool IsDestroying() const { return FIsDestroying; }
  bool Modified() const { return FModified; }
  void SetModified(bool AValue) { FModified = AValue; }
  // How many cell texts were cut to the longest text a cell holds (dxSpreadSheetMaxCellTextLength)
  // since the workbook was made; a cell's text set twice counts twice.
  int CutCellTextCount() const { return FCutCellTextCount; }
  void NoteCutCellText() { ++FCutCellTextCount; }

  // Saving.
  const TdxSpreadSheetProgressEvent& OnProgress() const { return FOnProgress; }
  // The event receives percents, or with AScale the position in units of 1/AScale (a finer
  // scale lets a long save report often).
  void SetOnProgress(TdxSpreadSheetProgressEvent AValue, int AScale = 100) {
    FOnProgress = std::move(AValue);
    FProgressScale = AScale;
  }
  int ProgressScale() const { return FProgressScale; }
  // Runs the pending metadata update, refuses a format without a writer, packs every sheet,
  // substitutes the format's regional settings and runs its writer (see InternalSaveToStream).
  void SaveToStream(TStream& AStream, const TdxSpreadSheetCustomFormat& AFormat);
  // Applies the pending update of the properties (the time of the last change), which waits for
  // a timer of the thread that changed the workbook. A save does it first; a workbook that is to
  // be saved on another thread has it done here, on the thread that owns the timer.
  void ApplyPendingMetadata();

 protected:
  virtual std::unique_ptr<TdxSpreadSheetCustomView> DoCreateSheet(
      UStringView ACaption, TdxSpreadSheetCustomViewClass AClass);
  virtual void InternalSaveToStream(TStream& AStream, const TdxSpreadSheetCustomFormat& AFormat);
  virtual void DoProcessChanges(TdxSpreadSheetChanges AChanges);
  void IncludeState(TdxSpreadSheetState AState) { FState.Include(AState); }
  void ExcludeState(TdxSpreadSheetState AState) { FState.Exclude(AState); }

 private:
  void ProcessChanges();
  bool IsSheetCaptionTaken(UStringView ACaption) const;

  TdxSpreadSheetCustomViewClass FSheetClass;
  int FActiveSheetIndex = -1;
  // Option objects first, then the resources, in creation order.
  TdxSpreadSheetOptionsMetadata FOptionsMetadata;
  TdxSpreadSheetOptionsView FOptionsView;
  TdxSpreadSheetPageControl FPageControl;
  std::unique_ptr<TdxSpreadSheetCellStyles> FCellStyles;
  std::unique_ptr<TdxSpreadSheetDefaultCellStyle> FDefaultCellStyle;
  std::unique_ptr<TdxSpreadSheetSharedStringTable> FStringTable;
  std::vector<std::unique_ptr<TdxSpreadSheetCustomView>> FSheets;
  std::unique_ptr<TdxSpreadSheetFormatSettings> FFormatSettings;
  std::unique_ptr<TdxSpreadSheetChangeAggregator> FUpdateMetadataHelper;
  TdxSpreadSheetChanges FChanges;
  int FLockCount = 0;
  TdxSpreadSheetProgressEvent FOnProgress;
  int FProgressScale = 100;
  TdxSpreadSheetStates FState;
  bool FModified = false;
  bool FIsDestroying = false;
  int FCutCellTextCount = 0;
};

}  // namespace halvenk
