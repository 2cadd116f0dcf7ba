#include <algorithm>

#include "platform/grid/cxGridTableView.h"
#include "platform/grid/cxGridTableViewInfo.h"
#include "platform/rtl/Exceptions.h"

namespace halvenk {

TcxCustomGridRecord* TcxGridTableController::FocusedRecord() const {
  if (focused_row_ < 0 || focused_row_ >= view_.ViewData().RecordCount()) return nullptr;
  return view_.ViewData().Records(focused_row_);
}

int TcxGridTableController::FocusedRecordIndex() const {
  const TcxCustomGridRecord* r = FocusedRecord();
  return r ? r->RecordIndex() : -1;
}

void TcxGridTableController::Remember() {
  const TcxCustomGridRecord* r = FocusedRecord();
  if (!r) {
    focused_record_ = -1;
    focused_level_ = -1;
  } else if (r->IsData()) {
    focused_record_ = r->RecordIndex();
    focused_level_ = -1;
  } else {
    focused_record_ = view_.DataController().GroupFirstRecordIndex(r->GroupIndex());
    focused_level_ = r->Level();
  }
}

void TcxGridTableController::SyncDataSet() {
  int record = FocusedRecordIndex();
  if (record >= 0) view_.DataController().SetCurrentRecordOfDataSet(record);
}

void TcxGridTableController::SetFocusedRowIndex(int index) {
  const int n = view_.ViewData().RecordCount();
  index = n == 0 ? -1 : std::clamp(index, 0, n - 1);
  view_.BeginUpdate();
  if (index != focused_row_) {
    focused_row_ = index;
    Remember();
    SyncDataSet();
    view_.Notify(TcxGridViewChange::gvcFocus);
    if (!view_.OptionsSelection().MultiSelect) view_.Notify(TcxGridViewChange::gvcSelection);
  }
  MakeFocusedRowVisible();
  view_.EndUpdate();
}

void TcxGridTableController::GoToFirst() { SetFocusedRowIndex(0); }
void TcxGridTableController::GoToLast() { SetFocusedRowIndex(view_.ViewData().RecordCount() - 1); }
void TcxGridTableController::GoToNext() { SetFocusedRowIndex(focused_row_ + 1); }
void TcxGridTableController::GoToPrev() { SetFocusedRowIndex(std::max(0, focused_row_ - 1)); }

void TcxGridTableController::GoToNextPage() {
  int page = std::max(1, view_.ViewInfo().PageRowCount());
  view_.BeginUpdate();
  SetTopRowIndex(top_row_ + page);
  SetFocusedRowIndex(std::max(0, focused_row_) + page);
  view_.EndUpdate();
}

void TcxGridTableController::GoToPrevPage() {
  int page = std::max(1, view_.ViewInfo().PageRowCount());
  view_.BeginUpdate();
  SetTopRowIndex(top_row_ - page);
  SetFocusedRowIndex(std::max(0, focused_row_ - page));
  view_.EndUpdate();
}

int TcxGridTableController::SelectedRecordCount() const {
  if (!view_.OptionsSelection().MultiSelect) return FocusedRecord() ? 1 : 0;
  return selected_count_;
}

TcxCustomGridRecord* TcxGridTableController::SelectedRecords(int index) const {
  if (index < 0 || index >= SelectedRecordCount()) RaiseListIndexError(index);
  if (!view_.OptionsSelection().MultiSelect) return FocusedRecord();
  TcxGridViewData& data = const_cast<TcxGridTableView&>(view_).ViewData();
  int seen = 0;
  for (int i = 0; i < data.RecordCount(); ++i) {
    TcxCustomGridRecord* r = data.Records(i);
    if (r->IsData() && IsRecordSelected(r->RecordIndex()) && seen++ == index) return r;
  }
  RaiseListIndexError(index);
}

bool TcxGridTableController::IsRecordSelected(int record_index) const {
  if (!view_.OptionsSelection().MultiSelect) return record_index >= 0 && record_index == FocusedRecordIndex();
  return record_index >= 0 && size_t(record_index) < selected_.size() && selected_[size_t(record_index)];
}

void TcxGridTableController::SelectRecord(int record_index, bool selected) {
  if (record_index < 0 || record_index >= view_.DataController().RecordCount()) return;
  if (selected_.size() != size_t(view_.DataController().RecordCount()))
    selected_.assign(size_t(view_.DataController().RecordCount()), false);
  if (selected_[size_t(record_index)] == selected) return;
  selected_[size_t(record_index)] = selected;
  selected_count_ += selected ? 1 : -1;
  view_.Notify(TcxGridViewChange::gvcSelection);
}

void TcxGridTableController::ClearSelection() {
  if (selected_count_ == 0) return;
  std::fill(selected_.begin(), selected_.end(), false);
  selected_count_ = 0;
  view_.Notify(TcxGridViewChange::gvcSelection);
}

void TcxGridTableController::SetTopRowIndex(int index) {
  int max_top = view_.ViewInfo().MaxTopRowIndex();
  index = std::clamp(index, 0, std::max(0, max_top));
  if (index == top_row_) return;
  top_row_ = index;
  view_.Notify(TcxGridViewChange::gvcScrolled);
}

void TcxGridTableController::SetLeftPos(int pos) {
  pos = std::max(0, pos);
  if (pos == left_pos_) return;
  left_pos_ = pos;
  view_.Notify(TcxGridViewChange::gvcScrolled);
}

void TcxGridTableController::MakeFocusedRowVisible() {
  if (focused_row_ < 0) return;
  const TcxGridTableViewInfo& vi = view_.ViewInfo();
  int area = vi.RowsAreaBounds.Height();
  if (focused_row_ < top_row_) {
    SetTopRowIndex(focused_row_);
    return;
  }
  int bottom = vi.RowContentsTop(focused_row_ + 1);
  if (bottom - vi.RowContentsTop(top_row_) <= area) return;
  // The smallest top row that shows the focused row whole.
  int lo = top_row_, hi = focused_row_;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (bottom - vi.RowContentsTop(mid) <= area) hi = mid;
    else lo = mid + 1;
  }
  SetTopRowIndex(lo);
}

