/*
 * Holds the export layer's shared services: system colours read once and a default cell style
 * built from them, equality and hashing so styles can be looked up in a cache, a weighted progress
 * calculator, a registry of export provider classes, and helpers that choose a display format and
 * convert BCD values. The registry is filled with the standard providers on its first use, so
 * every lookup, query or registration sees them. A progress run goes BeginStage, any number of
 * SetTaskNumber calls, then EndStage, once per stage. Each of these calls recomputes the position
 * and reports it only when it changes.
 */
#include "export/provider/cxExport.h"

#include <algorithm>

#include "export/provider/cxExportProviders.h"
#include "export/provider/dxSpreadSheetTextService.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Hashing.h"

namespace halvenk {

// ---------------------------------------------------------------------------------------------
// Start-up colours and the default cell style

namespace {
// Each colour is resolved to RGB when StartUpColors first builds the static, and stays as first
// read for the rest of the run.
struct TStartUpColors {
  TColor Window = ColorToRGB(clWindow);
  TColor BtnText = ColorToRGB(clBtnText);
  TColor BtnShadow = ColorToRGB(clBtnShadow);
};

const TStartUpColors& StartUpColors() {
  static const TStartUpColors colors;
  return colors;
}
}  // namespace

TColor cxWindowColor() { return StartUpColors().Window; }
TColor cxBtnTextColor() { return StartUpColors().BtnText; }
TColor cxBtnShadowColor() { return StartUpColors().BtnShadow; }

// Every border is made explicit, one pixel wide in the shadow colour, so the default style draws a
// grid line on each side of a cell.
TcxCacheCellStyle CreateDefaultCellStyle() {
  TcxCacheCellStyle style;  // every field zero, empty or none
  style.AlignText = catCenter;
  style.AlignTextVert = atvDefault;
  for (TcxCellBorders& border : style.Borders) {
    border.IsDefault = false;
    border.Width = 1;
    border.Color = cxBtnShadowColor();
  }
  style.BrushStyle = cbsSolid;
  style.BrushBkColor = cxWindowColor();
  style.BrushFgColor = cxBlackColor;
  style.FontName = u"Tahoma";
  style.FontSize = 8;
  style.FontStyle = 0;
  style.FontColor = cxBtnTextColor();
  style.FontCharset = 0;
  style.SingleLine = false;
  style.Reference = nullptr;
  return style;
}

const TcxCacheCellStyle& DefaultCellStyle() {
  static const TcxCacheCellStyle style = CreateDefaultCellStyle();
  return style;
}

// Reference is left out, so two styles that differ only in Reference compare equal and share one
// cache entry.
bool TcxCacheCellStyle::operator==(const TcxCacheCellStyle& AOther) const {
  return AlignText == AOther.AlignText && AlignTextVert == AOther.AlignTextVert &&
         Borders == AOther.Borders && BrushBkColor == AOther.BrushBkColor &&
         BrushFgColor == AOther.BrushFgColor && BrushStyle == AOther.BrushStyle &&
         FontCharset == AOther.FontCharset && FontColor == AOther.FontColor &&
         FontName == AOther.FontName && FontSize == AOther.FontSize &&
         FontStyle == AOther.FontStyle && SingleLine == AOther.SingleLine;
}

// The hash reads the same fields as operator== and also leaves Reference out; equal styles must
// hash alike for an unordered cache. Borders are folded in their array order.
size_t TcxCacheCellStyleHash::operator()(const TcxCacheCellStyle& AStyle) const {
  size_t hash =
      HashValues(AStyle.AlignText, AStyle.AlignTextVert, AStyle.BrushBkColor, AStyle.BrushFgColor,
                 AStyle.BrushStyle, AStyle.FontCharset, AStyle.FontColor, AStyle.FontName,
                 AStyle.FontSize, AStyle.FontStyle, AStyle.SingleLine);
  for (const TcxCellBorders& border : AStyle.Borders)
    hash = HashCombine(hash, HashValues(border.IsDefault, border.Width, border.Color));
  return hash;
}

// ---------------------------------------------------------------------------------------------
// Progress

TcxProgressCalculationHelper::TcxProgressCalculationHelper(
    int AStageCount, std::function<void(int APercents)> AOnProgress)
    : TcxProgressCalculationHelper(std::vector<int>(size_t(std::max(AStageCount, 1)), 1), 100,
                                   std::move(AOnProgress)) {}

// FStageStarts holds running sums of the weights: weights {3, 1} give {0, 3, 4}. Negative weights
// count as 0, and an empty list becomes a single stage of weight 1.
TcxProgressCalculationHelper::TcxProgressCalculationHelper(
    std::vector<int> AStageWeights, int AScale, std::function<void(int APosition)> AOnProgress)
    : FStageCount(std::max<int>(int(AStageWeights.size()), 1)),
      FScale(std::max(AScale, 1)),
      FOnProgress(std::move(AOnProgress)) {
  if (AStageWeights.empty()) AStageWeights.push_back(1);
  FStageStarts.push_back(0);
  for (int weight : AStageWeights)
    FStageStarts.push_back(FStageStarts.back() + std::max(weight, 0));
  // When every weight is 0 the starts become {0, 1, ..., n}, so each stage counts the same.
  if (FStageStarts.back() == 0)  // no weight at all: equal stages
    for (size_t i = 0; i < FStageStarts.size(); ++i) FStageStarts[i] = int64_t(i);
}

void TcxProgressCalculationHelper::BeginStage(int ATaskCount) {
  FInStage = true;
  FTaskCount = std::max(ATaskCount, 0);
  FTask = 0;
  Update();
}

// A second EndStage without a BeginStage does nothing, and FStagesDone never passes FStageCount,
// which keeps the FStageStarts index in range.
void TcxProgressCalculationHelper::EndStage() {
  if (!FInStage) return;
  FInStage = false;
  FStagesDone = std::min(FStagesDone + 1, FStageCount);
  FTask = 0;
  FTaskCount = 0;
  Update();
}

// A task number outside 0..FTaskCount is clamped, so a position never runs ahead of its stage.
void TcxProgressCalculationHelper::SetTaskNumber(int AValue) {
  FTask = std::clamp(AValue, 0, FTaskCount);
  Update();
}

// Repeats the last position without recomputing it; nothing is sent while FPercents is negative.
void TcxProgressCalculationHelper::Resend() {
  if (FPercents >= 0 && FOnProgress) FOnProgress(FPercents);
}

// Worked example: weights {3, 1}, scale 100, stage 0 running with 4 tasks, task 2: total 4, start
// 0, weight 3, done 0*4 + 3*2 = 6, whole 4*4 = 16, so 6*100/16 = 37. After EndStage the position
// is 3*100/4 = 75.
void TcxProgressCalculationHelper::Update() {
  // The stages done and the running one's share of its weight, scaled; whole units, rounded
  // down, so the position reaches the scale only when every stage has ended.
  const int64_t total = FStageStarts.back();
  const int64_t start = FStageStarts[size_t(FStagesDone)];
  const int64_t weight =
      FStagesDone < FStageCount ? FStageStarts[size_t(FStagesDone) + 1] - start : 0;
  const int64_t done = start * FTaskCount + (FInStage ? weight * FTask : 0);
  const int64_t whole = total * std::max(FTaskCount, 1);
  int percents = int(done * FScale / std::max<int64_t>(whole, 1));
  // With no stage running, or a stage of zero tasks, the position is the start of the current
  // stage, for example 75 in the case above.
  if (!FInStage || FTaskCount == 0) percents = int(start * FScale / std::max<int64_t>(total, 1));
  if (percents == FPercents) return;
  FPercents = percents;
  if (FOnProgress) FOnProgress(percents);
}

// ---------------------------------------------------------------------------------------------
// Provider base and registry

TcxCustomExportProvider::TcxCustomExportProvider(const UString& AFileName)
    : FFileName(cxValidateFileName(AFileName)) {}

TcxCustomExportProvider::~TcxCustomExportProvider() = default;

namespace {
// The program runs its exports on one thread; the list is filled on first use.
std::vector<const TcxExportProviderClass*>& ClassList() {
  static std::vector<const TcxExportProviderClass*> classes;
  static bool started = false;
  // The flag is set before the standard providers are registered, so if that registration calls
  // back into ClassList it gets the list instead of starting over.
  if (!started) {
    started = true;
    RegisterStandardExportProviders();
  }
  return classes;
}
}  // namespace

// Rejects null, a class already in the list, and a second class for an export type that is already
// taken, so the first class registered for a type keeps it.
bool TcxExport::RegisterProviderClass(const TcxExportProviderClass* AProviderClass) {
  if (!AProviderClass) return false;
  auto& classes = ClassList();
  for (const TcxExportProviderClass* cls : classes)
    if (cls == AProviderClass || cls->ExportType() == AProviderClass->ExportType()) return false;
  classes.push_back(AProviderClass);
  return true;
}

// An unknown export type throws EcxExportData; Provider relies on this and never gets a missing
// class.
const TcxExportProviderClass& TcxExport::GetExportClassByType(int AExportType) {
  for (const TcxExportProviderClass* cls : ClassList())
    if (cls->ExportType() == AExportType) return *cls;
  throw EcxExportData(Format(u"Unsupported export type: %d", {AExportType}));
}

TcxCustomExportProviderPtr TcxExport::Provider(int AExportType, const UString& AFileName) {
  return GetExportClassByType(AExportType).Create(AFileName);
}

void TcxExport::SupportExportTypes(const std::function<void(int, const UString&)>& ACallback) {
  for (const TcxExportProviderClass* cls : ClassList())
    ACallback(cls->ExportType(), cls->ExportName());
}

void TcxExport::SupportTypes(const std::function<void(int)>& ACallback) {
  for (const TcxExportProviderClass* cls : ClassList()) ACallback(cls->ExportType());
}

// Returns a copy of the list, so registering later does not change a list already handed out.
std::vector<const TcxExportProviderClass*> TcxExport::RegisteredClasses() { return ClassList(); }

// ---------------------------------------------------------------------------------------------
// Helpers

UString cxValidateFileNameFor(UStringView AFileName, bool AWindows) {
  UString name(AFileName);
  // Only the Windows form changes anything: forward slashes become backslashes. Otherwise the name
  // is returned as given.
  if (AWindows) std::replace(name.begin(), name.end(), u'/', u'\\');
  return name;
}

UString cxValidateFileName(UStringView AFileName) {
#ifdef _WIN32
  return cxValidateFileNameFor(AFileName, true);
#else
  return cxValidateFileNameFor(AFileName, false);
#endif
}

// The editor kinds whose own display format strings cxGetDisplayFormat consults.
bool IsTextEditKind(TcxEditPropertiesKind AKind) {
  switch (AKind) {
    case TcxEditPropertiesKind::epkTextEdit:
    case TcxEditPropertiesKind::epkMaskEdit:
    case TcxEditPropertiesKind::epkCalcEdit:
    case TcxEditPropertiesKind::epkCurrencyEdit:
    case TcxEditPropertiesKind::epkSpinEdit:
    case TcxEditPropertiesKind::epkDateEdit:
    case TcxEditPropertiesKind::epkTimeEdit:
    case TcxEditPropertiesKind::epkImageComboBox:
    case TcxEditPropertiesKind::epkLookupComboBox: return true;
    default: return false;
  }
}

namespace {
// HourMin without 24-hour time gives "hh:nn ampm". Any format other than HourMinSec or HourMin
// falls back to hours only.
UString TimeEditDisplayFormat(const TcxExportEditProperties& AProperties) {
  const char16_t* base = AProperties.TimeFormat == TcxTimeEditFormat::HourMinSec ? u"hh:nn:ss"
                         : AProperties.TimeFormat == TcxTimeEditFormat::HourMin  ? u"hh:nn"
                                                                                 : u"hh";
  UString format(base);
  if (!AProperties.Use24HourFormat) format += u" ampm";
  return format;
}
}  // namespace

UString cxGetFieldDisplayFormat(const TcxExportField* AField) {
  // A null field or one of kind Other has no display format.
  if (!AField || AField->Kind == TcxExportFieldKind::Other) return UString();
  return AField->DisplayFormat;
}

// Precedence: a time editor's own format, then for text-like editors the first non-empty of
// DisplayFormat, BindingDisplayFormat and KindDefaultDisplayFormat, then the field's format, and
// last a date editor default. A time editor always gets a non-empty format at the first step, so
// it never reaches the later ones.
UString cxGetDisplayFormat(const TcxExportEditProperties* AEditProperties,
                           const TcxExportField* AField) {
  UString result;
  if (AEditProperties && AEditProperties->Kind == TcxEditPropertiesKind::epkTimeEdit)
    result = TimeEditDisplayFormat(*AEditProperties);
  if (result.empty() && AEditProperties && IsTextEditKind(AEditProperties->Kind)) {
    for (const UString* candidate :
         {&AEditProperties->DisplayFormat, &AEditProperties->BindingDisplayFormat,
          &AEditProperties->KindDefaultDisplayFormat}) {
      if (!candidate->empty()) {
        result = *candidate;
        break;
      }
    }
  }
  if (result.empty()) result = cxGetFieldDisplayFormat(AField);
  // A date editor reaches this only when nothing earlier gave a format: "C" when it shows time,
  // otherwise the locale's short date format.
  if (result.empty() && AEditProperties &&
      AEditProperties->Kind == TcxEditPropertiesKind::epkDateEdit)
    result = AEditProperties->ShowTime ? UString(u"C") : FormatSettings().ShortDateFormat;
  return result;
}

bool IsRTFSupported(const TcxExportEditProperties* AProperties) {
  return AProperties && SpreadSheetTextService().IsRTFSupported() &&
         (AProperties->Kind == TcxEditPropertiesKind::epkRichEdit ||
          AProperties->Kind == TcxEditPropertiesKind::epkFormattedLabel);
}

// Date and time editors, or date-time and timestamp fields, give date-time. Otherwise RTF is
// chosen only when the text service supports it and the editor is rich text or a formatted label.
TcxValueDisplayFormatType cxGetDisplayFormatType(const TcxExportEditProperties* AEditProperties,
                                                 const TcxExportField* AField) {
  if (AEditProperties && (AEditProperties->Kind == TcxEditPropertiesKind::epkTimeEdit ||
                          AEditProperties->Kind == TcxEditPropertiesKind::epkDateEdit))
    return vdftDateTime;
  if (AField && (AField->Kind == TcxExportFieldKind::DateTime ||
                 AField->Kind == TcxExportFieldKind::SQLTimeStamp))
    return vdftDateTime;
  if (IsRTFSupported(AEditProperties)) return vdftRTF;
  return vdftAuto;
}

// Other variant types pass through unchanged. A BCD becomes currency when asked, otherwise an
// integer, otherwise a double, and as a last resort its text: "42" gives 42 as int64, and "12.5"
// gives the double 12.5.
Variant dxPrepareBcdForExport(const Variant& AValue, bool AIsCurrency) {
  if (AValue.VarType() != varFMTBcd) return AValue;
  const TFormatSettings& fs = FormatSettings();
  const UString text = BcdToStr(AValue.RawBcd(), fs);
  if (AIsCurrency) {
    int64_t scaled = 0;
    if (TryStrToCurr(text, scaled, fs)) return Variant::FromCurrency(scaled);
  }
  // Whole numbers only: the decimal text has no separator (TryStrToInt64 would also read
  // "$"-prefixed hexadecimal, which a decimal's text never is).
  if (text.find(fs.DecimalSeparator) == UString::npos) {
    int64_t whole = 0;
    // A whole number outside the int64 range fails here and is read as a double below.
    if (TryStrToInt64(text, whole)) return Variant(whole);
  }
  double d = 0;
  if (TryStrToFloat(text, d, fs)) return Variant(d);
  return Variant(text);
}

}  // namespace halvenk
