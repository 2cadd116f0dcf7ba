/*
 * Turns a table view's layout into a flat list of visual items (header cells, indent and expand
 * cells, data cells or whole data rows, group rows, footer cells), then writes each item as a
 * styled cell range through the adapter. Each item's pixel bounds are registered when the item is
 * made. DoExportCells turns those bounds into cells by bisecting the scales, so the scales must be
 * arranged between the two phases. Items refer by index into shared lists: the text pool,
 * FRecordsList, FPatternsList, FRowShapes and FFooterValues. Finalize frees every list before the
 * file is saved.
 */
#include "export/grid/cxGridTableViewExport.h"

#include <algorithm>
#include <tuple>

#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Strings.h"

namespace halvenk {

namespace {

// Spacing around footer cells, pixels.
constexpr int cxGridFooterCellIndent = 0;
// The visual item list of a top-level view is made room for at least this many items.
constexpr size_t cxVisualItemListMinCapacityForMasterView = 1000000;

// Text made only of spaces or control characters counts as blank, and so does an empty text; a
// blank header caption falls back to the column's alternate caption.
bool IsBlank(const UString& AText) {
  return std::all_of(AText.begin(), AText.end(), [](char16_t c) { return c <= u' '; });
}

}  // namespace

// --- Phases -----------------------------------------------------------------------------------

void TcxGridTableViewExport::Initialize() {
  TcxGridCustomExport::Initialize();
  // Each record has one line; ScalePatterns divides by this count.
  FRecordRowCount = 1;
  FTexts.clear();
  // Shapes and their index map are cleared together, because every index in the map must point
  // into FRowShapes.
  FRowShapes.clear();
  FRowShapeIndexes.clear();
  FLastRowShape = 0;
  FRowItemCells = 0;
  FRowItemCount = 0;
  // The first three texts in the pool get fixed indexes that AddVisualItemEx reuses, so the many
  // empty indent cells and expand buttons share one entry instead of adding a string each.
  FEmptyText = AddText(u"");
  FExpandedText = AddText(u"-");
  FCollapsedText = AddText(u"+");
}

void TcxGridTableViewExport::Finalize() {
  // The items are done with once written: their memory is given back before the file is saved.
  std::vector<TcxExportPattern>().swap(FPatternsList);
  // Swapping with an empty vector releases the capacity, which clear would keep; the large lists
  // go back to the system through the large-block allocator.
  TcxLargeVector<TcxExportVisualItem>().swap(FVisualItemList);
  std::vector<std::vector<TcxRect>>().swap(FRowShapes);
  FRowShapeIndexes.clear();
  std::vector<UString>().swap(FTexts);
  std::vector<TcxExportFooterValue>().swap(FFooterValues);
  TcxLargeVector<TcxCustomGridRecord*>().swap(FRecordsList);
  TcxGridCustomExport::Finalize();
}

void TcxGridTableViewExport::InitVisualItemListCapacity() {
  // Row mode needs one item per record plus room for the header and footer; cell mode needs one
  // item per visible column per record. With 1,000 records and 10 columns that is 1,040 or 10,000
  // items.
  const size_t n = FDataRowsAsItems
                       ? FRecordsList.size() + size_t(FGridView.VisibleColumnCount()) * 4
                       : size_t(FGridView.VisibleColumnCount()) * FRecordsList.size();
  // A quarter more is added as headroom, and the floor means even a small list reserves a million
  // items; the large-block allocator takes that memory from the system.
  FVisualItemList.reserve(std::max(n + n / 4, cxVisualItemListMinCapacityForMasterView));
}

void TcxGridTableViewExport::DoCreateExportCells() {
  const TcxGridTableViewInfo& vi = ViewInfo();
  FGridLines = vi.GridLines();
  FGridLineColor = vi.GridLineColor();
  // A whole record can be one row item only when its content style is the same for every record
  // and no column merges cells, because merging works on separate Data items.
  FDataRowsAsItems = !FGridView.Styles().OnGetContentStyle;
  for (int i = 0; i < FGridView.VisibleColumnCount(); ++i)
    if (FGridView.VisibleColumns(i)->Options.CellMerging) FDataRowsAsItems = false;
  InitVisualItemListCapacity();
  // Header, content and footer are stacked from top 0 downward; each step moves top below what it
  // added.
  int top = 0, left = 0;
  CreateHeader(top, left);
  // The merge check is repeated over the columns the header produced, before the first record is
  // built, so the row-mode decision holds for the whole content.
  for (const TcxExportPattern& pattern : FPatternsList)
    if (pattern.FColumn->Options.CellMerging) FDataRowsAsItems = false;
  CreateContent(top, left);
  // The footer starts at the left edge, whatever indent the last record left in left.
  left = 0;
  CreateFooter(top, left);
  // Merging runs only after every item exists, because it joins vertically adjacent Data items of
  // one column.
  MergeCells();
}

void TcxGridTableViewExport::DoExportCells() {
  // Every cell of the used area has the default style unless an item restyles it. The items
  // are written first, noting the cells they cover; the cells left over then get the default
  // style, so a large list is not walked twice. (A cell an item writes would only have had its
  // default style replaced: the sheet is the same.)
  const TcxExportRect search_area = FAdapter->GetDimensions();
  const size_t width = size_t(search_area.Width()), height = size_t(search_area.Height());
  // The covered-cell bitmap is used only up to 2^31 cells (256 MB of bits). A larger area is first
  // filled with the default style, and the items then overwrite it.
  const bool mark = width * height <= (size_t(1) << 31);
  if (!mark) FillArea(search_area, FDefaultStyleIndex, clDefault, TcxBorders{});
  // One bit per cell in row order, rounded up to whole 64-bit words: a 10 by 7 area has 70 bits
  // and takes 2 words.
  TcxLargeVector<uint64_t> covered(mark ? (width * height + 63) / 64 : 0);
  auto note_covered = [&](const TcxExportRect& r) {
    if (mark)
      for (int row = r.Top; row < r.Bottom; ++row)
        for (int col = r.Left; col < r.Right; ++col) {
          // A cell's bit is its row offset times the width plus its column offset; ranges are
          // half-open, so Right and Bottom are not included.
          const size_t bit = size_t(row - search_area.Top) * width + size_t(col - search_area.Left);
          covered[bit / 64] |= uint64_t(1) << (bit % 64);
        }
  };
  // One task per cell item, a row item counting its cells.
  const size_t tasks = FVisualItemList.size() - FRowItemCount + FRowItemCells;
  // The clamp keeps a huge task count within the helper's int.
  FProgressHelper->BeginStage(int(std::min<size_t>(tasks, INT32_MAX)));
  int task = 0;
  for (const TcxExportVisualItem& item : FVisualItemList) {
    // A row item has no bounds of its own: each cell of its shape is written and counted
    // separately.
    if (item.FKind == TcxExportVisualItemKind::DataRow) {
      for (size_t i = 0; i < FRowShapes[item.FColumn].size(); ++i) {
        note_covered(ExportDataRowCell(item, i, search_area));
        FProgressHelper->SetTaskNumber(++task);
      }
      continue;
    }
    // Merged-away, hidden and empty items write nothing but still count as a task, so the progress
    // reaches the stage's total.
    if (CanExportVisualItem(item)) note_covered(ExportVisualItem(item, search_area));
    FProgressHelper->SetTaskNumber(++task);
  }
  FProgressHelper->EndStage();
  if (!mark) return;
  // Only the cells no item covered get the default style here, one cell at a time.
  for (int row = search_area.Top; row < search_area.Bottom; ++row)
    for (int col = search_area.Left; col < search_area.Right; ++col) {
      const size_t bit = size_t(row - search_area.Top) * width + size_t(col - search_area.Left);
      if (!(covered[bit / 64] & (uint64_t(1) << (bit % 64))))
        FAdapter->SetCellStyle(col, row, FDefaultStyleIndex);
    }
}

// --- Items ------------------------------------------------------------------------------------

uint32_t TcxGridTableViewExport::AddText(UStringView AText) {
  // An item's FRef is its index in this pool. Only the three fixed entries are shared; every other
  // text is appended.
  FTexts.emplace_back(AText);
  return uint32_t(FTexts.size() - 1);
}

TcxExportVisualItem& TcxGridTableViewExport::AddVisualItem(TcxExportVisualItemKind AKind,
                                                           const TcxRect& ABounds) {
  // Bounds are registered with the adapter before the item is stored, so the scales receive the
  // edges of every item, including items later skipped when writing.
  FAdapter->AddBounds(ABounds);
  // Growth doubles the capacity and moves the list, so a reference this method returns stays valid
  // only until the next item is added.
  if (FVisualItemList.capacity() - FVisualItemList.size() < 2)
    FVisualItemList.reserve(FVisualItemList.capacity() * 2 + 2);
  TcxExportVisualItem& item = FVisualItemList.emplace_back();
  item.FBounds = ABounds;
  item.FKind = AKind;
  return item;
}

TcxExportVisualItem& TcxGridTableViewExport::AddVisualItemEx(const TcxRect& ABounds,
                                                             UStringView AText, int AStyleIndex,
                                                             bool AIsBackground) {
  // The three fixed texts are reused by index; any other text, even one seen before, is appended
  // to the pool.
  const uint32_t text = AText.empty()   ? FEmptyText
                        : AText == u"-" ? FExpandedText
                        : AText == u"+" ? FCollapsedText
                                        : AddText(AText);
  TcxExportVisualItem& item = AddVisualItem(
      AIsBackground ? TcxExportVisualItemKind::Background : TcxExportVisualItemKind::Text, ABounds);
  item.FRef = text;
  item.FStyle = AStyleIndex;
  return item;
}

TcxExportVisualItem& TcxGridTableViewExport::AddVisualItemEx(
    const TcxRect& ABounds, UStringView AText, const TcxViewParams& AParams,
    TcxAlignmentHorz AAlignment, TcxBorders ABorders, TColor ABorderColor, bool AIsBackground,
    bool AWordWrap) {
  // The base style has no borders. Sides named in ABorders get a 1-pixel line only when a border
  // colour is given; with clDefault the sides stay as the base style has them.
  TcxCacheCellStyle style = ViewParamsToExportStyle(AParams, clDefault, TcxBorders{}, AAlignment);
  if (ABorderColor != clDefault)
    for (TcxBorder side : {bLeft, bTop, bRight, bBottom})
      if (ABorders.Contains(side))
        style.Borders[side] = TcxCellBorders{false, 1, ColorToRGB(ABorderColor)};
  // Word wrap is stored inverted, as the style's single-line flag.
  style.SingleLine = !AWordWrap;
  return AddVisualItemEx(ABounds, AText, RegisterStyle(style), AIsBackground);
}

void TcxGridTableViewExport::AddVisualDataItem(const TcxRect& ABounds, int AStyleIndex,
                                               uint32_t ARecord, uint16_t APattern) {
  // FRef is the record's index in FRecordsList, and FColumn is the pattern's index in
  // FPatternsList.
  TcxExportVisualItem& item = AddVisualItem(TcxExportVisualItemKind::Data, ABounds);
  item.FStyle = AStyleIndex;
  item.FRef = ARecord;
  item.FColumn = APattern;
}

bool TcxGridTableViewExport::AddVisualDataRowItem(int ATop, uint32_t ARecord) {
  // A row mostly has the same shape as the row before it, so the last shape is compared first;
  // otherwise the map either finds an earlier shape or a new shape is added.
  uint16_t shape = FLastRowShape;
  if (FRowShapes.empty() || FRowShapes[shape] != FRowCells) {
    auto known = FRowShapeIndexes.find(FRowCells);
    if (known != FRowShapeIndexes.end()) {
      shape = known->second;
    } else {
      // Shape indexes are stored in 16 bits, so once 65,536 distinct shapes exist the row is
      // refused and the caller stores its cells as separate Data items.
      if (FRowShapes.size() > UINT16_MAX) return false;
      shape = uint16_t(FRowShapes.size());
      FRowShapes.push_back(FRowCells);
      FRowShapeIndexes.emplace(FRowCells, shape);
    }
    FLastRowShape = shape;
  }
  if (FVisualItemList.capacity() - FVisualItemList.size() < 2)
    FVisualItemList.reserve(FVisualItemList.capacity() * 2 + 2);
  TcxExportVisualItem& item = FVisualItemList.emplace_back();
  // Only the row's top is kept, as a zero-width rectangle; the cell bounds come from the shape
  // offset by this top. No bounds are registered here, because CreateRecordFromPattern has already
  // registered the cells.
  item.FBounds = TcxRect{0, ATop, 0, ATop};
  item.FKind = TcxExportVisualItemKind::DataRow;
  item.FRef = ARecord;
  item.FColumn = shape;
  // Counted into DoExportCells' progress total.
  FRowItemCells += FRowCells.size();
  ++FRowItemCount;
  return true;
}

// Shapes are compared cell by cell, each cell by left, top, right and bottom; a shape that is a
// prefix of a longer one comes first, giving the strict order the map needs.
bool TcxGridTableViewExport::TRowShapeLess::operator()(const std::vector<TcxRect>& A,
                                                       const std::vector<TcxRect>& B) const {
  return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(),
                                      [](const TcxRect& a, const TcxRect& b) {
                                        return std::tie(a.Left, a.Top, a.Right, a.Bottom) <
                                               std::tie(b.Left, b.Top, b.Right, b.Bottom);
                                      });
}

