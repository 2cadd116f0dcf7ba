// The pixel layout of a table view: one computation that the widget paints, hit-testing
// inverts and the export reads.
//
// The layout is scroll-free first. In contents coordinates x = 0 is the left edge of the data
// area with nothing scrolled and y = 0 the top of the first row; every record has a top and a
// height there (RowContentsTop, RowHeight), the header band has its cells
// (HeaderCellContentsBounds, y from 0 to HeaderHeight), a row's indents, cells and group text
// are laid out by CalculateRowContents, the footer band's cells by CalculateFooterCells, and
// the indent sides and the cell-merging test are the named functions IndentSides and
// CanMergeCells. The export reads only these.
//
// The viewport is a thin layer on top: the view's client pixels (origin at the top-left of the
// view) show the group-by box, the header panel, the rows area and the footer band pinned to
// the bottom of the view. Rows are shown shifted by RowsOffset() (the data area's left edge
// minus the horizontal scroll position, the rows area's top minus the scroll top), header cells
// by HeaderOffset(), footer cells by FooterOffset(); that one offset per band is all that
// separates the two. In a grouped view the first header spans the group indents; the first data
// cell of a row starts after the row's indents.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/grid/cxGridTypes.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Variant.h"

namespace halvenk {

class TcxCustomGridRecord;
class TcxGridColumn;
class TcxGridTableSummaryItem;
class TcxGridTableView;

// Fixed measures of the layout, in pixels.
constexpr int cxGridCellTextOffset = 3;      // text inset from a cell's left and right edges
constexpr int cxGridCellTextOffsetVert = 2;  // text inset from a cell's top and bottom edges
constexpr int cxGridLevelIndent = 20;        // indent of one grouping level
constexpr int cxGridExpandButtonSize = 11;
constexpr int cxGridFilterButtonWidth = 14;
constexpr int cxGridSortMarkWidth = 8;
constexpr int cxGridSortMarkSpacing = 4;
constexpr int cxGridGroupByBoxMargin = 8;
constexpr int cxGridGroupByBoxItemSpacing = 6;
constexpr int cxGridFooterHeightAdd = 4;   // the footer line: the footer font's height + 4
constexpr int cxGridHeaderSizingZone = 4;  // a header's right edge can be dragged this near

// The room a text that is read whole (a cell of a column that keeps its text whole, a footer
// text) keeps beyond its width and the cell's insets: one digit of its font, for the cell
// padding of a spreadsheet the list is exported to, whose font size is whole points, so that a
// number never shows there as "###".
int cxGridWholeTextRoom(const TFontDesc& AFont);

// The hint in an empty group-by box.
extern const char16_t* const cxGridGroupByBoxHint;

struct TcxGridColumnHeaderViewInfo {
  TcxGridColumn* Column = nullptr;
  TcxRect Bounds;  // client pixels
  UString Text;    // the caption as drawn (CaptionText)
  TcxAlignmentHorz AlignmentHorz = TcxAlignmentHorz::taLeftJustify;
  TcxViewParams Params;
  TcxDataSortOrder SortOrder = TcxDataSortOrder::soNone;
  bool Filtered = false;  // a filter on this column is active
  TcxRect TextBounds;
  TcxRect SortMarkBounds;      // empty when the column is not sorted
  TcxRect FilterButtonBounds;  // empty when the column cannot be filtered
};

struct TcxGridHeaderViewInfo {
  bool Visible = false;
  TcxRect Bounds;                                  // the header panel
  std::vector<TcxGridColumnHeaderViewInfo> Items;  // in display order
  int Count() const { return int(Items.size()); }
};

struct TcxGridGroupByBoxItemViewInfo {
  TcxGridColumn* Column = nullptr;
  TcxRect Bounds;
  UString Text;
  TcxDataSortOrder SortOrder = TcxDataSortOrder::soNone;
  TcxRect SortMarkBounds;
};

struct TcxGridGroupByBoxViewInfo {
  bool Visible = false;
  TcxRect Bounds;
  TcxViewParams Params;
  UString Text;  // the hint, shown when no column is grouped
  TcxRect TextBounds;
  std::vector<TcxGridGroupByBoxItemViewInfo> Items;  // grouped columns in grouping order
};

struct TcxGridIndicatorViewInfo {
  bool Visible = false;
  int Width = 0;
};

struct TcxGridDataCellViewInfo {
  TcxGridColumn* Column = nullptr;
  TcxRect Bounds;
  TcxRect TextBounds;
  UString Text;  // the display text after the column's OnGetDisplayText
  TcxAlignmentHorz AlignmentHorz = TcxAlignmentHorz::taLeftJustify;
  TcxViewParams Params;
  bool Hidden = false;  // merged into the cell above (cell merging)
};

struct TcxGridIndentViewInfo {
  TcxRect Bounds;
  int Level = 0;
  bool HasButton = false;  // the group row's own indent with its +/- box
  // The grid-line sides of the row's indent cells: the grid lines without the top, and without
  // the bottom unless the deciding group (a data row's group; a group row itself, collapsed) is
  // the last of its parent, so that the indent column runs on to the end of its group.
  TcxBorders Borders;
};

// The layout of one row.
struct TcxGridRowViewInfo {
  TcxCustomGridRecord* Record = nullptr;
  int RowIndex = 0;
  TcxRect Bounds;           // the whole row over the data area, client pixels
  int DataHeight = 0;       // the record's data height
  bool HasPreview = false;  // rows of this grid show no preview
  int PreviewHeight = 0;
  std::vector<TcxGridIndentViewInfo> Indents;  // level 0 first
  // Group rows.
  TcxRect ExpandButtonBounds;
  TcxRect TextAreaBounds;  // from the end of the indents to the data area's right edge
  TcxRect TextBounds;
  UString Text;          // the group row's display caption
  TcxViewParams Params;  // group or content parameters
  // Data rows, one cell per header cell.
  std::vector<TcxGridDataCellViewInfo> Cells;
  bool Focused = false;
  bool Selected = false;
};

struct TcxGridFooterCellViewInfo {
  TcxGridColumn* Column = nullptr;
  TcxGridTableSummaryItem* SummaryItem = nullptr;
  int SummaryIndex = -1;  // index among the footer summary items
  TcxRect Bounds;
  TcxRect TextBounds;
  UString Text;
  Variant Value;
  TcxAlignmentHorz AlignmentHorz = TcxAlignmentHorz::taLeftJustify;
  TcxViewParams Params;
};

struct TcxGridFooterViewInfo {
  bool Visible = false;
  TcxRect Bounds;      // the band, over the data area
  int LineHeight = 0;  // one footer line: the footer font's height + 4
  int RowCount = 1;    // footer lines (more with FooterMultiSummaries)
  TcxViewParams Params;
  std::vector<TcxGridFooterCellViewInfo> Items;
};

// The filter box: while a column filter is active, a band between the rows area and the footer
// that says the filter in words and offers a button that clears it.
struct TcxGridFilterBoxViewInfo {
  bool Visible = false;
  TcxRect Bounds;  // the whole width of the view
  TcxRect TextBounds;
  UString Text;  // "Protokol Açan = ayse ve Bölüm içinde (A, B)"
  TcxRect ClearButtonBounds;
  UString ClearButtonText;  // "Filtreyi temizle"
  TcxViewParams Params;
};

// The words of the active filter: per filtered column its caption and "= value" for one value
// or "içinde (v1, v2)" for several, joined by " ve "; empty cells are named "(Boş)".
UString cxGridFilterText(const TcxGridTableView& AView);

enum class TcxGridHitTestKind : uint8_t {
  htNone,
  htGroupByBox,
  htGroupByBoxColumn,
  htHeaderPanel,  // the header panel outside the headers
  htColumnHeader,
  htColumnHeaderFilterButton,
  htColumnHeaderSizingEdge,
  htIndicator,
  htCell,       // a data cell
  htRowIndent,  // an indent of a data row
  htGroupRow,
  htExpandButton,
  htRowsArea,  // the rows area below the last row
  htFooter,
  htFooterCell,
  htFilterBox,
  htFilterBoxClearButton,
};

struct TcxGridHitTest {
  TcxGridHitTestKind Kind = TcxGridHitTestKind::htNone;
  TcxGridColumn* Column = nullptr;
  int RowIndex = -1;
  int HeaderIndex = -1;      // among the header cells
  int GroupByBoxIndex = -1;  // among the group-by box items
  TcxGridTableSummaryItem* SummaryItem = nullptr;
};

class TcxGridTableViewInfo {
 public:
  explicit TcxGridTableViewInfo(const TcxGridTableView& AView) : FView(AView) {}

