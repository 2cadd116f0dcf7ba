// The four lists' table views, defined once for every program that shows or exports them (the
// window and the headless report): the level and view names, the columns in display order with
// their fields, captions and widths, the read-only options, column auto width, the footer with
// its summaries and the group-by box of the two lists that can be grouped.
#pragma once

#include "data/ReportStatements.h"
#include "platform/db/DataSet.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/cxGridTableView.h"

namespace halvenk {

// Adds the list's level to `AGrid` with its view bound to `ASource` and returns the view. Its
// columns keep the designer's names (cxGrid1DBTableView1DOSYA_NO, ...) in display order.
TcxGridDBTableView& CreateResultView(TcxGrid& AGrid, TReportList AList, TDataSource& ASource);

// The designer's name of the grid that shows a list ("cxGrid1", ...).
const char16_t* ResultGridName(TReportList AList);

}  // namespace halvenk
