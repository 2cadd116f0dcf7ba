/*
 * Keeps a table view in step with a dataset reached through a data source, and answers the view's
 * questions about records, groups and cell texts. Dataset events and requests to filter, sort,
 * group or expand set bits in FPending inside the view's update lock, and ApplyPending later turns
 * those bits into work. Filtering and sorting compare the integer ranks built per field by
 * TcxFieldKeys rather than the values themselves. FFiltered holds the passing records in dataset
 * order and feeds FOrder (display order), which feeds FPositionOf (its inverse) and FGroups
 * (nested ranges of FOrder). Cell values and texts are read directly from the dataset through a
 * column's bound field index.
 */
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
#include "platform/rtl/ScopeExit.h"

namespace halvenk {

TcxGridDataController::TcxGridDataController(TcxGridTableView& AView)
    : FView(AView), FSummary(*this) {}

TcxGridDataController::~TcxGridDataController() {
  // Removes this controller from the source's observers, so the source no longer calls back into a
  // destroyed controller.
  if (FDataSource) FDataSource->RemoveObserver(this);
}

IDataSet* TcxGridDataController::DataSet() const {
  return FDataSource ? FDataSource->DataSet() : nullptr;
}

void TcxGridDataController::SetDataSource(TDataSource* ASource) {
  // Binding the same source again is a no-op and queues no reload.
  if (ASource == FDataSource) return;
  if (FDataSource) FDataSource->RemoveObserver(this);
  FDataSource = ASource;
  if (FDataSource) FDataSource->AddObserver(this);
  // The reload is queued for nullptr too, so unbinding empties the rows.
  Need(kReload);
}

void TcxGridDataController::DataSetEvent(IDataSet& ADataset, TDataEvent AEvent) {
  switch (AEvent) {
    case TDataEvent::deOpened:
    case TDataEvent::deClosed:
    case TDataEvent::deDataChanged: Need(kReload); break;
    case TDataEvent::deRecordChanged:
      // FSyncingPosition is set only while this controller moves the dataset itself, so the view's
      // controller hears only of moves made elsewhere.
      if (!FSyncingPosition) FView.Controller().DataSetMoved(ADataset.CurrentRecord());
      break;
  }
}

void TcxGridDataController::SetGridMode(bool AValue) { FGridMode = AValue; }

void TcxGridDataController::SaveDataSetPos() {
  IDataSet* ds = DataSet();
  // -1 marks that no position was saved when there is no dataset or it is closed;
  // RestoreDataSetPos then does nothing.
  FSavedPosition = ds && ds->Active() ? ds->CurrentRecord() : -1;
}

void TcxGridDataController::RestoreDataSetPos() {
  IDataSet* ds = DataSet();
  // A saved position past the end of a dataset that has since shrunk is ignored, not clamped.
  if (ds && ds->Active() && FSavedPosition >= 0 && FSavedPosition < ds->RecordCount())
    ds->SetCurrentRecord(FSavedPosition);
}

void TcxGridDataController::SetCurrentRecordOfDataSet(int ARecordIndex) {
  IDataSet* ds = DataSet();
  // Out-of-range records and the record that is already current return without touching the
  // dataset, so no change event is raised.
  if (!ds || !ds->Active() || ARecordIndex < 0 || ARecordIndex >= ds->RecordCount()) return;
  if (ds->CurrentRecord() == ARecordIndex) return;
  FSyncingPosition = true;
  // The scope guard clears the flag even if SetCurrentRecord throws, so later moves made elsewhere
  // are still reported.
  TScopeExit synced([&] { FSyncingPosition = false; });
  ds->SetCurrentRecord(ARecordIndex);
}

// --- updates ---------------------------------------------------------------------------------

void TcxGridDataController::BeginUpdate() { FView.BeginUpdate(); }
void TcxGridDataController::EndUpdate() { FView.EndUpdate(); }
bool TcxGridDataController::IsUpdateLocked() const { return FView.IsUpdateLocked(); }

void TcxGridDataController::Need(uint32_t AWhat) {
  FView.BeginUpdate();
  // The flag is ORed in inside a Begin/End pair, so several requests made under one lock merge
  // into one set of bits.
  FPending |= AWhat;
  FView.EndUpdate();
}

void TcxGridDataController::Reload() { Need(kReload); }

void TcxGridDataController::ApplyPending() {
  uint32_t p = FPending;
  // FPending is cleared before the work starts, so a request raised during the work stays queued
  // for a later pass instead of being erased.
  FPending = 0;
  if (!p) return;
  // A reload redoes everything and returns, so the other bits in the same pass, including
  // expand-all and collapse-all, are not applied; with Structure(false) every rebuilt group starts
  // collapsed.
  if (p & kReload) {
    IDataSet* ds = DataSet();
    FKeys.clear();
    // A closed or missing dataset counts as zero records, so the filter, order and group vectors
    // come out empty.
    FRecordCount = ds && ds->Active() ? ds->RecordCount() : 0;
    ResolveBindings();
    // Keys are built when a column is first sorted, grouped or filtered.
    if (FRecordCount > 0) FKeys.resize(size_t(ds->FieldCount()));
    FRegrouped = false;
    ApplyFilter();
    Structure(false);
    FView.RowsRebuilt(true);
    FView.Notify(TcxGridViewChange::gvcReloaded);
    return;
  }
  if (p & kFilter) ApplyFilter();
  if (p & (kFilter | kStructure)) {
    // Expansion is carried over unless the grouped columns changed, because the old rank paths
    // would then describe the values of other columns.
    Structure(!FRegrouped);
    FRegrouped = false;
  }
  // This runs after Structure, so it acts on the rebuilt groups. SetAllExpanded leaves at most one
  // of the two bits set.
  if (p & (kExpandAll | kCollapseAll))
    for (auto& g : FGroups) g.Expanded = (p & kExpandAll) != 0;
  FView.RowsRebuilt(false);
}

void TcxGridDataController::ResolveBindings() {
  IDataSet* ds = DataSet();
  for (int i = 0; i < FView.ColumnCount(); ++i) {
    TcxGridItemDBDataBinding& b = FView.Columns(i)->DataBinding();
    b.FDataset = ds;
    // Each column's field name is looked up once per reload. With no dataset or an empty name the
    // index is -1, which every value accessor treats as an unbound column.
    b.FFieldIndex = ds && !b.FFieldName.empty() ? ds->FieldIndex(b.FFieldName) : -1;
  }
}

const TcxFieldKeys& TcxGridDataController::FieldKeys(int AFieldIndex) const {
  IDataSet* ds = DataSet();
  // An index outside the dataset's fields raises.
  if (!ds || AFieldIndex < 0 || AFieldIndex >= ds->FieldCount()) RaiseListIndexError(AFieldIndex);
  // Growing the vector moves only the owning pointers, not the TcxFieldKeys objects, so references
  // returned earlier stay valid until a reload clears FKeys.
  if (FKeys.size() < size_t(ds->FieldCount())) FKeys.resize(size_t(ds->FieldCount()));
  auto& slot = FKeys[size_t(AFieldIndex)];
  if (!slot) {
    slot = std::make_unique<TcxFieldKeys>();
    // For a closed dataset an unbuilt key set is cached and stays cached until the next reload.
    if (ds->Active()) slot->Build(*ds, AFieldIndex);
  }
  return *slot;
}

// --- values and texts --------------------------------------------------------------------------

bool TcxGridDataController::IsNull(int ARecordIndex, const TcxGridColumn& AColumn) const {
  int f = AColumn.DataBinding().FieldIndex();
  IDataSet* ds = DataSet();
  // With an unbound column or no dataset the cell reads as NULL; Values returns an empty Variant
  // in that case instead.
  if (f < 0 || !ds) return true;
  return ds->IsNull(ARecordIndex, f);
}

Variant TcxGridDataController::Values(int ARecordIndex, const TcxGridColumn& AColumn) const {
  int f = AColumn.DataBinding().FieldIndex();
  IDataSet* ds = DataSet();
  if (f < 0 || !ds) return Variant();
  return ds->Value(ARecordIndex, f);
}

bool TcxGridDataController::TextValue(int ARecordIndex, const TcxGridColumn& AColumn,
                                      UStringView& AText) const {
  const int f = AColumn.DataBinding().FieldIndex();
  const IDataSet* ds = DataSet();
  if (f < 0 || !ds || !IsTextField(ds->FieldDef(f).DataType) || ds->IsNull(ARecordIndex, f))
    return false;
  AText = ds->TextValue(ARecordIndex, f);
  return true;
}

bool TcxGridDataController::NumberValue(int ARecordIndex, const TcxGridColumn& AColumn,
                                        double& ANumber) const {
  const int f = AColumn.DataBinding().FieldIndex();
  const IDataSet* ds = DataSet();
  if (f < 0 || !ds) return false;
  const TFieldType type = ds->FieldDef(f).DataType;
  // BCD and FMTBcd fields report false even though they are numeric, so callers must take those
  // values from Values.
  if (!IsNumericField(type) || type == TFieldType::ftBCD || type == TFieldType::ftFMTBcd ||
      ds->IsNull(ARecordIndex, f))
    return false;
  ANumber = ds->NumberValue(ARecordIndex, f);
  return true;
}

UString TcxGridDataController::DisplayTexts(int ARecordIndex, const TcxGridColumn& AColumn) const {
  int f = AColumn.DataBinding().FieldIndex();
  if (f < 0 || !DataSet()) return UString();
  return FormatText(ARecordIndex, f, false);
}

UString TcxGridDataController::EditTexts(int ARecordIndex, const TcxGridColumn& AColumn) const {
  int f = AColumn.DataBinding().FieldIndex();
  if (f < 0 || !DataSet()) return UString();
  return FormatText(ARecordIndex, f, true);
}

UString TcxGridDataController::FormatText(int ARecordIndex, int AField, bool AEdit) const {
  // The dataset is dereferenced without a check; both callers return early when it is missing or
  // the field is unbound.
  const IDataSet& ds = *DataSet();
  const TFieldDef& def = ds.FieldDef(AField);
  if (ds.IsNull(ARecordIndex, AField)) return UString();
  const TFieldType type = def.DataType;
  // The tests run in this order: NULL, text, date-time, boolean, decimal, other numeric, and
  // finally VarToStr. An edit text skips display formats and the currency form.
  if (IsTextField(type)) return UString(ds.TextValue(ARecordIndex, AField));
  const TFormatSettings& fs = FormatSettings();
  if (IsDateTimeField(type)) {
    double v = ds.NumberValue(ARecordIndex, AField);
    if (!AEdit && !def.DisplayFormat.empty()) return FormatDateTime(def.DisplayFormat, v, fs);
    // ftDate prints the date only, ftTime the time only, and every other date-time kind both.
    if (type == TFieldType::ftDate) return DateToStr(v, fs);
    if (type == TFieldType::ftTime) return TimeToStr(v, fs);
    return DateTimeToStr(v, fs);
  }
  if (type == TFieldType::ftBoolean)
    return ds.NumberValue(ARecordIndex, AField) != 0 ? u"True" : u"False";
  if (type == TFieldType::ftBCD || type == TFieldType::ftFMTBcd) {
    Variant v = ds.Value(ARecordIndex, AField);
    if (!AEdit && !def.DisplayFormat.empty())
      return FormatFloat(def.DisplayFormat, v.AsDouble(), fs);
    if (!AEdit && def.Currency)
      return FloatToStrF(v.AsDouble(), TFloatFormat::ffCurrency, 15, fs.CurrencyDecimals, fs);
    // FMTBcd values are formatted from their raw BCD, so their digits never pass through a double.
    if (v.VarType() == varFMTBcd) return BcdToStr(v.RawBcd(), fs);
    return FloatToStr(v.AsDouble());
  }
  if (IsNumericField(type)) {
    double v = ds.NumberValue(ARecordIndex, AField);
    if (!AEdit && !def.DisplayFormat.empty()) return FormatFloat(def.DisplayFormat, v, fs);
    if (!AEdit && (def.Currency || type == TFieldType::ftCurrency))
      return FloatToStrF(v, TFloatFormat::ffCurrency, 15, fs.CurrencyDecimals, fs);
    // Example: a currency field holding 12.5 is shown in ffCurrency form with fs.CurrencyDecimals
    // decimals, while its edit text is FloatToStr's general form of 12.5.
    return FloatToStr(v);
  }
  return VarToStr(ds.Value(ARecordIndex, AField));
}

// --- filter ----------------------------------------------------------------------------------

std::vector<UString> TcxGridDataController::GetFilterValueList(const TcxGridColumn& AColumn) const {
  std::vector<UString> list;
  // With no records the list is empty.
  if (FRecordCount == 0) return list;
  int f = AColumn.DataBinding().FieldIndex();
  // An unbound column shows the empty text in every row, so its list is that single entry.
  if (f < 0) {
    list.emplace_back();
    return list;
  }
  const TcxFieldKeys& keys = FieldKeys(f);
  std::unordered_set<UString> seen;
  // Walking the ranks gives the column's sort order. Rank 0 holds NULLs and has no rows when there
  // are none. Different ranks can print alike under a display format, so seen keeps only the first
  // of each text.
  for (uint32_t r = 0; r < keys.RankCount(); ++r) {
    if (keys.RowCount(r) == 0) continue;
    UString text = DisplayTexts(keys.FirstRow(r), AColumn);
    if (seen.insert(text).second) list.push_back(std::move(text));
  }
  // NULL and the empty text show alike; the empty entry leads.
  auto empty = std::find(list.begin(), list.end(), UString());
  // Rotating over one element moves the empty entry to the front and keeps the rest in order:
  // {"A","","B"} becomes {"","A","B"}.
  if (empty != list.end()) std::rotate(list.begin(), empty, empty + 1);
  return list;
}

void TcxGridDataController::SetColumnFilter(const TcxGridColumn& AColumn,
                                            std::vector<UString> AValues) {
  std::sort(AValues.begin(), AValues.end());
  // The values are sorted and deduplicated so ApplyFilter can binary-search them. An empty list
  // still installs a filter, and for a bound column that filter passes no row.
  AValues.erase(std::unique(AValues.begin(), AValues.end()), AValues.end());
  auto it = std::find_if(FFilters.begin(), FFilters.end(),
                         [&](const TColumnFilter& cf) { return cf.Column == &AColumn; });
  if (it != FFilters.end()) it->Values = std::move(AValues);
  else FFilters.push_back(TColumnFilter{&AColumn, std::move(AValues)});
  // Unlike Need, the notifications are sent inside the same lock as the pending bit.
  FView.BeginUpdate();
  FPending |= kFilter;
  FView.Notify(TcxGridViewChange::gvcFiltered);
  FView.Notify(TcxGridViewChange::gvcLayout);
  FView.EndUpdate();
}

void TcxGridDataController::ClearColumnFilter(const TcxGridColumn& AColumn) {
  auto it = std::find_if(FFilters.begin(), FFilters.end(),
                         [&](const TColumnFilter& cf) { return cf.Column == &AColumn; });
  // Clearing a column that has no filter sends no notification.
  if (it == FFilters.end()) return;
  FFilters.erase(it);
  FView.BeginUpdate();
  FPending |= kFilter;
  FView.Notify(TcxGridViewChange::gvcFiltered);
  FView.Notify(TcxGridViewChange::gvcLayout);
  FView.EndUpdate();
}

void TcxGridDataController::ClearFilter() {
  if (FFilters.empty()) return;
  FFilters.clear();
  FView.BeginUpdate();
  FPending |= kFilter;
  FView.Notify(TcxGridViewChange::gvcFiltered);
  FView.Notify(TcxGridViewChange::gvcLayout);
  FView.EndUpdate();
}

bool TcxGridDataController::IsColumnFiltered(const TcxGridColumn& AColumn) const {
  return ColumnFilterValues(AColumn) != nullptr;
}

const std::vector<UString>* TcxGridDataController::ColumnFilterValues(
    const TcxGridColumn& AColumn) const {
  for (const TColumnFilter& cf : FFilters)
    if (cf.Column == &AColumn) return &cf.Values;
  return nullptr;
}

void TcxGridDataController::ColumnRemoved(const TcxGridColumn& AColumn) {
  auto it = std::find_if(FFilters.begin(), FFilters.end(),
                         [&](const TColumnFilter& cf) { return cf.Column == &AColumn; });
  if (it != FFilters.end()) {
    FFilters.erase(it);
    // The bit is set without taking the view's lock or notifying, so the refilter waits for the
    // next pass of ApplyPending.
    FPending |= kFilter;
  }
  FSummary.FooterSummaryItems.ColumnRemoved(&AColumn);
  FSummary.DefaultGroupSummaryItems.ColumnRemoved(&AColumn);
}

void TcxGridDataController::ApplyFilter() {
  FFiltered.resize(size_t(FRecordCount));
  // The filter starts from every record 0..n-1 in dataset order.
  std::iota(FFiltered.begin(), FFiltered.end(), 0);
  if (FFilters.empty() || FRecordCount == 0) return;
  // Each filter becomes a table over the ranks of its field: a rank passes when its display
  // text is one of the chosen values.
  struct Test {
    const TcxFieldKeys* Keys;
    std::vector<uint8_t> Pass;
  };
  std::vector<Test> tests;
  for (const TColumnFilter& cf : FFilters) {
    int f = cf.Column->DataBinding().FieldIndex();
    if (f < 0) {
      // An unbound column shows the empty text in every row.
      if (!std::binary_search(cf.Values.begin(), cf.Values.end(), UString())) {
        FFiltered.clear();
        return;
      }
      continue;
    }
    Test t{&FieldKeys(f), {}};
    t.Pass.assign(t.Keys->RankCount(), 0);
    // Each distinct value is formatted once, not each row: a million rows with 12 distinct texts
    // format 12 texts.
    for (uint32_t r = 0; r < t.Keys->RankCount(); ++r) {
      if (t.Keys->RowCount(r) == 0) continue;
      UString text = DisplayTexts(t.Keys->FirstRow(r), *cf.Column);
      t.Pass[r] = std::binary_search(cf.Values.begin(), cf.Values.end(), text) ? 1 : 0;
    }
    tests.push_back(std::move(t));
  }
  size_t out = 0;
  // Rows are visited in ascending order, so FFiltered stays in dataset order. A row is dropped at
  // the first test whose rank fails.
  for (int row = 0; row < FRecordCount; ++row) {
    bool pass = true;
    for (const Test& t : tests)
      if (!t.Pass[t.Keys->Rank(row)]) {
        pass = false;
        break;
      }
    if (pass) FFiltered[out++] = row;
  }
  FFiltered.resize(out);
}

// --- sorting and grouping ----------------------------------------------------------------------

int TcxGridDataController::GroupingLevelCount() const { return FView.GroupedColumnCount(); }

void TcxGridDataController::ApplySort() {
  // The sort permutes only the filtered records.
  FOrder = FFiltered;
  // The keys from the most significant: grouped columns, then sort columns.
  struct TKey {
    const TcxFieldKeys* Keys;
    bool Descending;
  };
  std::vector<TKey> keys;
  auto add = [&](const TcxGridColumn* c) {
    int f = c->DataBinding().FieldIndex();
    // An unbound column adds no key and so does not affect the order.
    if (f < 0 || FRecordCount == 0) return;
    keys.push_back(TKey{&FieldKeys(f), c->SortOrder() == TcxDataSortOrder::soDescending});
  };
  for (int i = 0; i < FView.GroupedColumnCount(); ++i) add(FView.GroupedColumns(i));
  // Sorted columns that are also grouped are skipped, because they are already keys.
  for (int i = 0; i < FView.SortedColumnCount(); ++i)
    if (FView.SortedColumns(i)->GroupIndex() < 0) add(FView.SortedColumns(i));
  // Stable counting sorts from the least significant key up give the order of all keys with
  // ties kept in dataset order.
  std::vector<int32_t> tmp(FOrder.size());
  std::vector<uint32_t> counts;
  // Keys are applied from the least significant one up. Because each pass is stable, the last pass
  // (the first grouped column) decides the order and earlier passes break its ties.
  for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
    const std::vector<uint32_t>& ranks = k->Keys->Ranks();
    const uint32_t n = k->Keys->RankCount();
    counts.assign(size_t(n) + 1, 0);
    auto key_of = [&](int32_t row) {
      uint32_t r = ranks[size_t(row)];
      // Descending reverses the rank, so with n = 4 rank 0 (NULL) becomes 3 and sorts last.
      return k->Descending ? n - 1 - r : r;
    };
    for (int32_t row : FOrder) ++counts[key_of(row) + 1];
    for (uint32_t i = 1; i <= n; ++i) counts[i] += counts[i - 1];
    // Example, ascending: rows [0,1,2,3] with ranks [2,0,2,1] give prefix counts [0,1,2,4] and the
    // order [1,3,0,2]. The tied rows 0 and 2 stay in dataset order.
    for (int32_t row : FOrder) tmp[counts[key_of(row)]++] = row;
    FOrder.swap(tmp);
  }
  // Filtered-out records keep -1, which RecordPosition returns.
  FPositionOf.assign(size_t(FRecordCount), -1);
  for (size_t i = 0; i < FOrder.size(); ++i) FPositionOf[size_t(FOrder[i])] = int32_t(i);
}

