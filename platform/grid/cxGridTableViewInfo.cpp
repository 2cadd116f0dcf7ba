/*
 * Computes the pixel layout of a table view (group-by box, header panel, filter box, footer, and
 * the visible rows with their indents, cells and merged cells) and hit-tests points against it.
 * Calculate runs the steps in a fixed order: row heights from the fonts, then the group-by box and
 * header from the top, which also fix the column widths and horizontal scroll, then the footer and
 * filter box upward from the bottom, then scrolling limits, rows, merging and footer cells. Rows,
 * headers and footer cells are first placed in contents coordinates and then shifted into view
 * coordinates by RowsOffset, HeaderOffset and FooterOffset. FGroupRowsBefore caches prefix counts
 * of group rows, keyed by the view data's version, so a row's top is found by arithmetic instead
 * of a walk.
 */
#include "platform/grid/cxGridTableViewInfo.h"

#include <algorithm>
#include <cmath>

#include "platform/grid/cxGridTableView.h"
#include "platform/rtl/TextMeasurer.h"

namespace halvenk {

// The room is the width of the font's widest digit, as the text-measuring service reports it.
int cxGridWholeTextRoom(const TFontDesc& AFont) { return TextMeasurer().MaxDigitWidth(AFont); }

// Shown as the group-by box's text when no column is grouped.
const char16_t* const cxGridGroupByBoxHint =
    u"Gruplamak için bir sütun başlığını buraya sürükleyin";

namespace {

// A text's rectangle inside a cell: inset by the text offsets.
TcxRect TextRectOf(const TcxRect& ACell) {
  TcxRect r{ACell.Left + cxGridCellTextOffset, ACell.Top + cxGridCellTextOffsetVert,
            ACell.Right - cxGridCellTextOffset, ACell.Bottom - cxGridCellTextOffsetVert};
  // Clamping keeps a cell narrower than twice the offsets from giving an inverted rectangle; the
  // text rectangle collapses to zero width or height at the inset edge instead.
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

bool CanFilter(const TcxGridTableView& AView, const TcxGridColumn& AColumn) {
  // A filter button needs both the view's option and the column's own option.
  return AView.OptionsCustomize().ColumnFiltering && AColumn.Options.Filtering;
}

// The indexes of the footer summary items under a column, in the items' order: one footer line
// each when a column stacks its items.
std::vector<int> FooterItemIndexes(const TcxDataSummaryItems& AItems,
                                   const TcxGridColumn* AColumn) {
  // Items at other summary positions are skipped; a column with no footer items gives an empty
  // list.
  std::vector<int> indexes;
  for (int i = 0; i < AItems.Count(); ++i)
    if (AItems.Items(i)->Column == AColumn &&
        AItems.Items(i)->Position == TcxSummaryPosition::spFooter)
      indexes.push_back(i);
  return indexes;
}

}  // namespace

// Returns 0 while the footer is hidden. Otherwise it returns the widest footer text of the column
// plus both text insets, one pixel and the whole-text room. Without FooterMultiSummaries only the
// first item counts, as only that one is shown. For example, a 40-pixel text with an inset of 2
// and a room of 7 needs 40 + 4 + 1 + 7 = 52.
int TcxGridTableViewInfo::FooterTextWidth(const TcxGridColumn& AColumn) const {
  if (!FView.OptionsView().Footer) return 0;
  const TcxDataSummary& summary = FView.DataController().Summary();
  ITextMeasurer& measurer = TextMeasurer();
  int width = 0;
  for (int i : FooterItemIndexes(summary.FooterSummaryItems, &AColumn)) {
    const TcxGridTableSummaryItem* item = summary.FooterSummaryItems.Items(i);
    const TFontDesc font = FView.GetFooterParams(nullptr, &AColumn, item).Font;
    const int w = measurer.TextWidth(font, summary.FooterSummaryTexts(i));
    width = std::max(width, w + 2 * cxGridCellTextOffset + 1 + cxGridWholeTextRoom(font));
    if (!FView.OptionsView().FooterMultiSummaries) break;
  }
  return width;
}

// Returns one width per visible column, each raised to its minimum. Without column auto width, or
// with no room or no columns, these are the final widths. It reads FDataLeft and FLevelCount, so
// Calculate must set them before CalculateHeader calls this.
std::vector<int> TcxGridTableViewInfo::ColumnWidths() const {
  const int n = FView.VisibleColumnCount();
  std::vector<int> widths(static_cast<size_t>(n)), mins(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const TcxGridColumn* c = FView.VisibleColumns(i);
    widths[size_t(i)] = c->Width();
    // A column is never narrower than its footer texts, nor than its widest cell text when it
    // keeps its text whole; the first column's cells start after the group indents.
    const int indent = i == 0 ? FLevelCount * cxGridLevelIndent : 0;
    // With two grouped columns, only the first visible column's minimum grows, by two level
    // indents.
    int min = c->MinWidth() + indent;
    if (c->Options.KeepTextWhole && c->ContentWidth() > 0)
      min = std::max(min, c->ContentWidth() + indent);
    min = std::max(min, FooterTextWidth(*c));
    mins[size_t(i)] = min;
    widths[size_t(i)] = std::max(widths[size_t(i)], mins[size_t(i)]);
  }
  // The indicator's width is not available to the columns.
  const int available = FView.Width() - FDataLeft;
  if (!FView.OptionsView().ColumnAutoWidth || n == 0 || available <= 0) return widths;
  // When the minimums alone are wider than the view, the view scrolls: the columns keep them,
  // and as nothing is won by cutting more, each keeps room for its header's caption too (up to
  // its fitted width).
  long long least = 0;
  for (int m : mins) least += m;
  // Minimums wider than the view: each column gets its minimum, raised toward its caption width
  // but never past its own width. A minimum of 40 with width 90 and caption 60 gives 60; with
  // width 50 it gives 50.
  if (least > available) {
    ITextMeasurer& measurer = TextMeasurer();
    for (int i = 0; i < n; ++i) {
      const TcxGridColumn* c = FView.VisibleColumns(i);
      const int caption = measurer.TextWidth(FView.GetHeaderParams(c).Font, c->CaptionText()) +
                          2 * cxGridCellTextOffset + 1;
      mins[size_t(i)] = std::max(mins[size_t(i)], std::min(widths[size_t(i)], caption));
    }
    return mins;
  }
  // Scale to the available width by cumulative rounding (the widths add up exactly); columns
  // that would fall below their minimum keep it and the others share the rest.
  std::vector<bool> fixed(size_t(n), false);
  std::vector<int> result(static_cast<size_t>(n));
  // Each pass that changes anything fixes at least one more column, so n + 1 passes are enough.
  // Once every column is fixed, total is 0 and the minimums are returned.
  for (int pass = 0; pass <= n; ++pass) {
    long long total = 0;
    int space = available;
    for (int i = 0; i < n; ++i) {
      if (fixed[size_t(i)]) space -= mins[size_t(i)];
      else total += widths[size_t(i)];
    }
    // Nothing left to share: every column takes its minimum, even if the sum then exceeds the
    // available width.
    if (total <= 0 || space <= 0) {
      for (int i = 0; i < n; ++i) result[size_t(i)] = mins[size_t(i)];
      return result;
    }
    long long cumulative = 0;
    int previous = 0;
    bool changed = false;
    for (int i = 0; i < n; ++i) {
      if (fixed[size_t(i)]) {
        result[size_t(i)] = mins[size_t(i)];
        continue;
      }
      cumulative += widths[size_t(i)];
      // Each column's right edge is its rounded share of the cumulative width, and its width is
      // the step from the previous edge, so the free widths sum exactly to space. For example,
      // widths 100, 100, 100 over 200 pixels give edges 67, 133, 200 and widths 67, 66, 67.
      int edge = int((cumulative * space + total / 2) / total);
      result[size_t(i)] = edge - previous;
      previous = edge;
    }
    // A column cut below its minimum is fixed at that minimum, and the next pass shares the rest
    // among the others. Fixing is never undone.
    for (int i = 0; i < n; ++i)
      if (!fixed[size_t(i)] && result[size_t(i)] < mins[size_t(i)]) {
        fixed[size_t(i)] = true;
        changed = true;
      }
    if (!changed) break;
  }
  return result;
}

// Order matters here. The heights must exist before the group-by box and header use FHeaderHeight.
// The header sets FDataWidth, FLeftPos and the header items that the footer needs. The footer is
// placed before the filter box because both stack upward from the bottom.
void TcxGridTableViewInfo::Calculate() {
  const TcxGridTableOptionsView& ov = FView.OptionsView();
  ITextMeasurer& measurer = TextMeasurer();
  Bounds = TcxRect{0, 0, FView.Width(), FView.Height()};
  IndicatorViewInfo.Visible = ov.Indicator;
  // A negative indicator width counts as 0.
  IndicatorViewInfo.Width = ov.Indicator ? std::max(0, ov.IndicatorWidth) : 0;
  FDataLeft = IndicatorViewInfo.Width;
  FLevelCount = FView.GroupedColumnCount();
  FGridLines = GridLinesToBorders(ov.GridLines);
  FGridLineColor = FView.GridLineColor();

  const TcxViewParams content = FView.GetContentParams(nullptr, nullptr);
  const TcxViewParams group = FView.GetGroupParams(nullptr, 0);
  const TcxViewParams header = FView.GetHeaderParams(nullptr);
  // A height of 0 or less is computed as the content font's line height plus both vertical insets
  // and one pixel.
  FDataRowHeight = ov.DataRowHeight > 0
                       ? ov.DataRowHeight
                       : measurer.LineHeight(content.Font) + 2 * cxGridCellTextOffsetVert + 1;
  // A group row is at least as tall as the expand button plus 4, and then 4 more.
  FGroupRowHeight =
      ov.GroupRowHeight > 0
          ? ov.GroupRowHeight
          : std::max(measurer.LineHeight(group.Font) + 2 * cxGridCellTextOffsetVert + 1,
                     cxGridExpandButtonSize + 4) +
                4;
  FHeaderHeight = ov.HeaderHeight > 0
                      ? ov.HeaderHeight
                      : measurer.LineHeight(header.Font) + 2 * (cxGridCellTextOffsetVert + 1) + 1;

  int top = 0;
  CalculateGroupByBox(top);
  CalculateHeader(top);
  // The footer sits at the bottom of the view, under the data area.
  FooterViewInfo = TcxGridFooterViewInfo{};
  FooterViewInfo.Visible = ov.Footer;
  int rows_bottom = Bounds.Bottom;
  if (ov.Footer) {
    FooterViewInfo.Params = FView.GetFooterParams();
    FooterViewInfo.LineHeight =
        measurer.LineHeight(FooterViewInfo.Params.Font) + cxGridFooterHeightAdd;
    FooterViewInfo.RowCount = CountFooterLines();
    int height = FooterBandHeight();
    // Clamping to top keeps the footer below the header when the view is too short; the band then
    // reaches past the view's bottom.
    int band_top = std::max(top, Bounds.Bottom - height);
    FooterViewInfo.Bounds = TcxRect{FDataLeft - FLeftPos, band_top,
                                    FDataLeft - FLeftPos + FDataWidth, band_top + height};
    rows_bottom = band_top;
  }
  CalculateFilterBox(top, rows_bottom);
  // The rows area's height is never negative.
  RowsAreaBounds = TcxRect{0, top, Bounds.Right, std::max(top, rows_bottom)};

  // Group rows above each row, for the contents coordinates of a grouped view.
  const TcxGridViewData& data = FView.ViewData();
  if (FLevelCount > 0) {
    // The prefix array is rebuilt when the view data's version or row count changed. Entry i holds
    // the number of group rows before row i; rows G, D, D, G, D give 0, 1, 1, 1, 2, 2.
    if (FRowsVersion != data.Version() ||
        FGroupRowsBefore.size() != size_t(data.RecordCount()) + 1) {
      FGroupRowsBefore.assign(size_t(data.RecordCount()) + 1, 0);
      for (int i = 0; i < data.RecordCount(); ++i)
        FGroupRowsBefore[size_t(i) + 1] =
            FGroupRowsBefore[size_t(i)] + (data.Records(i)->IsData() ? 0 : 1);
      FRowsVersion = data.Version();
    }
  } else {
    // Without grouping every row is a data row, and RowContentsTop multiplies instead.
    FGroupRowsBefore.clear();
  }
  const int area = RowsAreaBounds.Height();
  const int n = RowCount();
  {
    // The largest top row whose rows down to the last still fill the area.
    const int contents = ContentsHeight();
    // Binary search on a predicate that turns true at some row and stays true for later rows,
    // giving the smallest top row whose remaining rows fit. For 10 rows of 20 pixels in a
    // 100-pixel area, the contents end at 200, and 200 - 20 * mid <= 100 first holds at mid 5.
    int lo = 0, hi = std::max(0, n - 1);
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      if (contents - RowContentsTop(mid) <= area) hi = mid;
      else lo = mid + 1;
    }
    FMaxTopRow = n == 0 ? 0 : lo;
  }
  // A stored top row past the maximum scrolls back, so the last page stays filled.
  int top_row = std::clamp(FView.Controller().TopRowIndex(), 0, FMaxTopRow);
  FScrollTop = RowContentsTop(top_row);
  FPageRows = 0;
  // FPageRows counts the rows that end inside the area from the top row down. It is at least 1
  // when there are rows, even if the first row is taller than the area.
  while (top_row + FPageRows < n && RowContentsTop(top_row + FPageRows + 1) - FScrollTop <= area)
    ++FPageRows;
  if (n > 0) FPageRows = std::max(FPageRows, 1);
  CalculateRows();
  CalculateCellMerging();
  CalculateFooter();
}

// The box is one header height plus a margin above and below. Grouped columns are laid out left to
// right, each as wide as its caption, insets, sort mark and spacing. When no column is grouped,
// the hint text fills the box instead. ATop is advanced past the box.
void TcxGridTableViewInfo::CalculateGroupByBox(int& ATop) {
  GroupByBoxViewInfo = TcxGridGroupByBoxViewInfo{};
  GroupByBoxViewInfo.Visible = FView.OptionsView().GroupByBox;
  if (!GroupByBoxViewInfo.Visible) return;
  ITextMeasurer& measurer = TextMeasurer();
  GroupByBoxViewInfo.Params = FView.GetViewParams(vsGroupByBox);
  const int height = FHeaderHeight + 2 * cxGridGroupByBoxMargin;
  GroupByBoxViewInfo.Bounds = TcxRect{0, ATop, Bounds.Right, ATop + height};
  int x = cxGridGroupByBoxMargin;
  for (int i = 0; i < FView.GroupedColumnCount(); ++i) {
    TcxGridColumn* c = FView.GroupedColumns(i);
    TcxGridGroupByBoxItemViewInfo item;
    item.Column = c;
    item.Text = c->CaptionText();
    item.SortOrder = c->SortOrder();
    TcxViewParams hp = FView.GetHeaderParams(c);
    int w = measurer.TextWidth(hp.Font, item.Text) + 2 * cxGridCellTextOffset +
            cxGridSortMarkWidth + cxGridSortMarkSpacing + 1;
    item.Bounds = TcxRect::FromSize(x, ATop + cxGridGroupByBoxMargin, w, FHeaderHeight);
    int mid = (item.Bounds.Top + item.Bounds.Bottom) / 2;
    // The sort mark is 8 pixels tall, centred vertically, inside the item's right text inset.
    item.SortMarkBounds = TcxRect{item.Bounds.Right - cxGridCellTextOffset - cxGridSortMarkWidth,
                                  mid - 4, item.Bounds.Right - cxGridCellTextOffset, mid + 4};
    GroupByBoxViewInfo.Items.push_back(item);
    x += w + cxGridGroupByBoxItemSpacing;
  }
  if (GroupByBoxViewInfo.Items.empty()) {
    GroupByBoxViewInfo.Text = cxGridGroupByBoxHint;
    GroupByBoxViewInfo.TextBounds =
        TcxRect{cxGridGroupByBoxMargin, ATop, Bounds.Right - cxGridGroupByBoxMargin, ATop + height};
  }
  ATop += height;
}

// Computes the column widths and their total FDataWidth, and clamps the horizontal scroll to them.
// FHeaderContents keeps the unscrolled header rectangles, which rows and footer cells reuse. A
// hidden header still gets its items, with height 0, so the cells and footer keep their columns.
void TcxGridTableViewInfo::CalculateHeader(int& ATop) {
  HeaderViewInfo = TcxGridHeaderViewInfo{};
  const bool shown = FView.OptionsView().Header;
  HeaderViewInfo.Visible = shown;
  const int height = shown ? FHeaderHeight : 0;
  std::vector<int> widths = ColumnWidths();
  int total = 0;
  for (int w : widths) total += w;
  FDataWidth = total;
  const int available = std::max(0, Bounds.Right - FDataLeft);
  // Columns wider than the view (also with column auto width, when the columns that keep their
  // text whole do not fit) scroll horizontally.
  FLeftPos = std::clamp(FView.Controller().LeftPos(), 0, std::max(0, total - available));
  HeaderViewInfo.Bounds = TcxRect{0, ATop, Bounds.Right, ATop + height};
  FHeaderContents.clear();
  const TcxPoint offset = HeaderOffset();
  int x = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    TcxGridColumn* c = FView.VisibleColumns(int(i));
    TcxGridColumnHeaderViewInfo h;
    h.Column = c;
    FHeaderContents.push_back(TcxRect{x, 0, x + widths[i], height});
    h.Bounds = FHeaderContents.back().Offset(offset.X, offset.Y);
    h.Text = c->CaptionText();
    h.AlignmentHorz = c->HeaderAlignmentHorz();
    h.Params = FView.GetHeaderParams(c);
    h.SortOrder = c->SortOrder();
    h.Filtered = FView.DataController().IsColumnFiltered(*c);
    TcxRect text = TextRectOf(h.Bounds);
    // The filter button sits at the header's right edge, inset by one pixel, and the text area
    // ends before it. A sort mark is then placed left of that.
    if (CanFilter(FView, *c)) {
      h.FilterButtonBounds = TcxRect{h.Bounds.Right - 1 - cxGridFilterButtonWidth, h.Bounds.Top + 1,
                                     h.Bounds.Right - 1, h.Bounds.Bottom - 1};
      text.Right = std::max(text.Left, h.FilterButtonBounds.Left - 1);
    }
    // No sort mark while the header is hidden, as its height is 0.
    if (h.SortOrder != TcxDataSortOrder::soNone && height > 0) {
      int mid = (h.Bounds.Top + h.Bounds.Bottom) / 2;
      h.SortMarkBounds = TcxRect{text.Right - cxGridSortMarkWidth, mid - 4, text.Right, mid + 4};
      text.Right = std::max(text.Left, h.SortMarkBounds.Left - cxGridSortMarkSpacing);
    }
    h.TextBounds = text;
    HeaderViewInfo.Items.push_back(h);
    x += widths[i];
  }
  ATop += height;
}