void TcxGridTableController::RowsRebuilt(bool reset_focus) {
  const TcxGridViewData& data = view_.ViewData();
  const int n = data.RecordCount();
  const int old_row = focused_row_;
  const int old_record = focused_record_;
  if (reset_focus) {
    selected_.assign(size_t(view_.DataController().RecordCount()), false);
    if (selected_count_ != 0) view_.Notify(TcxGridViewChange::gvcSelection);
    selected_count_ = 0;
    anchor_row_ = -1;
    top_row_ = 0;
    focused_row_ = n > 0 ? 0 : -1;
  } else if (n == 0) {
    focused_row_ = -1;
  } else {
    int row = focused_record_ >= 0 ? data.VisibleRowOfRecord(focused_record_) : -1;
    if (row >= 0 && focused_level_ >= 0) {
      // A focused group keeps the focus at its level.
      const TcxCustomGridRecord* r = data.Records(row);
      while (r->Level() > focused_level_ && r->ParentRecord()) r = r->ParentRecord();
      row = r->Index();
    }
    focused_row_ = row >= 0 ? row : std::clamp(focused_row_, 0, n - 1);
  }
  Remember();
  if (focused_row_ != old_row || focused_record_ != old_record) {
    SyncDataSet();
    view_.Notify(TcxGridViewChange::gvcFocus);
  }
  int max_top = view_.ViewInfo().MaxTopRowIndex();
  if (top_row_ > max_top) {
    top_row_ = std::max(0, max_top);
    view_.Notify(TcxGridViewChange::gvcScrolled);
  }
  if (!reset_focus && focused_row_ != old_row) MakeFocusedRowVisible();
}

void TcxGridTableController::DataSetMoved(int record_index) {
  int row = view_.ViewData().VisibleRowOfRecord(record_index);
  if (row >= 0) SetFocusedRowIndex(row);
}

}  // namespace halvenk
