#include "platform/grid/cxGridViewData.h"

#include "platform/grid/cxGridColumn.h"
#include "platform/grid/cxGridDataController.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/rtl/Exceptions.h"

namespace halvenk {

// --- TcxCustomGridRecord -----------------------------------------------------------------------

bool TcxCustomGridRecord::Expanded() const {
  if (kind_ != TcxGridRecordKind::rkGroup) return false;
  return view_->DataController().Groups()[size_t(ref_)].Expanded;
}

void TcxCustomGridRecord::Expand(bool recursive) {
  if (kind_ == TcxGridRecordKind::rkGroup) view_->DataController().ChangeExpanded(ref_, true, recursive);
}

void TcxCustomGridRecord::Collapse(bool recursive) {
  if (kind_ == TcxGridRecordKind::rkGroup) view_->DataController().ChangeExpanded(ref_, false, recursive);
}

void TcxCustomGridRecord::ToggleExpanded() {
  if (kind_ == TcxGridRecordKind::rkGroup)
    view_->DataController().ChangeExpanded(ref_, !Expanded(), false);
}

TcxCustomGridRecord* TcxCustomGridRecord::ParentRecord() const {
  return parent_ >= 0 ? view_->ViewData().Records(parent_) : nullptr;
}

bool TcxCustomGridRecord::Focused() const { return view_->Controller().FocusedRowIndex() == index_; }

bool TcxCustomGridRecord::Selected() const {
  if (!view_->OptionsSelection().MultiSelect) return Focused();
  return IsData() && view_->Controller().IsRecordSelected(ref_);
}

void TcxCustomGridRecord::SetSelected(bool selected) {
  if (!view_->OptionsSelection().MultiSelect) {
    if (selected) view_->Controller().SetFocusedRowIndex(index_);
    return;
  }
  if (IsData()) view_->Controller().SelectRecord(ref_, selected);
}

bool TcxCustomGridRecord::HasSelectedChildren() const {
  if (kind_ != TcxGridRecordKind::rkGroup) return false;
  const TcxGridDataController& dc = view_->DataController();
  const TcxDataGroupInfo& g = dc.Groups()[size_t(ref_)];
  const TcxGridTableController& c = view_->Controller();
  if (!view_->OptionsSelection().MultiSelect) {
    int pos = dc.RecordPosition(c.FocusedRecordIndex());
    return pos >= g.BeginRow && pos < g.EndRow;
  }
  for (int pos = g.BeginRow; pos < g.EndRow; ++pos)
    if (c.IsRecordSelected(dc.FilteredRecordIndex(pos))) return true;
  return false;
}

Variant TcxCustomGridRecord::Values(const TcxGridColumn& column) const {
  if (IsData()) return view_->DataController().Values(ref_, column);
  if (GroupedColumns(0) == &column) return view_->DataController().GroupValue(ref_);
  return Variant();
}

UString TcxCustomGridRecord::DisplayTexts(const TcxGridColumn& column) const {
  if (IsData()) return view_->DataController().DisplayTexts(ref_, column);
  if (GroupedColumns(0) == &column) return view_->DataController().GroupDisplayText(ref_);
  return UString();
}

TcxGridColumn* TcxCustomGridRecord::GroupedColumns(int index) const {
  if (kind_ != TcxGridRecordKind::rkGroup || index != 0) RaiseListIndexError(index);
  return view_->GroupedColumns(level_);
}

UString TcxCustomGridRecord::GroupedColumnDisplayTexts(int index) const {
  if (kind_ != TcxGridRecordKind::rkGroup || index != 0) RaiseListIndexError(index);
  return view_->DataController().GroupDisplayText(ref_);
}

UString TcxCustomGridRecord::GroupValueText() const {
  UString text;
  for (int i = 0; i < GroupedColumnCount(); ++i) {
    UString part = GroupedColumnDisplayTexts(i);
    const TcxGridColumn* column = GroupedColumns(i);
    if (column->OnGetDisplayText) column->OnGetDisplayText(*column, this, part);
    if (i > 0) text += view_->OptionsView().MergedGroupSeparator + u" ";
    text += part;
  }
  return text;
}

UString TcxCustomGridRecord::DisplayCaption() const {
  if (kind_ != TcxGridRecordKind::rkGroup) return UString();
  UString text = GroupedColumns(0)->CaptionText() + u" : " + GroupValueText();
  const TcxDataSummary& summary = view_->DataController().Summary();
  UString summaries;
  for (int i = 0; i < summary.DefaultGroupSummaryItems.Count(); ++i) {
    if (summary.DefaultGroupSummaryItems.Items(i)->Position != TcxSummaryPosition::spGroup) continue;
    // A summary with nothing to show (a sum over no numbers) leaves no empty place.
    UString part = summary.GroupSummaryTexts(ref_, i);
    if (part.empty()) continue;
    if (!summaries.empty()) summaries += u", ";
    summaries += part;
  }
  if (!summaries.empty()) text += u" (" + summaries + u")";
  return text;
}

int TcxCustomGridRecord::DataRecordCount() const {
  if (IsData()) return 1;
  const TcxDataGroupInfo& g = view_->DataController().Groups()[size_t(ref_)];
  return g.EndRow - g.BeginRow;
}

// --- TcxGridViewData ---------------------------------------------------------------------------

TcxCustomGridRecord* TcxGridViewData::Records(int index) {
  if (index < 0 || index >= RecordCount()) RaiseListIndexError(index);
  return &rows_[size_t(index)];
}

const TcxCustomGridRecord* TcxGridViewData::Records(int index) const {
  if (index < 0 || index >= RecordCount()) RaiseListIndexError(index);
  return &rows_[size_t(index)];
}

TcxCustomGridRecord* TcxGridViewData::GetRecordByRecordIndex(int record_index) {
  if (record_index < 0 || record_index >= int(row_of_record_.size())) return nullptr;
  int row = row_of_record_[size_t(record_index)];
  return row >= 0 ? &rows_[size_t(row)] : nullptr;
}

TcxCustomGridRecord* TcxGridViewData::GetRecordByGroupIndex(int group_index) {
  if (group_index < 0 || group_index >= int(row_of_group_.size())) return nullptr;
  int row = row_of_group_[size_t(group_index)];
  return row >= 0 ? &rows_[size_t(row)] : nullptr;
}

int TcxGridViewData::VisibleRowOfRecord(int record_index) const {
  if (record_index < 0 || record_index >= int(row_of_record_.size())) return -1;
  if (row_of_record_[size_t(record_index)] >= 0) return row_of_record_[size_t(record_index)];
  const TcxGridDataController& dc = view_.DataController();
  int pos = dc.RecordPosition(record_index);
  if (pos < 0) return -1;
  // The outermost collapsed group on the way down to the record.
  for (int level = 0; level < view_.GroupedColumnCount(); ++level) {
    int g = dc.GroupOfPosition(pos, level);
    if (g < 0) return -1;
    if (!dc.Groups()[size_t(g)].Expanded) return row_of_group_[size_t(g)];
  }
  return -1;
}

void TcxGridViewData::Expand(bool recursive) {
  TcxGridDataController& dc = view_.DataController();
  if (recursive) {
    dc.FullExpand();
    return;
  }
  dc.BeginUpdate();
  for (int g = 0; g < dc.TopGroupCount(); ++g) dc.ChangeExpanded(g, true, false);
  dc.EndUpdate();
}

void TcxGridViewData::Collapse(bool recursive) {
  TcxGridDataController& dc = view_.DataController();
  if (recursive) {
    dc.FullCollapse();
    return;
  }
  dc.BeginUpdate();
  for (int g = 0; g < dc.TopGroupCount(); ++g) dc.ChangeExpanded(g, false, false);
  dc.EndUpdate();
}

void TcxGridViewData::Rebuild() {
  const TcxGridDataController& dc = view_.DataController();
  rows_.clear();
  row_of_record_.assign(size_t(dc.RecordCount()), -1);
  row_of_group_.assign(dc.Groups().size(), -1);
  const int n = dc.FilteredRecordCount();
  if (dc.Groups().empty()) {
    rows_.resize(size_t(n));
    for (int pos = 0; pos < n; ++pos) {
      TcxCustomGridRecord& r = rows_[size_t(pos)];
      r.view_ = &view_;
      r.ref_ = dc.FilteredRecordIndex(pos);
      r.index_ = pos;
      r.last_of_parent_ = pos == n - 1;
      row_of_record_[size_t(r.ref_)] = pos;
    }
  } else {
    for (int g = 0; g < dc.TopGroupCount(); ++g) AddGroup(g, -1);
  }
  ++version_;
}

void TcxGridViewData::AddGroup(int group_index, int parent_row) {
  const TcxGridDataController& dc = view_.DataController();
  const TcxDataGroupInfo& g = dc.Groups()[size_t(group_index)];
  TcxCustomGridRecord row;
  row.view_ = &view_;
  row.ref_ = group_index;
  row.index_ = int32_t(rows_.size());
  row.parent_ = parent_row;
  row.level_ = int16_t(g.Level);
  row.kind_ = TcxGridRecordKind::rkGroup;
  row.last_of_parent_ = g.LastOfParent;
  const int me = row.index_;
  rows_.push_back(row);
  row_of_group_[size_t(group_index)] = me;
  if (!g.Expanded) return;
  if (g.FirstChild >= 0) {
    for (int c = 0; c < g.ChildCount; ++c) AddGroup(g.FirstChild + c, me);
    return;
  }
  for (int pos = g.BeginRow; pos < g.EndRow; ++pos) {
    TcxCustomGridRecord data;
    data.view_ = &view_;
    data.ref_ = dc.FilteredRecordIndex(pos);
    data.index_ = int32_t(rows_.size());
    data.parent_ = me;
    data.level_ = int16_t(g.Level + 1);
    data.last_of_parent_ = pos == g.EndRow - 1;
    row_of_record_[size_t(data.ref_)] = data.index_;
    rows_.push_back(data);
  }
}

}  // namespace halvenk