  void Calculate();

  TcxRect Bounds;  // the whole view
  TcxGridGroupByBoxViewInfo GroupByBoxViewInfo;
  TcxGridHeaderViewInfo HeaderViewInfo;
  TcxGridIndicatorViewInfo IndicatorViewInfo;
  TcxGridFooterViewInfo FooterViewInfo;
  TcxGridFilterBoxViewInfo FilterBoxViewInfo;
  // The rows area between the header panel and the footer.
  TcxRect RowsAreaBounds;
  // The visible rows, from the top row down to the last one that reaches into the rows area.
  std::vector<TcxGridRowViewInfo> Rows;

  int DataLeft() const { return FDataLeft; }    // x where the data area starts
  int DataWidth() const { return FDataWidth; }  // width of the data area (all columns)
  int IndentWidth() const { return cxGridLevelIndent; }
  int GroupLevelCount() const { return FLevelCount; }
  int DataRowHeight() const { return FDataRowHeight; }
  int GroupRowHeight() const { return FGroupRowHeight; }
  int HeaderHeight() const { return FHeaderHeight; }
  int LeftPos() const { return FLeftPos; }
  TcxBorders GridLines() const { return FGridLines; }
  TColor GridLineColor() const { return FGridLineColor; }

  // Rows in contents coordinates.
  int RowCount() const;
  int RowHeight(int ARowIndex) const;
  int RowContentsTop(int ARowIndex) const;  // ARowIndex == RowCount() gives ContentsHeight()
  int ContentsHeight() const { return RowContentsTop(RowCount()); }
  // The contents y shown at the top of the rows area (the top row's contents top).
  int ScrollTop() const { return FScrollTop; }
  // A row's rectangle in client pixels at the current scroll position (may lie outside).
  TcxRect RowBounds(int ARowIndex) const;
  // The row at a contents y, or -1 below the last row.
  int RowAtContentsY(int AY) const;
  // Rows that fit whole in the rows area from the top row down (at least 1 when there are
  // rows), and the largest top row that still fills the area.
  int PageRowCount() const { return FPageRows; }
  int MaxTopRowIndex() const { return FMaxTopRow; }
  // The layout of any row at the current scroll position (also one not on screen): its
  // scroll-free layout shifted by RowsOffset().
  TcxGridRowViewInfo CalculateRow(int ARowIndex) const;

