/*
 * Builds the workbook part as an in-memory XML tree while it drives the builders of the other
 * parts under "xl/". Each worksheet's builder runs from inside WriteSheets, so its relationship
 * already exists when the sheet element takes its r:id. The shared strings and styles builders run
 * only after every sheet, because the sheets fill the owner's string and style tables. The
 * workbook's relationships are written after all sub-tasks have added to rels. Only then is the
 * workbook registered and its tree written out.
 */
#include "export/xlsx/dxSpreadSheetXLSXWorkbookBuilder.h"

#include "export/xlsx/dxSpreadSheetFormatXLSXWriter.h"
#include "export/xlsx/dxSpreadSheetXLSXConsts.h"
#include "export/xlsx/dxSpreadSheetXLSXSharedStringsBuilder.h"
#include "export/xlsx/dxSpreadSheetXLSXStylesBuilder.h"
#include "export/xlsx/dxSpreadSheetXLSXWorksheetBuilder.h"
#include "platform/rtl/Format.h"

namespace halvenk {

void TdxSpreadSheetXLSXWriterWorkbookBuilder::Execute() {
  TdxSpreadSheetXMLDocument document;
  TdxSpreadSheetXLSXWriterRels rels;
  TdxXMLNode& workbook = document.Root().AddChild("workbook");
  workbook.Attributes().Add("xmlns", sdxXLSXNamespaceMain);
  workbook.Attributes().Add("xmlns:r", sdxXLSXNamespaceRelationships);
  // The children are added in the order the workbook schema lists them; reordering these calls
  // would change the element order in the file.
  WriteWorkbookProperties(workbook);
  WriteBookViews(workbook);
  WriteSheets(workbook, rels);
  WriteCalcProperties(workbook);

  // The worksheets filled the string and style tables; these two come after them.
  Owner().ExecuteSubTask(std::make_unique<TdxSpreadSheetXLSXWriterSharedStringsBuilder>(
      Owner(), &rels, sdxXLSXSharedStringsFileName));
  Owner().ExecuteSubTask(std::make_unique<TdxSpreadSheetXLSXWriterStylesBuilder>(
      Owner(), &rels, sdxXLSXStylesFileName));

  // Rels must be written here, after all three kinds of sub-task have put their relationships into
  // it.
  Owner().WriteRels(sdxXLSXWorkbookRelsFileName, rels);
  // The workbook itself is registered in the owner's relationships as the office document.
  Owner().RegisterFile(FTargetFileName, Owner().GetContentTypeID(), FOwnerRels,
                       sdxXLSXOfficeDocumentRelationship);
  Owner().WriteXML(FTargetFileName, document);
}

void TdxSpreadSheetXLSXWriterWorkbookBuilder::WriteWorkbookProperties(TdxXMLNode& AWorkbook) {
  // The attribute is true only when the actual date system is dts1904.
  AWorkbook.AddChild("workbookPr")
      .Attributes()
      .Add("date1904", SpreadSheet().OptionsView().ActualDateTimeSystem() == dts1904);
}

void TdxSpreadSheetXLSXWriterWorkbookBuilder::WriteBookViews(TdxXMLNode& AWorkbook) {
  TdxCustomSpreadSheet& book = SpreadSheet();
  TdxXMLNodeAttributes& view =
      AWorkbook.AddChild("bookViews").AddChild("workbookView").Attributes();
  // With no active sheet the index is negative, and it is written as tab 0.
  view.Add("activeTab", std::max(book.ActiveSheetIndex(), 0));
  view.Add("showHorizontalScroll", book.OptionsView().HorizontalScrollBar());
  view.Add("showVerticalScroll", book.OptionsView().VerticalScrollBar());
  view.Add("showSheetTabs", book.PageControl().Visible());
}

void TdxSpreadSheetXLSXWriterWorkbookBuilder::WriteSheets(TdxXMLNode& AWorkbook,
                                                          TdxSpreadSheetXLSXWriterRels& ARels) {
  TdxCustomSpreadSheet& book = SpreadSheet();
  TdxXMLNode& sheets = AWorkbook.AddChild("sheets");
  for (int i = 0; i < book.SheetCount(); ++i) {
    TdxSpreadSheetCustomView& view = book.Sheets(i);
    TdxXMLNode& sheet = sheets.AddChild("sheet");
    sheet.Attributes().Add("name", UStringView(view.Caption()));
    // sheetId is the sheet's one-based position.
    sheet.Attributes().Add("sheetId", i + 1);
    if (!view.Visible()) sheet.Attributes().Add("state", "hidden");
    auto* table = dynamic_cast<TdxSpreadSheetTableView*>(&view);
    // Any sheet that is not a table view is reported through DoInternalError before its part is
    // built.
    if (!table)
      Owner().DoInternalError(Format(u"export of %s is not supported", {view.ClassName()}));
    // The part name comes from the template filled with the one-based sheet number, so sheet 0
    // uses number 1.
    std::string part = ToUtf8(Format(FromUtf8(sdxXLSXWorksheetFileNameTemplate), {i + 1}));
    Owner().ExecuteSubTask(std::make_unique<TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder>(
        Owner(), &ARels, part, *table));
    // The id is looked up by the part path with a leading "/". This works only because the
    // sub-task above has already registered the part in ARels.
    sheet.Attributes().Add("r:id", UStringView(ARels.GetRelationshipId(u"/" + FromUtf8(part))));
  }
}

void TdxSpreadSheetXLSXWriterWorkbookBuilder::WriteCalcProperties(TdxXMLNode& AWorkbook) {
  // The reference mode follows the view option: "R1C1" when it is set, "A1" otherwise.
  AWorkbook.AddChild("calcPr").Attributes().Add(
      "refMode", SpreadSheet().OptionsView().R1C1Reference() ? "R1C1" : "A1");
}

}  // namespace halvenk
