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
  int Parent = -1;  // index of the enclosing group, -1 at the top
  int FirstChild =
      -1;  // first sub-group (groups of a parent are consecutive), -1 at the deepest level
  int ChildCount = 0;  // number of sub-groups
  int BeginRow = 0;    // first position in the display order of records
  int EndRow = 0;      // one past the last
  bool Expanded = false;
  bool LastOfParent = false;
};

class TcxGridDataController : private IDataSetObserver {
 public:
  explicit TcxGridDataController(TcxGridTableView& AView);
  ~TcxGridDataController() override;
  TcxGridDataController(const TcxGridDataController&) = delete;
  TcxGridDataController& operator=(const TcxGridDataController&) = delete;

  TcxGridTableView& GridView() const { return FView; }

  // --- binding ---
  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* ASource);  // not owned; nullptr unbinds
  IDataSet* DataSet() const;
  bool IsDataSetBound() const { return DataSet() != nullptr; }
  // Grid mode: the flag the export saves and restores. This controller always holds every row
  // of the dataset (the dataset interface keeps all rows in memory), so the mode changes no
  // rows; switching it off and on keeps the dataset position.
  bool IsGridMode() const { return FGridMode; }
  void SetGridMode(bool AValue);
  void SaveDataSetPos();
  void RestoreDataSetPos();
  bool IsDetailMode() const { return false; }
  // Whether selecting a group row selects its children (multi-selection); off by default.
  bool MultiSelectionSyncGroupWithChildren = false;

  // --- records ---
  int RecordCount() const { return FRecordCount; }  // every row of the open dataset
  // Records that pass the filter, in display order.
  int FilteredRecordCount() const { return int(FOrder.size()); }
  int FilteredRecordIndex(int APosition) const { return FOrder[size_t(APosition)]; }
  const std::vector<int32_t>& DisplayOrder() const { return FOrder; }
  bool IsNull(int ARecordIndex, const TcxGridColumn& AColumn) const;
  // The field's value: texts as UnicodeString, numbers as Double, date-times as Date, NULL as
  // Null; Empty for an unbound column.
  Variant Values(int ARecordIndex, const TcxGridColumn& AColumn) const;
  // The text Values holds for a text field, without a copy: valid until the dataset changes.
  // False for NULL, a field of another kind and an unbound column.
  bool TextValue(int ARecordIndex, const TcxGridColumn& AColumn, UStringView& AText) const;
  // The number Values holds, as a Double, for a numeric field other than the decimal (BCD)
  // kinds; false for NULL, a field of another kind and an unbound column.
  bool NumberValue(int ARecordIndex, const TcxGridColumn& AColumn, double& ANumber) const;
  // The field's display text: numbers in the general form (FloatToStr) or the field's display
  // format, currency fields as amounts, date-times with the regional formats, NULL as "".
  UString DisplayTexts(int ARecordIndex, const TcxGridColumn& AColumn) const;
  // The field's edit text: as the display text but without display formats.
  UString EditTexts(int ARecordIndex, const TcxGridColumn& AColumn) const;

  // --- filter ---
  // The distinct display texts of a column over every record, in the column's sort order
  // (the empty text, for NULL or empty values, first).
  std::vector<UString> GetFilterValueList(const TcxGridColumn& AColumn) const;
  // Keeps only the records whose display text in that column is one of `AValues`.
  void SetColumnFilter(const TcxGridColumn& AColumn, std::vector<UString> AValues);
  void ClearColumnFilter(const TcxGridColumn& AColumn);
  void ClearFilter();
  bool IsColumnFiltered(const TcxGridColumn& AColumn) const;
  const std::vector<UString>* ColumnFilterValues(const TcxGridColumn& AColumn) const;
  bool IsFiltered() const { return !FFilters.empty(); }

  // --- groups ---
  int GroupingLevelCount() const;
  const std::vector<TcxDataGroupInfo>& Groups() const { return FGroups; }
  int TopGroupCount() const { return FTopGroupCount; }  // top-level groups are 0..count-1
  void ChangeExpanded(int AGroupIndex, bool AExpanded, bool ARecursive);
  void FullExpand();
  void FullCollapse();
  // The display text of a group's value (its grouped column at its level).
  UString GroupDisplayText(int AGroupIndex) const;
  Variant GroupValue(int AGroupIndex) const;
  // The first record of a group in display order (the record its value is taken from).
  int GroupFirstRecordIndex(int AGroupIndex) const;
  // The position of a record in the display order, or -1 when the filter hides it.
  int RecordPosition(int ARecordIndex) const;
  // The deepest group that holds a display position at a level, or -1.
  int GroupOfPosition(int APosition, int ALevel) const;

  TcxDataSummary& Summary() { return FSummary; }
  const TcxDataSummary& Summary() const { return FSummary; }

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
  const TcxFieldKeys& FieldKeys(int AFieldIndex) const;
  bool HasFieldKeys(int AFieldIndex) const {
    return AFieldIndex >= 0 && size_t(AFieldIndex) < FKeys.size() && FKeys[size_t(AFieldIndex)];
  }
  // Moves the dataset's current record (the focused data row follows it the other way).
  void SetCurrentRecordOfDataSet(int ARecordIndex);
  // Forgets a column that is being deleted (its filter and summary links).
  void ColumnRemoved(const TcxGridColumn& AColumn);

 private:
  friend class TcxGridTableView;
  friend class TcxDataSummary;
  friend class TcxGridItemDBDataBinding;
  // Work left for the end of an update lock.
  enum : uint32_t {
    kReload = 1,
    kFilter = 2,
    kStructure = 4,
    kRows = 8,
    kExpandAll = 16,
    kCollapseAll = 32
  };
  void SetAllExpanded(bool AExpanded);
  void ApplyPending();
  void DataSetEvent(IDataSet& ADataset, TDataEvent AEvent) override;
  void ResolveBindings();
  void ApplyFilter();
  void ApplySort();
  void BuildGroups();
  void Structure(bool AKeepExpansion);  // sort + groups after a change
  void Need(uint32_t AWhat);
  UString FormatText(int ARecordIndex, int AField, bool AEdit) const;

  TcxGridTableView& FView;
  TDataSource* FDataSource = nullptr;
  IDataSet* FBoundDataset = nullptr;
  bool FGridMode = false;
  int FSavedPosition = -1;
  int FRecordCount = 0;
  mutable std::vector<std::unique_ptr<TcxFieldKeys>> FKeys;  // per field, on demand
  struct TColumnFilter {
    const TcxGridColumn* Column;
    std::vector<UString> Values;
  };
  std::vector<TColumnFilter> FFilters;
  std::vector<int32_t> FFiltered;    // records passing the filter, dataset order
  std::vector<int32_t> FOrder;       // the same in display order
  std::vector<int32_t> FPositionOf;  // dataset row -> position in FOrder, or -1
  bool FRegrouped = false;           // the grouped columns changed: groups start collapsed
  std::vector<TcxDataGroupInfo> FGroups;
  int FTopGroupCount = 0;
  uint32_t FPending = 0;
  bool FSyncingPosition = false;
  TcxDataSummary FSummary;
};

}  // namespace halvenk