bool TcxGridTableViewExport::CanExportVisualItem(const TcxExportVisualItem& AItem) const {
  // Slave is set on a merged-away cell. Hidden is set on that cell too, and on header cells when
  // the view's header is off.
  return !AItem.Slave() && !AItem.Hidden() && !AItem.FBounds.IsEmpty();
}

TcxExportRect TcxGridTableViewExport::ExportVisualItem(const TcxExportVisualItem& AItem,
                                                       const TcxExportRect& ASearchArea) {
  switch (AItem.FKind) {
    case TcxExportVisualItemKind::Background:
      // A background fill uses clBtnShadow with the view's grid lines as borders.
      return FillRealArea(AItem.FBounds, AItem.FStyle, clBtnShadow, FGridLines);
    case TcxExportVisualItemKind::Data:
    case TcxExportVisualItemKind::FooterData: return ExportDataVisualItem(AItem, ASearchArea);
    case TcxExportVisualItemKind::DataRow:
      // Its cells are written one by one (ExportDataRowCell), each with a range of its own.
      throw EInvalidOperation(u"A data row item is written cell by cell");
    case TcxExportVisualItemKind::Text: break;
  }
  // A text item writes its pooled text with no display format.
  return SetRealCellStyleAndValue(AItem.FBounds, ASearchArea, AItem.FStyle,
                                  Variant(FTexts[AItem.FRef]), u"");
}