// This relies on FOrder having the grouped columns as its leading keys, so each group is one
// contiguous run of equal ranks. Groups are appended level by level, so the children of one parent
// are consecutive.
void TcxGridDataController::BuildGroups() {
  FGroups.clear();
  FTopGroupCount = 0;
  const int levels = FView.GroupedColumnCount();
  // With no grouping or no visible records there are no groups and TopGroupCount is 0.
  if (levels == 0 || FOrder.empty()) return;
  std::vector<const TcxFieldKeys*> level_keys(size_t(levels), nullptr);
  for (int l = 0; l < levels; ++l) {
    int f = FView.GroupedColumns(l)->DataBinding().FieldIndex();
    if (f >= 0) level_keys[size_t(l)] = &FieldKeys(f);
  }
  auto rank_at = [&](int level, int position) -> uint32_t {
    const TcxFieldKeys* k = level_keys[size_t(level)];
    // An unbound grouped column ranks every record 0, which gives one group spanning its parent's
    // range.
    return k ? k->Rank(FOrder[size_t(position)]) : 0;
  };
  auto split = [&](int level, int parent, int begin, int end) {
    int first = int(FGroups.size());
    int start = begin;
    for (int pos = begin + 1; pos <= end; ++pos) {
      // Reaching pos == end closes the last run. Every range passed in is non-empty, so each call
      // pushes at least one group and back() is that call's last group.
      if (pos == end || rank_at(level, pos) != rank_at(level, start)) {
        TcxDataGroupInfo g;
        g.Level = level;
        g.Parent = parent;
        g.BeginRow = start;
        g.EndRow = pos;
        FGroups.push_back(g);
        start = pos;
      }
    }
    FGroups.back().LastOfParent = true;
    return std::pair<int, int>(first, int(FGroups.size()) - first);
  };
  FTopGroupCount = split(0, -1, 0, int(FOrder.size())).second;
  int level_begin = 0, level_end = FTopGroupCount;
  // [level_begin, level_end) is the index range of the previous level's groups. Groups at the
  // deepest level keep FirstChild -1 and ChildCount 0.
  for (int level = 1; level < levels; ++level) {
    for (int g = level_begin; g < level_end; ++g) {
      auto [first, count] = split(level, g, FGroups[size_t(g)].BeginRow, FGroups[size_t(g)].EndRow);
      FGroups[size_t(g)].FirstChild = first;
      FGroups[size_t(g)].ChildCount = count;
    }
    level_begin = level_end;
    level_end = int(FGroups.size());
  }
}

