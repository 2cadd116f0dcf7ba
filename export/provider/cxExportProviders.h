// The spreadsheet export provider: it fills a private workbook from the grid export's cells,
// styles, sizes and merged areas, and on Commit saves it through the format's writer. The six
// registered providers share it and differ only in their export type, name, format and
// preferred vertical alignment.
//
// Threads: the provider lives on the thread that exports. Only a Commit with a progress helper
// uses another thread: the workbook is written by a worker, which owns the workbook until it
// ends, while the exporting thread hands the worker's progress to the helper.
#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "export/provider/cxExport.h"
#include "export/provider/cxExportTargetFile.h"
#include "export/provider/dxSpreadSheetBasedExporter.h"

namespace halvenk {

class TProgressRelay;

class TcxExportProvider : public TcxCustomExportProvider,
                          public IcxExportProvider2,
                          public IcxNameExportProvider {
 public:
  // The workbook starts generating, with one sheet and a blank scratch cell at A1.
  explicit TcxExportProvider(const UString& AFileName);
  ~TcxExportProvider() override;

  // Empties the shared images, deletes every cell and releases the registered styles.
  void Clear() override;

  // IcxExportProvider
  // Not available: the workbook has no conditional formats, pictures or formulas; these
  // raise ENotSupportedException.
  void AddConditionalFormattingRule(TdxSpreadSheetConditionalFormattingRule* ARule,
                                    const std::vector<TcxExportRect>& AAreas) override;
  void AddOutlineGroup(int32_t AStart, int32_t AFinish) override;
  void AddSharedImageHandle(TcxImageList* AImageList, int32_t AImageIndex,
                            TdxSpreadSheetImageHandle* AHandle) override;
  // Sizes every existing visible column and row to its content and marks the sizes as best
  // fit.
  void ApplyBestFit() override;
  // Saves the workbook to the file name; see TcxExportTargetFile for what a failure leaves.
  void Commit(TcxCustomProgressCalculationHelper* AProgressHelper, IcxUnknown* AHandler) override;
  void FreezePanes(int32_t ACol, int32_t ARow) override;
  // The code of the cell's number format ("GENERAL" for a cell that does not exist).
  UString GetFormatCode(int32_t ACol, int32_t ARow) override;
  // EArgumentOutOfRangeException "Argument out of range" for an index not registered.
  TcxCacheCellStyle GetStyle(int32_t AStyleIndex) override;
  // The index of the registered record that converts to the same workbook style, or a new
  // index; BrushStyle takes no part (fills are always solid). Indexes follow the order of
  // first registration, as do the workbook styles made for them.
  int32_t RegisterStyle(const TcxCacheCellStyle& AStyle) override;
  TdxSpreadSheetImageHandle* SetCellGraphic(const TcxExportRect& AArea, int32_t AStyleIndex,
                                            TGraphic* AGraphic, TcxImageFitMode AFitMode) override;
  void SetCellGraphicAsSharedHandle(const TcxExportRect& AArea, int32_t AStyleIndex,
                                    TdxSpreadSheetImageHandle* AHandle,
                                    TcxImageFitMode AFitMode) override;
  TdxSpreadSheetImageHandle* SetCellPNGImage(int32_t ACol, int32_t ARow, TdxPNGImage* APNGImage,
                                             TcxImageFitMode AFitMode) override;
  // Gives the cell the registered style and keeps a number format it already has.
  void SetCellStyle(int32_t ACol, int32_t ARow, int32_t AStyleIndex) override;
  // Merges the area when it spans more than one cell and styles every cell of it.
  void SetCellStyle(const TcxExportRect& AArea, int32_t AStyleIndex) override;
  void SetCellUnion(int32_t ACol, int32_t ARow, int32_t H, int32_t W) override;
  void SetCellValue(int32_t ACol, int32_t ARow, const Variant& AValue,
                    UStringView AValueDisplayFormat,
                    TcxValueDisplayFormatType AValueDisplayFormatType) override;
  void SetCellValueAsFormula(int32_t ACol, int32_t ARow, UStringView AValue,
                             UStringView ADisplayText, UStringView AFormatCode,
                             char16_t AListSeparator) override;
  void SetCellValueAsString(int32_t ACol, int32_t ARow, UStringView AText) override;
  // One cell is looked up once for its value and its style.
  void SetCellValueAndStyle(const TcxExportRect& AArea, const Variant& AValue,
                            UStringView AValueDisplayFormat,
                            TcxValueDisplayFormatType AValueDisplayFormatType,
                            int32_t AStyleIndex) override;
  void SetColumnWidth(int32_t ACol, int32_t AWidth) override;
  void SetDefaultStyle(const TcxCacheCellStyle& AStyle) override;
  void SetRange(int32_t AColCount, int32_t ARowCount, bool IsVisible) override;
  void SetRowHeight(int32_t ARow, int32_t AHeight) override;
  bool TryGetSharedImageHandle(TcxImageList* AImageList, int32_t AImageIndex,
                               TdxSpreadSheetImageHandle*& AHandle) override;
  // False: the workbook cannot hold pictures.
  bool SupportGraphic() override;
  bool SupportRTF() override;

  // IcxExportProvider2
  void AddGraphic(TcxExportDataItem& AItem, TGraphic* AGraphic, TcxImageFitMode AFitMode) override;
  void AddImageListItem(TcxExportDataItem& AItem, TcxImageList* AImageList, int32_t AImageIndex,
                        TColor ABackgroundColor) override;
  void AddText(TcxExportDataItem& AItem, UStringView AText) override;
  void AddValue(TcxExportDataItem& AItem, const Variant& AValue,
                const TcxExportEditProperties* AProperties, UStringView ADisplayFormat,
                TcxValueDisplayFormatType ADisplayFormatType) override;
  void SetData(TcxExportDataItem& AItem) override;

  // IcxNameExportProvider
  void SetName(UStringView AName) override;
  // ENotSupportedException: the workbook has no defined names.
  void SetRangeName(UStringView AName, const TcxExportRect& AArea) override;

  // Provider-specific behaviour.
  virtual bool CellAutoHeight() { return false; }
  virtual const TdxSpreadSheetCustomFormat& GetFormat() = 0;

  // The workbook and its sheet (for handlers and tests).
  TdxSpreadSheetBasedExporter& SpreadSheet() { return *FSpreadSheet; }
  TdxSpreadSheetTableView& TableView() { return *FTableView; }
  int StyleCount() const { return int(FStyles.size()); }
  // The stream factory Commit writes through; none (the default) writes the file directly.
  void SetStreamFactory(std::shared_ptr<IcxExportStreamFactory> AFactory) {
    FStreamFactory = std::move(AFactory);
  }

  static TdxSpreadSheetCellBorderStyle GetBorderStyleByWidth(int AWidth);

 protected:
  // Converts a record into an interned workbook style (no reference taken).
  TdxSpreadSheetCellStyleHandle* CreateStyle(const TcxCacheCellStyle& AStyle);
  const TcxCacheCellStyle& RegisteredStyle(int32_t AStyleIndex) const;
  void ProgressHandler(int APosition);
  // Writes the workbook into AStream; with a progress helper, on a worker thread while this
  // thread relays the progress.
  void SaveWorkbook(TStream& AStream);
  // Writes a value into a cell with the rules of SetCellValueAsString / SetCellValue.
  void StoreValue(TdxSpreadSheetCell& ACell, const Variant& AValue, UStringView ADisplayFormat,
                  TcxValueDisplayFormatType AType);
  // The body of SetCellStyle for one cell.
  void ApplyCellStyle(TdxSpreadSheetCell& ACell, const TcxCacheCellStyle& AStyle);
  // Whether StoreValue changes nothing of the cell's style but its number format.
  static bool StoresValueAndFormatOnly(const Variant& AValue, TcxValueDisplayFormatType AType);
  // TdxSpreadSheetCellStyleHelper::SetDataFormat, remembering the style each style and code
  // made: the workbook interns styles, so that is the style the helper would find again.
  void SetDataFormat(TdxSpreadSheetCell& ACell, const UString& AFormatCode);
  void ForgetFormattedStyles();
  // Captures the proxy cell's value into a data item and resets the proxy cell.
  void CaptureProxyCell(TcxExportDataItem& AItem);
  TdxSpreadSheetCell& ProxyCell();

  TcxCustomProgressCalculationHelper* FProgressHelper = nullptr;
  // While a save runs on its worker: the relay its notices go through.
  TProgressRelay* FSaveRelay = nullptr;
  TdxSpreadSheetCell* FProxyCell = nullptr;
  std::unique_ptr<TdxSpreadSheetBasedExporter> FSpreadSheet;
  // The registered records by index, each holding a reference on its workbook style.
  std::vector<TcxCacheCellStyle> FStyles;
  // Every record registered so far, to its index; records that differ only in what the
  // workbook style leaves out (the brush style, say) share the index of the first.
  std::unordered_map<TcxCacheCellStyle, int32_t, TcxCacheCellStyleHash> FStyleIndexes;
  // The workbook style of each index, to that index.
  std::unordered_map<const TdxSpreadSheetCellStyleHandle*, int32_t> FHandleIndexes;
  TdxSpreadSheetTableView* FTableView = nullptr;
  TdxSpreadSheetDataAlignVert FDefaultAlignVert = ssavTop;
  std::map<TcxImageList*, std::map<int32_t, TdxSpreadSheetImageHandle*>> FSharedImagesMap;
  std::shared_ptr<IcxExportStreamFactory> FStreamFactory;
  // The styles SetDataFormat made, by the style it started from and the format code; a
  // reference is held on both styles, so neither goes while it is remembered.
  struct TStyleFormat {
    const TdxSpreadSheetCellStyleHandle* Style;
    UStringView Code;  // the key's own text (FormatCode) or, in a lookup, the caller's
  };
  struct TStyleFormatLess {
    using is_transparent = void;
    bool operator()(const TStyleFormat& A, const TStyleFormat& B) const {
      return A.Style != B.Style ? std::less<>()(A.Style, B.Style) : A.Code < B.Code;
    }
  };
  struct TFormattedStyle {
    UString FormatCode;
    TdxSpreadSheetCellStyleHandle* Style;
  };
  std::map<TStyleFormat, std::unique_ptr<TFormattedStyle>, TStyleFormatLess> FFormattedStyles;
  // The last number display format StoreValue converted, and its format code.
  struct {
    UString DisplayFormat;
    UString Code;
  } FLastNumberFormat;
};

class TcxExportToCSVProvider : public TcxExportProvider {
 public:
  using TcxExportProvider::TcxExportProvider;
  static int ExportType() { return cxExportToCSV; }
  static UString ExportName() { return u"Export to comma delimited text format (*.csv)"; }
  const TdxSpreadSheetCustomFormat& GetFormat() override;
};

class TcxExportToHTMLProvider : public TcxExportProvider {
 public:
  explicit TcxExportToHTMLProvider(const UString& AFileName);
  static int ExportType() { return cxExportToHtml; }
  static UString ExportName() { return u"Export to Web page (*.html)"; }
  bool CellAutoHeight() override { return true; }
  const TdxSpreadSheetCustomFormat& GetFormat() override;
};

class TcxExportToTXTProvider : public TcxExportProvider {
 public:
  using TcxExportProvider::TcxExportProvider;
  static int ExportType() { return cxExportToText; }
  static UString ExportName() { return u"Export to text format (*.txt)"; }
  const TdxSpreadSheetCustomFormat& GetFormat() override;
};

class TcxExportToXLSProvider : public TcxExportProvider {
 public:
  using TcxExportProvider::TcxExportProvider;
  static int ExportType() { return cxExportToExcel; }
  static UString ExportName() { return u"Export to MS Excel (*.xls)"; }
  const TdxSpreadSheetCustomFormat& GetFormat() override;
};

class TcxExportToXLSXProvider : public TcxExportProvider {
 public:
  using TcxExportProvider::TcxExportProvider;
  static int ExportType() { return cxExportToXlsx; }
  static UString ExportName() { return u"Export to MS Excel 2007 (*.xlsx)"; }
  const TdxSpreadSheetCustomFormat& GetFormat() override;
};

class TcxExportToXMLProvider : public TcxExportProvider {
 public:
  explicit TcxExportToXMLProvider(const UString& AFileName);
  static int ExportType() { return cxExportToXml; }
  static UString ExportName() { return u"Export to XML document (*.xml)"; }
  const TdxSpreadSheetCustomFormat& GetFormat() override;
};

// Registers the six providers in their fixed order (done on the registry's first use).
void RegisterStandardExportProviders();

}  // namespace halvenk