TcxExportRect TcxGridTableViewExport::ExportDataRowCell(const TcxExportVisualItem& AItem,
                                                        size_t ACell,
                                                        const TcxExportRect& ASearchArea) {
  // The shape's cell, moved down to the row's top. FPatternStyles is indexed by cell because in
  // row mode every shape has one cell per pattern, in pattern order.
  const TcxRect bounds = FRowShapes[AItem.FColumn][ACell].Offset(0, AItem.FBounds.Top);
  // An empty cell returns an empty range, which marks nothing as covered.
  if (bounds.IsEmpty()) return TcxExportRect{};
  return SetRealCellStyleAndValueEx(bounds, ASearchArea, FPatternStyles[ACell],
                                    *FRecordsList[AItem.FRef], *FPatternsList[ACell].FColumn);
}

TcxExportRect TcxGridTableViewExport::ExportDataVisualItem(const TcxExportVisualItem& AItem,
                                                           const TcxExportRect& ASearchArea) {
  // A Data item reaches its record and column through its indexes; a footer item goes through
  // FFooterValues.
  if (AItem.FKind == TcxExportVisualItemKind::Data)
    return SetRealCellStyleAndValueEx(AItem.FBounds, ASearchArea, AItem.FStyle,
                                      *FRecordsList[AItem.FRef],
                                      *FPatternsList[AItem.FColumn].FColumn);
  const TcxExportFooterValue& footer = FFooterValues[AItem.FRef];
  // A summary with a text handler exports its displayed text, not its number; the text index comes
  // from the text item the footer cell started as.
  if (footer.FSummaryItem->HasTextHandler())
    return SetRealCellStyleAndValue(AItem.FBounds, ASearchArea, AItem.FStyle,
                                    Variant(FTexts[footer.FText]), u"");
  // Otherwise the numeric value is written with a number format built from the summary's format.
  return SetRealCellStyleAndValue(AItem.FBounds, ASearchArea, AItem.FStyle, footer.FValue,
                                  NumberDisplayFormat(footer.FValue, footer.FSummaryItem->Format));
}

