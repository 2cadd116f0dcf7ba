#include "platform/grid/cxGridTableView.h"

#include <algorithm>

#include "platform/grid/cxGrid.h"
#include "platform/grid/cxGridTableViewInfo.h"
#include "platform/grid/dxSkinSharp.h"
#include "platform/rtl/Exceptions.h"

namespace halvenk {

namespace {
constexpr size_t kChangeCount = size_t(TcxGridViewChange::gvcScrolled) + 1;
}

const char16_t* GridViewChangeName(TcxGridViewChange change) {
  switch (change) {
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
  return u"?";
}

TcxGridTableView::TcxGridTableView()
    : data_controller_(*this), view_data_(*this), controller_(*this), pending_(kChangeCount, false) {}

TcxGridTableView::~TcxGridTableView() {
  // Columns go first: their removal consults the view.
  listeners_.clear();
}

// --- columns ---------------------------------------------------------------------------------

TcxGridColumn& TcxGridTableView::AddColumn(UStringView name) {
  columns_.push_back(NewColumn());
  columns_.back()->Name = UString(name);
  data_controller_.ResolveBindings();
  LayoutChanged();
  return *columns_.back();
}

TcxGridColumn* TcxGridTableView::Columns(int index) const {
  if (index < 0 || index >= ColumnCount()) RaiseListIndexError(index);
  return columns_[size_t(index)].get();
}

TcxGridColumn* TcxGridTableView::FindColumnByName(UStringView name) const {
  for (const auto& c : columns_)
    if (AnsiSameText(c->Name, name)) return c.get();
  return nullptr;
}

TcxGridColumn* TcxGridTableView::FindColumnByFieldName(UStringView field_name) const {
  for (const auto& c : columns_)
    if (AnsiSameText(c->DataBinding().FieldName(), field_name)) return c.get();
  return nullptr;
}

void TcxGridTableView::DeleteColumn(TcxGridColumn* column) {
  auto it = std::find_if(columns_.begin(), columns_.end(),
                         [&](const auto& c) { return c.get() == column; });
  if (it == columns_.end()) return;
  BeginUpdate();
  bool grouped = column->GroupIndex() >= 0;
  sorted_.erase(std::remove(sorted_.begin(), sorted_.end(), column), sorted_.end());
  grouped_.erase(std::remove(grouped_.begin(), grouped_.end(), column), grouped_.end());
  for (size_t i = 0; i < grouped_.size(); ++i) grouped_[i]->group_index_ = int(i);
  data_controller_.ColumnRemoved(*column);
  if (grouped) data_controller_.regrouped_ = true;
  data_controller_.pending_ |= TcxGridDataController::kStructure;
  std::unique_ptr<TcxGridColumn> doomed = std::move(*it);
  columns_.erase(it);
  Notify(TcxGridViewChange::gvcLayout);
  EndUpdate();
}

int TcxGridTableView::VisibleColumnCount() const {
  int n = 0;
  for (const auto& c : columns_)
    if (c->IsShownInHeader()) ++n;
  return n;
}

TcxGridColumn* TcxGridTableView::VisibleColumns(int index) const {
  int n = 0;
  for (const auto& c : columns_)
    if (c->IsShownInHeader() && n++ == index) return c.get();
  RaiseListIndexError(index);
}

void TcxGridTableView::MoveColumn(TcxGridColumn& column, int new_index) {
  auto it = std::find_if(columns_.begin(), columns_.end(),
                         [&](const auto& c) { return c.get() == &column; });
  if (it == columns_.end()) return;
  new_index = std::clamp(new_index, 0, ColumnCount() - 1);
  int old_index = int(it - columns_.begin());
  if (old_index == new_index) return;
  std::unique_ptr<TcxGridColumn> moving = std::move(*it);
  columns_.erase(it);
  columns_.insert(columns_.begin() + new_index, std::move(moving));
  Notify(TcxGridViewChange::gvcLayout);
}

// --- sorting and grouping ----------------------------------------------------------------------

void TcxGridTableView::ColumnSortChanged(TcxGridColumn& column, TcxDataSortOrder order, bool add) {
  BeginUpdate();
  if (!add) {
    for (TcxGridColumn* c : sorted_)
      if (c != &column) c->sort_order_ = TcxDataSortOrder::soNone;
    sorted_.erase(std::remove_if(sorted_.begin(), sorted_.end(),
                                 [&](TcxGridColumn* c) { return c != &column; }),
                  sorted_.end());
  }
  column.sort_order_ = order;
  bool listed = std::find(sorted_.begin(), sorted_.end(), &column) != sorted_.end();
  if (column.GroupIndex() >= 0) {
    // A grouped column sorts its groups; it does not join the sort columns.
    if (listed) sorted_.erase(std::find(sorted_.begin(), sorted_.end(), &column));
    if (order == TcxDataSortOrder::soNone) column.sort_order_ = TcxDataSortOrder::soAscending;
  } else if (order == TcxDataSortOrder::soNone) {
    if (listed) sorted_.erase(std::find(sorted_.begin(), sorted_.end(), &column));
  } else if (!listed) {
    sorted_.push_back(&column);
  }
  data_controller_.pending_ |= TcxGridDataController::kStructure;
  Notify(TcxGridViewChange::gvcSorted);
  Notify(TcxGridViewChange::gvcLayout);
  EndUpdate();
}

void TcxGridTableView::ToggleSortOrder(TcxGridColumn& column, bool add) {
  if (!OptionsCustomize().ColumnSorting || !column.Options.Sorting) return;
  TcxDataSortOrder next = column.SortOrder() == TcxDataSortOrder::soAscending
                              ? TcxDataSortOrder::soDescending
                              : TcxDataSortOrder::soAscending;
  ColumnSortChanged(column, next, add);
}

void TcxGridTableView::ClearSorting(bool keep_grouped) {
  BeginUpdate();
  for (TcxGridColumn* c : sorted_) c->sort_order_ = TcxDataSortOrder::soNone;
  sorted_.clear();
  if (!keep_grouped)
    while (!grouped_.empty()) ColumnGroupChanged(*grouped_.back(), -1);
  data_controller_.pending_ |= TcxGridDataController::kStructure;
  Notify(TcxGridViewChange::gvcSorted);
  Notify(TcxGridViewChange::gvcLayout);
  EndUpdate();
}

void TcxGridTableView::ColumnGroupChanged(TcxGridColumn& column, int index) {
  BeginUpdate();
  auto it = std::find(grouped_.begin(), grouped_.end(), &column);
  bool was_grouped = it != grouped_.end();
  if (was_grouped) grouped_.erase(it);
  if (index < 0) {
    column.group_index_ = -1;
    if (was_grouped) column.sort_order_ = TcxDataSortOrder::soNone;
  } else {
    index = std::min(index, int(grouped_.size()));
    grouped_.insert(grouped_.begin() + index, &column);
    sorted_.erase(std::remove(sorted_.begin(), sorted_.end(), &column), sorted_.end());
    if (column.sort_order_ == TcxDataSortOrder::soNone) column.sort_order_ = TcxDataSortOrder::soAscending;
  }
  for (size_t i = 0; i < grouped_.size(); ++i) grouped_[i]->group_index_ = int(i);
  data_controller_.regrouped_ = true;
  data_controller_.pending_ |= TcxGridDataController::kStructure;
  Notify(TcxGridViewChange::gvcGrouped);
  Notify(TcxGridViewChange::gvcLayout);
  EndUpdate();
}

// --- look ------------------------------------------------------------------------------------

const TdxSkin& TcxGridTableView::Skin() const { return Grid() ? Grid()->Skin() : dxSkinSharp(); }

TFontDesc TcxGridTableView::Font() const { return Grid() ? Grid()->Font() : Skin().Font; }

namespace {

TcxViewParams ParamsOf(const TdxSkinElement& element, const TFontDesc& font) {
  TcxViewParams p;
  p.Color = element.Color;
  p.TextColor = element.TextColor;
  p.Font = font;
  p.Font.Style |= element.FontStyle;
  return p;
}

void ApplyStyle(TcxViewParams& p, const TcxStyle* style) {
  if (!style) return;
  if (style->Color != clDefault) p.Color = style->Color;
  if (style->TextColor != clDefault) p.TextColor = style->TextColor;
  if (style->Font) p.Font = *style->Font;
}

}  // namespace

TcxViewParams TcxGridTableView::GetViewParams(int style_index, const TcxCustomGridRecord* record,
                                              const TcxGridColumn* column) const {
  const TdxSkin& skin = Skin();
  const TFontDesc font = Font();
  TcxViewParams p;
  switch (style_index) {
    case vsBackground:
      p = ParamsOf(skin.Background, font);
      ApplyStyle(p, styles_.Background);
      break;
    case vsSelection:
      p = ParamsOf(skin.Selection, font);
      ApplyStyle(p, styles_.Selection);
      break;
    case vsInactive:
      p = ParamsOf(skin.InactiveSelection, font);
      ApplyStyle(p, styles_.Inactive);
      break;
    case vsFooter:
      p = ParamsOf(column ? skin.FooterCell : skin.Footer, font);
      ApplyStyle(p, styles_.Footer);
      break;
    case vsGroup:
      p = ParamsOf(skin.GroupRow, font);
      ApplyStyle(p, styles_.Group);
      break;
    case vsGroupByBox:
      p = ParamsOf(skin.GroupByBox, font);
      ApplyStyle(p, styles_.GroupByBox);
      break;
    case vsHeader:
      p = ParamsOf(skin.Header, font);
      ApplyStyle(p, styles_.Header);
      break;
    case vsIndicator:
      p = ParamsOf(skin.Indicator, font);
      ApplyStyle(p, styles_.Indicator);
      break;
    default: {
      // Content (and the kinds drawn like it): the background style first, then the content
      // style, then a style chosen for the cell.
      p = ParamsOf(skin.Content, font);
      ApplyStyle(p, styles_.Background);
      ApplyStyle(p, styles_.Content);
      if (styles_.OnGetContentStyle && (record || column)) {
        const TcxStyle* chosen = nullptr;
        styles_.OnGetContentStyle(record, column, chosen);
        ApplyStyle(p, chosen);
      }
      break;
    }
  }
  return p;
}

TcxViewParams TcxGridTableView::GetContentParams(const TcxCustomGridRecord* record,
                                                 const TcxGridColumn* column) const {
  return GetViewParams(vsContent, record, column);
}

TcxViewParams TcxGridTableView::GetGroupParams(const TcxCustomGridRecord* record, int) const {
  return GetViewParams(vsGroup, record, nullptr);
}

TcxViewParams TcxGridTableView::GetFooterParams(const TcxCustomGridRecord* record,
                                                const TcxGridColumn* column,
                                                const TcxGridTableSummaryItem*) const {
  return GetViewParams(vsFooter, record, column);
}

TcxViewParams TcxGridTableView::GetHeaderParams(const TcxGridColumn* column) const {
  return GetViewParams(vsHeader, nullptr, column);
}

TcxViewParams TcxGridTableView::GetSelectionParams(bool grid_has_focus) const {
  return GetViewParams(grid_has_focus ? vsSelection : vsInactive);
}

TColor TcxGridTableView::GridLineColor() const {
  return options_view_.GridLineColor == clDefault ? Skin().GridLineColor : options_view_.GridLineColor;
}

TColor TcxGridTableView::FooterSeparatorColor() const { return Skin().FooterSeparatorColor; }

// --- size and layout -------------------------------------------------------------------------

void TcxGridTableView::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == width_ && height == height_) return;
  BeginUpdate();
  width_ = width;
  height_ = height;
  Notify(TcxGridViewChange::gvcLayout);
  controller_.SetTopRowIndex(controller_.TopRowIndex());
  controller_.MakeFocusedRowVisible();
  EndUpdate();
}

