/*
 * Exports a grid table view to a spreadsheet file through a provider chosen by export type.
 * DoExport runs the stages in order. Initialize leaves grid mode. CreateExportCells picks the
 * records, expanding groups where needed, and registers the default style. ExportCells writes the
 * values and styles through the adapter. Finalize restores grid mode, the provider cache commits
 * (saves) the file, and ReleaseWorkbook clears the sheet's cells. A single progress helper weights
 * these stages by kStageWeights and reports to the handler either per phase or in whole percents.
 * Cell values follow a per-column rule cached in FValueRules, which picks a fast path for plain
 * texts and numbers or the general GetViewItemValueEx.
 */
#include "export/grid/cxGridCustomExport.h"

#include <cmath>
#include <iterator>

#include "export/provider/cxExportProviders.h"

#include "platform/rtl/Colors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeExit.h"

namespace halvenk {

namespace {

// The stages' shares of the whole export in percent, as measured on long lists (the invoice
// list of 910,585 rows on a two-core machine, the save compressing on both): laying out the
// records takes about 5 % of the time, giving the sheet its rows and columns 1 %, writing the
// cells into the workbook 44 %, saving the file (XML and compression) 49 %, giving the
// workbook's memory back 1 %. Each grows with the number of cells, so the shares hold for short
// lists too.
constexpr int kStageWeights[] = {5, 1, 44, 49, 1};
// The save stage's index in kStageWeights. Stages before it are reported as the cells phase and
// stages from it on as the file phase. kSaveEnd is where the first four weights end, 5 + 1 + 44 +
// 49 = 99 of every 100 parts of Scale.
constexpr int kSaveStage = 3;
// From here on the file is written: a cancel comes too late to stop the export.
constexpr int kSaveEnd =
    (kStageWeights[0] + kStageWeights[1] + kStageWeights[2] + kStageWeights[3]) *
    IcxExportPhaseProgress::Scale / 100;

}  // namespace

namespace {

// Left-justified and any other alignment map to catLeft.
TcxAlignText AlignmentToExportAlignment(TcxAlignmentHorz AAlignment) {
  switch (AAlignment) {
    case TcxAlignmentHorz::taRightJustify: return catRight;
    case TcxAlignmentHorz::taCenter: return catCenter;
    case TcxAlignmentHorz::taLeftJustify: break;
  }
  return catLeft;
}

bool IsKind(const TcxCustomEditProperties& AProperties, TcxEditPropertiesKind AKind) {
  return AProperties.Kind() == AKind;
}

// The editor settings as the display-format helpers of the provider read them.
TcxExportEditProperties ToExportProperties(const TcxCustomEditProperties& AProperties,
                                           const TFieldDef* AField) {
  // The binding's display format is copied only when the column has a field. The time format
  // depends on whether seconds are shown.
  TcxExportEditProperties p;
  p.Kind = AProperties.Kind();
  p.DisplayFormat = AProperties.DisplayFormat;
  if (AField) p.BindingDisplayFormat = AField->DisplayFormat;
  p.TimeFormat = AProperties.TimeFormatWithSeconds ? TcxTimeEditFormat::HourMinSec
                                                   : TcxTimeEditFormat::HourMin;
  p.Use24HourFormat = AProperties.Use24HourFormat;
  p.ShowTime = AProperties.ShowTime;
  return p;
}

// Date, time and date-time fields export as DateTime, time stamps export as SQLTimeStamp, other
// numeric types as Numeric, and all remaining types as Other. The field's display format goes
// along, for example "0.00" for the invoice amount.
TcxExportField ToExportField(const TFieldDef& AField) {
  TcxExportField f;
  switch (AField.DataType) {
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime: f.Kind = TcxExportFieldKind::DateTime; break;
    case TFieldType::ftTimeStamp: f.Kind = TcxExportFieldKind::SQLTimeStamp; break;
    default:
      f.Kind =
          IsNumericField(AField.DataType) ? TcxExportFieldKind::Numeric : TcxExportFieldKind::Other;
  }
  f.DisplayFormat = AField.DisplayFormat;
  return f;
}

}  // namespace

// --- Life cycle -------------------------------------------------------------------------------

TcxGridCustomExport::TcxGridCustomExport(const UString& AFileName, int AExportType,
                                         TcxGridTableView& AGridView, TcxGrid& AGrid,
                                         const TcxGridTableViewInfo* AViewInfo,
                                         IcxUnknown* AHandler)
    : FFileName(AFileName),
      FGrid(AGrid),
      FGridView(AGridView),
      FHandler(AHandler),
      FViewInfo(AViewInfo) {
  // A provider that is not an IcxExportProvider gives a null pointer here and is refused with
  // EcxExportData before any state is built.
  auto provider =
      std::dynamic_pointer_cast<IcxExportProvider>(TcxExport::Provider(AExportType, AFileName));
  if (!provider) throw EcxExportData(u"Unsupported export type: " + IntToStr(AExportType));
  FProviderCache = std::make_unique<TcxGridExportProviderCache>(std::move(provider));
  // The adapter holds a reference to the provider cache, so the cache must live longer than the
  // adapter.
  FAdapter = std::make_shared<TcxGridExportProviderAdapter>(*FProviderCache);
  // The helper maps each stage's task count onto the range 0..Scale by the stage weights and
  // passes the running value to ProgressHandler.
  FProgressHelper = std::make_unique<TcxProgressCalculationHelper>(
      std::vector<int>(std::begin(kStageWeights), std::end(kStageWeights)),
      IcxExportPhaseProgress::Scale, [this](int p) { ProgressHandler(p); });
}

// The adapter is dropped before the cache it refers to. The helper, whose callback captures this,
// is dropped before the cache as well.
TcxGridCustomExport::~TcxGridCustomExport() {
  FAdapter.reset();
  FProgressHelper.reset();
  FProviderCache.reset();
}

void TcxGridCustomExport::AddSeparators(UStringView, UStringView, UStringView) {
  // The spreadsheet providers take no separators.
}

// Only providers that implement IcxNameExportProvider take the name. For any other provider the
// call does nothing.
void TcxGridCustomExport::SetName(UStringView AName) {
  if (auto* named = dynamic_cast<IcxNameExportProvider*>(&FProviderCache->Provider()))
    named->SetName(AName);
}

// A phased handler receives every value together with its phase. A plain handler receives only
// changes of the whole percent. For example, with a Scale of 1000, the values 456 and 457 both
// give 45, so the second is not reported. A handler of neither kind never aborts.
void TcxGridCustomExport::ProgressHandler(int APermille) {
  bool abort = false;
  if (auto* phased = dynamic_cast<IcxExportPhaseProgress*>(FHandler)) {
    const TcxExportPhase phase =
        FProgressHelper->Stage() < kSaveStage ? TcxExportPhase::epCells : TcxExportPhase::epFile;
    phased->OnPhaseProgress(FGrid, phase, APermille, abort);
  } else if (auto* progress = dynamic_cast<IcxExportProgress*>(FHandler)) {
    const int percents = APermille * 100 / IcxExportPhaseProgress::Scale;
    if (percents == FReportedPercents) return;
    FReportedPercents = percents;
    progress->OnProgress(FGrid, percents, abort);
  }
  // A cancel throws EAbort out through the helper and out of DoExport, but only before kSaveEnd.
  // After that point the file is already written and the request is ignored.
  if (abort && APermille < kSaveEnd) throw EAbort(u"Operation aborted");
}

// When no view info was passed in, the view's own view info is taken on first use and kept.
const TcxGridTableViewInfo& TcxGridCustomExport::ViewInfo() {
  if (!FViewInfo) FViewInfo = &FGridView.ViewInfo();
  return *FViewInfo;
}

// --- Phases -----------------------------------------------------------------------------------

void TcxGridCustomExport::DoExport() {
  // Finalize runs even when building or writing the cells throws, for example on EAbort, so grid
  // mode is restored before anything leaves DoExport. The commit happens only after that restore.
  Initialize();
  {
    TScopeExit finalized([&] { Finalize(); });
    CreateExportCells();
    ExportCells();
  }
  BeforeCommit();
  // The save receives the helper and handler so it can report its own stage's progress.
  FProviderCache->Commit(FProgressHelper.get(), FHandler);
  ReleaseWorkbook();
}

// Runs only for a TcxExportProvider. With any other provider the release stage is never begun. The
// stage has one task per row up to the sheet's bottom row.
void TcxGridCustomExport::ReleaseWorkbook() {
  // The written workbook's cells are given back row by row with notices, rather than all at
  // once when the export object goes: a list of a million rows holds some ten million cells.
  auto* provider = dynamic_cast<TcxExportProvider*>(&FProviderCache->Provider());
  if (!provider) return;
  TdxSpreadSheetTableView& sheet = provider->TableView();
  FProgressHelper->BeginStage(sheet.GetDimensions().Bottom + 1);
  // The update lock keeps the sheet from being rebuilt after each row. DisplayValues is cleared
  // and DimensionsChanged is called before the lock ends.
  sheet.BeginUpdate();
  int task = 0;
  for (TdxDynamicListItem* item : sheet.Rows()) {
    static_cast<TdxSpreadSheetTableRow*>(item)->Cells().Clear();
    FProgressHelper->SetTaskNumber(++task);
  }
  sheet.DisplayValues().clear();
  sheet.DimensionsChanged();
  sheet.EndUpdate();
  FProgressHelper->EndStage();
}

// In grid mode the data controller holds only part of the data set. Grid mode is turned off so
// that the view data holds every record, and the data set position is saved first so Finalize can
// return to it.
void TcxGridCustomExport::Initialize() {
  TcxGridDataController& dc = FGridView.DataController();
  FSaveGridModeFlag = dc.IsGridMode();
  if (FSaveGridModeFlag && dc.IsDataSetBound()) {
    dc.SaveDataSetPos();
    dc.SetGridMode(false);
  }
}

// Undoes Initialize only when Initialize turned grid mode off, judged by the saved flag and the
// same binding test.
void TcxGridCustomExport::Finalize() {
  TcxGridDataController& dc = FGridView.DataController();
  if (FSaveGridModeFlag && dc.IsDataSetBound()) {
    dc.SetGridMode(true);
    dc.RestoreDataSetPos();
  }
}

// The records are chosen first, then the default style is registered, then the cells are laid out,
// because laying out needs both the record list and FDefaultStyleIndex.
void TcxGridCustomExport::CreateExportCells() {
  ExtractRowsForExport();
  RegisterStyles();
  DoCreateExportCells();
}

// With nothing to write, the cells' stage is still begun and ended with zero tasks, so the
// progress moves past that stage's weight.
void TcxGridCustomExport::ExportCells() {
  FProviderCache->PrepareToExport(GetDataOnly(), FProgressHelper.get());
  if (!FAdapter->IsEmpty()) {
    DoExportCells();
  } else {
    FProgressHelper->BeginStage(0);  // the cells' stage passes at once
    FProgressHelper->EndStage();
  }
}

// --- Records ----------------------------------------------------------------------------------

bool TcxGridCustomExport::NeedProcessRecord(const TcxCustomGridRecord& ARecord) const {
  // All records are exported when saving all, when exporting data only, or when nothing is
  // selected. Otherwise only the selected records are exported.
  return FSaveAll || GetDataOnly() || FGridView.Controller().SelectedRecordCount() == 0 ||
         ARecord.Selected();
}

// Groups are opened for a selection only when the controller keeps group selection in step with
// the group's children.
bool TcxGridCustomExport::RequiredExpandGroups() const {
  if (FSaveAll || FGridView.Controller().SelectedRecordCount() == 0) return false;
  return FGridView.DataController().MultiSelectionSyncGroupWithChildren;
}

// Opens a collapsed group only if it has selected children.
bool TcxGridCustomExport::RequiredExpandGroup(const TcxCustomGridRecord& ARecord) const {
  return RequiredExpandGroups() && ARecord.Expandable() && !ARecord.Expanded() &&
         ARecord.HasSelectedChildren();
}

// Only group rows are expanded, and only when the view is grouped. Each expansion adds child rows
// that the later record list then includes.
void TcxGridCustomExport::ExpandRecords(TcxGridTableView& AView) {
  TcxGridViewData& data = AView.ViewData();
  if (data.RecordCount() == 0) return;
  TcxGridDataController& dc = AView.DataController();
  if (AView.GroupedColumnCount() > 0) {
    // From the last row to the first: rows are rebuilt once, when the lock ends, so the
    // indexes still to be visited stay valid.
    dc.BeginUpdate();
    {
      TScopeExit end_update([&] { dc.EndUpdate(); });
      for (int i = data.RecordCount() - 1; i >= 0; --i) {
        TcxCustomGridRecord* record = data.Records(i);
        if (!record->IsData() && (FExpand || GetDataOnly() || RequiredExpandGroup(*record)))
          record->Expand(true);
      }
    }
  }
  // Data rows of this grid never expand (it has no detail views).
}

// The grid's update lock keeps the expansions from redrawing the grid. Records are listed only
// after ExpandRecords has ended its own lock, so the rows it opened are counted. A detail-mode
// controller is never expanded.
void TcxGridCustomExport::ExtractRowsForExport() {
  FGrid.BeginUpdate();
  {
    TScopeExit end_update([&] { FGrid.EndUpdate(); });
    TcxGridDataController& dc = FGridView.DataController();
    if ((FExpand || GetDataOnly() || RequiredExpandGroups()) && !dc.IsDetailMode())
      ExpandRecords(FGridView);
    TcxGridViewData& data = FGridView.ViewData();
    FRecordsList.reserve(size_t(data.RecordCount()));
    for (int i = 0; i < data.RecordCount(); ++i) {
      TcxCustomGridRecord* record = data.Records(i);
      if (NeedProcessRecord(*record)) FRecordsList.push_back(record);
    }
  }
}

// --- Styles -----------------------------------------------------------------------------------

TcxCacheCellStyle TcxGridCustomExport::ViewParamsToExportStyle(const TcxViewParams& AViewParams,
                                                               TColor ABorderColor,
                                                               TcxBorders ABorders,
                                                               TcxAlignmentHorz AAlignment) const {
  // Data-only exports use the window colour as the background instead of the view's colour. A side
  // gets a 1-wide border in ABorderColor only when that colour is set and ABorders contains the
  // side; every other side stays default.
  TcxCacheCellStyle style = DefaultCellStyle();
  style.BrushBkColor = GetDataOnly() ? cxWindowColor() : ColorToRGB(AViewParams.Color);
  style.FontColor = ColorToRGB(AViewParams.TextColor);
  style.FontName = AViewParams.Font.Name;
  style.FontStyle = AViewParams.Font.Style;
  style.FontSize = AViewParams.Font.PointSize();
  style.FontCharset = AViewParams.Font.Charset;
  style.AlignText = AlignmentToExportAlignment(AAlignment);
  for (TcxBorder side : {bLeft, bTop, bRight, bBottom}) {
    TcxCellBorders& border = style.Borders[side];
    const bool drawn = ABorderColor != clDefault && ABorders.Contains(side);
    border.IsDefault = !drawn;
    border.Width = drawn ? 1 : 0;
    if (drawn) border.Color = ColorToRGB(ABorderColor);
  }
  return style;
}

TcxCacheCellStyle TcxGridCustomExport::GetContentParams(const TcxCustomGridRecord& ARecord,
                                                        const TcxGridColumn& AItem,
                                                        TcxBorders ABorders,
                                                        TColor ABorderColor) const {
  return ViewParamsToExportStyle(FGridView.GetContentParams(&ARecord, &AItem), ABorderColor,
                                 ABorders, AItem.GetProperties().Alignment.Horz);
}

int TcxGridCustomExport::RegisterStyle(const TcxCacheCellStyle& AStyle) {
  return FAdapter->RegisterStyle(AStyle);
}

// The default style is the content style, with the background colour when the view has a
// background style, no borders and left alignment. It is both set as the adapter's default and
// registered, and its index is kept.
void TcxGridCustomExport::RegisterStyles() {
  TcxViewParams params = FGridView.GetViewParams(vsContent);
  const TcxViewParams background = FGridView.GetViewParams(vsBackground);
  if (FGridView.Styles().Background) params.Color = background.Color;
  FDefaultStyle =
      ViewParamsToExportStyle(params, clDefault, TcxBorders{}, TcxAlignmentHorz::taLeftJustify);
  FAdapter->SetDefaultStyle(FDefaultStyle);
  FDefaultStyleIndex = RegisterStyle(FDefaultStyle);
}

// Each distinct edge combination is registered once, so there are at most 16 extra styles. For
// example, a 3-by-2 range gives the keys 3, 2 and 6 on its top row and 9, 8 and 12 on its bottom
// row, six variants in all. A single cell gets key 15, outlined on all four sides. An empty range
// styles nothing.
void TcxGridCustomExport::FillArea(const TcxExportRect& ABounds, int AStyleIndex,
                                   TColor ABorderColor, TcxBorders ABorders) {
  const bool outline = ABorderColor != clDefault && !ABorders.Empty();
  // The outlined variants by position in the range: bit 0 first column, 1 first row, 2 last
  // column, 3 last row.
  int variants[16];
  std::fill(std::begin(variants), std::end(variants), -1);
  for (int row = ABounds.Top; row < ABounds.Bottom; ++row)
    for (int col = ABounds.Left; col < ABounds.Right; ++col) {
      int index = AStyleIndex;
      if (outline) {
        const int key = (col == ABounds.Left ? 1 : 0) | (row == ABounds.Top ? 2 : 0) |
                        (col == ABounds.Right - 1 ? 4 : 0) | (row == ABounds.Bottom - 1 ? 8 : 0);
        if (variants[key] < 0) {
          TcxCacheCellStyle style = FAdapter->GetStyle(AStyleIndex);
          const TColor color = ColorToRGB(ABorderColor);
          for (TcxBorder side : {bLeft, bTop, bRight, bBottom})
            if (key & (1 << int(side))) style.Borders[side] = TcxCellBorders{false, 1, color};
          variants[key] = RegisterStyle(style);
        }
        index = variants[key];
      }
      FAdapter->SetCellStyle(col, row, index);
    }
}

TcxExportRect TcxGridCustomExport::FillRealArea(const TcxRect& ABounds, int AStyleIndex,
                                                TColor ABorderColor, TcxBorders ABorders) {
  // Converts the pixel bounds to spreadsheet cells, styles them and returns the cell range.
  const TcxExportRect area = FAdapter->RealBoundsToLogicalBounds(ABounds);
  FillArea(area, AStyleIndex, ABorderColor, ABorders);
  return area;
}

// --- Values -----------------------------------------------------------------------------------

TcxExportRect TcxGridCustomExport::SetRealCellStyleAndValue(const TcxRect& ARealBounds,
                                                            const TcxExportRect& ASearchArea,
                                                            int AStyleIndex, const Variant& AValue,
                                                            UStringView AValueDisplayFormat) {
  // The value goes to the range's top-left cell and the style covers the whole range. A null value
  // leaves the cell empty but still styled.
  const TcxExportRect range = FAdapter->RealBoundsToLogicalBoundsEx(ARealBounds, ASearchArea);
  if (!AValue.IsNull())
    FAdapter->SetCellValue(range.Left, range.Top, AValue, AValueDisplayFormat, vdftAuto);
  FAdapter->SetCellStyle(range, AStyleIndex);
  return range;
}

TcxExportRect TcxGridCustomExport::SetRealCellStyleAndValueEx(const TcxRect& ARealBounds,
                                                              const TcxExportRect& ASearchArea,
                                                              int AStyleIndex,
                                                              const TcxCustomGridRecord& ARecord,
                                                              const TcxGridColumn& AItem) {
  // There are three paths, cheapest first: a plain text, then a number read as a double, then the
  // general GetViewItemValueEx.
  const TcxExportRect range = FAdapter->RealBoundsToLogicalBoundsEx(ARealBounds, ASearchArea);
  // No column of this grid shows pictures, so every cell gets a value.
  const TColumnValueRule& rule = ValueRule(AItem, AItem.GetProperties(&ARecord));
  UStringView text;
  if (rule.Native && rule.TextUnchanged && ARecord.TextValue(AItem, text)) {
    // The value GetViewItemValueEx gives such a text, with its column's display format, made
    // in the one value kept for texts: it allocates only for a text longer than any before,
    // where a new value per cell would allocate and free for every text of the list.
    FCellText.SetString(text);
    FAdapter->SetCellValueAndStyle(range, FCellText, rule.DisplayFormat, rule.DisplayFormatType,
                                   AStyleIndex);
    return range;
  }
  double number;
  // A number falls back to "0" when there is no display format. For example, a file number of
  // 12345.0 is shown without decimals, while CIRO keeps its own "0.00".
  if (rule.Native && rule.NumberUnchanged && ARecord.NumberValue(AItem, number)) {
    // The Double GetViewItemValueEx gives such a number, read without a variant of the field.
    const Variant value(number);
    FAdapter->SetCellValueAndStyle(range, value, NumberDisplayFormat(value, rule.DisplayFormat),
                                   rule.DisplayFormatType, AStyleIndex);
    return range;
  }
  // Reached for non-native columns, for editors that change values (currency, date), and when the
  // record gives no plain text or number.
  Variant value;
  TcxValueDisplayFormatType type = vdftAuto;
  UString format;
  GetViewItemValueEx(ARecord, AItem, value, type, format);
  FAdapter->SetCellValueAndStyle(range, value, format, type, AStyleIndex);
  return range;
}

// Rules are kept per column pointer. The lookup tries the rule after the last one used, then scans
// the whole cache, then appends a new rule. The returned reference holds only until a new column's
// rule is appended.
const TcxGridCustomExport::TColumnValueRule& TcxGridCustomExport::ValueRule(
    const TcxGridColumn& AItem, const TcxCustomEditProperties& AProperties) {
  // The cells come column after column, so the rule wanted is usually the one after the last.
  size_t index = FNextValueRule < FValueRules.size() && FValueRules[FNextValueRule].Column == &AItem
                     ? FNextValueRule
                     : FValueRules.size();
  for (size_t i = 0; index == FValueRules.size() && i < FValueRules.size(); ++i)
    if (FValueRules[i].Column == &AItem) index = i;
  if (index == FValueRules.size()) FValueRules.emplace_back().Column = &AItem;
  // Wraps to 0 after the last rule. For example, with columns A, B and C, the lookup after C tries
  // A first.
  FNextValueRule = index + 1 == FValueRules.size() ? 0 : index + 1;
  TColumnValueRule& rule = FValueRules[index];
  // The rule is recomputed only when the column's properties object differs from the one last
  // seen, so each column usually computes it once.
  if (rule.Properties != &AProperties) {
    rule.Properties = &AProperties;
    rule.Native = IsNativeFormatProperties(AProperties, AItem);
    rule.TextUnchanged = TextPassesUnchanged(AProperties, AItem);
    // Currency and date editors, and currency properties on a currency column, convert numbers, so
    // such values take the general path.
    rule.NumberUnchanged = !IsKind(AProperties, TcxEditPropertiesKind::epkCurrencyEdit) &&
                           !IsKind(AProperties, TcxEditPropertiesKind::epkDateEdit) &&
                           !(IsCurrencyItem(AItem) && IsCurrencyProperties(AProperties));
    const TFieldDef* field = GetField(AItem);
    const TcxExportEditProperties props = ToExportProperties(AProperties, field);
    TcxExportField export_field;
    if (field) export_field = ToExportField(*field);
    rule.DisplayFormat = cxGetDisplayFormat(&props, field ? &export_field : nullptr);
    rule.DisplayFormatType = cxGetDisplayFormatType(&props, field ? &export_field : nullptr);
  }
  return rule;
}

// Native columns export the record's value through CheckNativeValue, with the rule's format. Other
// columns export a text, with the auto format and an empty display format: the editor's display
// text for value-sourced editors, otherwise the record's display text, passed through
// OnGetDisplayText if it is set.
void TcxGridCustomExport::GetViewItemValueEx(const TcxCustomGridRecord& ARecord,
                                             const TcxGridColumn& AItem, Variant& AValue,
                                             TcxValueDisplayFormatType& AValueDisplayFormatType,
                                             UString& AValueDisplayFormat) {
  AValueDisplayFormat.clear();
  AValueDisplayFormatType = vdftAuto;
  const TcxCustomEditProperties& properties = AItem.GetProperties(&ARecord);
  const TColumnValueRule& rule = ValueRule(AItem, properties);
  if (rule.Native) {
    Variant value = ARecord.Values(AItem);
    // A text passes CheckNativeValue unchanged in a column whose rule says so: no call per cell.
    if (value.IsStr() && rule.TextUnchanged) AValue = std::move(value);
    else AValue = CheckNativeValue(properties, AItem, std::move(value));
    AValueDisplayFormat = NumberDisplayFormat(AValue, rule.DisplayFormat);
    AValueDisplayFormatType = rule.DisplayFormatType;
    return;
  }
  UString text = properties.GetEditValueSource() == TcxEditValueSource::evsValue
                     ? properties.GetDisplayText(ARecord.Values(AItem))
                     : ARecord.DisplayTexts(AItem);
  if (AItem.OnGetDisplayText) AItem.OnGetDisplayText(AItem, &ARecord, text);
  AValue = Variant(std::move(text));
}

// The result refers either to AFormat or to a literal, so the caller's format must outlive it.
// Finite whole doubles and ordinal values other than booleans get "0" when there is no format. A
// value of 66.7 keeps the empty format.
UStringView TcxGridCustomExport::NumberDisplayFormat(const Variant& AValue, UStringView AFormat) {
  if (!AFormat.empty()) return AFormat;
  const TVarType type = AValue.VarType();
  if (type == varDouble || type == varSingle) {
    const double v = AValue.AsDouble();
    return std::isfinite(v) && v == std::trunc(v) ? UStringView(u"0") : AFormat;
  }
  return AValue.IsOrdinal() && type != varBoolean ? UStringView(u"0") : AFormat;
}

// Mask, calc and currency editors count as currency only when native formats are in use.
bool TcxGridCustomExport::IsCurrencyProperties(const TcxCustomEditProperties& AProperties) const {
  return (IsKind(AProperties, TcxEditPropertiesKind::epkMaskEdit) ||
          IsKind(AProperties, TcxEditPropertiesKind::epkCalcEdit) ||
          IsKind(AProperties, TcxEditPropertiesKind::epkCurrencyEdit)) &&
         FUseNativeFormat;
}

bool TcxGridCustomExport::CanUseNativeFormatProperties(
    const TcxCustomEditProperties& AProperties) const {
  return !IsKind(AProperties, TcxEditPropertiesKind::epkLookupComboBox) &&
         !IsKind(AProperties, TcxEditPropertiesKind::epkSparkline) &&
         !IsKind(AProperties, TcxEditPropertiesKind::epkImageComboBox);
}

// A column is native in two cases. Typed editors count when native formats are in use; in
// data-only exports any editor other than lookup, sparkline or image combo also counts. Rich-text
// and formatted-label editors count whenever the adapter supports RTF.
bool TcxGridCustomExport::IsNativeFormatProperties(const TcxCustomEditProperties& AProperties,
                                                   const TcxGridColumn&) const {
  const bool typed = (GetDataOnly() && CanUseNativeFormatProperties(AProperties)) ||
                     IsKind(AProperties, TcxEditPropertiesKind::epkDateEdit) ||
                     IsKind(AProperties, TcxEditPropertiesKind::epkSpinEdit) ||
                     IsKind(AProperties, TcxEditPropertiesKind::epkTimeEdit) ||
                     IsCurrencyProperties(AProperties);
  const bool rich = (IsKind(AProperties, TcxEditPropertiesKind::epkRichEdit) ||
                     IsKind(AProperties, TcxEditPropertiesKind::epkFormattedLabel)) &&
                    FAdapter->IsRTFSupported();
  return (typed && FUseNativeFormat) || rich;
}

const TFieldDef* TcxGridCustomExport::GetField(const TcxGridColumn& AItem) const {
  return AItem.DataBinding().Field();
}

// For a floating-point or BCD field, the field's Currency flag decides. Otherwise, including
// columns without a field, the column's value type decides.
bool TcxGridCustomExport::IsCurrencyItem(const TcxGridColumn& AItem) const {
  if (const TFieldDef* field = GetField(AItem)) {
    const TFieldType t = field->DataType;
    if (t == TFieldType::ftFloat || t == TFieldType::ftCurrency || t == TFieldType::ftExtended ||
        t == TFieldType::ftSingle || t == TFieldType::ftBCD || t == TFieldType::ftFMTBcd)
      return field->Currency;
  }
  return AItem.ValueType() == TcxValueType::vtCurrency;
}

bool TcxGridCustomExport::TextPassesUnchanged(const TcxCustomEditProperties& AProperties,
                                              const TcxGridColumn& AItem) const {
  return !IsKind(AProperties, TcxEditPropertiesKind::epkCurrencyEdit) &&
         !IsKind(AProperties, TcxEditPropertiesKind::epkDateEdit) &&
         !(IsCurrencyProperties(AProperties) && IsCurrencyItem(AItem));
}

// Empty and null values become Null. The conversions are tried in order: BCD, then currency, then
// date, then a currency value on a non-currency column to a double. The first conversion that
// applies wins.
Variant TcxGridCustomExport::CheckNativeValue(const TcxCustomEditProperties& AProperties,
                                              const TcxGridColumn& AItem, Variant AValue) const {
  if (AValue.IsEmptyOrNull()) return Variant::Null();
  // Texts, the most common values, pass unchanged without a copy.
  if (AValue.IsStr() && TextPassesUnchanged(AProperties, AItem)) return AValue;
  const bool currency_editor = IsKind(AProperties, TcxEditPropertiesKind::epkCurrencyEdit);
  try {
    if (AValue.VarType() == varFMTBcd)
      return dxPrepareBcdForExport(AValue,
                                   IsCurrencyItem(AItem) && IsCurrencyProperties(AProperties));
    if ((IsCurrencyItem(AItem) && IsCurrencyProperties(AProperties)) || currency_editor)
      return Variant::FromCurrency(AValue.AsCurrency());
    if (IsKind(AProperties, TcxEditPropertiesKind::epkDateEdit))
      return Variant::FromDate(AValue.AsDateTime());
    if (AValue.VarType() == varCurrency && !IsCurrencyItem(AItem) && !currency_editor)
      return Variant(AValue.AsDouble());
  } catch (const EVariantError&) {
    // A value that does not convert is written as it is.
  }
  return AValue;  // moved out
}

}  // namespace halvenk
