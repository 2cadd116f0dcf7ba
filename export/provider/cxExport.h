// The contract between the grid export and an export provider: the cell style record the grid
// hands over, its start-up default, the provider interfaces (operations in their fixed order),
// the registry that maps an export type code to a provider class, and the small helpers the
// grid export calls to read display formats and decimal values.
//
// Interfaces are abstract classes held by std::shared_ptr; "supports an interface" is a
// dynamic_pointer_cast (or dynamic_cast) to it. All of them derive virtually from IcxUnknown,
// so one object can implement several and be looked up through any of them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "export/workbook/dxSpreadSheetCells.h"
#include "export/workbook/dxSpreadSheetTypes.h"
#include "platform/rtl/Colors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TextMeasurer.h"
#include "platform/rtl/Variant.h"

namespace halvenk {

class TdxCustomSpreadSheet;
class TdxSpreadSheetCellStyleHandle;
class TdxSpreadSheetFormatHandle;
// Picture and rule kinds that appear in the provider operations; no such objects exist in this
// program (its lists show no pictures and no conditional formats), so they stay incomplete.
class TGraphic;
class TcxImageList;
class TdxPNGImage;
class TdxSpreadSheetImageHandle;
class TdxSpreadSheetConditionalFormattingRule;

// Raised by the registry and the export helpers.
class EcxExportData : public Exception {
 public:
  using Exception::Exception;
};

// ---------------------------------------------------------------------------------------------
// Cell style record

enum TcxAlignText : uint8_t { catLeft, catCenter, catRight };
enum TcxAlignTextVert : uint8_t { atvDefault, atvTop, atvCenter, atvBottom };
enum TcxBrushStyle : uint8_t { cbsClear, cbsSolid };
// Cell sides (TcxBorder, bLeft .. bBottom) and their set TcxBorders come from the workbook
// model; a side is also the index of TcxCacheCellStyle::Borders.

struct TcxCellBorders {
  bool IsDefault = false;  // the border is not drawn by this style
  int32_t Width = 0;       // pixels
  TColor Color = 0;

  bool operator==(const TcxCellBorders&) const = default;
};

// The visual style of one export cell. Copied by value; `Reference` is a non-owning pointer
// that only the provider sets: after registration it is the provider's interned style, on
// which the provider holds the reference.
//
// A record's identity is every field but `Reference`: two records that differ only there are
// equal and hash alike (TcxCacheCellStyleHash), so a record registered again finds the index
// it got the first time whoever set its reference.
struct TcxCacheCellStyle {
  TcxAlignText AlignText = catLeft;
  TcxAlignTextVert AlignTextVert = atvDefault;
  std::array<TcxCellBorders, 4> Borders{};
  TColor BrushBkColor = 0;
  TColor BrushFgColor = 0;
  TcxBrushStyle BrushStyle = cbsClear;
  int32_t FontCharset = 0;
  TColor FontColor = 0;
  UString FontName;
  int32_t FontSize = 0;
  TFontStyles FontStyle = 0;  // fsBold | fsItalic | fsUnderline | fsStrikeOut
  TdxSpreadSheetCellStyleHandle* Reference = nullptr;
  bool SingleLine = false;

  bool operator==(const TcxCacheCellStyle& AOther) const;
};

struct TcxCacheCellStyleHash {
  size_t operator()(const TcxCacheCellStyle& AStyle) const;
};

// Colours resolved once from the system palette: window background, button text and button
// shadow; black is 0.
constexpr TColor cxBlackColor = 0;
TColor cxWindowColor();
TColor cxBtnTextColor();
TColor cxBtnShadowColor();

// A zero-filled record with the start-up defaults: centred text, provider-chosen vertical
// alignment, four drawn 1-pixel borders in the button-shadow colour, a solid window-coloured
// fill with a black pattern colour, "Tahoma" 8 in the button-text colour, word wrap.
TcxCacheCellStyle CreateDefaultCellStyle();
// The record built once at start-up; the grid export copies it as the start of its styles.
const TcxCacheCellStyle& DefaultCellStyle();

// How the provider reads the display format passed with a value.
enum TcxValueDisplayFormatType : uint8_t { vdftAuto, vdftNumeric, vdftDateTime, vdftRTF };

// ---------------------------------------------------------------------------------------------
// Export types and areas

constexpr int cxExportToBinary = -1;
constexpr int cxExportToExcel = 1;
constexpr int cxExportToHtml = 2;
constexpr int cxExportToXml = 3;
constexpr int cxExportToText = 4;
constexpr int cxExportToXlsx = 8;
constexpr int cxExportToCSV = 9;

// A cell rectangle: zero-based columns and rows, right and bottom edges exclusive.
struct TcxExportRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool operator==(const TcxExportRect&) const = default;
};

