// Helpers for the grid tests: small datasets, the view's rows and notifications as compact
// strings, and a checker of the invariants that must hold after every change.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/grid/cxGrid.h"

namespace halvenk::gridtest {

TFieldDef Field(UStringView name, TFieldType type, int size = 0, bool currency = false,
                UStringView display_format = u"");

// A staff list: TUR (type), AD (name), KAT (floor, a number), DAHILI (extension, text).
// Rows are "TUR|AD|KAT|DAHILI" with "-" for NULL.
std::unique_ptr<TMemDataSet> MakeStaff(const std::vector<std::string>& rows);

// A dataset of any fields from rows written as "a|b|c" ("-" for NULL).
std::unique_ptr<TMemDataSet> MakeDataSet(std::vector<TFieldDef> fields,
                                         const std::vector<std::string>& rows);

// A grid with one table view bound to `source`, one column per field (named after the field),
// sized 400 x 300.
struct TTestGrid {
  explicit TTestGrid(TDataSource& source);
  TcxGrid grid;
  TcxGridDBTableView* view = nullptr;
  TcxGridColumn* Column(const char* field_name) const;
};

// The rows as lines: a group row "+ <value text> (<records>)" ("-" when expanded), a data row
// its display texts joined by "|" (the shown columns); two blanks of indent per level; the
// focused row marked with ">".
std::string RowsText(TcxGridTableView& view);

// The first `count` lines of a text (each with its line break).
std::string Head(const std::string& text, int count);

// Records the names of a view's notifications, one per call, joined by blanks.
class TNotificationLog : public IcxGridViewListener {
 public:
  explicit TNotificationLog(TcxGridTableView& view);
  ~TNotificationLog() override;
  void GridViewChanged(TcxGridTableView& view, TcxGridViewChange change) override;
  std::string Take();  // the log so far, then empty

 private:
  TcxGridTableView& view_;
  std::string log_;
};

// Checks, without a window: the rows and the records map onto each other, group rows are
// followed by exactly their children (sub-groups splitting their range, or their records in
// display order), levels, parents and last-of-parent agree, the display order is sorted by the
// grouped and sort columns (texts in collation order, numbers by value, NULL first) with ties
// in dataset order, the focus lies on a row, and count summaries equal the records shown.
// Returns "" when everything holds, else what failed.
std::string CheckInvariants(TcxGridTableView& view);

}  // namespace halvenk::gridtest
