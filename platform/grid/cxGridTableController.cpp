/*
 * Keeps the focused row, the top row, the horizontal offset and the multi-selection of a table
 * view. Focus is held as a visible row index and, through Remember, as a record index plus group
 * level. RowsRebuilt uses that pair to find the same record or group again after the rows are
 * rebuilt. Focus changes move the dataset's current record and are announced as view
 * notifications. When MultiSelect is off, the selection is just the focused record; when it is on,
 * selection lives in a per-record flag vector with a running count.
 */
#include <algorithm>

#include "platform/grid/cxGridTableView.h"
#include "platform/grid/cxGridTableViewInfo.h"
#include "platform/rtl/Exceptions.h"

namespace halvenk {

TcxCustomGridRecord* TcxGridTableController::FocusedRecord() const {
  // FFocusedRow can be out of date with respect to the current view data, so it is bounds-checked
  // on every read.
  if (FFocusedRow < 0 || FFocusedRow >= FView.ViewData().RecordCount()) return nullptr;
  return FView.ViewData().Records(FFocusedRow);
}

int TcxGridTableController::FocusedRecordIndex() const {
  const TcxCustomGridRecord* r = FocusedRecord();
  return r ? r->RecordIndex() : -1;
}

// A data row stores its record index with level -1. A group row stores its group's first record
// index and its own level. No focus stores -1 for both.
void TcxGridTableController::Remember() {
  const TcxCustomGridRecord* r = FocusedRecord();
  if (!r) {
    FFocusedRecord = -1;
    FFocusedLevel = -1;
  } else if (r->IsData()) {
    FFocusedRecord = r->RecordIndex();
    FFocusedLevel = -1;
  } else {
    FFocusedRecord = FView.DataController().GroupFirstRecordIndex(r->GroupIndex());
    FFocusedLevel = r->Level();
  }
}

void TcxGridTableController::SyncDataSet() {
  int record = FocusedRecordIndex();
  if (record >= 0) FView.DataController().SetCurrentRecordOfDataSet(record);
}

void TcxGridTableController::SetFocusedRowIndex(int AIndex) {
  const int n = FView.ViewData().RecordCount();
  // With 10 rows, an index of 15 becomes 9. With no rows the focus becomes -1.
  AIndex = n == 0 ? -1 : std::clamp(AIndex, 0, n - 1);
  FView.BeginUpdate();
  if (AIndex != FFocusedRow) {
    FFocusedRow = AIndex;
    Remember();
    SyncDataSet();
    FView.Notify(TcxGridViewChange::gvcFocus);
    // Without MultiSelect the selection follows the focus, so a selection change is announced too.
    if (!FView.OptionsSelection().MultiSelect) FView.Notify(TcxGridViewChange::gvcSelection);
  }
  // Runs even when the focus did not change, so a repeated call scrolls a focused row back into
  // view.
  MakeFocusedRowVisible();
  FView.EndUpdate();
}

void TcxGridTableController::GoToFirst() { SetFocusedRowIndex(0); }
void TcxGridTableController::GoToLast() { SetFocusedRowIndex(FView.ViewData().RecordCount() - 1); }
void TcxGridTableController::GoToNext() { SetFocusedRowIndex(FFocusedRow + 1); }
void TcxGridTableController::GoToPrev() { SetFocusedRowIndex(std::max(0, FFocusedRow - 1)); }

void TcxGridTableController::GoToNextPage() {
  int page = std::max(1, FView.ViewInfo().PageRowCount());
  FView.BeginUpdate();
  SetTopRowIndex(FTopRow + page);
  // Scrolls first and then moves the focus. No focus (-1) counts as row 0. For example, with a
  // page of 20 and focus on row 5, the focus moves to row 25.
  SetFocusedRowIndex(std::max(0, FFocusedRow) + page);
  FView.EndUpdate();
}

void TcxGridTableController::GoToPrevPage() {
  int page = std::max(1, FView.ViewInfo().PageRowCount());
  FView.BeginUpdate();
  SetTopRowIndex(FTopRow - page);
  SetFocusedRowIndex(std::max(0, FFocusedRow - page));
  FView.EndUpdate();
}

int TcxGridTableController::SelectedRecordCount() const {
  if (!FView.OptionsSelection().MultiSelect) return FocusedRecord() ? 1 : 0;
  return FSelectedCount;
}

// Returns the AIndex-th selected data row in view order. With MultiSelect on, it scans every view
// row on each call.
TcxCustomGridRecord* TcxGridTableController::SelectedRecords(int AIndex) const {
  if (AIndex < 0 || AIndex >= SelectedRecordCount()) RaiseListIndexError(AIndex);
  if (!FView.OptionsSelection().MultiSelect) return FocusedRecord();
  TcxGridViewData& data = const_cast<TcxGridTableView&>(FView).ViewData();
  int seen = 0;
  for (int i = 0; i < data.RecordCount(); ++i) {
    TcxCustomGridRecord* r = data.Records(i);
    if (r->IsData() && IsRecordSelected(r->RecordIndex()) && seen++ == AIndex) return r;
  }
  RaiseListIndexError(AIndex);
}

bool TcxGridTableController::IsRecordSelected(int ARecordIndex) const {
  if (!FView.OptionsSelection().MultiSelect)
    return ARecordIndex >= 0 && ARecordIndex == FocusedRecordIndex();
  return ARecordIndex >= 0 && size_t(ARecordIndex) < FSelected.size() &&
         FSelected[size_t(ARecordIndex)];
}

// Out-of-range records are ignored. The flag vector is sized to the data controller's record count
// on first use. Setting a flag to the state it already has returns early, so the count changes
// only on a real change.
void TcxGridTableController::SelectRecord(int ARecordIndex, bool ASelected) {
  if (ARecordIndex < 0 || ARecordIndex >= FView.DataController().RecordCount()) return;
  if (FSelected.size() != size_t(FView.DataController().RecordCount()))
    FSelected.assign(size_t(FView.DataController().RecordCount()), false);
  if (FSelected[size_t(ARecordIndex)] == ASelected) return;
  FSelected[size_t(ARecordIndex)] = ASelected;
  FSelectedCount += ASelected ? 1 : -1;
  FView.Notify(TcxGridViewChange::gvcSelection);
}

void TcxGridTableController::ClearSelection() {
  if (FSelectedCount == 0) return;
  std::fill(FSelected.begin(), FSelected.end(), false);
  FSelectedCount = 0;
  FView.Notify(TcxGridViewChange::gvcSelection);
}

void TcxGridTableController::SetTopRowIndex(int AIndex) {
  int max_top = FView.ViewInfo().MaxTopRowIndex();
  // The allowed range is 0 to max(0, MaxTopRowIndex), so an empty or short view keeps a top row of
  // 0.
  AIndex = std::clamp(AIndex, 0, std::max(0, max_top));
  if (AIndex == FTopRow) return;
  FTopRow = AIndex;
  FView.Notify(TcxGridViewChange::gvcScrolled);
}

void TcxGridTableController::SetLeftPos(int APos) {
  APos = std::max(0, APos);
  if (APos == FLeftPos) return;
  FLeftPos = APos;
  FView.Notify(TcxGridViewChange::gvcScrolled);
}

// If the focused row is above the top row, it becomes the top row. Otherwise the binary search
// finds the smallest top row in [FTopRow, FFocusedRow] whose content still fits the whole focused
// row. The search is valid because RowContentsTop grows with the row index. For example, with
// 20-pixel rows, an area of 100, a top row of 0 and focus on row 7, bottom is 160, and the search
// ends at row 3, whose content top is 60.
void TcxGridTableController::MakeFocusedRowVisible() {
  if (FFocusedRow < 0) return;
  const TcxGridTableViewInfo& vi = FView.ViewInfo();
  int area = vi.RowsAreaBounds.Height();
  if (FFocusedRow < FTopRow) {
    SetTopRowIndex(FFocusedRow);
    return;
  }
  int bottom = vi.RowContentsTop(FFocusedRow + 1);
  if (bottom - vi.RowContentsTop(FTopRow) <= area) return;
  // The smallest top row that shows the focused row whole.
  int lo = FTopRow, hi = FFocusedRow;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (bottom - vi.RowContentsTop(mid) <= area) hi = mid;
    else lo = mid + 1;
  }
  SetTopRowIndex(lo);
}

