// Paints a table view's layout with the skin: every rectangle comes from the view info, so
// what is painted is what hit-testing and the export see.
#pragma once

#include <QPoint>

#include "platform/grid/cxGridTypes.h"
#include "platform/rtl/Strings.h"

class QPainter;

namespace halvenk {

class TcxGridColumn;
class TcxGridTableView;
class TcxGridTableViewInfo;

struct TcxGridPaintState {
  bool HasFocus = false;
  bool Enabled = true;
  int HotHeader = -1;      // header cell under the mouse
  int PressedHeader = -1;  // header cell being pressed
  // A header being dragged, drawn at DragPos with an insertion mark where it would land.
  const TcxGridColumn* DragColumn = nullptr;
  QPoint DragPos;
  int DropHeaderX = -1;      // x of the insertion mark in the header panel, -1 for none
  int DropGroupByBoxX = -1;  // x of the insertion mark in the group-by box, -1 for none
};

// Whether the painter cuts `AText` in `ABounds` (it then draws it with an ellipsis).
bool IsTextCut(const UString& AText, const TcxViewParams& AParams, const TcxRect& ABounds);

void PaintGridView(QPainter& APainter, const TcxGridTableView& AView,
                   const TcxGridTableViewInfo& AInfo, const TcxGridPaintState& AState);

}  // namespace halvenk
