// The rows a table view shows, in display order: group rows and data rows as the grouping and
// the expanded groups lay them out. Record objects live in the view data and are rebuilt
// after every change of the rows (reload, sort, filter, grouping, expansion); a pointer stays
// valid until the next change. Inside an update lock of the data controller the rows are
// rebuilt once, at the end, so indexes below an expanded row stay valid while a caller walks
// the rows from the last to the first.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/rtl/Variant.h"

namespace halvenk {

class TcxGridColumn;
class TcxGridTableView;

enum class TcxGridRecordKind : uint8_t { rkData, rkGroup, rkMasterData };

class TcxCustomGridRecord {
 public:
  TcxGridTableView& GridView() const { return *view_; }
  int Index() const { return index_; }  // position among the view's rows
  // The dataset row of a data row; -1 for a group row.
  int RecordIndex() const { return kind_ == TcxGridRecordKind::rkGroup ? -1 : ref_; }
  // The group of a group row (an index into the data controller's groups); -1 for data rows.
  int GroupIndex() const { return kind_ == TcxGridRecordKind::rkGroup ? ref_ : -1; }
  // 0 at the top; one more per enclosing group.
  int Level() const { return level_; }
  TcxGridRecordKind Kind() const { return kind_; }
  bool IsData() const { return kind_ != TcxGridRecordKind::rkGroup; }
  bool IsFixed() const { return false; }  // rows are never pinned in this grid
  bool Expandable() const { return kind_ == TcxGridRecordKind::rkGroup; }
  bool Expanded() const;
  void Expand(bool recursive);
  void Collapse(bool recursive);
  void ToggleExpanded();
  // The enclosing group row, or nullptr at the top.
  TcxCustomGridRecord* ParentRecord() const;
  // Whether no row of the same parent follows (at the top: the last top-level row).
  bool IsLastOfParent() const { return last_of_parent_; }
  bool Focused() const;
  bool Selected() const;
  void SetSelected(bool selected);
  // For a group row: whether one of its data rows is selected.
  bool HasSelectedChildren() const;

  // A data row's value and display text for a column (the display text before the column's
  // OnGetDisplayText); a group row gives its group value for its grouped column and Empty
  // for the others.
  Variant Values(const TcxGridColumn& column) const;
  UString DisplayTexts(const TcxGridColumn& column) const;

  // --- group rows ---
  // The grouped columns that make up this group row (one per level in this grid).
  int GroupedColumnCount() const { return kind_ == TcxGridRecordKind::rkGroup ? 1 : 0; }
  TcxGridColumn* GroupedColumns(int index) const;
  // The display text of the group's value in a grouped column.
  UString GroupedColumnDisplayTexts(int index) const;
  // The value text of the group row: the display texts of its grouped columns, each passed
  // through that column's OnGetDisplayText, joined by the view's merged-group separator and a
  // blank.
  UString GroupValueText() const;
  // The text painted in the group row: "<caption> : <value text>", followed by the texts of the
  // group summaries that sit in the group row, in parentheses (empty texts left out).
  UString DisplayCaption() const;
  // Number of data records in the group (a data row: 1).
  int DataRecordCount() const;

 private:
  friend class TcxGridViewData;
  TcxGridTableView* view_ = nullptr;
  int32_t ref_ = 0;  // record index or group index
  int32_t index_ = 0;
  int32_t parent_ = -1;  // row index of the parent group row
  int16_t level_ = 0;
  TcxGridRecordKind kind_ = TcxGridRecordKind::rkData;
  bool last_of_parent_ = false;
};

class TcxGridViewData {
 public:
  explicit TcxGridViewData(TcxGridTableView& view) : view_(view) {}
  TcxGridViewData(const TcxGridViewData&) = delete;
  TcxGridViewData& operator=(const TcxGridViewData&) = delete;

  int RecordCount() const { return int(rows_.size()); }
  // EListError when out of range.
  TcxCustomGridRecord* Records(int index);
  const TcxCustomGridRecord* Records(int index) const;
  // The row showing a dataset record, or nullptr (filtered out, or inside a collapsed group).
  TcxCustomGridRecord* GetRecordByRecordIndex(int record_index);
  // The row of a group, or nullptr when an enclosing group is collapsed.
  TcxCustomGridRecord* GetRecordByGroupIndex(int group_index);
  // The row that shows a dataset record or, when it is hidden in collapsed groups, its
  // outermost collapsed group; -1 when the record is filtered out.
  int VisibleRowOfRecord(int record_index) const;
  // Expands or collapses every group.
  void Expand(bool recursive);
  void Collapse(bool recursive);

  // Rebuilds the rows from the data controller's order and groups.
  void Rebuild();
  // Counts the rebuilds (a layout caches per-row facts until the rows change).
  uint64_t Version() const { return version_; }

 private:
  void AddGroup(int group_index, int parent_row);
  TcxGridTableView& view_;
  std::vector<TcxCustomGridRecord> rows_;
  std::vector<int32_t> row_of_record_;  // dataset row -> row index or -1
  std::vector<int32_t> row_of_group_;
  uint64_t version_ = 0;
};

}  // namespace halvenk