void TcxGridDataController::Structure(bool AKeepExpansion) {
  // Expanded groups are remembered by the ranks of their values, which stay valid until the
  // dataset is read anew.
  std::vector<std::vector<uint32_t>> expanded;
  // A group's path has one rank per level, taken from its first record; Country rank 3 and City
  // rank 7 give {3,7}. Paths must be taken before ApplySort replaces FOrder.
  auto path_of = [&](int g) {
    std::vector<uint32_t> path;
    const TcxDataGroupInfo& info = FGroups[size_t(g)];
    int record = FOrder[size_t(info.BeginRow)];
    for (int l = 0; l <= info.Level; ++l) {
      int f = FView.GroupedColumns(l)->DataBinding().FieldIndex();
      path.push_back(f >= 0 ? FieldKeys(f).Rank(record) : 0);
    }
    return path;
  };
  if (AKeepExpansion) {
    for (int g = 0; g < int(FGroups.size()); ++g)
      if (FGroups[size_t(g)].Expanded) expanded.push_back(path_of(g));
    std::sort(expanded.begin(), expanded.end());
  }
  ApplySort();
  BuildGroups();
  // After the rebuild, a group is expanded only if an expanded group with the same path existed
  // before; all other groups keep the collapsed default.
  if (!expanded.empty())
    for (int g = 0; g < int(FGroups.size()); ++g)
      FGroups[size_t(g)].Expanded =
          std::binary_search(expanded.begin(), expanded.end(), path_of(g));
}

