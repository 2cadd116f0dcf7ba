#include "platform/grid/cxGridDataController.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_set>

#include "platform/grid/cxGridColumn.h"
#include "platform/grid/cxGridFieldKeys.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace halvenk {

TcxGridDataController::TcxGridDataController(TcxGridTableView& view)
    : view_(view), summary_(*this) {}

TcxGridDataController::~TcxGridDataController() {
  if (data_source_) data_source_->RemoveObserver(this);
}

IDataSet* TcxGridDataController::DataSet() const {
  return data_source_ ? data_source_->DataSet() : nullptr;
}

void TcxGridDataController::SetDataSource(TDataSource* source) {
  if (source == data_source_) return;
  if (data_source_) data_source_->RemoveObserver(this);
  data_source_ = source;
  if (data_source_) data_source_->AddObserver(this);
  Need(kReload);
}

void TcxGridDataController::DataSetEvent(IDataSet& dataset, TDataEvent event) {
  switch (event) {
    case TDataEvent::deOpened:
    case TDataEvent::deClosed:
    case TDataEvent::deDataChanged:
      Need(kReload);
      break;
    case TDataEvent::deRecordChanged:
      if (!syncing_position_) view_.Controller().DataSetMoved(dataset.CurrentRecord());
      break;
  }
}

void TcxGridDataController::SetGridMode(bool value) { grid_mode_ = value; }

void TcxGridDataController::SaveDataSetPos() {
  IDataSet* ds = DataSet();
  saved_position_ = ds && ds->Active() ? ds->CurrentRecord() : -1;
}

void TcxGridDataController::RestoreDataSetPos() {
  IDataSet* ds = DataSet();
  if (ds && ds->Active() && saved_position_ >= 0 && saved_position_ < ds->RecordCount())
    ds->SetCurrentRecord(saved_position_);
}

void TcxGridDataController::SetCurrentRecordOfDataSet(int record_index) {
  IDataSet* ds = DataSet();
  if (!ds || !ds->Active() || record_index < 0 || record_index >= ds->RecordCount()) return;
  if (ds->CurrentRecord() == record_index) return;
  syncing_position_ = true;
  try {
    ds->SetCurrentRecord(record_index);
  } catch (...) {
    syncing_position_ = false;
    throw;
  }
  syncing_position_ = false;
}

// --- updates ---------------------------------------------------------------------------------

void TcxGridDataController::BeginUpdate() { view_.BeginUpdate(); }
void TcxGridDataController::EndUpdate() { view_.EndUpdate(); }
bool TcxGridDataController::IsUpdateLocked() const { return view_.IsUpdateLocked(); }

void TcxGridDataController::Need(uint32_t what) {
  view_.BeginUpdate();
  pending_ |= what;
  view_.EndUpdate();
}

void TcxGridDataController::Reload() { Need(kReload); }

void TcxGridDataController::ApplyPending() {
  uint32_t p = pending_;
  pending_ = 0;
  if (!p) return;
  if (p & kReload) {
    IDataSet* ds = DataSet();
    keys_.clear();
    record_count_ = ds && ds->Active() ? ds->RecordCount() : 0;
    ResolveBindings();
    // Keys are built when a column is first sorted, grouped or filtered.
    if (record_count_ > 0) keys_.resize(size_t(ds->FieldCount()));
    regrouped_ = false;
    ApplyFilter();
    Structure(false);
    view_.RowsRebuilt(true);
    view_.Notify(TcxGridViewChange::gvcReloaded);
    return;
  }
  if (p & kFilter) ApplyFilter();
  if (p & (kFilter | kStructure)) {
    Structure(!regrouped_);
    regrouped_ = false;
  }
  if (p & (kExpandAll | kCollapseAll))
    for (auto& g : groups_) g.Expanded = (p & kExpandAll) != 0;
  view_.RowsRebuilt(false);
}

void TcxGridDataController::ResolveBindings() {
  IDataSet* ds = DataSet();
  for (int i = 0; i < view_.ColumnCount(); ++i) {
    TcxGridItemDBDataBinding& b = view_.Columns(i)->DataBinding();
    b.dataset_ = ds;
    b.field_index_ = ds && !b.field_name_.empty() ? ds->FieldIndex(b.field_name_) : -1;
  }
}

