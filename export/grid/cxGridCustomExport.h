// The export object: one per export call, owned by the driver. It collects the records to
// export, registers the styles, has its layout create the cells (the table view export), lets
// the scales become the sheet's columns and rows, writes every cell through the adapter and
// commits the provider, which writes the file.
//
// This file also holds what every export class shares: the style records made of the grid's
// visual parameters, the value written for a data cell (typed where the column's editor allows,
// else the displayed text), and the background fills.
#pragma once

#include <memory>
#include <vector>

#include "export/grid/cxGridExportScales.h"
#include "export/provider/cxExport.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/cxGridTableViewInfo.h"

namespace halvenk {

// Offered the progress of an export in percent (0..100) over its stages, each weighed by its
// share of the work: the records laid out, the sheet's rows and columns sized, the cells
// written, the file saved, the workbook released. Setting AAbort stops the export with EAbort:
// nothing is written and a file of that name stays as it was (once the file is written, a stop
// comes too late and is ignored).
class IcxExportProgress : public virtual IcxUnknown {
 public:
  virtual void OnProgress(TcxGrid& ASender, int APercents, bool& AAbort) = 0;
};

// The two phases a clerk can tell apart: the cells prepared (records laid out, cells written
// into the workbook), then the file written (worksheet, shared strings and styles as XML,
// compressed into the package).
enum class TcxExportPhase { epCells, epFile };

// Offered, in place of IcxExportProgress, finer notices of an export: the phase and the share
// done in tenths of a percent (0..1000). The share moves in proportion to the work over every
// phase, the file's save included, and a notice comes at least every thousandth of the work, so
// a handler can keep a window painted all along. Setting AAbort stops the export as above.
class IcxExportPhaseProgress : public virtual IcxUnknown {
 public:
  static constexpr int Scale = 1000;
  virtual void OnPhaseProgress(TcxGrid& ASender, TcxExportPhase APhase, int APermille,
                               bool& AAbort) = 0;
};

class TcxGridCustomExport {
 public:
  TcxGridCustomExport(const UString& AFileName, int AExportType, TcxGridTableView& AGridView,
                      TcxGrid& AGrid, const TcxGridTableViewInfo* AViewInfo, IcxUnknown* AHandler);
  virtual ~TcxGridCustomExport();
  TcxGridCustomExport(const TcxGridCustomExport&) = delete;
  TcxGridCustomExport& operator=(const TcxGridCustomExport&) = delete;

  // Initialize, create and export the cells, Finalize (also after a failure), commit, release
  // the workbook's cells.
  void DoExport();

  // Passed on to a provider that takes them (the spreadsheet provider takes only the name,
  // which becomes its sheet name).
  void AddSeparators(UStringView ASeparator, UStringView ABeginString, UStringView AEndString);
  void SetName(UStringView AName);

  bool FExpand = false;
  bool FSaveAll = true;
  bool FUseNativeFormat = true;

 protected:
  virtual void BeforeCommit() {}
  virtual void CreateExportCells();
  virtual void DoCreateExportCells() = 0;
  virtual void DoExportCells() = 0;
  virtual void ExportCells();
  virtual void Finalize();
  virtual void Initialize();
  virtual bool ExportImagesAsGraphic() const { return true; }
  virtual bool GetDataOnly() const { return false; }
  virtual bool NeedProcessRecord(const TcxCustomGridRecord& ARecord) const;
  virtual void RegisterStyles();
  // Empties the saved workbook's sheet, with progress notices.
  void ReleaseWorkbook();

  // --- records ---
  void ExtractRowsForExport();
  void ExpandRecords(TcxGridTableView& AView);
  bool RequiredExpandGroups() const;
  bool RequiredExpandGroup(const TcxCustomGridRecord& ARecord) const;

  // --- styles ---
  // A style record from visual parameters: the default style with the resolved background,
  // text colour, font and alignment; a side is drawn (1 pixel, the resolved colour) when the
  // border colour is not the default one and the side is in ABorders.
  TcxCacheCellStyle ViewParamsToExportStyle(const TcxViewParams& AViewParams, TColor ABorderColor,
                                            TcxBorders ABorders, TcxAlignmentHorz AAlignment) const;
  // The style of a data cell: the column's content parameters for the record.
  TcxCacheCellStyle GetContentParams(const TcxCustomGridRecord& ARecord, const TcxGridColumn& AItem,
                                     TcxBorders ABorders, TColor ABorderColor) const;
  // Registers a style with the provider, which gives an equal record the index it gave first.
  int RegisterStyle(const TcxCacheCellStyle& AStyle);
  // Styles every cell of a range (cells, exclusive right and bottom); with a border colour and
  // sides, the range's outer sides are drawn.
  void FillArea(const TcxExportRect& ABounds, int AStyleIndex, TColor ABorderColor,
                TcxBorders ABorders);
  // The area filled, in cells.
  TcxExportRect FillRealArea(const TcxRect& ABounds, int AStyleIndex, TColor ABorderColor,
                             TcxBorders ABorders);