  // --- the scroll-free layout (contents coordinates) ---
  // A header cell (index in display order) with x from the data area's left edge and y from 0
  // to HeaderHeight() (0 high when headers are hidden).
  TcxRect HeaderCellContentsBounds(int AIndex) const { return FHeaderContents[size_t(AIndex)]; }
  // A row's indents, cells and group text at its contents top; no cell merging applied.
  TcxGridRowViewInfo CalculateRowContents(int ARowIndex) const;
  // The grid-line sides of a row's indent cells: the grid lines without the top, and without
  // the bottom unless the deciding group (a data row's group; a group row itself, collapsed) is
  // the last of its parent, so that the indent column runs on to the end of its group.
  TcxBorders IndentSides(const TcxCustomGridRecord& ARecord) const;
  // Whether a column's cell of `ASlave` merges into the cell of `AMaster` just above it: the
  // column merges cells, both are data rows, the master is not expanded and the column finds
  // the two values equal.
  bool CanMergeCells(const TcxGridColumn& AColumn, const TcxCustomGridRecord& AMaster,
                     const TcxCustomGridRecord& ASlave) const;
  // The footer band's height (lines of FooterViewInfo.LineHeight) and its summary cells for a
  // band whose top is at y = 0 and which spans the data area from x = 0.
  int FooterBandHeight() const {
    return FooterViewInfo.Visible ? FooterViewInfo.RowCount * FooterViewInfo.LineHeight : 0;
  }
  std::vector<TcxGridFooterCellViewInfo> CalculateFooterCells() const;

  // --- the viewport ---
  TcxPoint HeaderOffset() const {
    return TcxPoint{FDataLeft - FLeftPos, HeaderViewInfo.Bounds.Top};
  }
  TcxPoint RowsOffset() const {
    return TcxPoint{FDataLeft - FLeftPos, RowsAreaBounds.Top - FScrollTop};
  }
  TcxPoint FooterOffset() const {
    return TcxPoint{FDataLeft - FLeftPos, FooterViewInfo.Bounds.Top};
  }

  TcxGridHitTest GetHitTest(TcxPoint APoint) const;

 private:
  void CalculateGroupByBox(int& ATop);
  void CalculateHeader(int& ATop);
  void CalculateFooter();
  // Takes the filter box's band from the bottom of the rows area (above the footer).
  void CalculateFilterBox(int ATop, int& ARowsBottom);
  void CalculateRows();
  void CalculateCellMerging();
  int CountFooterLines() const;
  // The widest footer text under a column with the cell's insets and the room of
  // cxGridWholeTextRoom; 0 without one.
  int FooterTextWidth(const TcxGridColumn& AColumn) const;
  std::vector<int> ColumnWidths() const;

  const TcxGridTableView& FView;
  int FDataLeft = 0;
  int FDataWidth = 0;
  int FLevelCount = 0;
  int FDataRowHeight = 0;
  int FGroupRowHeight = 0;
  int FHeaderHeight = 0;
  int FLeftPos = 0;
  int FScrollTop = 0;
  int FPageRows = 0;
  int FMaxTopRow = 0;
  TcxBorders FGridLines;
  TColor FGridLineColor = clBtnShadow;
  std::vector<TcxRect> FHeaderContents;   // per header cell, contents coordinates
  std::vector<int32_t> FGroupRowsBefore;  // per row: group rows above it (grouped views)
  uint64_t FRowsVersion = ~uint64_t(0);   // the rows FGroupRowsBefore was counted for
};

}  // namespace halvenk
