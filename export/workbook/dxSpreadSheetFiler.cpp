/*
 * Implements the progress helper, the writer base's progress and error handling, the refusing
 * default writer factory, the format registry and the single instances of the formats without
 * writers. A writer builds its ProgressHelper on first use through the virtual
 * CreateProgressHelper, then drives it with BeginStage, NextTask and EndStage. Update turns the
 * stage and task counters into a position on the scale and calls OnProgress only when that
 * position changes. The registry is one function-local static that holds non-owning pointers to
 * formats, such as the objects returned by the Instance methods.
 */
#include "export/workbook/dxSpreadSheetFiler.h"

#include <algorithm>

#include "platform/rtl/Format.h"

namespace halvenk {

TdxSpreadSheetFormatSettings::TdxSpreadSheetFormatSettings() : Data(halvenk::FormatSettings()) {}

TdxSpreadSheetFormatSettings::~TdxSpreadSheetFormatSettings() = default;

// --- TdxSpreadSheetProgressHelper --------------------------------------------------------

TdxSpreadSheetProgressHelper::TdxSpreadSheetProgressHelper(TdxCustomSpreadSheet& ASender,
                                                           TdxSpreadSheetProgressEvent AOnProgress,
                                                           int AStageCount, int AScale)
    : FSender(ASender),
      FOnProgress(std::move(AOnProgress)),
      FStageCount(std::max(1, AStageCount)),
      FScale(std::max(1, AScale)) {}

// Turns the weights into cumulative stage starts: {1, 3} gives {0, 1, 4} and a stage count of 2.
// Negative weights count as zero. Empty weights leave the stage count unchanged and keep equal
// stages. A zero total also falls back to equal stages, but the stage count has already become the
// number of weights.
void TdxSpreadSheetProgressHelper::SetStageWeights(const std::vector<int64_t>& AWeights) {
  FStageStarts.clear();
  if (AWeights.empty()) return;
  FStageCount = int(AWeights.size());
  FStageStarts.push_back(0);
  for (int64_t weight : AWeights)
    FStageStarts.push_back(FStageStarts.back() + std::max<int64_t>(weight, 0));
  if (FStageStarts.back() == 0) FStageStarts.clear();
}

void TdxSpreadSheetProgressHelper::BeginStage(int ATaskCount) {
  // An unfinished stage is ended first, so FStage counts it before the new one starts.
  if (FInStage) EndStage();
  FInStage = true;
  FTaskCount = std::max(0, ATaskCount);
  FTaskNumber = 0;
  Update();
}

// Goes through SetTaskNumber, so the result is clamped to 0..FTaskCount and a negative ACount
// moves back.
void TdxSpreadSheetProgressHelper::NextTask(int ACount) { SetTaskNumber(FTaskNumber + ACount); }

void TdxSpreadSheetProgressHelper::SetTaskNumber(int AValue) {
  FTaskNumber = std::clamp(AValue, 0, FTaskCount);
  Update();
}

void TdxSpreadSheetProgressHelper::EndStage() {
  // Outside a stage this does nothing, so a repeated EndStage cannot advance FStage twice.
  if (!FInStage) return;
  FInStage = false;
  FStage = std::min(FStage + 1, FStageCount);
  FTaskNumber = FTaskCount = 0;
  Update();
}

// Equal stages, 2 stages, scale 100, one stage done, 3 of 4 tasks: (100 + 75) / 2 = 87. Weighted
// with starts {0, 1, 4}, in stage 1 with 2 of 4 tasks: 1 + 3 * 2 / 4 = 2.5, and 2.5 * 100 / 4
// gives 62.
void TdxSpreadSheetProgressHelper::Update() {
  int percent = 0;
  if (FStageStarts.empty()) {
    // Each stage is an equal share of the scale; within a stage the share grows with the tasks
    // done.
    int64_t done = int64_t(FStage) * FScale;
    if (FInStage && FTaskCount > 0) done += int64_t(FTaskNumber) * FScale / FTaskCount;
    percent = int(std::min<int64_t>(FScale, done / FStageCount));
  } else {
    // Each stage is its weight's share of the scale.
    const size_t stage = size_t(std::min(FStage, FStageCount));
    const int64_t total = FStageStarts.back();
    long double done = (long double)FStageStarts[stage];
    // Once every stage is done, FStage equals FStageCount and there is no following start, so only
    // the cumulative start counts.
    if (FInStage && FTaskCount > 0 && stage + 1 < FStageStarts.size())
      done +=
          (long double)(FStageStarts[stage + 1] - FStageStarts[stage]) * FTaskNumber / FTaskCount;
    percent = int(std::min<int64_t>(FScale, int64_t(done * FScale / total)));
  }
  // Maps 0..FScale onto FStart..FScale. With FStart 20, 62 becomes 20 + 62 * 80 / 100 = 69.
  if (FStart > 0) percent = int(FStart + int64_t(percent) * (FScale - FStart) / FScale);
  // FPercent starts at -1, so the first Update always reports, and later calls report only on
  // change.
  if (percent == FPercent) return;
  FPercent = percent;
  if (FOnProgress) FOnProgress(FSender, percent);
}

// --- TdxSpreadSheetCustomFiler -----------------------------------------------------------

TdxSpreadSheetCustomFiler::TdxSpreadSheetCustomFiler(TdxCustomSpreadSheet& AOwner, TStream& AStream)
    : FSpreadSheet(AOwner), FStream(AStream) {}

TdxSpreadSheetCustomFiler::~TdxSpreadSheetCustomFiler() = default;

TdxSpreadSheetProgressHelper& TdxSpreadSheetCustomFiler::ProgressHelper() {
  // ProgressStart is read only here, so it must be set before the first call; later changes are
  // ignored.
  if (!FProgressHelper) {
    FProgressHelper = CreateProgressHelper();
    FProgressHelper->SetStart(ProgressStart);
  }
  return *FProgressHelper;
}

std::unique_ptr<TdxSpreadSheetProgressHelper> TdxSpreadSheetCustomFiler::CreateProgressHelper() {
  // OnProgress and ProgressScale are taken as they are when the helper is first created.
  return std::make_unique<TdxSpreadSheetProgressHelper>(FSpreadSheet, OnProgress, 1, ProgressScale);
}

void TdxSpreadSheetCustomFiler::DoError(const UString& AMessage, TdxSpreadSheetMessageType AType) {
  // Errors are always thrown. Warnings are thrown unless IgnoreMessages holds them, and it holds
  // them by default.
  if (AType != ssmtError && IgnoreMessages.Contains(AType)) return;
  throw EdxSpreadSheetReaderError(AMessage);
}

void TdxSpreadSheetCustomFiler::DoInternalError(const UString& ADetail) {
  throw EdxSpreadSheetReaderError(Format(sdxErrorInternal, {ADetail}));
}

// --- TdxSpreadSheetCustomFormat ----------------------------------------------------------

std::unique_ptr<TdxSpreadSheetCustomFiler> TdxSpreadSheetCustomFormat::CreateWriter(
    TdxCustomSpreadSheet&, TStream&) const {
  // Formats that can write override this; any other format fails here.
  throw EdxSpreadSheetFormatError(sdxErrorUnsupportedDocumentFormat);
}

// --- TdxSpreadSheetFormatsRepository -----------------------------------------------------

void TdxSpreadSheetFormatsRepository::Register(const TdxSpreadSheetCustomFormat& AFormat) {
  // Duplicates are detected by address, not by extension. Two distinct objects with the same
  // extension are both kept, and FindByExt returns the earlier one.
  if (std::find(FItems.begin(), FItems.end(), &AFormat) == FItems.end()) FItems.push_back(&AFormat);
}

void TdxSpreadSheetFormatsRepository::Unregister(const TdxSpreadSheetCustomFormat& AFormat) {
  // Removes every entry with that address; an unregistered format leaves the list as it is.
  FItems.erase(std::remove(FItems.begin(), FItems.end(), &AFormat), FItems.end());
}

const TdxSpreadSheetCustomFormat* TdxSpreadSheetFormatsRepository::FindByExt(
    UStringView AExt) const {
  for (const TdxSpreadSheetCustomFormat* format : FItems)
    if (SameText(format->GetExt(), AExt)) return format;
  return nullptr;
}

TdxSpreadSheetFormatsRepository& dxSpreadSheetFormatsRepository() {
  // Constructed on the first call and shared by all callers afterwards.
  static TdxSpreadSheetFormatsRepository repository;
  return repository;
}

// Each Instance returns the same const object on every call, so Register recognises it as a
// duplicate.
const TdxSpreadSheetCSVFormat& TdxSpreadSheetCSVFormat::Instance() {
  static const TdxSpreadSheetCSVFormat format;
  return format;
}
const TdxSpreadSheetHTMLFormat& TdxSpreadSheetHTMLFormat::Instance() {
  static const TdxSpreadSheetHTMLFormat format;
  return format;
}
const TdxSpreadSheetTXTFormat& TdxSpreadSheetTXTFormat::Instance() {
  static const TdxSpreadSheetTXTFormat format;
  return format;
}
const TdxSpreadSheetXLSFormat& TdxSpreadSheetXLSFormat::Instance() {
  static const TdxSpreadSheetXLSFormat format;
  return format;
}
const TdxSpreadSheetXMLFormat& TdxSpreadSheetXMLFormat::Instance() {
  static const TdxSpreadSheetXMLFormat format;
  return format;
}

}  // namespace halvenk