enum TcxImageFitMode : uint8_t { ifmStretch, ifmProportionalStretch, ifmNormal, ifmFit, ifmFill };

// Items of the data-only export: a value captured from a cell and placed later with SetData.
struct TcxExportCustomItem {
  TcxExportRect Bounds;
  TcxBorders Borders;
  int32_t Style = 0;
};

struct TcxExportDataItem : TcxExportCustomItem {
  // A cell data type of the workbook (0 blank ... 8 formula) or cxDataTypePicture.
  uint8_t DataType = 0;
  // The captured number format when it differs from the default one; one reference held.
  TdxSpreadSheetFormatHandle* DataFormat = nullptr;
  // The value as a cell stores it: for strings the reference to the string entry passes to
  // the item, and on to the cell that SetData fills.
  TdxSpreadSheetCellData Value;
};
constexpr uint8_t cxDataTypePicture = 0xFF;

// ---------------------------------------------------------------------------------------------
// Interfaces

class IcxUnknown {
 public:
  virtual ~IcxUnknown() = default;
};

// Progress of one export in stages; the grid export owns the object, the provider reports the
// save as one stage of 100 steps.
class TcxCustomProgressCalculationHelper {
 public:
  virtual ~TcxCustomProgressCalculationHelper() = default;
  virtual void BeginStage(int ATaskCount) = 0;
  virtual void EndStage() = 0;
  virtual void SetTaskNumber(int AValue) = 0;
  void NextTask() { SetTaskNumber(CurrentTask() + 1); }
  virtual int CurrentTask() const = 0;
  // Reports the current position once more, so that the listener gets its turn while the work
  // waits on something that reports nothing.
  virtual void Resend() {}
};

// Counts `AStageCount` stages of equal weight and reports the overall percentage (0..100)
// whenever it changes.
//
// Weighted, it counts one stage per weight, each taking its weight's share of the whole, and
// reports the overall position in units of 1/AScale (0..AScale) whenever it changes: stages of
// unequal cost then move the position in proportion to the work.
class TcxProgressCalculationHelper : public TcxCustomProgressCalculationHelper {
 public:
  TcxProgressCalculationHelper(int AStageCount, std::function<void(int APercents)> AOnProgress);
  TcxProgressCalculationHelper(std::vector<int> AStageWeights, int AScale,
                               std::function<void(int APosition)> AOnProgress);
  void BeginStage(int ATaskCount) override;
  void EndStage() override;
  void SetTaskNumber(int AValue) override;
  int CurrentTask() const override { return FTask; }
  void Resend() override;
  // The last position reported (percents unless weighted with a scale of its own).
  int Percents() const { return FPercents; }
  int Scale() const { return FScale; }
  // The stage running, or the next one between stages (0-based).
  int Stage() const { return FStagesDone; }

 private:
  void Update();

  int FStageCount;
  std::vector<int64_t> FStageStarts;  // cumulative weights: stage i spans [i, i + 1)
  int FScale = 100;
  int FStagesDone = 0;
  int FTaskCount = 0;
  int FTask = 0;
  bool FInStage = false;
  int FPercents = -1;
  std::function<void(int)> FOnProgress;
};