void TcxGridDataController::ChangeExpanded(int AGroupIndex, bool AExpanded, bool ARecursive) {
  if (AGroupIndex < 0 || AGroupIndex >= int(FGroups.size())) RaiseListIndexError(AGroupIndex);
  bool changed = false;
  // Walks the groups depth-first with an explicit stack. Without ARecursive only the given group
  // changes.
  std::vector<int> stack{AGroupIndex};
  while (!stack.empty()) {
    int g = stack.back();
    stack.pop_back();
    TcxDataGroupInfo& info = FGroups[size_t(g)];
    if (info.Expanded != AExpanded) {
      info.Expanded = AExpanded;
      changed = true;
    }
    if (ARecursive)
      for (int c = 0; c < info.ChildCount; ++c) stack.push_back(info.FirstChild + c);
  }
  // Nothing is queued unless a flag actually changed. kRows has no branch of its own in
  // ApplyPending; any non-zero bit reaches RowsRebuilt(false).
  if (!changed) return;
  FView.BeginUpdate();
  FPending |= kRows;
  FView.Notify(TcxGridViewChange::gvcExpanded);
  FView.EndUpdate();
}

// Inside an update lock the groups may still be rebuilt; expanding or collapsing all of them
// is then done after the rebuild.
void TcxGridDataController::FullExpand() { SetAllExpanded(true); }
void TcxGridDataController::FullCollapse() { SetAllExpanded(false); }