// --- Header -----------------------------------------------------------------------------------

void TcxGridTableViewExport::CreateHeader(int& ATop, int&) {
  const TcxGridTableViewInfo& vi = ViewInfo();
  FRecordWidth = vi.DataWidth();
  // Header cells are processed even when the header is not shown, because the patterns taken from
  // them give each column's place in a record.
  const bool shown = vi.HeaderViewInfo.Visible && FGridView.OptionsView().Header;
  const int offset_y = ATop;
  // 32000 is a starting upper bound that the first cell's top replaces.
  int prev_top = 32000;
  for (int i = 0; i < vi.HeaderViewInfo.Count(); ++i) {
    const TcxGridColumnHeaderViewInfo& cell = vi.HeaderViewInfo.Items[size_t(i)];
    // The cell with the horizontal scrolling and the indicator taken out: the first visible
    // column starts at x = 0.
    const TcxRect r = vi.HeaderCellContentsBounds(i).Offset(0, offset_y);
    prev_top = std::min(prev_top, r.Top);
    const UString& text = IsBlank(cell.Text) ? cell.Column->AlternateCaption() : cell.Text;
    // When the header is not shown, only an empty rectangle is registered, keeping the header's
    // edges out of the scales; the item still stores its real bounds.
    TcxExportVisualItem& item =
        AddVisualItemEx(shown ? r : TcxRect{}, text, cell.Params, cell.AlignmentHorz, cxBordersAll,
                        clBtnShadow, false, true);
    item.FBounds = r;
    if (!FGridView.OptionsView().Header) item.FFlags |= TcxExportVisualItem::cxHidden;
    // top ends below the lowest header cell, and each cell becomes the pattern for its column.
    ATop = std::max(ATop, r.Bottom);
    FPatternsList.push_back(TcxExportPattern{r, cell.Column});
  }
  // With no header cells, the pattern band starts at top and has height 0.
  if (FPatternsList.empty()) prev_top = ATop;
  SetPatternsBounds(prev_top, ATop - prev_top);
  // Without a header the records start at 0, because the header takes no space.
  if (!FGridView.OptionsView().Header) ATop = 0;
}