// The provider contract; columns and rows are zero-based, areas have exclusive right and
// bottom edges, style indexes are those RegisterStyle returned.
class IcxExportProvider : public virtual IcxUnknown {
 public:
  virtual void AddConditionalFormattingRule(TdxSpreadSheetConditionalFormattingRule* ARule,
                                            const std::vector<TcxExportRect>& AAreas) = 0;
  virtual void AddOutlineGroup(int32_t AStart, int32_t AFinish) = 0;
  virtual void AddSharedImageHandle(TcxImageList* AImageList, int32_t AImageIndex,
                                    TdxSpreadSheetImageHandle* AHandle) = 0;
  virtual void ApplyBestFit() = 0;
  // Writes the file. AHandler may be null; when it supports IcxExportBeforeSave it receives
  // the workbook first, when it supports IcxExportAfterSave it is told of the saved file.
  virtual void Commit(TcxCustomProgressCalculationHelper* AProgressHelper,
                      IcxUnknown* AHandler) = 0;
  virtual void FreezePanes(int32_t ACol, int32_t ARow) = 0;
  virtual UString GetFormatCode(int32_t ACol, int32_t ARow) = 0;
  virtual TcxCacheCellStyle GetStyle(int32_t AStyleIndex) = 0;
  virtual int32_t RegisterStyle(const TcxCacheCellStyle& AStyle) = 0;
  virtual TdxSpreadSheetImageHandle* SetCellGraphic(const TcxExportRect& AArea, int32_t AStyleIndex,
                                                    TGraphic* AGraphic,
                                                    TcxImageFitMode AFitMode) = 0;
  virtual void SetCellGraphicAsSharedHandle(const TcxExportRect& AArea, int32_t AStyleIndex,
                                            TdxSpreadSheetImageHandle* AHandle,
                                            TcxImageFitMode AFitMode) = 0;
  virtual TdxSpreadSheetImageHandle* SetCellPNGImage(int32_t ACol, int32_t ARow,
                                                     TdxPNGImage* APNGImage,
                                                     TcxImageFitMode AFitMode) = 0;
  virtual void SetCellStyle(int32_t ACol, int32_t ARow, int32_t AStyleIndex) = 0;
  virtual void SetCellStyle(const TcxExportRect& AArea, int32_t AStyleIndex) = 0;
  virtual void SetCellUnion(int32_t ACol, int32_t ARow, int32_t H, int32_t W) = 0;
  virtual void SetCellValue(int32_t ACol, int32_t ARow, const Variant& AValue,
                            UStringView AValueDisplayFormat,
                            TcxValueDisplayFormatType AValueDisplayFormatType) = 0;
  virtual void SetCellValueAsFormula(int32_t ACol, int32_t ARow, UStringView AValue,
                                     UStringView ADisplayText, UStringView AFormatCode,
                                     char16_t AListSeparator) = 0;
  virtual void SetCellValueAsString(int32_t ACol, int32_t ARow, UStringView AText) = 0;
  // SetCellValue into the top-left cell of AArea followed by SetCellStyle of AArea; a provider
  // may do both in one step (a list writes every data cell this way).
  virtual void SetCellValueAndStyle(const TcxExportRect& AArea, const Variant& AValue,
                                    UStringView AValueDisplayFormat,
                                    TcxValueDisplayFormatType AValueDisplayFormatType,
                                    int32_t AStyleIndex) {
    SetCellValue(AArea.Left, AArea.Top, AValue, AValueDisplayFormat, AValueDisplayFormatType);
    SetCellStyle(AArea, AStyleIndex);
  }
  virtual void SetColumnWidth(int32_t ACol, int32_t AWidth) = 0;
  virtual void SetDefaultStyle(const TcxCacheCellStyle& AStyle) = 0;
  virtual void SetRange(int32_t AColCount, int32_t ARowCount, bool IsVisible) = 0;
  virtual void SetRowHeight(int32_t ARow, int32_t AHeight) = 0;
  virtual bool TryGetSharedImageHandle(TcxImageList* AImageList, int32_t AImageIndex,
                                       TdxSpreadSheetImageHandle*& AHandle) = 0;
  virtual bool SupportGraphic() = 0;
  virtual bool SupportRTF() = 0;
};

// Text-edit properties and their descendants (the kinds that carry a display format).
bool IsTextEditKind(TcxEditPropertiesKind AKind);

enum class TcxTimeEditFormat : uint8_t { HourMinSec, HourMin, Hour };

struct TcxExportEditProperties {
  TcxEditPropertiesKind Kind = TcxEditPropertiesKind::epkOther;
  // Text-edit kinds: the format assigned to the properties, the default the column's data
  // binding supplies (the bound field's display format) and the editor kind's own default,
  // in the order they are tried.
  UString DisplayFormat;
  UString BindingDisplayFormat;
  UString KindDefaultDisplayFormat;
  // Time edit.
  TcxTimeEditFormat TimeFormat = TcxTimeEditFormat::HourMinSec;
  bool Use24HourFormat = true;
  // Date edit: the editor shows the time as well.
  bool ShowTime = false;
};

enum class TcxExportFieldKind : uint8_t { Other, Numeric, DateTime, SQLTimeStamp };

// The dataset field a column is bound to.
struct TcxExportField {
  TcxExportFieldKind Kind = TcxExportFieldKind::Other;
  UString DisplayFormat;
};

class IcxExportProvider2 : public IcxExportProvider {
 public:
  virtual void AddGraphic(TcxExportDataItem& AItem, TGraphic* AGraphic,
                          TcxImageFitMode AFitMode) = 0;
  virtual void AddImageListItem(TcxExportDataItem& AItem, TcxImageList* AImageList,
                                int32_t AImageIndex, TColor ABackgroundColor) = 0;
  virtual void AddText(TcxExportDataItem& AItem, UStringView AText) = 0;
  virtual void AddValue(TcxExportDataItem& AItem, const Variant& AValue,
                        const TcxExportEditProperties* AProperties, UStringView ADisplayFormat,
                        TcxValueDisplayFormatType ADisplayFormatType) = 0;
  virtual void SetData(TcxExportDataItem& AItem) = 0;
};