void TcxGridDataController::SetAllExpanded(bool AExpanded) {
  FView.BeginUpdate();
  // The opposite bit is cleared, so the last call made under a lock wins.
  FPending &= ~(kExpandAll | kCollapseAll);
  FPending |= (AExpanded ? kExpandAll : kCollapseAll) | kRows;
  FView.Notify(TcxGridViewChange::gvcExpanded);
  FView.EndUpdate();
}

int TcxGridDataController::GroupFirstRecordIndex(int AGroupIndex) const {
  if (AGroupIndex < 0 || AGroupIndex >= int(FGroups.size())) RaiseListIndexError(AGroupIndex);
  return FOrder[size_t(FGroups[size_t(AGroupIndex)].BeginRow)];
}

UString TcxGridDataController::GroupDisplayText(int AGroupIndex) const {
  // at() throws for a bad index before GroupFirstRecordIndex can check it.
  const TcxDataGroupInfo& g = FGroups.at(size_t(AGroupIndex));
  return DisplayTexts(GroupFirstRecordIndex(AGroupIndex), *FView.GroupedColumns(g.Level));
}

Variant TcxGridDataController::GroupValue(int AGroupIndex) const {
  const TcxDataGroupInfo& g = FGroups.at(size_t(AGroupIndex));
  return Values(GroupFirstRecordIndex(AGroupIndex), *FView.GroupedColumns(g.Level));
}