void TcxGridTableViewExport::SetPatternsBounds(int ATop, int AHeight) {
  for (TcxExportPattern& pattern : FPatternsList) {
    // Patterns are made relative to the band's top and clipped to it: a pattern at 20..45 in a
    // band starting at 20 with height 20 becomes 0..20.
    pattern.FBounds = pattern.FBounds.Offset(0, -ATop);
    pattern.FBounds.Top = std::max(pattern.FBounds.Top, 0);
    pattern.FBounds.Bottom = std::min(pattern.FBounds.Bottom, AHeight);
  }
  // A zero-height band falls back to the view's data row height.
  FRecordHeight = AHeight != 0 ? AHeight : ViewInfo().DataRowHeight();
  FDefaultRowHeight = FRecordHeight;
}

void TcxGridTableViewExport::ScalePatterns(int ANewHeight, int AOldHeight) {
  // Each bound is divided by the old height and multiplied by the new line height: with old height
  // 20, new height 30 and one line, bounds 0 and 20 become 0 and 30.
  const int line = ANewHeight / FRecordRowCount;
  // An old height of 0 is treated as 1, so the division cannot be by zero.
  const int old = std::max(AOldHeight, 1);
  for (TcxExportPattern& pattern : FPatternsList) {
    pattern.FBounds.Top = line * (pattern.FBounds.Top / old);
    pattern.FBounds.Bottom = line * (pattern.FBounds.Bottom / old);
  }
  FRecordHeight = ANewHeight;
}