const TcxFieldKeys& TcxGridDataController::FieldKeys(int field_index) const {
  IDataSet* ds = DataSet();
  if (!ds || field_index < 0 || field_index >= ds->FieldCount()) RaiseListIndexError(field_index);
  if (keys_.size() < size_t(ds->FieldCount())) keys_.resize(size_t(ds->FieldCount()));
  auto& slot = keys_[size_t(field_index)];
  if (!slot) {
    slot = std::make_unique<TcxFieldKeys>();
    if (ds->Active()) slot->Build(*ds, field_index);
  }
  return *slot;
}

// --- values and texts --------------------------------------------------------------------------

bool TcxGridDataController::IsNull(int record_index, const TcxGridColumn& column) const {
  int f = column.DataBinding().FieldIndex();
  IDataSet* ds = DataSet();
  if (f < 0 || !ds) return true;
  return ds->IsNull(record_index, f);
}

Variant TcxGridDataController::Values(int record_index, const TcxGridColumn& column) const {
  int f = column.DataBinding().FieldIndex();
  IDataSet* ds = DataSet();
  if (f < 0 || !ds) return Variant();
  return ds->Value(record_index, f);
}

UString TcxGridDataController::DisplayTexts(int record_index, const TcxGridColumn& column) const {
  int f = column.DataBinding().FieldIndex();
  if (f < 0 || !DataSet()) return UString();
  return FormatText(record_index, f, false);
}

UString TcxGridDataController::EditTexts(int record_index, const TcxGridColumn& column) const {
  int f = column.DataBinding().FieldIndex();
  if (f < 0 || !DataSet()) return UString();
  return FormatText(record_index, f, true);
}

UString TcxGridDataController::FormatText(int record_index, int field, bool edit) const {
  const IDataSet& ds = *DataSet();
  const TFieldDef& def = ds.FieldDef(field);
  if (ds.IsNull(record_index, field)) return UString();
  const TFieldType type = def.DataType;
  if (IsTextField(type)) return UString(ds.TextValue(record_index, field));
  const TFormatSettings& fs = FormatSettings();
  if (IsDateTimeField(type)) {
    double v = ds.NumberValue(record_index, field);
    if (!edit && !def.DisplayFormat.empty()) return FormatDateTime(def.DisplayFormat, v, fs);
    if (type == TFieldType::ftDate) return DateToStr(v, fs);
    if (type == TFieldType::ftTime) return TimeToStr(v, fs);
    return DateTimeToStr(v, fs);
  }
  if (type == TFieldType::ftBoolean) return ds.NumberValue(record_index, field) != 0 ? u"True" : u"False";
  if (type == TFieldType::ftBCD || type == TFieldType::ftFMTBcd) {
    Variant v = ds.Value(record_index, field);
    if (!edit && !def.DisplayFormat.empty()) return FormatFloat(def.DisplayFormat, v.AsDouble(), fs);
    if (!edit && def.Currency)
      return FloatToStrF(v.AsDouble(), TFloatFormat::ffCurrency, 15, fs.CurrencyDecimals, fs);
    if (v.VarType() == varFMTBcd) return BcdToStr(v.RawBcd(), fs);
    return FloatToStr(v.AsDouble());
  }
  if (IsNumericField(type)) {
    double v = ds.NumberValue(record_index, field);
    if (!edit && !def.DisplayFormat.empty()) return FormatFloat(def.DisplayFormat, v, fs);
    if (!edit && (def.Currency || type == TFieldType::ftCurrency))
      return FloatToStrF(v, TFloatFormat::ffCurrency, 15, fs.CurrencyDecimals, fs);
    return FloatToStr(v);
  }
  return VarToStr(ds.Value(record_index, field));
}

// --- filter ----------------------------------------------------------------------------------

