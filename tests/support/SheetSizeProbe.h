// Takes a workbook's column widths and row heights in pixels just before the export saves it
// (and whether the hourglass cursor was up then, through a callback of the test's own).
// Header-only: the tests that use it link the grid export.
#pragma once

#include <functional>
#include <vector>

#include "export/provider/cxExport.h"
#include "export/workbook/dxSpreadSheetCore.h"
#include "export/workbook/dxSpreadSheetTableView.h"

namespace halvenk::test {

class TSheetSizeProbe : public IcxExportBeforeSave {
 public:
  void OnBeforeSave(TdxCustomSpreadSheet& ASpreadSheet) override {
    TdxSpreadSheetTableView& sheet = *ASpreadSheet.GetActiveSheetAsTable();
    for (int i = 0; sheet.Columns().GetItem(i); ++i)
      widths.push_back(sheet.Columns().GetItem(i)->FSize);
    for (int i = 0; sheet.Rows().GetItem(i); ++i) heights.push_back(sheet.Rows().GetItem(i)->FSize);
    if (on_save) on_save();
  }
  std::vector<int> widths, heights;
  std::function<void()> on_save;
};

}  // namespace halvenk::test