// --- Records ----------------------------------------------------------------------------------

void TcxGridTableViewExport::CreateContent(int& ATop, int& ALeft) {
  // One progress task per record.
  FProgressHelper->BeginStage(int(FRecordsList.size()));
  for (size_t i = 0; i < FRecordsList.size(); ++i) {
    ALeft = 0;
    // ALeft is reset for every record, because the indent cells set it.
    if (FRecordsList[i]->IsData()) AddDataRow(ATop, ALeft, uint32_t(i));
    else AddGroupRow(ATop, ALeft, uint32_t(i));
    // The lists of this grid show no group footers.
    FProgressHelper->SetTaskNumber(int(i) + 1);
  }
  FProgressHelper->EndStage();
}

void TcxGridTableViewExport::AddDataRow(int& ATop, int& ALeft, uint32_t ARecord) {
  const TcxCustomGridRecord& record = *FRecordsList[ARecord];
  const int height = FRecordHeight;
  // The record's data height in the view's layout (this grid shows no previews).
  const int data_height = ViewInfo().RowHeight(record.Index());
  {
    // The patterns are scaled back to the height held on entry when this block ends, even when
    // building the record raises, so the next record starts from the same patterns.
    TScopeExit restore_patterns([&] { ScalePatterns(height, FRecordHeight / FRecordRowCount); });
    FRecordHeight = data_height;
    // Fixed records get no indent cells and start at the left edge.
    if (!record.IsFixed())
      ALeft = AddIndents(ATop, FRecordHeight, &record, record.Expandable(), -1);
    // The patterns, laid out for the default row height, are scaled to this record's height.
    ScalePatterns(FRecordHeight, FDefaultRowHeight);
    CreateRecordFromPattern(ATop, ALeft, ARecord);
    ATop += FRecordHeight;
  }
}

void TcxGridTableViewExport::CreateRecordFromPattern(int ATop, int ALeft, uint32_t ARecord) {
  const TcxCustomGridRecord& record = *FRecordsList[ARecord];
  // Without a handler that picks a style per cell, a column's content parameters are the same
  // for every record: its style is made once.
  const bool per_cell = bool(FGridView.Styles().OnGetContentStyle);
  // The cached styles are reset when the pattern count changes; -1 marks a style not yet
  // registered.
  if (FPatternStyles.size() != FPatternsList.size())
    FPatternStyles.assign(FPatternsList.size(), -1);
  FRowCells.clear();
  for (size_t i = 0; i < FPatternsList.size(); ++i) {
    const TcxExportPattern& pattern = FPatternsList[i];
    TcxRect r = pattern.FBounds.Offset(0, ATop);
    // A cell starts no further left than the indent, so a pattern that ends before ALeft becomes
    // empty.
    r.Left = std::max(r.Left, ALeft);
    r.Right = std::max(r.Right, ALeft);
    int style = FPatternStyles[i];
    if (per_cell || style < 0) {
      style = RegisterStyle(GetContentParams(record, *pattern.FColumn, FGridLines, FGridLineColor));
      if (!per_cell) FPatternStyles[i] = style;
    }
    // In row mode the cells are kept relative to the row top, so equal rows at different heights
    // share one shape.
    if (FDataRowsAsItems) FRowCells.push_back(r.Offset(0, -ATop));
    else AddVisualDataItem(r, style, ARecord, uint16_t(i));
  }
  if (!FDataRowsAsItems) return;
  // A row shaped as the one before it has had the column edges of its cells registered with
  // that row: only the row edges are new.
  const bool same_shape = !FRowShapes.empty() && FRowShapes[FLastRowShape] == FRowCells;
  for (const TcxRect& cell : FRowCells) {
    if (same_shape) FAdapter->AddRangeVert(ATop + cell.Top, ATop + cell.Bottom);
    else FAdapter->AddBounds(cell.Offset(0, ATop));
  }
  // When the shape table is full, the same cells are stored as one item each with the styles
  // cached above; their bounds are already registered.
  if (!AddVisualDataRowItem(ATop, ARecord))
    for (size_t i = 0; i < FRowCells.size(); ++i)
      AddVisualDataItem(FRowCells[i].Offset(0, ATop), FPatternStyles[i], ARecord, uint16_t(i));
}

