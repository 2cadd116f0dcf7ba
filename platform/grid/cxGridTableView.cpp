/*
 * Holds a table view's columns, its data controller, view data, controller and listeners, along
 * with the lists of sorted and grouped columns. It works out drawing parameters by layering styles
 * over a skin, and builds the layout lazily through TcxGridTableViewInfo. Change notifications are
 * batched with an update count. When the outermost EndUpdate runs, the data controller first
 * applies its pending work, and the collected changes are then sent in enumeration order. Sorting,
 * grouping and column deletion all mark the data controller's structure as pending instead of
 * rebuilding rows at once.
 */
#include "platform/grid/cxGridTableView.h"

#include <algorithm>

#include "platform/grid/cxGrid.h"
#include "platform/grid/cxGridTableViewInfo.h"
#include "platform/grid/dxSkinSharp.h"
#include "platform/rtl/Exceptions.h"

namespace halvenk {

namespace {
// Assumes gvcScrolled is the last enumerator; FPending is indexed by enumerator value.
constexpr size_t kChangeCount = size_t(TcxGridViewChange::gvcScrolled) + 1;
}

const char16_t* GridViewChangeName(TcxGridViewChange AChange) {
  switch (AChange) {
    case TcxGridViewChange::gvcReloaded: return u"reloaded";
    case TcxGridViewChange::gvcFiltered: return u"filtered";
    case TcxGridViewChange::gvcSorted: return u"sorted";
    case TcxGridViewChange::gvcGrouped: return u"grouped";
    case TcxGridViewChange::gvcExpanded: return u"expanded";
    case TcxGridViewChange::gvcSummary: return u"summary";
    case TcxGridViewChange::gvcLayout: return u"layout";
    case TcxGridViewChange::gvcFocus: return u"focus";
    case TcxGridViewChange::gvcSelection: return u"selection";
    case TcxGridViewChange::gvcScrolled: return u"scrolled";
  }
  // Reached only for values outside the enumeration.
  return u"?";
}

TcxGridTableView::TcxGridTableView()
    : FDataController(*this), FViewData(*this), FController(*this), FPending(kChangeCount, false) {}

// Once the list is cleared, any Notify made while the members are destroyed reaches no listener.
TcxGridTableView::~TcxGridTableView() {
  // Columns go first: their removal consults the view.
  FListeners.clear();
}

// --- columns ---------------------------------------------------------------------------------

TcxGridColumn& TcxGridTableView::AddColumn(UStringView AName) {
  FColumns.push_back(NewColumn());
  FColumns.back()->Name = UString(AName);
  // Bindings are resolved again so that the new column can be bound to its field.
  FDataController.ResolveBindings();
  LayoutChanged();
  return *FColumns.back();
}

TcxGridColumn* TcxGridTableView::Columns(int AIndex) const {
  if (AIndex < 0 || AIndex >= ColumnCount()) RaiseListIndexError(AIndex);
  return FColumns[size_t(AIndex)].get();
}

TcxGridColumn* TcxGridTableView::FindColumnByName(UStringView AName) const {
  for (const auto& c : FColumns)
    if (AnsiSameText(c->Name, AName)) return c.get();
  return nullptr;
}

TcxGridColumn* TcxGridTableView::FindColumnByFieldName(UStringView AFieldName) const {
  for (const auto& c : FColumns)
    if (AnsiSameText(c->DataBinding().FieldName(), AFieldName)) return c.get();
  return nullptr;
}

// A pointer that is not among the columns is ignored. The column is removed from the sort and
// group lists, and group indexes are renumbered. Ownership moves into doomed, so the column is
// destroyed only when the function returns, after EndUpdate has applied the pending data work and
// sent the notifications.
void TcxGridTableView::DeleteColumn(TcxGridColumn* AColumn) {
  auto it = std::find_if(FColumns.begin(), FColumns.end(),
                         [&](const auto& c) { return c.get() == AColumn; });
  if (it == FColumns.end()) return;
  BeginUpdate();
  // Read before FGrouped is changed, to decide whether the rows must be regrouped.
  bool grouped = AColumn->GroupIndex() >= 0;
  FSorted.erase(std::remove(FSorted.begin(), FSorted.end(), AColumn), FSorted.end());
  FGrouped.erase(std::remove(FGrouped.begin(), FGrouped.end(), AColumn), FGrouped.end());
  for (size_t i = 0; i < FGrouped.size(); ++i) FGrouped[i]->FGroupIndex = int(i);
  FDataController.ColumnRemoved(*AColumn);
  if (grouped) FDataController.FRegrouped = true;
  FDataController.FPending |= TcxGridDataController::kStructure;
  std::unique_ptr<TcxGridColumn> doomed = std::move(*it);
  FColumns.erase(it);
  Notify(TcxGridViewChange::gvcLayout);
  EndUpdate();
}

int TcxGridTableView::VisibleColumnCount() const {
  int n = 0;
  for (const auto& c : FColumns)
    if (c->IsShownInHeader()) ++n;
  return n;
}

TcxGridColumn* TcxGridTableView::VisibleColumns(int AIndex) const {
  int n = 0;
  // Counts only columns shown in the header, so the index is over visible columns, not over
  // FColumns.
  for (const auto& c : FColumns)
    if (c->IsShownInHeader() && n++ == AIndex) return c.get();
  RaiseListIndexError(AIndex);
}

void TcxGridTableView::MoveColumn(TcxGridColumn& AColumn, int ANewIndex) {
  auto it = std::find_if(FColumns.begin(), FColumns.end(),
                         [&](const auto& c) { return c.get() == &AColumn; });
  if (it == FColumns.end()) return;
  // The target index refers to the list after removal. For example, moving column 0 of 4 to index
  // 2 leaves it third.
  ANewIndex = std::clamp(ANewIndex, 0, ColumnCount() - 1);
  int old_index = int(it - FColumns.begin());
  if (old_index == ANewIndex) return;
  std::unique_ptr<TcxGridColumn> moving = std::move(*it);
  FColumns.erase(it);
  FColumns.insert(FColumns.begin() + ANewIndex, std::move(moving));
  Notify(TcxGridViewChange::gvcLayout);
}

// --- sorting and grouping ----------------------------------------------------------------------

void TcxGridTableView::ColumnSortChanged(TcxGridColumn& AColumn, TcxDataSortOrder AOrder,
                                         bool AAdd) {
  // Without AAdd, every other sort column is reset to soNone and leaves the sort list. A grouped
  // column is kept out of FSorted, and soNone becomes ascending for it, because a group always has
  // an order.
  BeginUpdate();
  if (!AAdd) {
    for (TcxGridColumn* c : FSorted)
      if (c != &AColumn) c->FSortOrder = TcxDataSortOrder::soNone;
    FSorted.erase(std::remove_if(FSorted.begin(), FSorted.end(),
                                 [&](TcxGridColumn* c) { return c != &AColumn; }),
                  FSorted.end());
  }
  AColumn.FSortOrder = AOrder;
  bool listed = std::find(FSorted.begin(), FSorted.end(), &AColumn) != FSorted.end();
  if (AColumn.GroupIndex() >= 0) {
    // A grouped column sorts its groups; it does not join the sort columns.
    if (listed) FSorted.erase(std::find(FSorted.begin(), FSorted.end(), &AColumn));
    if (AOrder == TcxDataSortOrder::soNone) AColumn.FSortOrder = TcxDataSortOrder::soAscending;
  } else if (AOrder == TcxDataSortOrder::soNone) {
    if (listed) FSorted.erase(std::find(FSorted.begin(), FSorted.end(), &AColumn));
  } else if (!listed) {
    FSorted.push_back(&AColumn);
  }
  FDataController.FPending |= TcxGridDataController::kStructure;
  Notify(TcxGridViewChange::gvcSorted);
  Notify(TcxGridViewChange::gvcLayout);
  EndUpdate();
}

void TcxGridTableView::ToggleSortOrder(TcxGridColumn& AColumn, bool AAdd) {
  if (!OptionsCustomize().ColumnSorting || !AColumn.Options.Sorting) return;
  // Ascending becomes descending; descending and soNone both become ascending.
  TcxDataSortOrder next = AColumn.SortOrder() == TcxDataSortOrder::soAscending
                              ? TcxDataSortOrder::soDescending
                              : TcxDataSortOrder::soAscending;
  ColumnSortChanged(AColumn, next, AAdd);
}

void TcxGridTableView::ClearSorting(bool AKeepGrouped) {
  BeginUpdate();
  for (TcxGridColumn* c : FSorted) c->FSortOrder = TcxDataSortOrder::soNone;
  FSorted.clear();
  if (!AKeepGrouped)
    while (!FGrouped.empty()) ColumnGroupChanged(*FGrouped.back(), -1);
  FDataController.FPending |= TcxGridDataController::kStructure;
  Notify(TcxGridViewChange::gvcSorted);
  Notify(TcxGridViewChange::gvcLayout);
  EndUpdate();
}

// The column is taken out of the group list first, so regrouping it at a new index is a move. An
// index past the end appends it; for example, grouping C at 5 with [A, B] grouped gives index 2.
// Ungrouping clears the sort order only for a column that was grouped.
void TcxGridTableView::ColumnGroupChanged(TcxGridColumn& AColumn, int AIndex) {
  BeginUpdate();
  auto it = std::find(FGrouped.begin(), FGrouped.end(), &AColumn);
  bool was_grouped = it != FGrouped.end();
  if (was_grouped) FGrouped.erase(it);
  if (AIndex < 0) {
    AColumn.FGroupIndex = -1;
    if (was_grouped) AColumn.FSortOrder = TcxDataSortOrder::soNone;
  } else {
    AIndex = std::min(AIndex, int(FGrouped.size()));
    FGrouped.insert(FGrouped.begin() + AIndex, &AColumn);
    FSorted.erase(std::remove(FSorted.begin(), FSorted.end(), &AColumn), FSorted.end());
    if (AColumn.FSortOrder == TcxDataSortOrder::soNone)
      AColumn.FSortOrder = TcxDataSortOrder::soAscending;
  }
  // Every grouped column is renumbered so that GroupIndex matches its position in FGrouped.
  for (size_t i = 0; i < FGrouped.size(); ++i) FGrouped[i]->FGroupIndex = int(i);
  FDataController.FRegrouped = true;
  FDataController.FPending |= TcxGridDataController::kStructure;
  Notify(TcxGridViewChange::gvcGrouped);
  Notify(TcxGridViewChange::gvcLayout);
  EndUpdate();
}

// --- look ------------------------------------------------------------------------------------

const TdxSkin& TcxGridTableView::Skin() const { return Grid() ? Grid()->Skin() : dxSkinSharp(); }

// The grid's font is used when the view is inside a grid; otherwise the skin's font is used.
TFontDesc TcxGridTableView::Font() const { return Grid() ? Grid()->Font() : Skin().Font; }

namespace {

TcxViewParams ParamsOf(const TdxSkinElement& AElement, const TFontDesc& AFont) {
  TcxViewParams p;
  p.Color = AElement.Color;
  p.TextColor = AElement.TextColor;
  p.Font = AFont;
  // Skin font style bits are added to the base font's style, not put in its place.
  p.Font.Style |= AElement.FontStyle;
  return p;
}

// Color fields equal to clDefault leave the value below in place, while a style's font replaces
// the whole font.
void ApplyStyle(TcxViewParams& AParams, const TcxStyle* AStyle) {
  if (!AStyle) return;
  if (AStyle->Color != clDefault) AParams.Color = AStyle->Color;
  if (AStyle->TextColor != clDefault) AParams.TextColor = AStyle->TextColor;
  if (AStyle->Font) AParams.Font = *AStyle->Font;
}

}  // namespace

// Each kind starts from its skin element and then takes the view's matching style. A footer uses
// the FooterCell element when a column is given, and Footer otherwise.
TcxViewParams TcxGridTableView::GetViewParams(int AStyleIndex, const TcxCustomGridRecord* ARecord,
                                              const TcxGridColumn* AColumn) const {
  const TdxSkin& skin = Skin();
  const TFontDesc font = Font();
  TcxViewParams p;
  switch (AStyleIndex) {
    case vsBackground:
      p = ParamsOf(skin.Background, font);
      ApplyStyle(p, FStyles.Background);
      break;
    case vsSelection:
      p = ParamsOf(skin.Selection, font);
      ApplyStyle(p, FStyles.Selection);
      break;
    case vsInactive:
      p = ParamsOf(skin.InactiveSelection, font);
      ApplyStyle(p, FStyles.Inactive);
      break;
    case vsFooter:
      p = ParamsOf(AColumn ? skin.FooterCell : skin.Footer, font);
      ApplyStyle(p, FStyles.Footer);
      break;
    case vsGroup:
      p = ParamsOf(skin.GroupRow, font);
      ApplyStyle(p, FStyles.Group);
      break;
    case vsGroupByBox:
      p = ParamsOf(skin.GroupByBox, font);
      ApplyStyle(p, FStyles.GroupByBox);
      break;
    case vsHeader:
      p = ParamsOf(skin.Header, font);
      ApplyStyle(p, FStyles.Header);
      break;
    case vsIndicator:
      p = ParamsOf(skin.Indicator, font);
      ApplyStyle(p, FStyles.Indicator);
      break;
    default: {
      // Content (and the kinds drawn like it): the background style first, then the content
      // style, then a style chosen for the cell.
      p = ParamsOf(skin.Content, font);
      ApplyStyle(p, FStyles.Background);
      ApplyStyle(p, FStyles.Content);
      // The per-cell event is asked only when a record or column is given. If it leaves chosen as
      // nullptr, the params stay as they are.
      if (FStyles.OnGetContentStyle && (ARecord || AColumn)) {
        const TcxStyle* chosen = nullptr;
        FStyles.OnGetContentStyle(ARecord, AColumn, chosen);
        ApplyStyle(p, chosen);
      }
      break;
    }
  }
  return p;
}

TcxViewParams TcxGridTableView::GetContentParams(const TcxCustomGridRecord* ARecord,
                                                 const TcxGridColumn* AColumn) const {
  return GetViewParams(vsContent, ARecord, AColumn);
}

TcxViewParams TcxGridTableView::GetGroupParams(const TcxCustomGridRecord* ARecord, int) const {
  return GetViewParams(vsGroup, ARecord, nullptr);
}

TcxViewParams TcxGridTableView::GetFooterParams(const TcxCustomGridRecord* ARecord,
                                                const TcxGridColumn* AColumn,
                                                const TcxGridTableSummaryItem*) const {
  return GetViewParams(vsFooter, ARecord, AColumn);
}

TcxViewParams TcxGridTableView::GetHeaderParams(const TcxGridColumn* AColumn) const {
  return GetViewParams(vsHeader, nullptr, AColumn);
}

TcxViewParams TcxGridTableView::GetSelectionParams(bool AGridHasFocus) const {
  return GetViewParams(AGridHasFocus ? vsSelection : vsInactive);
}

TColor TcxGridTableView::GridLineColor() const {
  // clDefault in the options means the skin's grid line color is used.
  return FOptionsView.GridLineColor == clDefault ? Skin().GridLineColor
                                                 : FOptionsView.GridLineColor;
}

TColor TcxGridTableView::FooterSeparatorColor() const { return Skin().FooterSeparatorColor; }

// --- size and layout -------------------------------------------------------------------------

void TcxGridTableView::SetSize(int AWidth, int AHeight) {
  // Negative sizes become 0. Inside the update, the top row is clamped again and the focused row
  // is scrolled into view, and all the resulting notifications go out together.
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (AWidth == FWidth && AHeight == FHeight) return;
  BeginUpdate();
  FWidth = AWidth;
  FHeight = AHeight;
  Notify(TcxGridViewChange::gvcLayout);
  FController.SetTopRowIndex(FController.TopRowIndex());
  FController.MakeFocusedRowVisible();
  EndUpdate();
}

// Created on first use. It is recalculated when the layout was invalidated or when either option
// struct differs from the copy saved at the last calculation.
const TcxGridTableViewInfo& TcxGridTableView::ViewInfo() const {
  if (!FViewInfo) FViewInfo = std::make_unique<TcxGridTableViewInfo>(*this);
  // Options are plain structs that callers change directly: compare what the layout saw.
  if (!FViewInfoValid || !(FSeenOptionsView == FOptionsView) ||
      !(FSeenOptionsCustomize == FOptionsCustomize)) {
    FSeenOptionsView = FOptionsView;
    FSeenOptionsCustomize = FOptionsCustomize;
    FViewInfoValid = true;
    FViewInfo->Calculate();
  }
  return *FViewInfo;
}

void TcxGridTableView::LayoutChanged() { Notify(TcxGridViewChange::gvcLayout); }

// --- updates and listeners ---------------------------------------------------------------------

void TcxGridTableView::BeginUpdate() { ++FUpdateCount; }

void TcxGridTableView::EndUpdate() {
  // A call without a matching BeginUpdate is ignored.
  if (FUpdateCount <= 0) return;
  // Pending data work runs while the count is still 1, so every Notify it makes is deferred and
  // sent by the Flush below.
  if (FUpdateCount == 1) FDataController.ApplyPending();
  if (--FUpdateCount == 0) Flush();
}

// The rows are rebuilt first, then the summary caches are dropped and the layout marked invalid.
// Only after that is the controller asked to place the focus, so its MaxTopRowIndex read
// recalculates against the new rows.
void TcxGridTableView::RowsRebuilt(bool AResetFocus) {
  FViewData.Rebuild();
  FDataController.Summary().Invalidate();
  FViewInfoValid = false;
  FController.RowsRebuilt(AResetFocus);
  Notify(TcxGridViewChange::gvcSummary);
  Notify(TcxGridViewChange::gvcLayout);
}

void TcxGridTableView::Notify(TcxGridViewChange AChange) {
  // Any change makes the layout invalid, including a change that is deferred.
  FViewInfoValid = false;
  if (FUpdateCount > 0) {
    FPending[size_t(AChange)] = true;
    return;
  }
  // Dispatch runs over a copy, so listeners may add or remove listeners during it. A listener
  // removed mid-dispatch is skipped, and one added mid-dispatch does not get this change.
  std::vector<IcxGridViewListener*> copy = FListeners;
  for (IcxGridViewListener* l : copy)
    if (std::find(FListeners.begin(), FListeners.end(), l) != FListeners.end())
      l->GridViewChanged(*this, AChange);
}

// Each flag is cleared before its Notify, and because the update count is 0 at this point, each
// change is delivered at once in enumeration order.
void TcxGridTableView::Flush() {
  for (size_t i = 0; i < kChangeCount; ++i) {
    if (!FPending[i]) continue;
    FPending[i] = false;
    Notify(TcxGridViewChange(i));
  }
}

void TcxGridTableView::AddListener(IcxGridViewListener* AListener) {
  // Adding a listener that is already registered has no effect.
  if (std::find(FListeners.begin(), FListeners.end(), AListener) == FListeners.end())
    FListeners.push_back(AListener);
}

void TcxGridTableView::RemoveListener(IcxGridViewListener* AListener) {
  FListeners.erase(std::remove(FListeners.begin(), FListeners.end(), AListener), FListeners.end());
}

}  // namespace halvenk
