// The grid control on screen: a scroll area that owns a TcxGrid, paints the active table view
// exactly as its view info lays it out, and turns mouse and keys into view operations.
//
//   auto* widget = new TcxGridWidget(page);        // the grid model is widget->Grid()
//   TcxGridLevel& level = widget->Grid().AddLevel(u"cxGrid1Level1");
//   auto& view = level.CreateView<TcxGridDBTableView>(u"cxGrid1DBTableView1");
//   ... columns and options as in platform/grid/cxGridTableView.h ...
//   widget->SetPopupMenu(&view, PopupMenu1);      // a QMenu the application owns
//
// Mouse: a header click sorts (Shift adds a sort column), a header dragged along the header
// panel moves the column, dragged into the group-by box groups by it (and back out of the box
// ungroups), a header's right edge resizes the column, the filter button opens the list of
// the column's values; a click on +/- (or a double click on a group row) expands or collapses;
// a right click focuses the row under the mouse and then opens the view's popup menu.
// Keys: Up, Down, Page Up, Page Down, Home, End move the focused row; Right and "+" expand,
// Left and "-" collapse a focused group row; Ctrl+C copies the focused row's displayed values,
// tab-separated, as one spreadsheet row (a group row: its text).
// While a column filter is active, the filter box above the footer says so and its button
// clears the filter. A cell or header whose text is cut shows its full text as a tooltip.
#pragma once

#include <QAbstractScrollArea>

#include <map>
#include <memory>

#include "platform/grid/cxGrid.h"

class QMenu;

namespace halvenk {

class TcxGridFilterPopup;

class TcxGridWidget : public QAbstractScrollArea,
                      private IcxGridListener,
                      private IcxGridViewListener {
  Q_OBJECT

 public:
  explicit TcxGridWidget(QWidget* AParent = nullptr);
  ~TcxGridWidget() override;

  TcxGrid& Grid() { return FGrid; }
  const TcxGrid& Grid() const { return FGrid; }
  TcxGridTableView* ActiveView() const { return FGrid.ActiveTableView(); }

  // The popup menu of a view (not owned); nullptr removes it.
  void SetPopupMenu(TcxGridTableView* AView, QMenu* AMenu);
  QMenu* PopupMenu(const TcxGridTableView* AView) const;

  // The filter drop-down while it is open, else nullptr (tests drive it).
  TcxGridFilterPopup* FilterPopup() const { return FFilterPopup; }
  // Opens the filter drop-down of a header cell, inside the screen.
  void ShowFilterPopup(TcxGridColumn& AColumn);
  // The text of the focused row as Ctrl+C copies it.
  UString FocusedRowText() const;
  // The full text of a cut cell or header at a viewport point, else empty (the tooltip).
  UString HintText(QPoint APos) const;

 signals:
  void focusedRowChanged(int ARowIndex);
  void popupMenuRequested(QPoint AGlobalPos);

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void focusInEvent(QFocusEvent* AEvent) override;
  void focusOutEvent(QFocusEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;
  void scrollContentsBy(int ADX, int ADY) override;
  bool event(QEvent* AEvent) override;
  bool viewportEvent(QEvent* AEvent) override;
  QSize sizeHint() const override;

 private:
  void GridChanged(TcxGrid& AGrid, TcxGridChange AChange) override;
  void GridViewChanged(TcxGridTableView& AView, TcxGridViewChange AChange) override;
  void AttachView();
  void SyncSize();
  void SyncScrollBars();
  // Puts the vertical scroll bar beside the rows area only (not beside the group-by box, the
  // headers, the filter box or the footer).
  void PlaceScrollBar();
  void Repaint();
  void FinishDrag(QPoint APos);
  void ContextMenu(QPoint APos);

  enum class TDrag { None, Pending, Header, GroupBoxItem, Sizing };

  TcxGrid FGrid;
  TcxGridTableView* FAttached = nullptr;
  std::map<const TcxGridTableView*, QMenu*> FPopupMenus;
  TcxGridFilterPopup* FFilterPopup = nullptr;
  bool FSyncing = false;
  bool FRepaintPending = false;
  // Mouse tracking.
  TDrag FDrag = TDrag::None;
  TcxGridColumn* FDragColumn = nullptr;
  QPoint FPressPos;
  QPoint FDragPos;
  int FSizingStartWidth = 0;
  bool FFromGroupBox = false;
  int FHotHeader = -1;
  int FAnchorRow = -1;  // start of a Shift range (multi-selection)
};

}  // namespace halvenk
