// The table view export: redraws the view, as it is laid out on screen, into visual items
// (rectangles in the grid's pixel coordinates, each with a style and a text or a reference to a
// cell value) from top to bottom: the column headers, every record (group rows with their
// indents, data rows with their indents and one cell per column), then the footer band with its
// summary cells. Every rectangle is registered with the adapter when its item is created, so the
// edges of all of them become the sheet's columns and rows; the items are then written in
// creation order, a later item replacing the style an earlier one gave to the same cells.
//
// Items are small values in one list: a data cell keeps its record and column, never a copy of
// its text; the texts of headers, group rows and footer cells live in a side list. A data row
// whose cells take their columns' styles and merge with no neighbour is one item over a row
// shape, the rectangles of its cells relative to the row's top, shared by every row laid out
// alike: a million rows of eleven columns make a million items, not eleven million.
#pragma once

#include <map>
#include <vector>

#include "export/grid/cxGridCustomExport.h"

namespace halvenk {

enum class TcxExportVisualItemKind : uint8_t {
  Text,        // a header, group row text or indent cell: FRef indexes the texts
  Background,  // a fill with an outline (group row background, footer band)
  Data,        // a data cell: FRef indexes the records, FColumn the patterns
  FooterData,  // a footer cell with a typed value: FRef indexes the footer values
  DataRow,     // a data row's cells: FRef indexes the records, FColumn the row shapes;
               // FBounds.Top is the row's top (the cells' bounds are registered one by one)
};

struct TcxExportVisualItem {
  static constexpr uint8_t cxHidden = 1;  // not written
  static constexpr uint8_t cxSlave = 2;   // merged into the item above it

  TcxRect FBounds;
  int32_t FStyle = -1;
  uint32_t FRef = 0;
  uint16_t FColumn = 0;
  TcxExportVisualItemKind FKind = TcxExportVisualItemKind::Text;
  uint8_t FFlags = 0;

  bool Hidden() const { return FFlags & cxHidden; }
  bool Slave() const { return FFlags & cxSlave; }
};

// A column header's extent, from which every data row is stamped (its vertical extent relative
// to the top of a record).
struct TcxExportPattern {
  TcxRect FBounds;
  TcxGridColumn* FColumn = nullptr;
};

// A footer summary cell that carries a value.
struct TcxExportFooterValue {
  TcxGridTableSummaryItem* FSummaryItem = nullptr;
  Variant FValue;
  uint32_t FText = 0;  // index into the texts: the text the footer shows
};

class TcxGridTableViewExport : public TcxGridCustomExport {
 public:
  using TcxGridCustomExport::TcxGridCustomExport;

  // The items after the layout (for tests).
  const TcxLargeVector<TcxExportVisualItem>& VisualItems() const { return FVisualItemList; }
  const UString& ItemText(const TcxExportVisualItem& AItem) const { return FTexts[AItem.FRef]; }

 protected:
  void Initialize() override;
  void Finalize() override;
  void DoCreateExportCells() override;
  void DoExportCells() override;

  // --- items ---
  TcxExportVisualItem& AddVisualItem(TcxExportVisualItemKind AKind, const TcxRect& ABounds);
  TcxExportVisualItem& AddVisualItemEx(const TcxRect& ABounds, UStringView AText, int AStyleIndex,
                                       bool AIsBackground);
  TcxExportVisualItem& AddVisualItemEx(const TcxRect& ABounds, UStringView AText,
                                       const TcxViewParams& AParams, TcxAlignmentHorz AAlignment,
                                       TcxBorders ABorders, TColor ABorderColor, bool AIsBackground,
                                       bool AWordWrap);
  void AddVisualDataItem(const TcxRect& ABounds, int AStyleIndex, uint32_t ARecord,
                         uint16_t APattern);
  // A data row as one item over the shape of FRowCells (rectangles relative to ATop); false,
  // with nothing added, when the list of shapes is full.
  bool AddVisualDataRowItem(int ATop, uint32_t ARecord);
  uint32_t AddText(UStringView AText);
  bool CanExportVisualItem(const TcxExportVisualItem& AItem) const;
  // Write a cell item; the result is the range of cells it styled.
  TcxExportRect ExportVisualItem(const TcxExportVisualItem& AItem,
                                 const TcxExportRect& ASearchArea);
  TcxExportRect ExportDataVisualItem(const TcxExportVisualItem& AItem,
                                     const TcxExportRect& ASearchArea);
  // Writes one cell of a data row item as a cell item with its bounds would be written (an
  // empty cell writes nothing and gives an empty range).
  TcxExportRect ExportDataRowCell(const TcxExportVisualItem& AItem, size_t ACell,
                                  const TcxExportRect& ASearchArea);
  void InitVisualItemListCapacity();

  // --- layout ---
  void CreateHeader(int& ATop, int& ALeft);
  void CreateContent(int& ATop, int& ALeft);
  void CreateFooter(int& ATop, int& ALeft);
  void AddDataRow(int& ATop, int& ALeft, uint32_t ARecord);
  void AddGroupRow(int& ATop, int& ALeft, uint32_t ARecord);
  int AddIndents(int ATop, int ARowHeight, const TcxCustomGridRecord* ARow, bool AHasButton,
                 int ALevel);
  void AddFooterCells(int& ATop, int& ALeft);
  void AddFooterCell(const TcxRect& ABounds, const TcxGridFooterCellViewInfo& ACell);
  void CreateRecordFromPattern(int ATop, int ALeft, uint32_t ARecord);
  void SetPatternsBounds(int ATop, int AHeight);
  void ScalePatterns(int ANewHeight, int AOldHeight);
  void MergeCells();

  TcxLargeVector<TcxExportVisualItem> FVisualItemList;
  std::vector<TcxExportPattern> FPatternsList;
  std::vector<int> FPatternStyles;  // the data cell style of each pattern's column, or -1
  // Data rows become row items (no column merges cells, no handler styles a cell).
  bool FDataRowsAsItems = false;
  std::vector<std::vector<TcxRect>> FRowShapes;
  struct TRowShapeLess {
    bool operator()(const std::vector<TcxRect>& A, const std::vector<TcxRect>& B) const;
  };
  std::map<std::vector<TcxRect>, uint16_t, TRowShapeLess> FRowShapeIndexes;
  uint16_t FLastRowShape = 0;
  std::vector<TcxRect> FRowCells;  // the cells of the row being laid out, relative to its top
  size_t FRowItemCells = 0;        // the cells the row items hold
  size_t FRowItemCount = 0;
  std::vector<UString> FTexts;
  std::vector<TcxExportFooterValue> FFooterValues;
  int FFooterHeight = 0;
  int FRecordHeight = 0;
  int FRecordWidth = 0;
  int FRecordRowCount = 1;
  // Facts of the view read once per export.
  TcxBorders FGridLines;
  TColor FGridLineColor = clBtnShadow;
  uint32_t FEmptyText = 0, FExpandedText = 0, FCollapsedText = 0;
};

}  // namespace halvenk
