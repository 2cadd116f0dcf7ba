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
  explicit TcxGridWidget(QWidget* parent = nullptr);
  ~TcxGridWidget() override;

  TcxGrid& Grid() { return grid_; }
  const TcxGrid& Grid() const { return grid_; }
  TcxGridTableView* ActiveView() const { return grid_.ActiveTableView(); }

  // The popup menu of a view (not owned); nullptr removes it.
  void SetPopupMenu(TcxGridTableView* view, QMenu* menu);
  QMenu* PopupMenu(const TcxGridTableView* view) const;

  // The filter drop-down while it is open, else nullptr (tests drive it).
  TcxGridFilterPopup* FilterPopup() const { return filter_popup_; }
  // Opens the filter drop-down of a header cell, inside the screen.
  void ShowFilterPopup(TcxGridColumn& column);
  // The text of the focused row as Ctrl+C copies it.
  UString FocusedRowText() const;
  // The full text of a cut cell or header at a viewport point, else empty (the tooltip).
  UString HintText(QPoint pos) const;

 signals:
  void focusedRowChanged(int row_index);
  void popupMenuRequested(QPoint global_pos);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  QSize sizeHint() const override;

 private:
  void GridChanged(TcxGrid& grid, TcxGridChange change) override;
  void GridViewChanged(TcxGridTableView& view, TcxGridViewChange change) override;
  void AttachView();
  void SyncSize();
  void SyncScrollBars();
  // Puts the vertical scroll bar beside the rows area only (not beside the group-by box, the
  // headers, the filter box or the footer).
  void PlaceScrollBar();
  void Repaint();
  void FinishDrag(QPoint pos);
  void ContextMenu(QPoint pos);

  enum class TDrag { None, Pending, Header, GroupBoxItem, Sizing };

  TcxGrid grid_;
  TcxGridTableView* attached_ = nullptr;
  std::map<const TcxGridTableView*, QMenu*> popup_menus_;
  TcxGridFilterPopup* filter_popup_ = nullptr;
  bool syncing_ = false;
  bool repaint_pending_ = false;
  // Mouse tracking.
  TDrag drag_ = TDrag::None;
  TcxGridColumn* drag_column_ = nullptr;
  QPoint press_pos_;
  QPoint drag_pos_;
  int sizing_start_width_ = 0;
  bool from_group_box_ = false;
  int hot_header_ = -1;
  int anchor_row_ = -1;  // start of a Shift range (multi-selection)
};

}  // namespace halvenk
