// Helpers for the grid export tests: a provider that records the calls it gets, and grids
// shaped like the four lists, bound to in-memory datasets with the lists' fields.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/ResultViews.h"
#include "export/provider/cxExport.h"
#include "platform/grid/cxGrid.h"

namespace halvenk::gridexporttest {

// Records every call as one line ("SetRange 2 1", "SetColumnWidth 0 100", "SetCellValue 0 1 ...")
// and registers styles by position, an equal record getting the index of the first.
class TRecordingProvider : public IcxExportProvider {
 public:
  std::vector<std::string> Calls;
  std::vector<TcxCacheCellStyle> Styles;

  void AddConditionalFormattingRule(TdxSpreadSheetConditionalFormattingRule*,
                                    const std::vector<TcxExportRect>&) override {}
  void AddOutlineGroup(int32_t, int32_t) override {}
  void AddSharedImageHandle(TcxImageList*, int32_t, TdxSpreadSheetImageHandle*) override {}
  void ApplyBestFit() override {}
  void Commit(TcxCustomProgressCalculationHelper*, IcxUnknown*) override {
    Calls.push_back("Commit");
  }
  void FreezePanes(int32_t, int32_t) override {}
  UString GetFormatCode(int32_t, int32_t) override { return u""; }
  TcxCacheCellStyle GetStyle(int32_t AStyleIndex) override {
    return Styles.at(size_t(AStyleIndex));
  }
  int32_t RegisterStyle(const TcxCacheCellStyle& AStyle) override;
  TdxSpreadSheetImageHandle* SetCellGraphic(const TcxExportRect&, int32_t, TGraphic*,
                                            TcxImageFitMode) override {
    return nullptr;
  }
  void SetCellGraphicAsSharedHandle(const TcxExportRect&, int32_t, TdxSpreadSheetImageHandle*,
                                    TcxImageFitMode) override {}
  TdxSpreadSheetImageHandle* SetCellPNGImage(int32_t, int32_t, TdxPNGImage*,
                                             TcxImageFitMode) override {
    return nullptr;
  }
  void SetCellStyle(int32_t ACol, int32_t ARow, int32_t AStyleIndex) override;
  void SetCellStyle(const TcxExportRect& AArea, int32_t AStyleIndex) override;
  void SetCellUnion(int32_t, int32_t, int32_t, int32_t) override {}
  void SetCellValue(int32_t ACol, int32_t ARow, const Variant& AValue,
                    UStringView AValueDisplayFormat, TcxValueDisplayFormatType) override;
  void SetCellValueAsFormula(int32_t, int32_t, UStringView, UStringView, UStringView,
                             char16_t) override {}
  void SetCellValueAsString(int32_t, int32_t, UStringView) override {}
  void SetColumnWidth(int32_t ACol, int32_t AWidth) override;
  void SetDefaultStyle(const TcxCacheCellStyle&) override {}
  void SetRange(int32_t AColCount, int32_t ARowCount, bool) override;
  void SetRowHeight(int32_t ARow, int32_t AHeight) override;
  bool TryGetSharedImageHandle(TcxImageList*, int32_t, TdxSpreadSheetImageHandle*&) override {
    return false;
  }
  bool SupportGraphic() override { return false; }
  bool SupportRTF() override { return false; }

  // The calls whose line starts with `prefix`.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
};

// A grid holding one list's view, as the window defines it, over an in-memory dataset with the
// list's fields, sized like a maximised window's list page.
struct TListGrid {
  TListGrid(TReportList AList, const std::vector<std::vector<Variant>>& ARows, int AWidth = 1000,
            int AHeight = 500);
  std::unique_ptr<TMemDataSet> DataSet;
  std::unique_ptr<TDataSource> Source;
  TcxGrid Grid;
  TcxGridDBTableView* View = nullptr;
};

}  // namespace halvenk::gridexporttest