std::vector<UString> TcxGridDataController::GetFilterValueList(const TcxGridColumn& column) const {
  std::vector<UString> list;
  if (record_count_ == 0) return list;
  int f = column.DataBinding().FieldIndex();
  if (f < 0) {
    list.emplace_back();
    return list;
  }
  const TcxFieldKeys& keys = FieldKeys(f);
  std::unordered_set<UString> seen;
  for (uint32_t r = 0; r < keys.RankCount(); ++r) {
    if (keys.RowCount(r) == 0) continue;
    UString text = DisplayTexts(keys.FirstRow(r), column);
    if (seen.insert(text).second) list.push_back(std::move(text));
  }
  // NULL and the empty text show alike; the empty entry leads.
  auto empty = std::find(list.begin(), list.end(), UString());
  if (empty != list.end()) std::rotate(list.begin(), empty, empty + 1);
  return list;
}

void TcxGridDataController::SetColumnFilter(const TcxGridColumn& column, std::vector<UString> values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  auto it = std::find_if(filters_.begin(), filters_.end(),
                         [&](const ColumnFilter& cf) { return cf.column == &column; });
  if (it != filters_.end()) it->values = std::move(values);
  else filters_.push_back(ColumnFilter{&column, std::move(values)});
  view_.BeginUpdate();
  pending_ |= kFilter;
  view_.Notify(TcxGridViewChange::gvcFiltered);
  view_.Notify(TcxGridViewChange::gvcLayout);
  view_.EndUpdate();
}

void TcxGridDataController::ClearColumnFilter(const TcxGridColumn& column) {
  auto it = std::find_if(filters_.begin(), filters_.end(),
                         [&](const ColumnFilter& cf) { return cf.column == &column; });
  if (it == filters_.end()) return;
  filters_.erase(it);
  view_.BeginUpdate();
  pending_ |= kFilter;
  view_.Notify(TcxGridViewChange::gvcFiltered);
  view_.Notify(TcxGridViewChange::gvcLayout);
  view_.EndUpdate();
}

void TcxGridDataController::ClearFilter() {
  if (filters_.empty()) return;
  filters_.clear();
  view_.BeginUpdate();
  pending_ |= kFilter;
  view_.Notify(TcxGridViewChange::gvcFiltered);
  view_.Notify(TcxGridViewChange::gvcLayout);
  view_.EndUpdate();
}

bool TcxGridDataController::IsColumnFiltered(const TcxGridColumn& column) const {
  return ColumnFilterValues(column) != nullptr;
}

const std::vector<UString>* TcxGridDataController::ColumnFilterValues(const TcxGridColumn& column) const {
  for (const ColumnFilter& cf : filters_)
    if (cf.column == &column) return &cf.values;
  return nullptr;
}

void TcxGridDataController::ColumnRemoved(const TcxGridColumn& column) {
  auto it = std::find_if(filters_.begin(), filters_.end(),
                         [&](const ColumnFilter& cf) { return cf.column == &column; });
  if (it != filters_.end()) {
    filters_.erase(it);
    pending_ |= kFilter;
  }
  summary_.FooterSummaryItems.ColumnRemoved(&column);
  summary_.DefaultGroupSummaryItems.ColumnRemoved(&column);
}

void TcxGridDataController::ApplyFilter() {
  filtered_.resize(size_t(record_count_));
  std::iota(filtered_.begin(), filtered_.end(), 0);
  if (filters_.empty() || record_count_ == 0) return;
  // Each filter becomes a table over the ranks of its field: a rank passes when its display
  // text is one of the chosen values.
  struct Test {
    const TcxFieldKeys* keys;
    std::vector<uint8_t> pass;
  };
  std::vector<Test> tests;
  for (const ColumnFilter& cf : filters_) {
    int f = cf.column->DataBinding().FieldIndex();
    if (f < 0) {
      // An unbound column shows the empty text in every row.
      if (!std::binary_search(cf.values.begin(), cf.values.end(), UString())) {
        filtered_.clear();
        return;
      }
      continue;
    }
    Test t{&FieldKeys(f), {}};
    t.pass.assign(t.keys->RankCount(), 0);
    for (uint32_t r = 0; r < t.keys->RankCount(); ++r) {
      if (t.keys->RowCount(r) == 0) continue;
      UString text = DisplayTexts(t.keys->FirstRow(r), *cf.column);
      t.pass[r] = std::binary_search(cf.values.begin(), cf.values.end(), text) ? 1 : 0;
    }
    tests.push_back(std::move(t));
  }
  size_t out = 0;
  for (int row = 0; row < record_count_; ++row) {
    bool pass = true;
    for (const Test& t : tests)
      if (!t.pass[t.keys->Rank(row)]) {
        pass = false;
        break;
      }
    if (pass) filtered_[out++] = row;
  }
  filtered_.resize(out);
}

