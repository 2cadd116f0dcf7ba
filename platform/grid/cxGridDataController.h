// The data controller of a table view: follows the dataset through its data source, keeps the
// records that pass the filter in display order under the current sort and grouping, builds
// the groups, and gives each cell's value, display text and edit value.
//
// Records are the dataset's rows, addressed by their record index (the dataset row number).
// Sorting: the grouped columns first, then the sort columns; texts in Turkish alphabetical
// order (AnsiCompareText, case breaking ties), numbers and date-times as numbers, NULLs first
// when ascending; equal keys keep the dataset's order (the sort is stable).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/grid/cxGridSummary.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Variant.h"

namespace halvenk {

class TcxGridColumn;
class TcxGridTableView;
class TcxFieldKeys;

// One group: the records [BeginRow, EndRow) of the display order that share the values of
// the grouped columns down to Level.
struct TcxDataGroupInfo {
  int Level = 0;
  int Parent = -1;          // index of the enclosing group, -1 at the top
  int FirstChild = -1;      // first sub-group (groups of a parent are consecutive), -1 at the deepest level
  int ChildCount = 0;       // number of sub-groups
  int BeginRow = 0;         // first position in the display order of records
  int EndRow = 0;           // one past the last
  bool Expanded = false;
  bool LastOfParent = false;
};

class TcxGridDataController : private IDataSetObserver {
 public:
  explicit TcxGridDataController(TcxGridTableView& view);
  ~TcxGridDataController() override;
  TcxGridDataController(const TcxGridDataController&) = delete;
  TcxGridDataController& operator=(const TcxGridDataController&) = delete;

  TcxGridTableView& GridView() const { return view_; }

  // --- binding ---
  TDataSource* DataSource() const { return data_source_; }
  void SetDataSource(TDataSource* source);  // not owned; nullptr unbinds
  IDataSet* DataSet() const;
  bool IsDataSetBound() const { return DataSet() != nullptr; }
  // Grid mode: the flag the export saves and restores. This controller always holds every row
  // of the dataset (the dataset interface keeps all rows in memory), so the mode changes no
  // rows; switching it off and on keeps the dataset position.
  bool IsGridMode() const { return grid_mode_; }
  void SetGridMode(bool value);
  void SaveDataSetPos();
  void RestoreDataSetPos();
  bool IsDetailMode() const { return false; }
  // Whether selecting a group row selects its children (multi-selection); off by default.
  bool MultiSelectionSyncGroupWithChildren = false;

  // --- records ---
  int RecordCount() const { return record_count_; }  // every row of the open dataset
  // Records that pass the filter, in display order.
  int FilteredRecordCount() const { return int(order_.size()); }
  int FilteredRecordIndex(int position) const { return order_[size_t(position)]; }
  const std::vector<int32_t>& DisplayOrder() const { return order_; }
  bool IsNull(int record_index, const TcxGridColumn& column) const;
  // The field's value: texts as UnicodeString, numbers as Double, date-times as Date, NULL as
  // Null; Empty for an unbound column.
  Variant Values(int record_index, const TcxGridColumn& column) const;
  // The field's display text: numbers in the general form (FloatToStr) or the field's display
  // format, currency fields as amounts, date-times with the regional formats, NULL as "".
  UString DisplayTexts(int record_index, const TcxGridColumn& column) const;
  // The field's edit text: as the display text but without display formats.
  UString EditTexts(int record_index, const TcxGridColumn& column) const;

  // --- filter ---
  // The distinct display texts of a column over every record, in the column's sort order
  // (the empty text, for NULL or empty values, first).
  std::vector<UString> GetFilterValueList(const TcxGridColumn& column) const;
  // Keeps only the records whose display text in that column is one of `values`.
  void SetColumnFilter(const TcxGridColumn& column, std::vector<UString> values);
  void ClearColumnFilter(const TcxGridColumn& column);
  void ClearFilter();
  bool IsColumnFiltered(const TcxGridColumn& column) const;
  const std::vector<UString>* ColumnFilterValues(const TcxGridColumn& column) const;
  bool IsFiltered() const { return !filters_.empty(); }

  // --- groups ---
  int GroupingLevelCount() const;
  const std::vector<TcxDataGroupInfo>& Groups() const { return groups_; }
  int TopGroupCount() const { return top_group_count_; }  // top-level groups are 0..count-1
  void ChangeExpanded(int group_index, bool expanded, bool recursive);
  void FullExpand();
  void FullCollapse();
  // The display text of a group's value (its grouped column at its level).
  UString GroupDisplayText(int group_index) const;
  Variant GroupValue(int group_index) const;
  // The first record of a group in display order (the record its value is taken from).
  int GroupFirstRecordIndex(int group_index) const;
  // The position of a record in the display order, or -1 when the filter hides it.
  int RecordPosition(int record_index) const;
  // The deepest group that holds a display position at a level, or -1.
  int GroupOfPosition(int position, int level) const;

  TcxDataSummary& Summary() { return summary_; }
  const TcxDataSummary& Summary() const { return summary_; }

  // --- updates ---
  // Inside an update lock, changes of sort, filter, grouping and expansion are collected and
  // applied once by the outermost EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  bool IsUpdateLocked() const;
  // Reads the dataset anew (as after it reopened).
  void Reload();

  // Per-field precomputation (distinct values and ranks) for one field; built on demand and
  // dropped when the dataset is read anew.
  const TcxFieldKeys& FieldKeys(int field_index) const;
  bool HasFieldKeys(int field_index) const {
    return field_index >= 0 && size_t(field_index) < keys_.size() && keys_[size_t(field_index)];
  }
  // Moves the dataset's current record (the focused data row follows it the other way).
  void SetCurrentRecordOfDataSet(int record_index);
  // Forgets a column that is being deleted (its filter and summary links).
  void ColumnRemoved(const TcxGridColumn& column);

 private:
  friend class TcxGridTableView;
  friend class TcxDataSummary;
  friend class TcxGridItemDBDataBinding;
  // Work left for the end of an update lock.
  enum : uint32_t { kReload = 1, kFilter = 2, kStructure = 4, kRows = 8, kExpandAll = 16, kCollapseAll = 32 };
  void SetAllExpanded(bool expanded);
  void ApplyPending();
  void DataSetEvent(IDataSet& dataset, TDataEvent event) override;
  void ResolveBindings();
  void ApplyFilter();
  void ApplySort();
  void BuildGroups();
  void Structure(bool keep_expansion);  // sort + groups after a change
  void Need(uint32_t what);
  UString FormatText(int record_index, int field, bool edit) const;

  TcxGridTableView& view_;
  TDataSource* data_source_ = nullptr;
  IDataSet* bound_dataset_ = nullptr;
  bool grid_mode_ = false;
  int saved_position_ = -1;
  int record_count_ = 0;
  mutable std::vector<std::unique_ptr<TcxFieldKeys>> keys_;  // per field, on demand
  struct ColumnFilter {
    const TcxGridColumn* column;
    std::vector<UString> values;
  };
  std::vector<ColumnFilter> filters_;
  std::vector<int32_t> filtered_;  // records passing the filter, dataset order
  std::vector<int32_t> order_;     // the same in display order
  std::vector<int32_t> position_of_;  // dataset row -> position in order_, or -1
  bool regrouped_ = false;            // the grouped columns changed: groups start collapsed
  std::vector<TcxDataGroupInfo> groups_;
  int top_group_count_ = 0;
  uint32_t pending_ = 0;
  bool syncing_position_ = false;
  TcxDataSummary summary_;
};

}  // namespace halvenk