int TcxGridTableViewInfo::RowCount() const { return FView.ViewData().RecordCount(); }

int TcxGridTableViewInfo::RowHeight(int ARowIndex) const {
  if (FLevelCount == 0) return FDataRowHeight;
  // Only grouped views mix heights; group rows use the group row height.
  return FView.ViewData().Records(ARowIndex)->IsData() ? FDataRowHeight : FGroupRowHeight;
}

int TcxGridTableViewInfo::RowContentsTop(int ARowIndex) const {
  // Without the prefix cache all rows count as data rows. With rows G, D, D, G, D, data height 20
  // and group height 24, row 4 starts at 2 * 20 + 2 * 24 = 88.
  if (FLevelCount == 0 || FGroupRowsBefore.empty()) return ARowIndex * FDataRowHeight;
  int groups = FGroupRowsBefore[size_t(ARowIndex)];
  return (ARowIndex - groups) * FDataRowHeight + groups * FGroupRowHeight;
}

// Returns -1 outside the contents. Otherwise it binary-searches for the last row whose top is at
// or above AY; rounding mid up keeps lo moving when lo + 1 == hi.
int TcxGridTableViewInfo::RowAtContentsY(int AY) const {
  const int n = RowCount();
  if (AY < 0 || n == 0 || AY >= ContentsHeight()) return -1;
  int lo = 0, hi = n - 1;
  while (lo < hi) {
    int mid = (lo + hi + 1) / 2;
    if (RowContentsTop(mid) <= AY) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

TcxRect TcxGridTableViewInfo::RowBounds(int ARowIndex) const {
  const TcxPoint o = RowsOffset();
  const int top = RowContentsTop(ARowIndex);
  return TcxRect{0, top, FDataWidth, top + RowHeight(ARowIndex)}.Offset(o.X, o.Y);
}

// Indent borders follow the grid lines, minus the top edge. The bottom edge is dropped when the
// owning group goes on: for a data row that group is its parent, for a group row the row itself,
// counted also while it is expanded. A data row without a parent keeps all sides.
TcxBorders TcxGridTableViewInfo::IndentSides(const TcxCustomGridRecord& ARecord) const {
  TcxBorders sides = FGridLines - TcxBorders{bTop};
  const TcxCustomGridRecord* owner = ARecord.IsData() ? ARecord.ParentRecord() : &ARecord;
  if (owner && (!owner->IsLastOfParent() || (!ARecord.IsData() && owner->Expanded())))
    sides.Exclude(bBottom);
  return sides;
}

bool TcxGridTableViewInfo::CanMergeCells(const TcxGridColumn& AColumn,
                                         const TcxCustomGridRecord& AMaster,
                                         const TcxCustomGridRecord& ASlave) const {
  // Only two data rows can merge. The master must not be expanded, and the column's own comparison
  // decides whether the values are the same.
  return AColumn.Options.CellMerging && AMaster.IsData() && ASlave.IsData() &&
         !AMaster.Expanded() && AColumn.DoCompareValuesForCellMerging(AMaster, ASlave);
}

// Builds a row in contents coordinates: y from the rows' top, x from the first column's left.
TcxGridRowViewInfo TcxGridTableViewInfo::CalculateRowContents(int ARowIndex) const {
  TcxGridViewData& data = const_cast<TcxGridTableView&>(FView).ViewData();
  TcxGridRowViewInfo row;
  row.Record = data.Records(ARowIndex);
  row.RowIndex = ARowIndex;
  const int top = RowContentsTop(ARowIndex);
  row.Bounds = TcxRect{0, top, FDataWidth, top + RowHeight(ARowIndex)};
  row.DataHeight = row.Bounds.Height();
  row.Focused = row.Record->Focused();
  row.Selected = row.Record->Selected();
  const TcxRect& b = row.Bounds;
  const int level = row.Record->Level();
  const TcxBorders indent_sides = IndentSides(*row.Record);
  // A group row gets one indent for each level up to its own. The last indent holds the centred
  // expand button, and the caption runs from that indent to the row's right.
  if (!row.Record->IsData()) {
    for (int l = 0; l <= level; ++l) {
      TcxGridIndentViewInfo indent;
      indent.Bounds = TcxRect{b.Left + l * cxGridLevelIndent, b.Top,
                              b.Left + (l + 1) * cxGridLevelIndent, b.Bottom};
      indent.Level = l;
      indent.HasButton = l == level;
      indent.Borders = indent_sides;
      row.Indents.push_back(indent);
    }
    const TcxRect& own = row.Indents.back().Bounds;
    int bx = own.Left + (own.Width() - cxGridExpandButtonSize) / 2;
    int by = own.Top + (own.Height() - cxGridExpandButtonSize) / 2;
    row.ExpandButtonBounds =
        TcxRect::FromSize(bx, by, cxGridExpandButtonSize, cxGridExpandButtonSize);
    row.TextAreaBounds = TcxRect{own.Right, b.Top, std::max(own.Right, b.Right), b.Bottom};
    row.TextBounds = TextRectOf(row.TextAreaBounds);
    row.Text = row.Record->DisplayCaption();
    row.Params = FView.GetGroupParams(row.Record, level);
    return row;
  }
  for (int l = 0; l < level; ++l) {
    TcxGridIndentViewInfo indent;
    indent.Bounds = TcxRect{b.Left + l * cxGridLevelIndent, b.Top,
                            b.Left + (l + 1) * cxGridLevelIndent, b.Bottom};
    indent.Level = l;
    indent.Borders = indent_sides;
    row.Indents.push_back(indent);
  }
  row.Params = FView.GetContentParams(row.Record, nullptr);
  // The data cells start after the row's level indents. A column lying wholly within the indents
  // gets zero width, and the one that spans cells_left is cut to start there.
  const int cells_left = b.Left + level * cxGridLevelIndent;
  row.Cells.reserve(HeaderViewInfo.Items.size());
  for (size_t i = 0; i < HeaderViewInfo.Items.size(); ++i) {
    const TcxGridColumnHeaderViewInfo& h = HeaderViewInfo.Items[i];
    const TcxRect& hb = FHeaderContents[i];
    TcxGridDataCellViewInfo cell;
    cell.Column = h.Column;
    cell.Bounds =
        TcxRect{std::max(hb.Left, cells_left), b.Top, std::max(hb.Right, cells_left), b.Bottom};
    cell.TextBounds = TextRectOf(cell.Bounds);
    cell.Text = h.Column->GetDisplayText(*row.Record);
    cell.AlignmentHorz = h.Column->GetProperties(row.Record).Alignment.Horz;
    cell.Params = FView.GetContentParams(row.Record, h.Column);
    row.Cells.push_back(std::move(cell));
  }
  return row;
}

// Only group rows have an expand button and text area to shift; data rows have cells.
TcxGridRowViewInfo TcxGridTableViewInfo::CalculateRow(int ARowIndex) const {
  TcxGridRowViewInfo row = CalculateRowContents(ARowIndex);
  const TcxPoint o = RowsOffset();
  row.Bounds = row.Bounds.Offset(o.X, o.Y);
  for (TcxGridIndentViewInfo& indent : row.Indents) indent.Bounds = indent.Bounds.Offset(o.X, o.Y);
  if (!row.Record->IsData()) {
    row.ExpandButtonBounds = row.ExpandButtonBounds.Offset(o.X, o.Y);
    row.TextAreaBounds = row.TextAreaBounds.Offset(o.X, o.Y);
    row.TextBounds = row.TextBounds.Offset(o.X, o.Y);
  }
  for (TcxGridDataCellViewInfo& cell : row.Cells) {
    cell.Bounds = cell.Bounds.Offset(o.X, o.Y);
    cell.TextBounds = cell.TextBounds.Offset(o.X, o.Y);
  }
  return row;
}

// Rows are built from the one at the scroll position down to the first row that starts below the
// rows area, so a partly visible last row is included.
void TcxGridTableViewInfo::CalculateRows() {
  Rows.clear();
  const int n = RowCount();
  if (n == 0) return;
  int top_row = RowAtContentsY(FScrollTop);
  if (top_row < 0) top_row = 0;
  for (int i = top_row; i < n; ++i) {
    if (RowsAreaBounds.Top + RowContentsTop(i) - FScrollTop >= RowsAreaBounds.Bottom) break;
    Rows.push_back(CalculateRow(i));
  }
}

// For each column that merges cells, walks the visible rows and extends the master cell over each
// adjacent data row that compares equal to it. The covered cells are hidden. A group row breaks
// the chain. Values A, A, B give one cell spanning two rows and a new master at B. Each row is
// compared with the master, not with the row above it. Only rows in Rows take part.
void TcxGridTableViewInfo::CalculateCellMerging() {
  for (size_t c = 0; c < HeaderViewInfo.Items.size(); ++c) {
    const TcxGridColumn* column = HeaderViewInfo.Items[c].Column;
    if (!column->Options.CellMerging) continue;
    TcxGridRowViewInfo* master = nullptr;
    for (TcxGridRowViewInfo& row : Rows) {
      if (!row.Record->IsData()) {
        master = nullptr;
        continue;
      }
      if (master && master->Cells[c].Bounds.Bottom == row.Cells[c].Bounds.Top &&
          CanMergeCells(*column, *master->Record, *row.Record)) {
        master->Cells[c].Bounds.Bottom = row.Cells[c].Bounds.Bottom;
        master->Cells[c].TextBounds = TextRectOf(master->Cells[c].Bounds);
        row.Cells[c].Hidden = true;
      } else {
        master = &row;
      }
    }
  }
}

int TcxGridTableViewInfo::CountFooterLines() const {
  // One line unless several items may stack; otherwise the most footer items of any visible
  // column, at least 1.
  if (!FView.OptionsView().FooterMultiSummaries) return 1;
  const TcxDataSummaryItems& items = FView.DataController().Summary().FooterSummaryItems;
  int lines = 1;
  for (const auto& h : HeaderViewInfo.Items)
    lines = std::max(lines, int(FooterItemIndexes(items, h.Column).size()));
  return lines;
}

// Cells are placed in the footer band's coordinates. x comes from the header rectangles, clipped
// to 0 and FDataWidth, and item k of a column lies on line k. Without FooterMultiSummaries only a
// column's first item gets a cell.
std::vector<TcxGridFooterCellViewInfo> TcxGridTableViewInfo::CalculateFooterCells() const {
  std::vector<TcxGridFooterCellViewInfo> cells;
  if (!FooterViewInfo.Visible) return cells;
  const TcxDataSummary& summary = FView.DataController().Summary();
  const TcxDataSummaryItems& items = summary.FooterSummaryItems;
  const bool multi = FView.OptionsView().FooterMultiSummaries;
  const int h = FooterViewInfo.LineHeight;
  for (size_t c = 0; c < HeaderViewInfo.Items.size(); ++c) {
    const TcxGridColumnHeaderViewInfo& header = HeaderViewInfo.Items[c];
    const TcxRect& hb = FHeaderContents[c];
    int count = 0;
    for (int i : FooterItemIndexes(items, header.Column)) {
      TcxGridTableSummaryItem* item = items.Items(i);
      TcxGridFooterCellViewInfo cell;
      cell.Column = header.Column;
      cell.SummaryItem = item;
      cell.SummaryIndex = i;
      const int top = count * h;
      cell.Bounds = TcxRect{std::max(hb.Left, 0), top, std::min(hb.Right, FDataWidth), top + h};
      cell.TextBounds = TextRectOf(cell.Bounds);
      cell.Value = summary.FooterSummaryValues(i);
      cell.Text = item->FormatValue(cell.Value, true);
      cell.AlignmentHorz = header.Column->FooterAlignmentHorz();
      cell.Params = FView.GetFooterParams(nullptr, header.Column, item);
      cells.push_back(std::move(cell));
      ++count;
      if (!multi) break;
    }
  }
  return cells;
}

void TcxGridTableViewInfo::CalculateFooter() {
  FooterViewInfo.Items = CalculateFooterCells();
  const TcxPoint o = FooterOffset();
  for (TcxGridFooterCellViewInfo& cell : FooterViewInfo.Items) {
    cell.Bounds = cell.Bounds.Offset(o.X, o.Y);
    cell.TextBounds = cell.TextBounds.Offset(o.X, o.Y);
  }
}

// Builds the filter text over all columns, visible or not, joining the filtered ones with a
// connective. A column with one value shows as caption, equals sign and value; one with several
// values lists them in parentheses. An empty value shows as a placeholder word.
UString cxGridFilterText(const TcxGridTableView& AView) {
  const TcxGridDataController& dc = AView.DataController();
  UString text;
  for (int i = 0; i < AView.ColumnCount(); ++i) {
    const TcxGridColumn& column = *AView.Columns(i);
    const std::vector<UString>* values = dc.ColumnFilterValues(column);
    if (!values) continue;
    if (!text.empty()) text += u" ve ";
    text += column.CaptionText();  // as the header shows it
    auto value_text = [](const UString& v) { return v.empty() ? UString(u"(Boş)") : v; };
    if (values->size() == 1) {
      text += u" = " + value_text(values->front());
      continue;
    }
    text += u" içinde (";
    for (size_t k = 0; k < values->size(); ++k) {
      if (k > 0) text += u", ";
      text += value_text((*values)[k]);
    }
    text += u")";
  }
  return text;
}

// Shown only while the data is filtered. The band sits just above the footer, or above the view's
// bottom without one, clamped to ATop, and it raises the rows' bottom to its own top. The clear
// button sits at the right, as wide as its text plus four insets, and never starts left of the
// box's left plus 2.
void TcxGridTableViewInfo::CalculateFilterBox(int ATop, int& ARowsBottom) {
  FilterBoxViewInfo = TcxGridFilterBoxViewInfo{};
  if (!FView.DataController().IsFiltered()) return;
  ITextMeasurer& measurer = TextMeasurer();
  TcxGridFilterBoxViewInfo& box = FilterBoxViewInfo;
  box.Visible = true;
  // The group-by box's face with the headers' text colour: the filter is to be read, not a hint.
  box.Params = FView.GetViewParams(vsGroupByBox);
  box.Params.TextColor = FView.GetHeaderParams(nullptr).TextColor;
  box.Text = cxGridFilterText(FView);
  box.ClearButtonText = u"Filtreyi temizle";
  const int height = FHeaderHeight + 4;
  const int band_top = std::max(ATop, ARowsBottom - height);
  box.Bounds = TcxRect{0, band_top, Bounds.Right, band_top + height};
  ARowsBottom = band_top;
  const int button_width =
      measurer.TextWidth(box.Params.Font, box.ClearButtonText) + 4 * cxGridCellTextOffset;
  const int button_right = box.Bounds.Right - 2;
  box.ClearButtonBounds = TcxRect{std::max(box.Bounds.Left + 2, button_right - button_width),
                                  box.Bounds.Top + 2, button_right, box.Bounds.Bottom - 2};
  box.TextBounds = TextRectOf(TcxRect{box.Bounds.Left, box.Bounds.Top,
                                      std::max(box.Bounds.Left, box.ClearButtonBounds.Left - 2),
                                      box.Bounds.Bottom});
}

// Tests the bands in order: group-by box, header, filter box, footer, rows. The first band that
// holds the point decides. A point outside the view returns the default hit.
TcxGridHitTest TcxGridTableViewInfo::GetHitTest(TcxPoint APoint) const {
  TcxGridHitTest hit;
  if (!Bounds.Contains(APoint)) return hit;
  if (GroupByBoxViewInfo.Visible && GroupByBoxViewInfo.Bounds.Contains(APoint)) {
    hit.Kind = TcxGridHitTestKind::htGroupByBox;
    // There is no break, so if items overlap, the last one holding the point wins.
    for (size_t i = 0; i < GroupByBoxViewInfo.Items.size(); ++i)
      if (GroupByBoxViewInfo.Items[i].Bounds.Contains(APoint)) {
        hit.Kind = TcxGridHitTestKind::htGroupByBoxColumn;
        hit.Column = GroupByBoxViewInfo.Items[i].Column;
        hit.GroupByBoxIndex = int(i);
      }
    return hit;
  }
  if (HeaderViewInfo.Visible && HeaderViewInfo.Bounds.Contains(APoint)) {
    hit.Kind = TcxGridHitTestKind::htHeaderPanel;
    for (size_t i = 0; i < HeaderViewInfo.Items.size(); ++i) {
      const TcxGridColumnHeaderViewInfo& h = HeaderViewInfo.Items[i];
      if (!h.Bounds.Contains(APoint)) continue;
      hit.Column = h.Column;
      hit.HeaderIndex = int(i);
      // The sizing edge covers the last cxGridHeaderSizingZone pixels and takes precedence over a
      // filter button there. It needs horizontal sizing allowed by both the view and the column.
      if (APoint.X >= h.Bounds.Right - cxGridHeaderSizingZone &&
          FView.OptionsCustomize().ColumnHorzSizing && h.Column->Options.HorzSizing)
        hit.Kind = TcxGridHitTestKind::htColumnHeaderSizingEdge;
      else if (!h.FilterButtonBounds.IsEmpty() && h.FilterButtonBounds.Contains(APoint))
        hit.Kind = TcxGridHitTestKind::htColumnHeaderFilterButton;
      else hit.Kind = TcxGridHitTestKind::htColumnHeader;
      break;
    }
    return hit;
  }
  if (FilterBoxViewInfo.Visible && FilterBoxViewInfo.Bounds.Contains(APoint)) {
    hit.Kind = FilterBoxViewInfo.ClearButtonBounds.Contains(APoint)
                   ? TcxGridHitTestKind::htFilterBoxClearButton
                   : TcxGridHitTestKind::htFilterBox;
    return hit;
  }
  // Only y is tested, so points left or right of the footer cells, within the band, still hit the
  // footer.
  if (FooterViewInfo.Visible && APoint.Y >= FooterViewInfo.Bounds.Top &&
      APoint.Y < FooterViewInfo.Bounds.Bottom) {
    hit.Kind = TcxGridHitTestKind::htFooter;
    for (const TcxGridFooterCellViewInfo& cell : FooterViewInfo.Items)
      if (cell.Bounds.Contains(APoint)) {
        hit.Kind = TcxGridHitTestKind::htFooterCell;
        hit.Column = cell.Column;
        hit.SummaryItem = cell.SummaryItem;
      }
    return hit;
  }
  if (!RowsAreaBounds.Contains(APoint)) return hit;
  // Converts to a contents y by adding the scroll offset of the top row.
  int row = RowAtContentsY(APoint.Y - RowsAreaBounds.Top + FScrollTop);
  if (row < 0) {
    hit.Kind = TcxGridHitTestKind::htRowsArea;
    return hit;
  }
  hit.RowIndex = row;
  if (IndicatorViewInfo.Visible && APoint.X < FDataLeft) {
    hit.Kind = TcxGridHitTestKind::htIndicator;
    return hit;
  }
  // The row is rebuilt without merging. A point over a merged area therefore reports the cell of
  // the row under the point, not the master's.
  TcxGridRowViewInfo r = CalculateRow(row);
  if (!r.Record->IsData()) {
    if (r.ExpandButtonBounds.Contains(APoint)) hit.Kind = TcxGridHitTestKind::htExpandButton;
    else if (r.Bounds.Contains(APoint)) hit.Kind = TcxGridHitTestKind::htGroupRow;
    else hit.Kind = TcxGridHitTestKind::htRowsArea;
    return hit;
  }
  for (const TcxGridDataCellViewInfo& cell : r.Cells)
    if (cell.Bounds.Contains(APoint)) {
      hit.Kind = TcxGridHitTestKind::htCell;
      hit.Column = cell.Column;
      return hit;
    }
  for (const TcxGridIndentViewInfo& indent : r.Indents)
    if (indent.Bounds.Contains(APoint)) {
      hit.Kind = TcxGridHitTestKind::htRowIndent;
      return hit;
    }
  hit.Kind = TcxGridHitTestKind::htRowsArea;
  return hit;
}

}  // namespace halvenk