// --- sorting and grouping ----------------------------------------------------------------------

int TcxGridDataController::GroupingLevelCount() const { return view_.GroupedColumnCount(); }

void TcxGridDataController::ApplySort() {
  order_ = filtered_;
  // The keys from the most significant: grouped columns, then sort columns.
  struct Key {
    const TcxFieldKeys* keys;
    bool descending;
  };
  std::vector<Key> keys;
  auto add = [&](const TcxGridColumn* c) {
    int f = c->DataBinding().FieldIndex();
    if (f < 0 || record_count_ == 0) return;
    keys.push_back(Key{&FieldKeys(f), c->SortOrder() == TcxDataSortOrder::soDescending});
  };
  for (int i = 0; i < view_.GroupedColumnCount(); ++i) add(view_.GroupedColumns(i));
  for (int i = 0; i < view_.SortedColumnCount(); ++i)
    if (view_.SortedColumns(i)->GroupIndex() < 0) add(view_.SortedColumns(i));
  // Stable counting sorts from the least significant key up give the order of all keys with
  // ties kept in dataset order.
  std::vector<int32_t> tmp(order_.size());
  std::vector<uint32_t> counts;
  for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
    const std::vector<uint32_t>& ranks = k->keys->Ranks();
    const uint32_t n = k->keys->RankCount();
    counts.assign(size_t(n) + 1, 0);
    auto key_of = [&](int32_t row) {
      uint32_t r = ranks[size_t(row)];
      return k->descending ? n - 1 - r : r;
    };
    for (int32_t row : order_) ++counts[key_of(row) + 1];
    for (uint32_t i = 1; i <= n; ++i) counts[i] += counts[i - 1];
    for (int32_t row : order_) tmp[counts[key_of(row)]++] = row;
    order_.swap(tmp);
  }
  position_of_.assign(size_t(record_count_), -1);
  for (size_t i = 0; i < order_.size(); ++i) position_of_[size_t(order_[i])] = int32_t(i);
}

void TcxGridDataController::BuildGroups() {
  groups_.clear();
  top_group_count_ = 0;
  const int levels = view_.GroupedColumnCount();
  if (levels == 0 || order_.empty()) return;
  std::vector<const TcxFieldKeys*> level_keys(size_t(levels), nullptr);
  for (int l = 0; l < levels; ++l) {
    int f = view_.GroupedColumns(l)->DataBinding().FieldIndex();
    if (f >= 0) level_keys[size_t(l)] = &FieldKeys(f);
  }
  auto rank_at = [&](int level, int position) -> uint32_t {
    const TcxFieldKeys* k = level_keys[size_t(level)];
    return k ? k->Rank(order_[size_t(position)]) : 0;
  };
  auto split = [&](int level, int parent, int begin, int end) {
    int first = int(groups_.size());
    int start = begin;
    for (int pos = begin + 1; pos <= end; ++pos) {
      if (pos == end || rank_at(level, pos) != rank_at(level, start)) {
        TcxDataGroupInfo g;
        g.Level = level;
        g.Parent = parent;
        g.BeginRow = start;
        g.EndRow = pos;
        groups_.push_back(g);
        start = pos;
      }
    }
    groups_.back().LastOfParent = true;
    return std::pair<int, int>(first, int(groups_.size()) - first);
  };
  top_group_count_ = split(0, -1, 0, int(order_.size())).second;
  int level_begin = 0, level_end = top_group_count_;
  for (int level = 1; level < levels; ++level) {
    for (int g = level_begin; g < level_end; ++g) {
      auto [first, count] = split(level, g, groups_[size_t(g)].BeginRow, groups_[size_t(g)].EndRow);
      groups_[size_t(g)].FirstChild = first;
      groups_[size_t(g)].ChildCount = count;
    }
    level_begin = level_end;
    level_end = int(groups_.size());
  }
}

