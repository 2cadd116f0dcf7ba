/*
 * Turns each export provider call into one text line appended to Calls, so tests can compare the
 * order and arguments of what an export sends. Equal styles are registered only once. TListGrid
 * builds a list's dataset, data source and view, then sizes the grid.
 */
#include "gridexport/GridExportTestSupport.h"

#include <algorithm>

#include "platform/rtl/Strings.h"

namespace halvenk::gridexporttest {

namespace {
// Formats a rect as "Left,Top-Right,Bottom"; for example, left 0, top 1, right 3, bottom 2 gives
// "0,1-3,2".
std::string AreaText(const TcxExportRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "-" + std::to_string(r.Right) +
         "," + std::to_string(r.Bottom);
}
}  // namespace

int32_t TRecordingProvider::RegisterStyle(const TcxCacheCellStyle& AStyle) {
  // Linear search by equality, so registering A, B, A returns 0, 1, 0 and Styles grows only for
  // new styles.
  const auto known = std::find(Styles.begin(), Styles.end(), AStyle);
  if (known != Styles.end()) return int32_t(known - Styles.begin());
  Styles.push_back(AStyle);
  return int32_t(Styles.size() - 1);
}

void TRecordingProvider::SetCellStyle(int32_t ACol, int32_t ARow, int32_t AStyleIndex) {
  Calls.push_back("SetCellStyle " + std::to_string(ACol) + " " + std::to_string(ARow) + " " +
                  std::to_string(AStyleIndex));
}

void TRecordingProvider::SetCellStyle(const TcxExportRect& AArea, int32_t AStyleIndex) {
  Calls.push_back("SetAreaStyle " + AreaText(AArea) + " " + std::to_string(AStyleIndex));
}

void TRecordingProvider::SetCellValue(int32_t ACol, int32_t ARow, const Variant& AValue,
                                      UStringView AFormat, TcxValueDisplayFormatType) {
  // A null value is written as "null", and the format is added in brackets only when it is
  // non-empty, e.g. "SetCellValue 2 1 1234567 [0]".
  Calls.push_back("SetCellValue " + std::to_string(ACol) + " " + std::to_string(ARow) + " " +
                  (AValue.IsNull() ? std::string("null") : ToUtf8(AValue.AsString())) +
                  (AFormat.empty() ? "" : " [" + ToUtf8(UString(AFormat)) + "]"));
}

void TRecordingProvider::SetColumnWidth(int32_t ACol, int32_t AWidth) {
  Calls.push_back("SetColumnWidth " + std::to_string(ACol) + " " + std::to_string(AWidth));
}

void TRecordingProvider::SetRange(int32_t AColCount, int32_t ARowCount, bool) {
  Calls.push_back("SetRange " + std::to_string(AColCount) + " " + std::to_string(ARowCount));
}

void TRecordingProvider::SetRowHeight(int32_t ARow, int32_t AHeight) {
  Calls.push_back("SetRowHeight " + std::to_string(ARow) + " " + std::to_string(AHeight));
}

std::vector<std::string> TRecordingProvider::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  // rfind from position 0 can only match at the start, so this is a prefix test; an empty prefix
  // matches every line.
  for (const std::string& c : Calls)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

TListGrid::TListGrid(TReportList AList, const std::vector<std::vector<Variant>>& ARows, int AWidth,
                     int AHeight) {
  // The dataset is left closed; callers open it after construction.
  DataSet = std::make_unique<TMemDataSet>(ReportDefinition(AList).Fields);
  for (const auto& row : ARows) DataSet->AppendRow(row);
  // DataSet is declared before Source, so it is destroyed after the source that points to it.
  Source = std::make_unique<TDataSource>(DataSet.get());
  View = &CreateResultView(Grid, AList, *Source);
  Grid.SetSize(AWidth, AHeight);
}

}  // namespace halvenk::gridexporttest
