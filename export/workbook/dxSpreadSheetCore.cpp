/*
 * Implements the workbook model. Option objects forward their edits to the owner's AddChanges,
 * which gathers change flags and processes them when no update lock, load or destruction is in
 * progress. Processing marks the workbook modified and drives the deferred last-modification
 * update through the change aggregator. Sheets come from a sheet-class factory and live in an
 * owning list. Saving packs every sheet, swaps in the format's regional settings and hands the
 * workbook to the format's writer under an update lock.
 */
#include "export/workbook/dxSpreadSheetCore.h"

#include "export/workbook/dxSpreadSheetTableView.h"

#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SystemServices.h"

namespace halvenk {

// --- TdxSpreadSheetOptionsMetadata -------------------------------------------------------

void TdxSpreadSheetOptionsMetadata::Changed() { FOwner.AddChanges({sscMetadata, sscModified}); }

namespace {
// Returns whether the field changed, so a setter given the value it already holds records no
// change; strings compare by content.
template <class T>
bool Store(T& AField, const T& AValue) {
  if (AField == AValue) return false;
  AField = AValue;
  return true;
}
}  // namespace

void TdxSpreadSheetOptionsMetadata::SetCreated(TDateTime AValue) {
  if (Store(FCreated, AValue)) Changed();
}
void TdxSpreadSheetOptionsMetadata::SetLastModified(TDateTime AValue) {
  if (Store(FLastModified, AValue)) Changed();
}
void TdxSpreadSheetOptionsMetadata::SetLastPrinted(TDateTime AValue) {
  if (Store(FLastPrinted, AValue)) Changed();
}
void TdxSpreadSheetOptionsMetadata::SetCreatedBy(const UString& AValue) {
  if (Store(FCreatedBy, AValue)) Changed();
}
void TdxSpreadSheetOptionsMetadata::SetDescription(const UString& AValue) {
  if (Store(FDescription, AValue)) Changed();
}
void TdxSpreadSheetOptionsMetadata::SetKeywords(const UString& AValue) {
  if (Store(FKeywords, AValue)) Changed();
}
void TdxSpreadSheetOptionsMetadata::SetLastModifiedBy(const UString& AValue) {
  if (Store(FLastModifiedBy, AValue)) Changed();
}
void TdxSpreadSheetOptionsMetadata::SetSubject(const UString& AValue) {
  if (Store(FSubject, AValue)) Changed();
}
void TdxSpreadSheetOptionsMetadata::SetTitle(const UString& AValue) {
  if (Store(FTitle, AValue)) Changed();
}

bool TdxSpreadSheetOptionsMetadata::HasData() const {
  // Dates count only above 0, so 0 and any negative date read as not set.
  return FCreated > 0 || FLastModified > 0 || FLastPrinted > 0 || !FCreatedBy.empty() ||
         !FDescription.empty() || !FKeywords.empty() || !FLastModifiedBy.empty() ||
         !FSubject.empty() || !FTitle.empty();
}

// These two set the properties without recording a metadata change: they are the automatic
// updates, not a user's edit of the properties.
void TdxSpreadSheetOptionsMetadata::InitializeCreationData() {
  FCreated = SystemServices().NowUTC();
  FCreatedBy = SystemServices().UserDisplayName();
}

void TdxSpreadSheetOptionsMetadata::UpdateLastModificationData() {
  FLastModified = SystemServices().NowUTC();
  FLastModifiedBy = SystemServices().UserDisplayName();
}

// --- options -----------------------------------------------------------------------------

void TdxSpreadSheetOptionsView::Changed() { FOwner.AddChanges({sscData, sscLayout, sscModified}); }

// Showing or hiding the tab bar counts as a modification as well as a layout change.
void TdxSpreadSheetPageControl::SetVisible(bool AValue) {
  if (FVisible == AValue) return;
  FVisible = AValue;
  FOwner.AddChanges({sscLayout, sscModified});
}

// --- TdxCustomSpreadSheet ----------------------------------------------------------------

TdxCustomSpreadSheet::TdxCustomSpreadSheet(TdxSpreadSheetCustomViewClass ASheetClass)
    : FSheetClass(ASheetClass ? ASheetClass : &dxCreateSheetOfClass<TdxSpreadSheetTableView>),
      FOptionsMetadata(*this),
      FOptionsView(*this),
      FPageControl(*this) {
  // Qualified to reach the namespace function: the member FormatSettings() would dereference
  // FFormatSettings, which is created only further down.
  FCellStyles = std::make_unique<TdxSpreadSheetCellStyles>(halvenk::FormatSettings());
  FDefaultCellStyle = std::make_unique<TdxSpreadSheetDefaultCellStyle>(*FCellStyles);
  // A change of the default style records only sscStyle, so it neither marks the workbook modified
  // nor restarts the metadata update.
  FDefaultCellStyle->OnChange = [this] { AddChanges({sscStyle}); };
  // Needs the font table of the cell styles, so it must come after FCellStyles.
  FStringTable = std::make_unique<TdxSpreadSheetSharedStringTable>(FCellStyles->Fonts());
  FFormatSettings = std::make_unique<TdxSpreadSheetFormatSettings>();
  // The action calls UpdateLastModificationData, which records no change, so running it cannot
  // restart its own timer.
  FUpdateMetadataHelper = std::make_unique<TdxSpreadSheetChangeAggregator>(
      MetadataUpdateInterval, [this] { FOptionsMetadata.UpdateLastModificationData(); });
  FOptionsMetadata.InitializeCreationData();
  // Creating the first sheet is not a modification of the new workbook.
  ++FLockCount;
  AddSheet(u"", FSheetClass);
  // Decremented directly: EndUpdate would process the layout and modified changes AddSheet
  // gathered; the next line drops them instead, so a new workbook reports Modified false.
  --FLockCount;
  FChanges = {};
}

// Set first so changes raised while the parts are torn down are neither processed nor start the
// timer.
TdxCustomSpreadSheet::~TdxCustomSpreadSheet() {
  FIsDestroying = true;
  // Stopped before the sheets go; the sheets go before the default style, strings and cell styles
  // because their cells hold counted string references and style handles into those tables.
  FUpdateMetadataHelper.reset();
  FSheets.clear();
  FDefaultCellStyle.reset();
  FStringTable.reset();
  FCellStyles.reset();
}

TdxSpreadSheetCustomView& TdxCustomSpreadSheet::Sheets(int AIndex) const {
  if (AIndex < 0 || AIndex >= SheetCount()) RaiseListIndexError(AIndex);
  return *FSheets[size_t(AIndex)];
}

int TdxCustomSpreadSheet::IndexOfSheet(const TdxSpreadSheetCustomView& ASheet) const {
  for (size_t i = 0; i < FSheets.size(); ++i)
    if (FSheets[i].get() == &ASheet) return int(i);
  return -1;
}

// Records layout only, without sscModified: switching sheets does not mark the workbook modified
// or restart the metadata update.
void TdxCustomSpreadSheet::SetActiveSheetIndex(int AValue) {
  if (AValue < 0 || AValue >= SheetCount()) RaiseListIndexError(AValue);
  if (FActiveSheetIndex == AValue) return;
  FActiveSheetIndex = AValue;
  AddChanges({sscLayout});
}

TdxSpreadSheetCustomView* TdxCustomSpreadSheet::ActiveSheet() const {
  // The index is -1 only until the first sheet is added in the constructor.
  return FActiveSheetIndex >= 0 && FActiveSheetIndex < SheetCount()
             ? FSheets[size_t(FActiveSheetIndex)].get()
             : nullptr;
}

TdxSpreadSheetTableView* TdxCustomSpreadSheet::GetActiveSheetAsTable() const {
  return dynamic_cast<TdxSpreadSheetTableView*>(ActiveSheet());
}

TdxSpreadSheetCustomView* TdxCustomSpreadSheet::GetSheetByCaption(UStringView ACaption) const {
  // The first sheet in list order whose caption matches without regard to letter case.
  for (const auto& sheet : FSheets)
    if (AnsiSameText(sheet->Caption(), ACaption)) return sheet.get();
  return nullptr;
}

bool TdxCustomSpreadSheet::IsSheetCaptionTaken(UStringView ACaption) const {
  return GetSheetByCaption(ACaption) != nullptr;
}

UString TdxCustomSpreadSheet::ValidateSheetCaption(UStringView ACaption) const {
  // The characters a sheet name cannot hold are repaired first (which also cuts the name to
  // 31 characters), so the name checked for uniqueness is the one the sheet will carry.
  UString caption = TdxSpreadSheetCustomView::RepairCaption(ACaption);
  if (caption.empty()) {
    for (int n = 1;; ++n) {
      UString name = Format(sdxDefaultSheetCaption, {n});
      if (!IsSheetCaptionTaken(name)) return name;
    }
  }
  if (!IsSheetCaptionTaken(caption)) return caption;
  // Taken (a long name cut to a name in use, or one that differs only in repaired
  // characters): characters go from the end to make room for a number.
  for (int n = 1;; ++n) {
    UString number = IntToStr(n);
    // With a taken 31-character caption and n = 1, keep is 30 and the name is its first 30
    // characters plus "1"; at n = 10 keep is 29. A short taken caption "Data" gives "Data1".
    size_t keep = std::min(caption.size(), size_t(dxSpreadSheetMaxCaptionLength) - number.size());
    UString name = caption.substr(0, keep) + number;
    if (!IsSheetCaptionTaken(name)) return name;
  }
}

TdxSpreadSheetCustomView& TdxCustomSpreadSheet::AddSheet(UStringView ACaption,
                                                         TdxSpreadSheetCustomViewClass AClass) {
  // An empty caption always makes a new sheet; a non-empty one matching an existing caption in any
  // letter case returns that sheet unchanged.
  if (!ACaption.empty())
    if (TdxSpreadSheetCustomView* existing = GetSheetByCaption(ACaption)) return *existing;
  UString caption = ValidateSheetCaption(ACaption);
  // Created before the lock and the list are touched, so a throwing factory leaves the workbook as
  // it was.
  std::unique_ptr<TdxSpreadSheetCustomView> sheet =
      DoCreateSheet(caption, AClass ? AClass : FSheetClass);
  TdxSpreadSheetCustomView& result = *sheet;
  BeginUpdate();
  // Declared before the failure guard so it is destroyed after it: on a throw the sheet leaves the
  // list before EndUpdate processes the changes.
  TScopeExit end_update([&] { EndUpdate(); });
  // A sheet that could not be set up leaves the list again.
  TScopeFail drop([&] {
    // When push_back itself threw, the last entry is another sheet and nothing is removed; the new
    // sheet is then freed by its unique_ptr.
    if (!FSheets.empty() && FSheets.back().get() == &result) FSheets.pop_back();
  });
  FSheets.push_back(std::move(sheet));
  result.SetCaption(caption);
  // Only the first sheet becomes active; later sheets keep the active index.
  if (FActiveSheetIndex < 0) FActiveSheetIndex = 0;
  AddChanges({sscLayout, sscModified});
  return result;
}

std::unique_ptr<TdxSpreadSheetCustomView> TdxCustomSpreadSheet::DoCreateSheet(
    UStringView, TdxSpreadSheetCustomViewClass AClass) {
  return AClass(*this);
}

void TdxCustomSpreadSheet::BeginUpdate() { ++FLockCount; }

void TdxCustomSpreadSheet::EndUpdate() {
  // An unmatched EndUpdate is ignored, so the count never goes below zero.
  if (FLockCount == 0) return;
  // Changes gathered under nested locks are processed once, at the outermost EndUpdate; while
  // loading or destroying they stay in FChanges.
  if (--FLockCount == 0 && !FChanges.Empty() && !IsLoading() && !FIsDestroying) ProcessChanges();
}

void TdxCustomSpreadSheet::AddChanges(TdxSpreadSheetChanges AChanges) {
  FChanges |= AChanges;
  // Flags accumulate even when not processed now, so the next unlock or call processes them
  // together.
  if (FLockCount == 0 && !IsLoading() && !FIsDestroying) ProcessChanges();
}

void TdxCustomSpreadSheet::ProcessChanges() {
  // Cleared before processing so changes raised during DoProcessChanges form a fresh set instead
  // of being handled twice.
  TdxSpreadSheetChanges changes = FChanges;
  FChanges = {};
  DoProcessChanges(changes);
}

void TdxCustomSpreadSheet::DoProcessChanges(TdxSpreadSheetChanges AChanges) {
  // A cell edit brings sscModified alone and restarts the 300 ms wait; a title edit brings
  // sscMetadata too and cancels the pending update, so the automatic update does not overwrite
  // properties the user set.
  if (AChanges.Contains(sscModified) && !IsLoading()) {
    FModified = true;
    // An edit of the properties themselves cancels their automatic update.
    if (AChanges.Contains(sscMetadata)) FUpdateMetadataHelper->Flush();
    else FUpdateMetadataHelper->Changed();
  }
}

void TdxCustomSpreadSheet::SaveToStream(TStream& AStream,
                                        const TdxSpreadSheetCustomFormat& AFormat) {
  InternalSaveToStream(AStream, AFormat);
}

void TdxCustomSpreadSheet::ApplyPendingMetadata() { FUpdateMetadataHelper->ForceProcess(); }

void TdxCustomSpreadSheet::InternalSaveToStream(TStream& AStream,
                                                const TdxSpreadSheetCustomFormat& AFormat) {
  // Writes the latest modification time into the file; does nothing when no update is pending.
  ApplyPendingMetadata();
  // Refused before any packing or state change.
  if (!AFormat.CanWrite()) throw EdxSpreadSheetFormatError(sdxErrorUnsupportedDocumentFormat);
  // Restores the state, the regional settings and the update lock on every way out.
  struct TWritingScope {
    TdxCustomSpreadSheet& Owner;
    std::unique_ptr<TdxSpreadSheetFormatSettings> Saved;
    explicit TWritingScope(TdxCustomSpreadSheet& AOwner) : Owner(AOwner) {
      // Changes raised while writing are held and processed in the destructor, after sssWriting is
      // removed.
      Owner.BeginUpdate();
      Owner.FState.Include(sssWriting);
    }
    ~TWritingScope() {
      if (Saved) Owner.FFormatSettings = std::move(Saved);
      Owner.FState.Exclude(sssWriting);
      Owner.EndUpdate();
    }
  } scope(*this);
  // Packing is part of the save: it goes through every cell once, as the writer does, at about
  // a hundredth of the writer's cost per cell, so it takes that share of the progress (none at
  // a scale too coarse to show it).
  const int pack_share = FOnProgress ? FProgressScale / 101 : 0;
  // With the default scale 100, pack_share is 100 / 101 = 0 and packing reports nothing; at scale
  // 10000 it is 99. Starting at -1 lets the first position, 0, be reported.
  int pack_reported = -1;
  for (size_t i = 0; i < FSheets.size(); ++i) {
    auto* table = dynamic_cast<TdxSpreadSheetTableView*>(FSheets[i].get());
    // Sheets that are not tables, and saves without progress reporting, pack without a callback.
    if (!table || pack_share == 0) {
      FSheets[i]->Pack();
      continue;
    }
    table->Pack([&](int ADone, int ACount) {
      const int64_t sheets = int64_t(FSheets.size());
      // With pack_share 99 and two sheets, the second sheet at 25 of 50 rows gives 99 * (1 * 50 +
      // 25) / (2 * 50) = 74; max(ACount, 1) avoids a zero divisor for an empty sheet.
      const int position = int(pack_share * (int64_t(i) * std::max(ACount, 1) + ADone) /
                               (sheets * std::max(ACount, 1)));
      // Repeated positions are skipped, so the event fires once per distinct value.
      if (position == pack_reported) return;
      pack_reported = position;
      FOnProgress(*this, position);
    });
  }
  // A format without its own settings keeps the workbook's; saved ones return in the scope's
  // destructor even when the writer throws.
  if (std::unique_ptr<TdxSpreadSheetFormatSettings> settings = AFormat.CreateFormatSettings()) {
    scope.Saved = std::move(FFormatSettings);
    FFormatSettings = std::move(settings);
  }
  std::unique_ptr<TdxSpreadSheetCustomFiler> writer = AFormat.CreateWriter(*this, AStream);
  writer->OnProgress = FOnProgress;
  writer->ProgressScale = FProgressScale;
  // The writer's progress continues from where packing stopped.
  writer->ProgressStart = pack_share;
  writer->WriteData();
}

}  // namespace halvenk