void TcxGridDataController::Structure(bool keep_expansion) {
  // Expanded groups are remembered by the ranks of their values, which stay valid until the
  // dataset is read anew.
  std::vector<std::vector<uint32_t>> expanded;
  auto path_of = [&](int g) {
    std::vector<uint32_t> path;
    const TcxDataGroupInfo& info = groups_[size_t(g)];
    int record = order_[size_t(info.BeginRow)];
    for (int l = 0; l <= info.Level; ++l) {
      int f = view_.GroupedColumns(l)->DataBinding().FieldIndex();
      path.push_back(f >= 0 ? FieldKeys(f).Rank(record) : 0);
    }
    return path;
  };
  if (keep_expansion) {
    for (int g = 0; g < int(groups_.size()); ++g)
      if (groups_[size_t(g)].Expanded) expanded.push_back(path_of(g));
    std::sort(expanded.begin(), expanded.end());
  }
  ApplySort();
  BuildGroups();
  if (!expanded.empty())
    for (int g = 0; g < int(groups_.size()); ++g)
      groups_[size_t(g)].Expanded = std::binary_search(expanded.begin(), expanded.end(), path_of(g));
}

void TcxGridDataController::ChangeExpanded(int group_index, bool expanded, bool recursive) {
  if (group_index < 0 || group_index >= int(groups_.size())) RaiseListIndexError(group_index);
  bool changed = false;
  std::vector<int> stack{group_index};
  while (!stack.empty()) {
    int g = stack.back();
    stack.pop_back();
    TcxDataGroupInfo& info = groups_[size_t(g)];
    if (info.Expanded != expanded) {
      info.Expanded = expanded;
      changed = true;
    }
    if (recursive)
      for (int c = 0; c < info.ChildCount; ++c) stack.push_back(info.FirstChild + c);
  }
  if (!changed) return;
  view_.BeginUpdate();
  pending_ |= kRows;
  view_.Notify(TcxGridViewChange::gvcExpanded);
  view_.EndUpdate();
}

// Inside an update lock the groups may still be rebuilt; expanding or collapsing all of them
// is then done after the rebuild.
void TcxGridDataController::FullExpand() { SetAllExpanded(true); }
void TcxGridDataController::FullCollapse() { SetAllExpanded(false); }

void TcxGridDataController::SetAllExpanded(bool expanded) {
  view_.BeginUpdate();
  pending_ &= ~(kExpandAll | kCollapseAll);
  pending_ |= (expanded ? kExpandAll : kCollapseAll) | kRows;
  view_.Notify(TcxGridViewChange::gvcExpanded);
  view_.EndUpdate();
}

int TcxGridDataController::GroupFirstRecordIndex(int group_index) const {
  if (group_index < 0 || group_index >= int(groups_.size())) RaiseListIndexError(group_index);
  return order_[size_t(groups_[size_t(group_index)].BeginRow)];
}

UString TcxGridDataController::GroupDisplayText(int group_index) const {
  const TcxDataGroupInfo& g = groups_.at(size_t(group_index));
  return DisplayTexts(GroupFirstRecordIndex(group_index), *view_.GroupedColumns(g.Level));
}

Variant TcxGridDataController::GroupValue(int group_index) const {
  const TcxDataGroupInfo& g = groups_.at(size_t(group_index));
  return Values(GroupFirstRecordIndex(group_index), *view_.GroupedColumns(g.Level));
}

int TcxGridDataController::RecordPosition(int record_index) const {
  if (record_index < 0 || record_index >= int(position_of_.size())) return -1;
  return position_of_[size_t(record_index)];
}

int TcxGridDataController::GroupOfPosition(int position, int level) const {
  if (groups_.empty() || position < 0) return -1;
  int first = 0, count = top_group_count_, found = -1;
  for (int l = 0; l <= level && count > 0; ++l) {
    // Groups of one parent are consecutive and ordered by their ranges.
    int lo = first, hi = first + count - 1;
    while (lo < hi) {
      int mid = (lo + hi + 1) / 2;
      if (groups_[size_t(mid)].BeginRow <= position) lo = mid;
      else hi = mid - 1;
    }
    const TcxDataGroupInfo& g = groups_[size_t(lo)];
    if (position < g.BeginRow || position >= g.EndRow) return found;
    found = lo;
    first = g.FirstChild;
    count = g.ChildCount;
  }
  return found;
}

}  // namespace halvenk
