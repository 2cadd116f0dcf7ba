#include "export/grid/cxGridExportLink.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileErrors.h"
#include "platform/rtl/FilePaths.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SystemServices.h"

namespace halvenk {

std::unique_ptr<TcxGridCustomExport> CreateExportForGridView(TcxCustomGridView* AGridView,
                                                             TcxGrid& AGrid,
                                                             const UString& AFileName,
                                                             int AExportType,
                                                             IcxUnknown* AHandler) {
  // Banded, card, chart, layout and explorer views do not exist in this program.
  if (!AGridView || AGridView->ViewKind() != TcxGridViewKind::gvkTable)
    throw EcxGridExport(u"Grid view does not exist");
  return std::make_unique<TcxGridTableViewExport>(
      AFileName, AExportType, static_cast<TcxGridTableView&>(*AGridView), AGrid, nullptr, AHandler);
}

void ExportGridToXLSX(const UString& AFileName, TcxGrid* AGrid, bool AExpand, bool ASaveAll,
                      bool AUseNativeFormat, const UString& AFileExt, IcxUnknown* AHandler) {
  ExportGridToFile(AFileName, cxExportToXlsx, AGrid, AExpand, ASaveAll, AUseNativeFormat, u"", u"",
                   u"", AFileExt, AHandler, nullptr);
}

void ExportGridToFile(const UString& AFileName, int AExportType, TcxGrid* AGrid, bool AExpand,
                      bool ASaveAll, bool AUseNativeFormat, const UString& ASeparator,
                      const UString& ABeginString, const UString& AEndString,
                      const UString& AFileExt, IcxUnknown* AHandler, TcxEncoding* AEncoding) {
  DoExportGridToFile(AFileName, AExportType, AGrid, AExpand, ASaveAll, AUseNativeFormat, ASeparator,
                     ABeginString, AEndString, AFileExt, AHandler, AEncoding, false);
}

void DoExportGridToFile(const UString& AFileName, int AExportType, TcxGrid* AGrid, bool AExpand,
                        bool ASaveAll, bool AUseNativeFormat, const UString& ASeparator,
                        const UString& ABeginString, const UString& AEndString,
                        const UString& AFileExt, IcxUnknown* AHandler, TcxEncoding*,
                        bool AExportDataOnly) {
  if (!AGrid) return;
  const bool windows = cxIsWindowsPlatform();
  const UString file_name =
      AFileExt.empty() ? AFileName : cxChangeFileExt(AFileName, AFileExt, windows);
  if (AExportDataOnly)
    throw EcxGridExport(u"Grid view does not exist");  // no data-only family here
  // A folder alone ("/tmp/") or an extension alone (".xlsx") names no file: said before the
  // sheet, whose name comes from the file's, finds itself without one.
  const UString title = cxExtractFileTitle(file_name, windows);
  if (title.empty())
    throw EFCreateError(u"\"" + DisplayFileName(AFileName) +
                        U("\" kaydedilemedi: dosyanın adı eksik (klasörün ardından bir ad "
                          "yazın, örneğin Liste.xlsx)"));

  CursorService().ShowHourglass();
  TScopeExit hide_hourglass([] { CursorService().HideHourglass(); });
  // The grid neither repaints nor takes input while the export reads it.
  TcxGrid& grid = *AGrid;
  const bool enabled = grid.Enabled();
  grid.BeginExport();
  grid.BeginUpdate();
  grid.SetEnabled(false);
  TScopeExit restore_grid([&] {
    grid.SetEnabled(enabled);
    grid.EndUpdate();
    grid.EndExport();
  });

  std::unique_ptr<TcxGridCustomExport> exporter =
      CreateExportForGridView(AGrid->ActiveView(), *AGrid, file_name, AExportType, AHandler);
  exporter->FSaveAll = ASaveAll;
  exporter->FExpand = AExpand;
  exporter->FUseNativeFormat = AUseNativeFormat;
  exporter->AddSeparators(ASeparator, ABeginString, AEndString);
  // The sheet's name is text: a byte kept from a file name that is not UTF-8 shows as U+FFFD
  // there, while the file itself is written under its own bytes.
  exporter->SetName(DisplayFileName(title));
  exporter->DoExport();
}

}  // namespace halvenk
