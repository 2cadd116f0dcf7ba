// A worksheet part "xl/worksheets/sheet%d.xml" of one table sheet, and its relationships part.
// While it writes cells, rows and columns it registers every style handle and shared string it
// meets; the numbers it writes are their positions in the writer's lists.
#pragma once

#include "export/workbook/dxSpreadSheetTableView.h"
#include "export/xlsx/dxSpreadSheetXLSXBuilders.h"
#include "export/xml/dxXMLHelper.h"

namespace halvenk {

class TdxSpreadSheetCell;
class TdxSpreadSheetTableItem;
class TdxSpreadSheetTableItemGroup;

class TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder
    : public TdxSpreadSheetXLSXWriterCustomXMLBuilder {
 public:
  TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder(TdxSpreadSheetXLSXWriter& AOwner,
                                                    TdxSpreadSheetXLSXWriterRels* AOwnerRels,
                                                    std::string ATargetFileName,
                                                    TdxSpreadSheetTableView& AView);

  TdxSpreadSheetTableView& View() const { return FView; }
  // The sheet's own relationships (none on the export road; the part is written anyway).
  TdxSpreadSheetXLSXWriterRels& Rels() { return FRels; }
  // The used range, clamped to the worksheet.
  const TdxSpreadSheetArea& Dimensions() const { return FDimensions; }

  UString GetContentRelationship() const override;
  UString GetContentType() const override;
  // The worksheet, then its relationships part.
  void ExecuteCore(TdxXmlWriter& AWriter) override;

  // max(pixels, 1) x 0.75 points.
  virtual double ConvertRowHeight(int APixels) const;

  // The elements, in document order (each writes nothing when its condition does not hold).
  virtual void WriteContent(TdxXmlWriter& AWriter);
  virtual void WriteProperties(TdxXmlWriter& AWriter);           // sheetPr
  void WriteDimension(TdxXmlWriter& AWriter);                    // dimension
  virtual void WriteViewProperties(TdxXmlWriter& AWriter);       // sheetViews
  virtual void WriteFixedPaneProperties(TdxXmlWriter& AWriter);  // pane
  virtual void WriteSelection(TdxXmlWriter& AWriter);            // selection
  void WriteFormatProperties(TdxXmlWriter& AWriter);             // sheetFormatPr
  virtual void WriteColumns(TdxXmlWriter& AWriter);              // cols
  virtual void WriteRows(TdxXmlWriter& AWriter);                 // sheetData
  virtual void WriteCell(TdxXmlWriter& AWriter, const TdxSpreadSheetCell& ACell);
  virtual void WriteViewProtection(TdxXmlWriter& AWriter);  // sheetProtection
  virtual void WriteMergedCells(TdxXmlWriter& AWriter);     // mergeCells
  virtual void WriteConditionalFormatting(TdxXmlWriter& AWriter);
  virtual void WriteHyperlinks(TdxXmlWriter& AWriter);
  virtual void WriteHyperlink(TdxXmlWriter& AWriter, int AIndex);
  virtual void WritePrintOptions(TdxXmlWriter& AWriter);  // printOptions
  virtual void WritePageMargins(TdxXmlWriter& AWriter);   // pageMargins
  virtual void WritePageSetup(TdxXmlWriter& AWriter);     // pageSetup
  virtual void WriteHeaderFooter(TdxXmlWriter& AWriter);
  virtual void WriteBreaks(TdxXmlWriter& AWriter);
  virtual void WriteContainers(TdxXmlWriter& AWriter);  // drawing
  virtual void WriteComments(TdxXmlWriter& AWriter);    // legacyDrawing
  virtual void WriteExtensions(TdxXmlWriter& AWriter);  // extLst

 private:
  void WriteColumn(TdxXmlWriter& AWriter, int AFirst, int ALast,
                   const TdxSpreadSheetTableItem* AItem, const TdxSpreadSheetTableItemGroup* AGroup,
                   bool ACollapsed);
  void WriteRow(TdxXmlWriter& AWriter, int AIndex, const TdxSpreadSheetTableRow* ARow,
                const TdxSpreadSheetTableItemGroup* AGroup, bool ACollapsed);
  int StyleIndex(const TdxSpreadSheetCellStyleHandle* AHandle);
  // "topRight", "bottomLeft", "bottomRight", or "" when nothing is frozen.
  UString ActivePane() const;

  TdxSpreadSheetTableView& FView;
  TdxSpreadSheetXLSXWriterRels FRels;
  TdxSpreadSheetArea FDimensions;
  // The row number of the cell written last, as text: the cells of a row share it.
  int FRowNumberOf = -1;
  char FRowNumber[dxNumberTextSize] = {};
  size_t FRowNumberLength = 0;
};

}  // namespace halvenk