int TcxGridDataController::RecordPosition(int ARecordIndex) const {
  // A record outside the range of the last sort returns -1 instead of raising.
  if (ARecordIndex < 0 || ARecordIndex >= int(FPositionOf.size())) return -1;
  return FPositionOf[size_t(ARecordIndex)];
}

int TcxGridDataController::GroupOfPosition(int APosition, int ALevel) const {
  if (FGroups.empty() || APosition < 0) return -1;
  // The search descends one level at a time. It returns the deepest group found up to ALevel, or
  // the last group matched when the position falls outside every child.
  int first = 0, count = FTopGroupCount, found = -1;
  for (int l = 0; l <= ALevel && count > 0; ++l) {
    // Groups of one parent are consecutive and ordered by their ranges.
    int lo = first, hi = first + count - 1;
    while (lo < hi) {
      // Rounding mid up lets lo = mid always make progress; the search ends at the last sibling
      // whose BeginRow is at or before the position. Example: siblings begin at 0, 5 and 9, and
      // position 7 picks the one that begins at 5.
      int mid = (lo + hi + 1) / 2;
      if (FGroups[size_t(mid)].BeginRow <= APosition) lo = mid;
      else hi = mid - 1;
    }
    const TcxDataGroupInfo& g = FGroups[size_t(lo)];
    if (APosition < g.BeginRow || APosition >= g.EndRow) return found;
    found = lo;
    first = g.FirstChild;
    // ChildCount is 0 at the deepest level, which ends the loop even when ALevel is larger.
    count = g.ChildCount;
  }
  return found;
}

}  // namespace halvenk