int TcxGridTableViewExport::AddIndents(int ATop, int ARowHeight, const TcxCustomGridRecord* ARow,
                                       bool AHasButton, int ALevel) {
  const TcxGridTableViewInfo& vi = ViewInfo();
  const TcxCustomGridRecord* deciding = ARow;
  // Level -1 means the record's parent level, or its own level when it has a button: a record at
  // level 2 with a button gets indent cells for levels 2, 1 and 0.
  if (ALevel == -1) ALevel = ARow->Level() - 1 + (AHasButton ? 1 : 0);
  while (ALevel >= 0 && ARow->Level() > ALevel) ARow = ARow->ParentRecord();
  const int indent = vi.IndentWidth();
  // The rightmost indent cell is at x = ALevel * indent; the loop moves it one indent left per
  // level.
  TcxRect r{ALevel * indent, ATop, (ALevel + 1) * indent, ATop + ARowHeight};
  // The view's indent sides leave out the top; the expand button keeps it.
  TcxBorders sides = vi.IndentSides(*deciding);
  // The button cell keeps the top side when the grid lines include it; the plain indent cells
  // never get a top border.
  if (FGridLines.Contains(bTop)) sides.Include(bTop);
  const TcxBorders cell_sides = sides - TcxBorders{bTop};
  for (int i = ALevel; i >= 0; --i) {
    // Only the cell at the record's button level shows the sign, on a button-face background;
    // sides outside the set get width 0.
    if (AHasButton && i == ALevel) {
      TcxCacheCellStyle style = DefaultCellStyle();
      style.BrushBkColor = ColorToRGB(clBtnFace);
      for (TcxBorder side : {bLeft, bTop, bRight, bBottom})
        style.Borders[side] = sides.Contains(side)
                                  ? TcxCellBorders{false, 1, ColorToRGB(FGridLineColor)}
                                  : TcxCellBorders{true, 0, style.Borders[side].Color};
      AddVisualItemEx(r, ARow->Expanded() ? u"-" : u"+", RegisterStyle(style), false);
    } else {
      // Other indent cells take the content style of a data row or the group style at that level.
      const TcxViewParams params = ARow->IsData() ? FGridView.GetContentParams(ARow, nullptr)
                                                  : FGridView.GetGroupParams(ARow, i);
      AddVisualItemEx(r, u"",
                      RegisterStyle(ViewParamsToExportStyle(params, FGridLineColor, cell_sides,
                                                            TcxAlignmentHorz::taLeftJustify)),
                      false);
    }
    ARow = ARow->ParentRecord();
    r = r.Offset(-indent, 0);
  }
  // The width used by the indents, where the record's cells start: level 2 with 20-pixel indents
  // gives 60.
  return (ALevel + 1) * indent;
}

void TcxGridTableViewExport::AddGroupRow(int& ATop, int&, uint32_t ARecord) {
  const TcxCustomGridRecord& row = *FRecordsList[ARecord];
  const int height = ViewInfo().RowHeight(row.Index());
  TcxRect r{0, ATop, FRecordWidth, ATop + height};
  // A group row spans from the end of its indents to the record width.
  r.Left = AddIndents(ATop, height, &row, true, -1);
  const TcxViewParams params = FGridView.GetGroupParams(&row, row.Level());
  // The background item comes first, with no borders; the text item on the same bounds adds the
  // grid lines and the group value.
  AddVisualItemEx(r, u"", params, TcxAlignmentHorz::taLeftJustify, TcxBorders{}, clDefault, true,
                  true);
  AddVisualItemEx(r, row.GroupValueText(), params, TcxAlignmentHorz::taLeftJustify, FGridLines,
                  FGridLineColor, false, true);
  ATop += height;
}

// --- Footer -----------------------------------------------------------------------------------

void TcxGridTableViewExport::CreateFooter(int& ATop, int& ALeft) {
  if (FGridView.OptionsView().Footer) AddFooterCells(ATop, ALeft);
}