class IcxNameExportProvider : public virtual IcxUnknown {
 public:
  virtual void SetName(UStringView AName) = 0;
  virtual void SetRangeName(UStringView AName, const TcxExportRect& AArea) = 0;
};

// Offered the workbook by Commit before it is saved.
class IcxExportBeforeSave : public virtual IcxUnknown {
 public:
  virtual void OnBeforeSave(TdxCustomSpreadSheet& ASpreadsheet) = 0;
};

// Told by Commit, once the file is saved, what the file holds other than it was given: the
// number of cell texts cut to the longest text a cell holds (32,767 characters), 0 for none.
class IcxExportAfterSave : public virtual IcxUnknown {
 public:
  virtual void OnAfterSave(int ACutCellTexts) = 0;
};

// ---------------------------------------------------------------------------------------------
// Provider base class and registry

class TcxCustomExportProvider;
using TcxCustomExportProviderPtr = std::shared_ptr<TcxCustomExportProvider>;

// A provider class as the registry knows it: its class-level functions and its constructor.
// Two classes are the same class when they are the same object.
struct TcxExportProviderClass {
  int (*ExportType)();
  UString (*ExportName)();
  TcxCustomExportProviderPtr (*Create)(const UString& AFileName);
};

template <class T>
const TcxExportProviderClass& ExportProviderClassOf() {
  static const TcxExportProviderClass cls{
      &T::ExportType, &T::ExportName, [](const UString& AFileName) -> TcxCustomExportProviderPtr {
        return std::make_shared<T>(AFileName);
      }};
  return cls;
}

class TcxCustomExportProvider : public virtual IcxUnknown {
 public:
  // Stores cxValidateFileName(AFileName).
  explicit TcxCustomExportProvider(const UString& AFileName);
  // A derived class whose Clear releases resources calls it from its own destructor: a base
  // destructor cannot reach the derived Clear.
  ~TcxCustomExportProvider() override;
  TcxCustomExportProvider(const TcxCustomExportProvider&) = delete;
  TcxCustomExportProvider& operator=(const TcxCustomExportProvider&) = delete;

  static int ExportType() { return cxExportToBinary; }
  static UString ExportName() { return UString(); }
  virtual void Clear() {}

  const UString& FileName() const { return FFileName; }

 protected:
  UString FFileName;
};

class TcxExport {
 public:
  // False for none, for a class already registered and for a class whose export type is
  // already served; otherwise appends the class.
  static bool RegisterProviderClass(const TcxExportProviderClass* AProviderClass);
  // The first registered class of that type; EcxExportData "Unsupported export type: %d".
  static const TcxExportProviderClass& GetExportClassByType(int AExportType);
  static TcxCustomExportProviderPtr Provider(int AExportType, const UString& AFileName);
  static void SupportExportTypes(const std::function<void(int, const UString&)>& ACallback);
  static void SupportTypes(const std::function<void(int)>& ACallback);
  // The registered classes in registration order.
  static std::vector<const TcxExportProviderClass*> RegisteredClasses();
};

// ---------------------------------------------------------------------------------------------
// Helpers of the grid export

// The file name as the provider writes it: on Windows every "/" becomes "\"; elsewhere the
// name stays as given ("/" is the folder separator there).
UString cxValidateFileName(UStringView AFileName);
// The same rule for a chosen platform (the function above passes the one it runs on).
UString cxValidateFileNameFor(UStringView AFileName, bool AWindows);

// The display format of a column's value: the time edit's own format, the text-edit format
// chain, the field's display format, or the date edit's default ("C" or the short date).
// Either argument may be null.
UString cxGetDisplayFormat(const TcxExportEditProperties* AEditProperties,
                           const TcxExportField* AField);
// vdftDateTime for date and time edits and for date-time and time-stamp fields; vdftRTF for
// rich-text properties when rich text is supported; vdftAuto otherwise.
TcxValueDisplayFormatType cxGetDisplayFormatType(const TcxExportEditProperties* AEditProperties,
                                                 const TcxExportField* AField);
// The field's display format for numeric, date-time and time-stamp fields, else empty.
UString cxGetFieldDisplayFormat(const TcxExportField* AField);
// Rich-edit and formatted-label properties while the spreadsheet text service supports rich
// text.
bool IsRTFSupported(const TcxExportEditProperties* AProperties);

// A decimal (FMT-BCD) value made exportable: a currency value when asked and representable,
// else a 64-bit integer when whole and in range, else a double, else its text. Any other
// variant is returned unchanged.
Variant dxPrepareBcdForExport(const Variant& AValue, bool AIsCurrency);

}  // namespace halvenk
