// The entry into the grid export: writes the view of a grid's active level into a file through
// the export provider registered for the type, laid out the way the grid shows it.
//
//   ExportGridToXLSX(u"/home/clerk/GSS Listesi.xlsx", grid);   // raises on any failure
//
// The name's extension is replaced by the one given (".xlsx"); the grid is disabled, locked
// against painting and in export mode while the export reads it, and restored afterwards,
// also after a failure. Groups are expanded for the export and stay expanded. A failure
// before the file is saved writes nothing; saving replaces an existing file only when the
// whole workbook was written.
#pragma once

#include "export/grid/cxGridCustomExport.h"
#include "export/grid/cxGridExportScales.h"
#include "export/grid/cxGridTableViewExport.h"
#include "export/provider/cxExport.h"
#include "platform/grid/cxGrid.h"

namespace halvenk {

class TcxEncoding;  // text encodings of the text providers; none in this program

void ExportGridToXLSX(const UString& AFileName, TcxGrid* AGrid, bool AExpand = true,
                      bool ASaveAll = true, bool AUseNativeFormat = true,
                      const UString& AFileExt = u"xlsx", IcxUnknown* AHandler = nullptr);

void ExportGridToFile(const UString& AFileName, int AExportType, TcxGrid* AGrid, bool AExpand,
                      bool ASaveAll, bool AUseNativeFormat, const UString& ASeparator,
                      const UString& ABeginString, const UString& AEndString,
                      const UString& AFileExt, IcxUnknown* AHandler = nullptr,
                      TcxEncoding* AEncoding = nullptr);

void DoExportGridToFile(const UString& AFileName, int AExportType, TcxGrid* AGrid, bool AExpand,
                        bool ASaveAll, bool AUseNativeFormat, const UString& ASeparator,
                        const UString& ABeginString, const UString& AEndString,
                        const UString& AFileExt, IcxUnknown* AHandler, TcxEncoding* AEncoding,
                        bool AExportDataOnly);

// The export object for a view: a table view export for a table view; EcxGridExport "Grid view
// does not exist" for no view or a kind this program does not export.
std::unique_ptr<TcxGridCustomExport> CreateExportForGridView(TcxCustomGridView* AGridView,
                                                             TcxGrid& AGrid,
                                                             const UString& AFileName,
                                                             int AExportType, IcxUnknown* AHandler);

}  // namespace halvenk
