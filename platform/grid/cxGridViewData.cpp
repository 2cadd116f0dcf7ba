/*
 * Builds the rows a table view shows and answers questions about each row. Rebuild walks the data
 * controller's filtered order, or its group tree through the recursive AddGroup, and appends rows
 * in display order. It fills two maps, from dataset record and from group index to row index, with
 * -1 for anything that got no row. A row keeps only its view, its reference (a record or group
 * index), its row index, its parent row and its level. Expansion, focus, selection, values and
 * captions are asked of the data controller or the view's controller at call time. The rows
 * themselves change only in Rebuild, and Version counts those rebuilds.
 */
#include "platform/grid/cxGridViewData.h"

#include "platform/grid/cxGridColumn.h"
#include "platform/grid/cxGridDataController.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/rtl/Exceptions.h"

namespace halvenk {

// --- TcxCustomGridRecord -----------------------------------------------------------------------

bool TcxCustomGridRecord::Expanded() const {
  // Data and master-data rows report false. A group row reads the flag stored in the controller's
  // group, so the answer follows the controller even before the rows are rebuilt.
  if (FKind != TcxGridRecordKind::rkGroup) return false;
  return FView->DataController().Groups()[size_t(FRef)].Expanded;
}

void TcxCustomGridRecord::Expand(bool ARecursive) {
  // FRef is a group index here. Other kinds of row ignore the call.
  if (FKind == TcxGridRecordKind::rkGroup)
    FView->DataController().ChangeExpanded(FRef, true, ARecursive);
}

void TcxCustomGridRecord::Collapse(bool ARecursive) {
  if (FKind == TcxGridRecordKind::rkGroup)
    FView->DataController().ChangeExpanded(FRef, false, ARecursive);
}

void TcxCustomGridRecord::ToggleExpanded() {
  // The new state comes from Expanded(), and the toggle never recurses into subgroups.
  if (FKind == TcxGridRecordKind::rkGroup)
    FView->DataController().ChangeExpanded(FRef, !Expanded(), false);
}

TcxCustomGridRecord* TcxCustomGridRecord::ParentRecord() const {
  // FParent is a row index in the same view data, -1 at the top level. A parent row is appended
  // before its children, so its index is lower.
  return FParent >= 0 ? FView->ViewData().Records(FParent) : nullptr;
}

bool TcxCustomGridRecord::Focused() const {
  // Compares the controller's focused row with this row's position, so a group row can be the
  // focused one.
  return FView->Controller().FocusedRowIndex() == FIndex;
}

bool TcxCustomGridRecord::Selected() const {
  // Without multi-select, selection is the focus. With multi-select, only data rows can be
  // selected, and they are looked up by record index.
  if (!FView->OptionsSelection().MultiSelect) return Focused();
  return IsData() && FView->Controller().IsRecordSelected(FRef);
}

// Without multi-select, selecting focuses this row and deselecting does nothing. With
// multi-select, group rows ignore the call.
void TcxCustomGridRecord::SetSelected(bool ASelected) {
  if (!FView->OptionsSelection().MultiSelect) {
    if (ASelected) FView->Controller().SetFocusedRowIndex(FIndex);
    return;
  }
  if (IsData()) FView->Controller().SelectRecord(FRef, ASelected);
}

bool TcxCustomGridRecord::HasSelectedChildren() const {
  if (FKind != TcxGridRecordKind::rkGroup) return false;
  const TcxGridDataController& dc = FView->DataController();
  const TcxDataGroupInfo& g = dc.Groups()[size_t(FRef)];
  const TcxGridTableController& c = FView->Controller();
  if (!FView->OptionsSelection().MultiSelect) {
    // With single selection the focused record is the whole selection. Its filtered position is
    // tested against the group's half-open range: with BeginRow 10 and EndRow 14, position 12
    // gives true and position 14 gives false.
    int pos = dc.RecordPosition(c.FocusedRecordIndex());
    return pos >= g.BeginRow && pos < g.EndRow;
  }
  // Walks every filtered position of the group and stops at the first selected record, so the cost
  // grows with the group's size.
  for (int pos = g.BeginRow; pos < g.EndRow; ++pos)
    if (c.IsRecordSelected(dc.FilteredRecordIndex(pos))) return true;
  return false;
}

Variant TcxCustomGridRecord::Values(const TcxGridColumn& AColumn) const {
  // Data rows go straight to the controller. A group row gets past this point only with its
  // grouped column, and any other column gets an Empty Variant.
  if (IsData()) return FView->DataController().Values(FRef, AColumn);
  // GroupedColumns raises for data rows, but those have already returned above.
  if (GroupedColumns(0) == &AColumn) return FView->DataController().GroupValue(FRef);
  return Variant();
}

bool TcxCustomGridRecord::TextValue(const TcxGridColumn& AColumn, UStringView& AText) const {
  // Group rows return false and leave AText untouched.
  return IsData() && FView->DataController().TextValue(FRef, AColumn, AText);
}

bool TcxCustomGridRecord::NumberValue(const TcxGridColumn& AColumn, double& ANumber) const {
  return IsData() && FView->DataController().NumberValue(FRef, AColumn, ANumber);
}

UString TcxCustomGridRecord::DisplayTexts(const TcxGridColumn& AColumn) const {
  if (IsData()) return FView->DataController().DisplayTexts(FRef, AColumn);
  if (GroupedColumns(0) == &AColumn) return FView->DataController().GroupDisplayText(FRef);
  return UString();
}

TcxGridColumn* TcxCustomGridRecord::GroupedColumns(int AIndex) const {
  // Only index 0 of a group row is valid; any other index, or a data row, raises a list index
  // error. The column is the view's grouped column at this row's level.
  if (FKind != TcxGridRecordKind::rkGroup || AIndex != 0) RaiseListIndexError(AIndex);
  return FView->GroupedColumns(FLevel);
}

UString TcxCustomGridRecord::GroupedColumnDisplayTexts(int AIndex) const {
  if (FKind != TcxGridRecordKind::rkGroup || AIndex != 0) RaiseListIndexError(AIndex);
  return FView->DataController().GroupDisplayText(FRef);
}

UString TcxCustomGridRecord::GroupValueText() const {
  UString text;
  // A group row has one grouped column, so the loop runs once and the separator branch is not
  // reached. A data row gives an empty text.
  for (int i = 0; i < GroupedColumnCount(); ++i) {
    UString part = GroupedColumnDisplayTexts(i);
    const TcxGridColumn* column = GroupedColumns(i);
    // The handler gets the column, this row and the text, and may rewrite the text in place.
    if (column->OnGetDisplayText) column->OnGetDisplayText(*column, this, part);
    if (i > 0) text += FView->OptionsView().MergedGroupSeparator + u" ";
    text += part;
  }
  return text;
}

UString TcxCustomGridRecord::DisplayCaption() const {
  if (FKind != TcxGridRecordKind::rkGroup) return UString();
  // GroupedColumns(0) is reached only for group rows. Example: caption City, value Ankara and
  // group summaries "3", "" and "12" give "City : Ankara (3, 12)".
  UString text = GroupedColumns(0)->CaptionText() + u" : " + GroupValueText();
  const TcxDataSummary& summary = FView->DataController().Summary();
  UString summaries;
  for (int i = 0; i < summary.DefaultGroupSummaryItems.Count(); ++i) {
    // Only the summaries positioned in the group row are shown. Index i addresses the same item in
    // both the item list and GroupSummaryTexts.
    if (summary.DefaultGroupSummaryItems.Items(i)->Position != TcxSummaryPosition::spGroup)
      continue;
    // A summary with nothing to show (a sum over no numbers) leaves no empty place.
    UString part = summary.GroupSummaryTexts(FRef, i);
    if (part.empty()) continue;
    if (!summaries.empty()) summaries += u", ";
    summaries += part;
  }
  if (!summaries.empty()) text += u" (" + summaries + u")";
  return text;
}

int TcxCustomGridRecord::DataRecordCount() const {
  if (IsData()) return 1;
  const TcxDataGroupInfo& g = FView->DataController().Groups()[size_t(FRef)];
  // The length of the group's position range, whether or not the group is expanded: BeginRow 10
  // and EndRow 14 give 4.
  return g.EndRow - g.BeginRow;
}

// --- TcxGridViewData ---------------------------------------------------------------------------

TcxCustomGridRecord* TcxGridViewData::Records(int AIndex) {
  if (AIndex < 0 || AIndex >= RecordCount()) RaiseListIndexError(AIndex);
  // The pointer goes into FRows and stays valid only until the next Rebuild clears the vector.
  return &FRows[size_t(AIndex)];
}

const TcxCustomGridRecord* TcxGridViewData::Records(int AIndex) const {
  if (AIndex < 0 || AIndex >= RecordCount()) RaiseListIndexError(AIndex);
  return &FRows[size_t(AIndex)];
}

TcxCustomGridRecord* TcxGridViewData::GetRecordByRecordIndex(int ARecordIndex) {
  // An out-of-range index gives nullptr rather than an error, so a caller may pass any dataset
  // row.
  if (ARecordIndex < 0 || ARecordIndex >= int(FRowOfRecord.size())) return nullptr;
  int row = FRowOfRecord[size_t(ARecordIndex)];
  return row >= 0 ? &FRows[size_t(row)] : nullptr;
}

TcxCustomGridRecord* TcxGridViewData::GetRecordByGroupIndex(int AGroupIndex) {
  if (AGroupIndex < 0 || AGroupIndex >= int(FRowOfGroup.size())) return nullptr;
  int row = FRowOfGroup[size_t(AGroupIndex)];
  return row >= 0 ? &FRows[size_t(row)] : nullptr;
}

int TcxGridViewData::VisibleRowOfRecord(int ARecordIndex) const {
  if (ARecordIndex < 0 || ARecordIndex >= int(FRowOfRecord.size())) return -1;
  if (FRowOfRecord[size_t(ARecordIndex)] >= 0) return FRowOfRecord[size_t(ARecordIndex)];
  const TcxGridDataController& dc = FView.DataController();
  // The record has no row, so the search moves down the group tree by its filtered position. A
  // negative position means the record is filtered out.
  int pos = dc.RecordPosition(ARecordIndex);
  if (pos < 0) return -1;
  // The outermost collapsed group on the way down to the record.
  for (int level = 0; level < FView.GroupedColumnCount(); ++level) {
    int g = dc.GroupOfPosition(pos, level);
    if (g < 0) return -1;
    // The first collapsed level is the answer, because every group above it is expanded and
    // therefore has a row. Example: level 0 expanded and level 1 collapsed return the row of the
    // level-1 group.
    if (!dc.Groups()[size_t(g)].Expanded) return FRowOfGroup[size_t(g)];
  }
  // Reached when every level is expanded but the record has no row, for example before the rows
  // have been rebuilt.
  return -1;
}

void TcxGridViewData::Expand(bool ARecursive) {
  TcxGridDataController& dc = FView.DataController();
  if (ARecursive) {
    dc.FullExpand();
    return;
  }
  // Top-level groups are the first TopGroupCount group indexes. The update lock lets the rows be
  // rebuilt once, after every top group has changed.
  dc.BeginUpdate();
  for (int g = 0; g < dc.TopGroupCount(); ++g) dc.ChangeExpanded(g, true, false);
  dc.EndUpdate();
}

void TcxGridViewData::Collapse(bool ARecursive) {
  TcxGridDataController& dc = FView.DataController();
  if (ARecursive) {
    dc.FullCollapse();
    return;
  }
  // The mirror of Expand: only the top level collapses, and subgroups keep their own flags.
  dc.BeginUpdate();
  for (int g = 0; g < dc.TopGroupCount(); ++g) dc.ChangeExpanded(g, false, false);
  dc.EndUpdate();
}

void TcxGridViewData::Rebuild() {
  const TcxGridDataController& dc = FView.DataController();
  FRows.clear();
  // Sized by all dataset records, not just the filtered ones, so a filtered-out record maps to -1
  // and needs no bounds check.
  FRowOfRecord.assign(size_t(dc.RecordCount()), -1);
  FRowOfGroup.assign(dc.Groups().size(), -1);
  const int n = dc.FilteredRecordCount();
  if (dc.Groups().empty()) {
    // Resized rows keep their defaults: parent -1, level 0 and kind data. Each row index equals
    // its filtered position.
    FRows.resize(size_t(n));
    for (int pos = 0; pos < n; ++pos) {
      TcxCustomGridRecord& r = FRows[size_t(pos)];
      r.FView = &FView;
      r.FRef = dc.FilteredRecordIndex(pos);
      r.FIndex = pos;
      // With no grouping, only the last filtered record is the last row of the top level.
      r.FLastOfParent = pos == n - 1;
      FRowOfRecord[size_t(r.FRef)] = pos;
    }
  } else {
    for (int g = 0; g < dc.TopGroupCount(); ++g) AddGroup(g, -1);
  }
  // Layouts compare this counter with their cached version to find out that every row index may
  // have changed.
  ++FVersion;
}

void TcxGridViewData::AddGroup(int AGroupIndex, int AParentRow) {
  const TcxGridDataController& dc = FView.DataController();
  const TcxDataGroupInfo& g = dc.Groups()[size_t(AGroupIndex)];
  TcxCustomGridRecord row;
  row.FView = &FView;
  row.FRef = AGroupIndex;
  row.FIndex = int32_t(FRows.size());
  row.FParent = AParentRow;
  row.FLevel = int16_t(g.Level);
  row.FKind = TcxGridRecordKind::rkGroup;
  row.FLastOfParent = g.LastOfParent;
  // Kept as an index and not a reference, because push_back and the recursion below can reallocate
  // FRows.
  const int me = row.FIndex;
  FRows.push_back(row);
  FRowOfGroup[size_t(AGroupIndex)] = me;
  // A collapsed group adds no rows beneath it, so its records and subgroups keep -1 in the maps.
  if (!g.Expanded) return;
  if (g.FirstChild >= 0) {
    // Subgroups occupy ChildCount consecutive group indexes from FirstChild, and each one is added
    // depth-first.
    for (int c = 0; c < g.ChildCount; ++c) AddGroup(g.FirstChild + c, me);
    return;
  }
  // A leaf group gets one data row per filtered position in its range, one level deeper than the
  // group.
  for (int pos = g.BeginRow; pos < g.EndRow; ++pos) {
    TcxCustomGridRecord data;
    data.FView = &FView;
    data.FRef = dc.FilteredRecordIndex(pos);
    data.FIndex = int32_t(FRows.size());
    data.FParent = me;
    data.FLevel = int16_t(g.Level + 1);
    data.FLastOfParent = pos == g.EndRow - 1;
    FRowOfRecord[size_t(data.FRef)] = data.FIndex;
    FRows.push_back(data);
  }
}

}  // namespace halvenk
