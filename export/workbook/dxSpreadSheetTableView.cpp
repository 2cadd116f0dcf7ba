/*
 * Implements a sheet's view options, the base view with its caption, visibility and change
 * batching, and the table view with its rows, columns, cells, merged cells and cached dimensions.
 * It also implements the pack pass that drops redundant items. Changes flow upward: options and
 * items call the view's AddChanges, which collects them in FChanges and, outside a
 * BeginUpdate/EndUpdate pair, runs ProcessChanges, passing only some kinds on to the owning
 * spreadsheet. GetDimensions caches the used area while FDimensionsValid holds. Pack runs
 * PackCells, then PackRows, then PackColumns: a row can go only once its cells are gone, and a
 * column only when no remaining cell uses it.
 */
#include "export/workbook/dxSpreadSheetTableView.h"

#include <algorithm>
#include <vector>

#include "export/workbook/dxSpreadSheetCore.h"
#include "platform/rtl/Format.h"

namespace halvenk {

// --- TdxSpreadSheetTableViewOptions ------------------------------------------------------

void TdxSpreadSheetTableViewOptions::Changed(TdxSpreadSheetChanges AChanges) {
  // Options have no lock of their own; their changes join the view's batch.
  FView.AddChanges(AChanges);
}

// Each setter names the changes it causes. Zoom and scroll bars affect only layout and do not add
// sscModified, while grid lines, headers and default sizes do.
void TdxSpreadSheetTableViewOptions::SetDefaultColumnWidth(int AValue) {
  Assign(FDefaultColumnWidth, AValue, {sscLayout, sscModified});
}
void TdxSpreadSheetTableViewOptions::SetDefaultRowHeight(int AValue) {
  Assign(FDefaultRowHeight, AValue, {sscLayout, sscModified});
}
void TdxSpreadSheetTableViewOptions::SetZoomFactor(int AValue) {
  Assign(FZoomFactor, AValue, {sscZoom, sscLayout});
}
void TdxSpreadSheetTableViewOptions::SetGridLines(TdxDefaultBoolean AValue) {
  Assign(FGridLines, AValue, {sscLayout, sscModified});
}
void TdxSpreadSheetTableViewOptions::SetHeaders(TdxDefaultBoolean AValue) {
  Assign(FHeaders, AValue, {sscLayout, sscModified});
}
void TdxSpreadSheetTableViewOptions::SetHorizontalScrollBar(TdxDefaultBoolean AValue) {
  Assign(FHorizontalScrollBar, AValue, {sscLayout});
}
void TdxSpreadSheetTableViewOptions::SetVerticalScrollBar(TdxDefaultBoolean AValue) {
  Assign(FVerticalScrollBar, AValue, {sscLayout});
}
// sscBiDiMode is among the kinds ProcessChanges forwards to the spreadsheet.
void TdxSpreadSheetTableViewOptions::SetRightToLeftLayout(TdxDefaultBoolean AValue) {
  Assign(FRightToLeftLayout, AValue, {sscLayout, sscBiDiMode, sscModified});
}
// Showing formulas or zero values changes what cells display, hence sscData as well as layout.
void TdxSpreadSheetTableViewOptions::SetShowFormulas(TdxDefaultBoolean AValue) {
  Assign(FShowFormulas, AValue, {sscData, sscLayout, sscModified});
}
void TdxSpreadSheetTableViewOptions::SetZeroValues(TdxDefaultBoolean AValue) {
  Assign(FZeroValues, AValue, {sscData, sscLayout, sscModified});
}

bool TdxSpreadSheetTableViewOptions::ActualGridLines() const {
  // The sheet's own setting is resolved against the spreadsheet-wide OptionsView value passed as
  // the second argument.
  return dxDefaultBooleanToBoolean(FGridLines, FView.SpreadSheet().OptionsView().GridLines());
}
bool TdxSpreadSheetTableViewOptions::ActualHeaders() const {
  return dxDefaultBooleanToBoolean(FHeaders, FView.SpreadSheet().OptionsView().Headers());
}
bool TdxSpreadSheetTableViewOptions::ActualHorizontalScrollBar() const {
  return dxDefaultBooleanToBoolean(FHorizontalScrollBar,
                                   FView.SpreadSheet().OptionsView().HorizontalScrollBar());
}
bool TdxSpreadSheetTableViewOptions::ActualVerticalScrollBar() const {
  return dxDefaultBooleanToBoolean(FVerticalScrollBar,
                                   FView.SpreadSheet().OptionsView().VerticalScrollBar());
}
bool TdxSpreadSheetTableViewOptions::ActualRightToLeftLayout() const {
  // Right-to-left has no spreadsheet-wide setting here, so false is passed in its place.
  return dxDefaultBooleanToBoolean(FRightToLeftLayout, false);
}
bool TdxSpreadSheetTableViewOptions::ActualShowFormulas() const {
  return dxDefaultBooleanToBoolean(FShowFormulas, FView.SpreadSheet().OptionsView().ShowFormulas());
}
bool TdxSpreadSheetTableViewOptions::ActualZeroValues() const {
  return dxDefaultBooleanToBoolean(FZeroValues, FView.SpreadSheet().OptionsView().ZeroValues());
}

// --- TdxSpreadSheetCustomView ------------------------------------------------------------

TdxSpreadSheetCustomView::TdxSpreadSheetCustomView(TdxCustomSpreadSheet& AOwner)
    : FOwner(AOwner), FOptions(*this) {}

TdxSpreadSheetCustomView::~TdxSpreadSheetCustomView() = default;

// The position is asked of the owner on each call rather than stored.
int TdxSpreadSheetCustomView::Index() const { return FOwner.IndexOfSheet(*this); }

UString TdxSpreadSheetCustomView::RepairCaption(UStringView AValue) {
  UString text(AValue);
  // Each listed character is replaced with a space rather than removed, so "a/b:c" becomes "a b c"
  // and the length is kept.
  for (char16_t& c : text) switch (c) {
      case 0:
      case 3:
      case u'*':
      case u'/':
      case u':':
      case u'?':
      case u'[':
      case u'\\':
      case u']': c = u' '; break;
      default: break;
    }
  // The caption is cut to the maximum length after replacement and before the apostrophes are
  // trimmed.
  if (text.size() > size_t(dxSpreadSheetMaxCaptionLength))
    text.resize(dxSpreadSheetMaxCaptionLength);
  // Only leading and trailing apostrophes are trimmed. "'Q1'" becomes "Q1", and a text made only
  // of apostrophes becomes empty, which SetCaption then rejects.
  size_t first = text.find_first_not_of(u'\'');
  if (first == UString::npos) return UString();
  size_t last = text.find_last_not_of(u'\'');
  return text.substr(first, last - first + 1);
}

void TdxSpreadSheetCustomView::SetCaption(UStringView AValue) {
  UString caption = RepairCaption(AValue);
  // The comparison ignores case, so renaming "Sheet1" to "SHEET1" counts as no change and keeps
  // the old spelling.
  if (AnsiSameText(caption, FCaption)) return;
  // A name that cannot be written leaves the previous caption: an empty one, or one that
  // another sheet of the workbook has (a workbook's sheet names are unique ignoring case).
  if (caption.empty()) throw EdxSpreadSheetError(u"A sheet name cannot be empty");
  // The lookup uses the repaired caption, so "a/b" clashes with an existing sheet named "a:b",
  // since both become "a b".
  TdxSpreadSheetCustomView* other = FOwner.GetSheetByCaption(caption);
  if (other && other != this)
    throw EdxSpreadSheetError(Format(u"A sheet named \"%s\" already exists", {caption}));
  FCaption = std::move(caption);
  AddChanges({sscLayout, sscModified});
}

void TdxSpreadSheetCustomView::SetVisible(bool AValue) {
  if (FVisible == AValue) return;
  FVisible = AValue;
  AddChanges({sscLayout, sscModified});
}

void TdxSpreadSheetCustomView::BeginUpdate() { ++FLockCount; }

// An EndUpdate with no matching BeginUpdate is ignored. The outermost one flushes only when
// something was collected.
void TdxSpreadSheetCustomView::EndUpdate() {
  if (FLockCount == 0) return;
  if (--FLockCount == 0 && !FChanges.Empty()) ProcessChanges();
}

void TdxSpreadSheetCustomView::AddChanges(TdxSpreadSheetChanges AChanges) {
  FChanges |= AChanges;
  // Outside an update each call is processed at once. Inside one, changes merge into a set, so
  // many layout changes are handled once.
  if (FLockCount == 0) ProcessChanges();
}

void TdxSpreadSheetCustomView::ProcessChanges() {
  // FChanges is reset before DoProcessChanges, so changes added while handling are collected
  // afresh instead of being wiped afterwards.
  TdxSpreadSheetChanges changes = FChanges;
  FChanges = {};
  DoProcessChanges(changes);
  // Only data, style, modified and bidi changes reach the spreadsheet; layout, zoom and dimension
  // changes stay with the sheet. Example: {sscLayout, sscModified} forwards just {sscModified}.
  TdxSpreadSheetChanges forwarded =
      changes & TdxSpreadSheetChanges{sscData, sscStyle, sscModified, sscBiDiMode};
  if (!forwarded.Empty()) FOwner.AddChanges(forwarded);
}

void TdxSpreadSheetCustomView::DoProcessChanges(TdxSpreadSheetChanges) {}

// --- TdxSpreadSheetTableViewSelection ----------------------------------------------------

TdxSpreadSheetTableViewSelection::TdxSpreadSheetTableViewSelection() { SetFocused(0, 0); }

// Clearing the areas leaves the focused row and column unchanged.
void TdxSpreadSheetTableViewSelection::Clear() { FAreas.clear(); }

void TdxSpreadSheetTableViewSelection::Add(const TdxSpreadSheetArea& AArea) {
  FAreas.push_back(AArea);
}

void TdxSpreadSheetTableViewSelection::SetFocused(int ARow, int AColumn) {
  // Make takes the column before the row, so the area covers just the focused cell. Focusing
  // replaces every existing area.
  FAreas.assign(1, TdxSpreadSheetArea::Make(AColumn, ARow, AColumn, ARow));
  FFocusedRow = ARow;
  FFocusedColumn = AColumn;
}

// --- TdxSpreadSheetTableView -------------------------------------------------------------

namespace {
// The default rows factory, for views that need no derived row class.
std::unique_ptr<TdxSpreadSheetTableRows> CreateTableRows(TdxSpreadSheetTableView& AView) {
  return std::make_unique<TdxSpreadSheetTableRows>(AView);
}
}  // namespace

TdxSpreadSheetTableView::TdxSpreadSheetTableView(TdxCustomSpreadSheet& AOwner)
    : TdxSpreadSheetTableView(AOwner, &CreateTableRows) {}

TdxSpreadSheetTableView::TdxSpreadSheetTableView(TdxCustomSpreadSheet& AOwner,
                                                 TdxSpreadSheetTableRowsClass ARowsClass)
    : TdxSpreadSheetCustomView(AOwner) {
  FColumns = std::make_unique<TdxSpreadSheetTableColumns>(*this);
  // The rows list comes from the factory, so a derived view can supply its own row class and,
  // through NewCell, its own cells.
  FRows = ARowsClass(*this);
  // The callback carries this view as context, so any change to the merged cells marks its
  // dimensions stale.
  FMergedCells.SetOnChange(&MergedCellsChanged, this);
}

TdxSpreadSheetTableView::~TdxSpreadSheetTableView() {
  // Cells go with their rows; they need the pool and the display cache while they go.
  FMergedCells.SetOnChange(nullptr, nullptr);
  // Rows go explicitly before columns and before the view's remaining members.
  FRows.reset();
  FColumns.reset();
}

void TdxSpreadSheetTableView::MergedCellsChanged(void* AView) {
  // A static trampoline that turns the context pointer back into the view.
  static_cast<TdxSpreadSheetTableView*>(AView)->DimensionsChanged();
}

TdxSpreadSheetArea TdxSpreadSheetTableView::GetDimensions() const {
  if (FDimensionsValid) return FDimensions;
  // The area starts at 0,0, so an empty sheet reports just the first cell.
  TdxSpreadSheetArea d = TdxSpreadSheetArea::Make(0, 0, 0, 0);
  // Rows are sorted by index, so the last row gives the bottom even when it holds no cells.
  if (const TdxSpreadSheetTableRow* last = FRows->GetLast()) d.Bottom = last->Index();
  for (const TdxDynamicListItem* item : *FRows) {
    const auto* row = static_cast<const TdxSpreadSheetTableRow*>(item);
    // Cells are linked in column order, so each row's last cell is its rightmost.
    if (const TdxSpreadSheetCell* cell = row->Cells().Last())
      d.Right = std::max(d.Right, cell->GetColumnIndex());
  }
  TdxSpreadSheetArea merged;
  // Merged areas can reach past any cell. Merging B2:D5 with only B2 filled raises Right to 3 and
  // Bottom to 4 (zero-based).
  if (FMergedCells.GetBounds(merged)) {
    d.Right = std::max(d.Right, merged.Right);
    d.Bottom = std::max(d.Bottom, merged.Bottom);
  }
  FDimensions = d;
  FDimensionsValid = true;
  return d;
}

void TdxSpreadSheetTableView::FreezePanes(int ARow, int AColumn) {
  // Values below -1 become -1, and values past the last index become that index: FreezePanes(-5,
  // 20000) stores -1 and 16383.
  int row = std::clamp(ARow, -1, dxSpreadSheetMaxRowIndex);
  int column = std::clamp(AColumn, -1, dxSpreadSheetMaxColumnIndex);
  if (row == FFrozenRow && column == FFrozenColumn) return;
  FFrozenRow = row;
  FFrozenColumn = column;
  AddChanges({sscLayout});
}

TdxSpreadSheetCell* TdxSpreadSheetTableView::CreateCell(int ARow, int AColumn) {
  // The row is created first, then the cell; both calls reuse existing items.
  return FRows->CreateItem(ARow)->CreateCell(AColumn);
}

TdxSpreadSheetCell* TdxSpreadSheetTableView::GetCell(int ARow, int AColumn) const {
  const TdxSpreadSheetTableRow* row = FRows->GetItem(ARow);
  // A lookup only: nothing is created for a missing row or cell.
  return row ? row->GetCell(AColumn) : nullptr;
}

void TdxSpreadSheetTableView::DeleteAllCells() {
  // One update lock wraps the whole clear, so the collected changes are processed once. Row and
  // column items keep their sizes and styles.
  BeginUpdate();
  for (TdxDynamicListItem* item : *FRows)
    static_cast<TdxSpreadSheetTableRow*>(item)->Cells().Clear();
  FDisplayValues.clear();
  FMergedCells.Clear();
  FRows->Groups().Clear();
  FColumns->Groups().Clear();
  DimensionsChanged();
  AddChanges({sscData, sscLayout});
  EndUpdate();
}

void TdxSpreadSheetTableView::Pack() { TdxSpreadSheetTableViewPackHelper(*this).Pack(); }

// The callback receives rows done so far and the row count for progress.
void TdxSpreadSheetTableView::Pack(const std::function<void(int ADone, int ACount)>& AOnRowDone) {
  TdxSpreadSheetTableViewPackHelper(*this, AOnRowDone).Pack();
}

void TdxSpreadSheetTableView::DoProcessChanges(TdxSpreadSheetChanges AChanges) {
  if (AChanges.Contains(sscDimension)) DimensionsChanged();
}

// --- TdxSpreadSheetTableViewPackHelper ---------------------------------------------------

void TdxSpreadSheetTableViewPackHelper::Pack() {
  PackCells();
  PackRows();
  PackColumns();
  FView.DimensionsChanged();
  TdxSpreadSheetChanges changes{sscLayout};
  // Layout is always reported; sscData only when some cell was actually removed.
  if (FDeletedCells > 0) changes.Include(sscData);
  FView.AddChanges(changes);
}

void TdxSpreadSheetTableViewPackHelper::PackCells() {
  using P = TdxSpreadSheetCellPool;
  TdxSpreadSheetCellStyleHandle* def = FView.SpreadSheet().CellStyles().DefaultStyle();
  const TdxSpreadSheetTableColumns& columns = FView.Columns();
  const TdxSpreadSheetMergedCellList& merged = FView.MergedCells();
  // The count is the used area's height, not the number of row items. With rows at 0 and 999 the
  // callback sees (0, 1000) and then (1, 1000). Without a callback the dimensions are not computed
  // at all.
  const int row_count = FOnRowDone ? FView.GetDimensions().Bottom + 1 : 0;
  int rows_done = 0;
  for (TdxDynamicListItem* item : FView.Rows()) {
    // Progress is reported before each row is handled.
    if (FOnRowDone) FOnRowDone(rows_done++, row_count);
    auto* row = static_cast<TdxSpreadSheetTableRow*>(item);
    TdxSpreadSheetTableRowCells& cells = row->Cells();
    TdxSpreadSheetCellStyleHandle* r = row->GetStyleHandle();
    uint32_t prev = P::None;
    uint32_t slot = cells.FFirst;
    while (slot != P::None) {
      TdxSpreadSheetCell* cell = cells.FPool->At(slot);
      // The next slot is read before any deletion, because DeleteAfter unlinks the current cell.
      uint32_t next = cell->FNext;
      bool remove = false;
      // Only blank cells outside every merged area are candidates; a blank inside a merge is kept.
      if (cell->DataType() == cdtBlank && !merged.FindCell(row->Index(), cell->GetColumnIndex())) {
        const TdxSpreadSheetTableColumn* column = columns.GetItem(cell->GetColumnIndex());
        TdxSpreadSheetCellStyleHandle* c = column ? column->GetStyleHandle() : def;
        TdxSpreadSheetCellStyleHandle* s = cell->GetStyleHandle();
        // A blank cell goes when its style equals what a recreated cell would get. Row S, cell S:
        // removed. Row default, column T, cell T: removed. Row default, column T, cell default:
        // kept, because a new cell there would take T. Row and column both default (or no column
        // item) with a default cell: removed.
        remove = (s == r && !(r == def && c != def)) || (s == c && r == def);
      }
      if (remove) {
        // With prev at None this unlinks the head. prev stays put after a deletion, so the next
        // deletion still names the right predecessor.
        cells.DeleteAfter(prev);
        ++FDeletedCells;
      } else {
        prev = slot;
      }
      slot = next;
    }
  }
}

namespace {
bool IsEmptyItem(const TdxSpreadSheetTableItem& AItem, TdxSpreadSheetCellStyleHandle* ADefault) {
  // FIsCustomSize is not consulted: only default size, visibility and the default style count.
  return AItem.FDefaultSize && AItem.FVisible && AItem.GetStyleHandle() == ADefault;
}
}  // namespace

void TdxSpreadSheetTableViewPackHelper::PackRows() {
  TdxSpreadSheetCellStyleHandle* def = FView.SpreadSheet().CellStyles().DefaultStyle();
  // Runs after PackCells, so rows whose cells were all just removed can go too.
  FDeletedRows = FView.Rows().DeleteIf([def](TdxDynamicListItem* AItem) {
    auto* row = static_cast<TdxSpreadSheetTableRow*>(AItem);
    return IsEmptyItem(*row, def) && row->Cells().Count() == 0;
  });
}

void TdxSpreadSheetTableViewPackHelper::PackColumns() {
  TdxSpreadSheetCellStyleHandle* def = FView.SpreadSheet().CellStyles().DefaultStyle();
  // Columns that hold a cell in some row of the used range (every remaining row lies in it).
  std::vector<bool> used(size_t(dxSpreadSheetMaxColumnCount), false);
  for (TdxDynamicListItem* item : FView.Rows())
    for (TdxSpreadSheetCell* cell : static_cast<TdxSpreadSheetTableRow*>(item)->Cells())
      used[size_t(cell->GetColumnIndex())] = true;
  FDeletedColumns = FView.Columns().DeleteIf([&](TdxDynamicListItem* AItem) {
    auto* column = static_cast<TdxSpreadSheetTableColumn*>(AItem);
    // A column that still has a cell in any remaining row stays, even when it is otherwise empty.
    return IsEmptyItem(*column, def) && !used[size_t(column->Index())];
  });
}

}  // namespace halvenk