// A reset clears the selection, anchor and scroll position and focuses the first row. Otherwise
// the remembered record is looked up again, and the old row index, clamped, is the fallback.
// Remember then refreshes the stored record. Focus is announced only if the row or the record
// changed.
void TcxGridTableController::RowsRebuilt(bool AResetFocus) {
  const TcxGridViewData& data = FView.ViewData();
  const int n = data.RecordCount();
  const int old_row = FFocusedRow;
  const int old_record = FFocusedRecord;
  if (AResetFocus) {
    FSelected.assign(size_t(FView.DataController().RecordCount()), false);
    if (FSelectedCount != 0) FView.Notify(TcxGridViewChange::gvcSelection);
    FSelectedCount = 0;
    FAnchorRow = -1;
    FTopRow = 0;
    FFocusedRow = n > 0 ? 0 : -1;
  } else if (n == 0) {
    FFocusedRow = -1;
  } else {
    int row = FFocusedRecord >= 0 ? data.VisibleRowOfRecord(FFocusedRecord) : -1;
    if (row >= 0 && FFocusedLevel >= 0) {
      // A focused group keeps the focus at its level.
      const TcxCustomGridRecord* r = data.Records(row);
      while (r->Level() > FFocusedLevel && r->ParentRecord()) r = r->ParentRecord();
      row = r->Index();
    }
    FFocusedRow = row >= 0 ? row : std::clamp(FFocusedRow, 0, n - 1);
  }
  Remember();
  if (FFocusedRow != old_row || FFocusedRecord != old_record) {
    SyncDataSet();
    FView.Notify(TcxGridViewChange::gvcFocus);
  }
  // The top row is clamped again because the rebuilt rows may leave fewer rows to scroll through.
  int max_top = FView.ViewInfo().MaxTopRowIndex();
  if (FTopRow > max_top) {
    FTopRow = std::max(0, max_top);
    FView.Notify(TcxGridViewChange::gvcScrolled);
  }
  if (!AResetFocus && FFocusedRow != old_row) MakeFocusedRowVisible();
}

void TcxGridTableController::DataSetMoved(int ARecordIndex) {
  // The focus follows the dataset only when the record is a visible row; otherwise the focus is
  // left as it is.
  int row = FView.ViewData().VisibleRowOfRecord(ARecordIndex);
  if (row >= 0) SetFocusedRowIndex(row);
}

}  // namespace halvenk