const TcxGridTableViewInfo& TcxGridTableView::ViewInfo() const {
  if (!view_info_) view_info_ = std::make_unique<TcxGridTableViewInfo>(*this);
  // Options are plain structs that callers change directly: compare what the layout saw.
  if (!view_info_valid_ || !(seen_options_view_ == options_view_) ||
      !(seen_options_customize_ == options_customize_)) {
    seen_options_view_ = options_view_;
    seen_options_customize_ = options_customize_;
    view_info_valid_ = true;
    view_info_->Calculate();
  }
  return *view_info_;
}

void TcxGridTableView::LayoutChanged() { Notify(TcxGridViewChange::gvcLayout); }

// --- updates and listeners ---------------------------------------------------------------------

void TcxGridTableView::BeginUpdate() { ++update_count_; }

void TcxGridTableView::EndUpdate() {
  if (update_count_ <= 0) return;
  if (update_count_ == 1) data_controller_.ApplyPending();
  if (--update_count_ == 0) Flush();
}

void TcxGridTableView::RowsRebuilt(bool reset_focus) {
  view_data_.Rebuild();
  data_controller_.Summary().Invalidate();
  view_info_valid_ = false;
  controller_.RowsRebuilt(reset_focus);
  Notify(TcxGridViewChange::gvcSummary);
  Notify(TcxGridViewChange::gvcLayout);
}

void TcxGridTableView::Notify(TcxGridViewChange change) {
  view_info_valid_ = false;
  if (update_count_ > 0) {
    pending_[size_t(change)] = true;
    return;
  }
  std::vector<IcxGridViewListener*> copy = listeners_;
  for (IcxGridViewListener* l : copy)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
      l->GridViewChanged(*this, change);
}

void TcxGridTableView::Flush() {
  for (size_t i = 0; i < kChangeCount; ++i) {
    if (!pending_[i]) continue;
    pending_[i] = false;
    Notify(TcxGridViewChange(i));
  }
}

void TcxGridTableView::AddListener(IcxGridViewListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void TcxGridTableView::RemoveListener(IcxGridViewListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

}  // namespace halvenk