void TcxGridTableViewExport::AddFooterCells(int& ATop, int& ALeft) {
  const TcxGridTableViewInfo& vi = ViewInfo();
  const TcxViewParams params = FGridView.GetFooterParams();
  FFooterHeight = vi.FooterViewInfo.LineHeight;
  // The band is as tall as the footer's rows: 2 rows of 18 pixels with no indent give a band 36
  // pixels high.
  const TcxRect band{ALeft, ATop, FRecordWidth,
                     ATop + vi.FooterViewInfo.RowCount * (FFooterHeight + cxGridFooterCellIndent)};
  // top moves below the band before its cells are added.
  ATop = band.Bottom;
  AddVisualItemEx(band, u"", params, TcxAlignmentHorz::taLeftJustify, TcxBorders{}, clDefault, true,
                  true);
  // The summary cells of the band, under their columns in the order of the headers.
  for (const TcxGridFooterCellViewInfo& cell : vi.CalculateFooterCells()) {
    // Footer cells come relative to the band's top and are clipped horizontally to the band.
    TcxRect r = cell.Bounds.Offset(0, band.Top);
    r.Left = std::max(r.Left, band.Left);
    r.Right = std::min(r.Right, band.Right);
    AddFooterCell(r.Inflate(-cxGridFooterCellIndent, -cxGridFooterCellIndent), cell);
  }
}

void TcxGridTableViewExport::AddFooterCell(const TcxRect& ABounds,
                                           const TcxGridFooterCellViewInfo& ACell) {
  TcxExportVisualItem& item =
      AddVisualItemEx(ABounds, ACell.Text, ACell.Params, ACell.AlignmentHorz, cxBordersAll,
                      FGridView.FooterSeparatorColor(), false, true);
  const Variant& value = ACell.Value;
  // Only with native format and a numeric or FMTBcd value does the cell become a FooterData item
  // carrying its value; otherwise it stays a text item.
  if (!FUseNativeFormat || !(value.IsNumeric() || value.VarType() == varFMTBcd)) return;
  TcxExportFooterValue footer;
  footer.FSummaryItem = ACell.SummaryItem;
  footer.FValue = value;
  // The text item's pool index is kept for summaries whose text handler decides what is shown.
  footer.FText = item.FRef;
  // The column's properties shape the value only when the summary has no format of its own.
  if (ACell.Column && ACell.SummaryItem->Format.empty())
    footer.FValue = CheckNativeValue(ACell.Column->GetProperties(), *ACell.Column, value);
  FFooterValues.push_back(std::move(footer));
  item.FKind = TcxExportVisualItemKind::FooterData;
  // From here the item points into FFooterValues instead of the text pool.
  item.FRef = uint32_t(FFooterValues.size() - 1);
}

// --- Cell merging -----------------------------------------------------------------------------

void TcxGridTableViewExport::MergeCells() {
  const TcxGridTableViewInfo& vi = ViewInfo();
  for (size_t p = 0; p < FPatternsList.size(); ++p) {
    const TcxGridColumn& column = *FPatternsList[p].FColumn;
    if (!column.Options.CellMerging) continue;
    TcxExportVisualItem* master = nullptr;
    for (TcxExportVisualItem& item : FVisualItemList) {
      // Only Data items of this column are merged; DoCreateExportCells keeps row mode off whenever
      // a column merges, so such cells are never inside row items.
      if (item.FKind != TcxExportVisualItemKind::Data || item.FColumn != p) continue;
      // A cell joins the run above it when it starts where the master ends, has the same
      // horizontal extent, and the view allows merging the two records; the master then grows over
      // it and the cell is hidden.
      if (master && master->FBounds.Bottom == item.FBounds.Top &&
          master->FBounds.Left == item.FBounds.Left &&
          master->FBounds.Right == item.FBounds.Right &&
          vi.CanMergeCells(column, *FRecordsList[master->FRef], *FRecordsList[item.FRef])) {
        master->FBounds.Bottom = item.FBounds.Bottom;
        item.FFlags |= TcxExportVisualItem::cxSlave | TcxExportVisualItem::cxHidden;
      } else {
        // Otherwise this cell starts a new run. No items are added during merging, so the master
        // pointer stays valid.
        master = &item;
      }
    }
  }
}

}  // namespace halvenk
