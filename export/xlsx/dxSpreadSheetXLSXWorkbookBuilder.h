// The workbook part "xl/workbook.xml" (an XML tree), and with it every part under "xl/": the
// worksheets in sheet order, then the shared strings and the styles, then the workbook's
// relationships.
#pragma once

#include "export/xlsx/dxSpreadSheetXLSXBuilders.h"

namespace halvenk {

class TdxSpreadSheetXLSXWriterWorkbookBuilder : public TdxSpreadSheetXLSXWriterCustomFileBuilder {
 public:
  using TdxSpreadSheetXLSXWriterCustomFileBuilder::TdxSpreadSheetXLSXWriterCustomFileBuilder;
  void Execute() override;

  // Element writers, in document order.
  void WriteWorkbookProperties(TdxXMLNode& AWorkbook);
  void WriteBookViews(TdxXMLNode& AWorkbook);
  // A sheet that is not a table sheet raises EdxSpreadSheetReaderError
  // "Internal error: "export of <class> is not supported"".
  void WriteSheets(TdxXMLNode& AWorkbook, TdxSpreadSheetXLSXWriterRels& ARels);
  void WriteCalcProperties(TdxXMLNode& AWorkbook);
};

}  // namespace halvenk