  // --- values ---
  // Both return the range of cells written.
  TcxExportRect SetRealCellStyleAndValue(const TcxRect& ARealBounds,
                                         const TcxExportRect& ASearchArea, int AStyleIndex,
                                         const Variant& AValue, UStringView AValueDisplayFormat);
  TcxExportRect SetRealCellStyleAndValueEx(const TcxRect& ARealBounds,
                                           const TcxExportRect& ASearchArea, int AStyleIndex,
                                           const TcxCustomGridRecord& ARecord,
                                           const TcxGridColumn& AItem);
  void GetViewItemValueEx(const TcxCustomGridRecord& ARecord, const TcxGridColumn& AItem,
                          Variant& AValue, TcxValueDisplayFormatType& AValueDisplayFormatType,
                          UString& AValueDisplayFormat);
  bool IsNativeFormatProperties(const TcxCustomEditProperties& AProperties,
                                const TcxGridColumn& AItem) const;
  bool IsCurrencyProperties(const TcxCustomEditProperties& AProperties) const;
  bool CanUseNativeFormatProperties(const TcxCustomEditProperties& AProperties) const;
  bool IsCurrencyItem(const TcxGridColumn& AItem) const;
  Variant CheckNativeValue(const TcxCustomEditProperties& AProperties, const TcxGridColumn& AItem,
                           Variant AValue) const;
  // Whether CheckNativeValue returns a text value of this column as it is.
  bool TextPassesUnchanged(const TcxCustomEditProperties& AProperties,
                           const TcxGridColumn& AItem) const;
  // The dataset field bound to the column, or nullptr.
  const TFieldDef* GetField(const TcxGridColumn& AItem) const;
  // The display format a number is written with: `AFormat`, or "0" for a whole number that
  // has none, so that a cell too narrow for it shows "###" and never a scientific form.
  static UStringView NumberDisplayFormat(const Variant& AValue, UStringView AFormat);

  // The layout the export reads: the one given, else the view's current one.
  const TcxGridTableViewInfo& ViewInfo();
  // Receives the position in thousandths and offers it to the handler.
  void ProgressHandler(int APermille);

  std::shared_ptr<IcxGridExportProviderAdapter> FAdapter;
  int FDefaultRowHeight = 19;
  TcxCacheCellStyle FDefaultStyle;
  int FDefaultStyleIndex = -1;
  UString FFileName;
  TcxGrid& FGrid;
  TcxGridTableView& FGridView;
  IcxUnknown* FHandler;
  std::unique_ptr<TcxProgressCalculationHelper> FProgressHelper;
  int FReportedPercents = -1;  // the last whole percent offered to an IcxExportProgress
  std::unique_ptr<TcxGridExportProviderCache> FProviderCache;
  bool FProviderCacheOwner = true;
  TcxLargeVector<TcxCustomGridRecord*> FRecordsList;
  bool FSaveGridModeFlag = false;
  const TcxGridTableViewInfo* FViewInfo;

 private:
  // What a column's editor settings decide for every cell of the column, worked out once.
  struct TColumnValueRule {
    const TcxGridColumn* Column = nullptr;
    const TcxCustomEditProperties* Properties = nullptr;
    bool Native = false;
    bool TextUnchanged = false;    // CheckNativeValue returns a text value as it is
    bool NumberUnchanged = false;  // and a Double
    UString DisplayFormat;
    TcxValueDisplayFormatType DisplayFormatType = vdftAuto;
  };
  const TColumnValueRule& ValueRule(const TcxGridColumn& AItem,
                                    const TcxCustomEditProperties& AProperties);
  std::vector<TColumnValueRule> FValueRules;  // one per column met so far
  size_t FNextValueRule = 0;                  // where the next column's rule usually is
  Variant FCellText;                          // the text value of the data cell being written
};

}  // namespace halvenk
