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
  TcxGridTableView& GridView() const { return *FView; }
  int Index() const { return FIndex; }  // position among the view's rows
  // The dataset row of a data row; -1 for a group row.
  int RecordIndex() const { return FKind == TcxGridRecordKind::rkGroup ? -1 : FRef; }
  // The group of a group row (an index into the data controller's groups); -1 for data rows.
  int GroupIndex() const { return FKind == TcxGridRecordKind::rkGroup ? FRef : -1; }
  // 0 at the top; one more per enclosing group.
  int Level() const { return FLevel; }
  TcxGridRecordKind Kind() const { return FKind; }
  bool IsData() const { return FKind != TcxGridRecordKind::rkGroup; }
  bool IsFixed() const { return false; }  // rows are never pinned in this grid
  bool Expandable() const { return FKind == TcxGridRecordKind::rkGroup; }
  bool Expanded() const;
  void Expand(bool ARecursive);
  void Collapse(bool ARecursive);
  void ToggleExpanded();
  // The enclosing group row, or nullptr at the top.
  TcxCustomGridRecord* ParentRecord() const;
  // Whether no row of the same parent follows (at the top: the last top-level row).
  bool IsLastOfParent() const { return FLastOfParent; }
  bool Focused() const;
  bool Selected() const;
  void SetSelected(bool ASelected);
  // For a group row: whether one of its data rows is selected.
  bool HasSelectedChildren() const;

  // A data row's value and display text for a column (the display text before the column's
  // OnGetDisplayText); a group row gives its group value for its grouped column and Empty
  // for the others.
  Variant Values(const TcxGridColumn& AColumn) const;
  UString DisplayTexts(const TcxGridColumn& AColumn) const;
  // A data row's text value for a column bound to a text field, without a copy (see
  // TcxGridDataController::TextValue); false for group rows.
  bool TextValue(const TcxGridColumn& AColumn, UStringView& AText) const;
  // Likewise a data row's number (see TcxGridDataController::NumberValue).
  bool NumberValue(const TcxGridColumn& AColumn, double& ANumber) const;

  // --- group rows ---
  // The grouped columns that make up this group row (one per level in this grid).
  int GroupedColumnCount() const { return FKind == TcxGridRecordKind::rkGroup ? 1 : 0; }
  TcxGridColumn* GroupedColumns(int AIndex) const;
  // The display text of the group's value in a grouped column.
  UString GroupedColumnDisplayTexts(int AIndex) const;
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
  TcxGridTableView* FView = nullptr;
  int32_t FRef = 0;  // record index or group index
  int32_t FIndex = 0;
  int32_t FParent = -1;  // row index of the parent group row
  int16_t FLevel = 0;
  TcxGridRecordKind FKind = TcxGridRecordKind::rkData;
  bool FLastOfParent = false;
};

class TcxGridViewData {
 public:
  explicit TcxGridViewData(TcxGridTableView& AView) : FView(AView) {}
  TcxGridViewData(const TcxGridViewData&) = delete;
  TcxGridViewData& operator=(const TcxGridViewData&) = delete;

  int RecordCount() const { return int(FRows.size()); }
  // EListError when out of range.
  TcxCustomGridRecord* Records(int AIndex);
  const TcxCustomGridRecord* Records(int AIndex) const;
  // The row showing a dataset record, or nullptr (filtered out, or inside a collapsed group).
  TcxCustomGridRecord* GetRecordByRecordIndex(int ARecordIndex);
  // The row of a group, or nullptr when an enclosing group is collapsed.
  TcxCustomGridRecord* GetRecordByGroupIndex(int AGroupIndex);
  // The row that shows a dataset record or, when it is hidden in collapsed groups, its
  // outermost collapsed group; -1 when the record is filtered out.
  int VisibleRowOfRecord(int ARecordIndex) const;
  // Expands or collapses every group.
  void Expand(bool ARecursive);
  void Collapse(bool ARecursive);

  // Rebuilds the rows from the data controller's order and groups.
  void Rebuild();
  // Counts the rebuilds (a layout caches per-row facts until the rows change).
  uint64_t Version() const { return FVersion; }

 private:
  void AddGroup(int AGroupIndex, int AParentRow);
  TcxGridTableView& FView;
  std::vector<TcxCustomGridRecord> FRows;
  std::vector<int32_t> FRowOfRecord;  // dataset row -> row index or -1
  std::vector<int32_t> FRowOfGroup;
  uint64_t FVersion = 0;
};

}  // namespace halvenk
