/*
 * Shows the grid's active table view in a Qt scroll area and turns mouse, keyboard, tooltip and
 * scroll-bar input into calls on that view's controller, data controller and columns. The widget
 * listens to the grid and to the attached view; AttachView moves the view listener whenever the
 * active level changes. While the grid is update-locked or exporting, repaints and scroll-bar
 * syncs are only flagged in FRepaintPending and are replayed once both end. Header presses run a
 * small state machine in FDrag: Pending on press, then Header or GroupBoxItem once the mouse moves
 * far enough, or Sizing from a sizing edge. On release a Pending state toggles sorting and a real
 * drag is finished by FinishDrag.
 */
#include "platform/grid/widget/cxGridWidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

#include "platform/grid/widget/cxGridFilterPopup.h"
#include "platform/grid/widget/cxGridPainter.h"
#include "platform/grid/widget/dxSkinQt.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/QtStrings.h"

namespace halvenk {

namespace {
// Mouse positions reach these handlers in viewport coordinates, which are the coordinates the view
// info hit-tests in.
TcxPoint ToPoint(QPoint APoint) { return TcxPoint{APoint.x(), APoint.y()}; }
}  // namespace

// Mouse tracking on the viewport makes mouseMoveEvent fire with no button held, which the hot
// header and the sizing cursor need. No view is attached yet; that happens on the first
// gcActiveLevel change.
TcxGridWidget::TcxGridWidget(QWidget* AParent) : QAbstractScrollArea(AParent) {
  setFocusPolicy(Qt::StrongFocus);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QPalette pal = palette();
  // A plain box frame is drawn in the WindowText colour, so setting it makes the frame follow the
  // skin.
  pal.setColor(QPalette::WindowText, ToQColor(FGrid.Skin().Palette.Frame));
  setPalette(pal);
  FGrid.AddListener(this);
}

// Both listeners are removed so neither the view nor the grid calls back into a destroyed widget.
TcxGridWidget::~TcxGridWidget() {
  if (FAttached) FAttached->RemoveListener(this);
  FGrid.RemoveListener(this);
}

void TcxGridWidget::SetPopupMenu(TcxGridTableView* AView, QMenu* AMenu) {
  // A null menu removes the entry, so PopupMenu then returns null for that view.
  if (AMenu) FPopupMenus[AView] = AMenu;
  else FPopupMenus.erase(AView);
}

QMenu* TcxGridWidget::PopupMenu(const TcxGridTableView* AView) const {
  auto it = FPopupMenus.find(AView);
  return it == FPopupMenus.end() ? nullptr : it->second;
}

void TcxGridWidget::AttachView() {
  TcxGridTableView* view = FGrid.ActiveTableView();
  // Returns early when the active view has not changed, so listeners are never added twice.
  if (view == FAttached) return;
  if (FAttached) FAttached->RemoveListener(this);
  FAttached = view;
  if (FAttached) FAttached->AddListener(this);
  // The grid gets the viewport size before the scroll bars read the new view's layout.
  SyncSize();
  SyncScrollBars();
  Repaint();
}

void TcxGridWidget::GridChanged(TcxGrid&, TcxGridChange AChange) {
  switch (AChange) {
    case TcxGridChange::gcActiveLevel: AttachView(); break;
    case TcxGridChange::gcEnabled: setEnabled(FGrid.Enabled()); break;
    // Both lock kinds share one path: deferred work runs only when neither is active, and only
    // once however many repaints were requested meanwhile.
    case TcxGridChange::gcUpdateLock:
    case TcxGridChange::gcExport:
      if (!FGrid.IsUpdateLocked() && !FGrid.IsExporting() && FRepaintPending) {
        FRepaintPending = false;
        SyncScrollBars();
        viewport()->update();
      }
      break;
    case TcxGridChange::gcLook: Repaint(); break;
  }
}

void TcxGridWidget::GridViewChanged(TcxGridTableView&, TcxGridViewChange AChange) {
  // Emits the focused row index so users of the widget can follow focus changes.
  if (AChange == TcxGridViewChange::gvcFocus && FAttached)
    emit focusedRowChanged(FAttached->Controller().FocusedRowIndex());
  // Only these changes can move the row range or the scroll position, so only they resync the
  // bars.
  if (AChange == TcxGridViewChange::gvcLayout || AChange == TcxGridViewChange::gvcScrolled ||
      AChange == TcxGridViewChange::gvcReloaded)
    SyncScrollBars();
  // Every view change repaints, but Repaint defers while the grid is locked or exporting.
  Repaint();
}

void TcxGridWidget::Repaint() {
  // Painting during a lock or an export would show a half-updated layout, so the request is only
  // remembered.
  if (FGrid.IsUpdateLocked() || FGrid.IsExporting()) {
    FRepaintPending = true;
    return;
  }
  viewport()->update();
}

// The layout uses the viewport, not the widget, because the frame and the scroll bars lie outside
// it.
void TcxGridWidget::SyncSize() { FGrid.SetSize(viewport()->width(), viewport()->height()); }

void TcxGridWidget::SyncScrollBars() {
  // FSyncing stops the setValue calls below from re-entering through scrollContentsBy and writing
  // the values back into the controller.
  if (!FAttached || FSyncing || FGrid.IsUpdateLocked() || FGrid.IsExporting()) return;
  FSyncing = true;
  const TcxGridTableViewInfo& vi = FAttached->ViewInfo();
  QScrollBar* v = verticalScrollBar();
  // Vertical scrolling is in rows: 0 to MaxTopRowIndex, with one page being PageRowCount rows,
  // kept at least 1.
  v->setRange(0, vi.MaxTopRowIndex());
  v->setPageStep(std::max(1, vi.PageRowCount()));
  v->setSingleStep(1);
  v->setValue(FAttached->Controller().TopRowIndex());
  QScrollBar* h = horizontalScrollBar();
  // Column auto width fills the view exactly unless the columns that keep their text whole do
  // not fit; then, as without it, the view scrolls.
  int overflow = std::max(0, vi.DataWidth() - (viewport()->width() - vi.DataLeft()));
  h->setRange(0, overflow);
  h->setPageStep(std::max(1, viewport()->width()));
  h->setSingleStep(20);
  h->setValue(vi.LeftPos());
  FSyncing = false;
  // The rows area may have moved with the new layout, so the bar is placed again.
  PlaceScrollBar();
}

void TcxGridWidget::PlaceScrollBar() {
  // Makes the vertical bar's container span only the rows area, so the bar sits beside the rows
  // and not beside the header or the group-by box. This is skipped when the bar has no container
  // of its own.
  QWidget* holder = verticalScrollBar()->parentWidget();
  if (!FAttached || !holder || holder == this) return;
  const TcxRect& rows = FAttached->ViewInfo().RowsAreaBounds;
  const QRect port = viewport()->geometry();
  const QRect now = holder->geometry();
  const QRect want(now.x(), port.top() + rows.Top, now.width(), std::max(0, rows.Height()));
  // Geometry is set only when it differs, so the frequent calls from event and SyncScrollBars
  // leave an already placed bar alone.
  if (want != now) holder->setGeometry(want);
}

bool TcxGridWidget::event(QEvent* AEvent) {
  // The base class runs first because it lays the bars out itself; the placement below must
  // override that layout.
  const bool result = QAbstractScrollArea::event(AEvent);
  // The scroll area lays its bars out along the whole viewport on these.
  if (AEvent->type() == QEvent::Resize || AEvent->type() == QEvent::LayoutRequest ||
      AEvent->type() == QEvent::Show || AEvent->type() == QEvent::StyleChange)
    PlaceScrollBar();
  return result;
}

void TcxGridWidget::scrollContentsBy(int, int) {
  // Scrolling is ignored while SyncScrollBars is writing values and when no view is attached.
  if (FSyncing || !FAttached) return;
  // Both positions change inside one update so the view reports a single change, not two.
  FAttached->BeginUpdate();
  FAttached->Controller().SetTopRowIndex(verticalScrollBar()->value());
  FAttached->Controller().SetLeftPos(horizontalScrollBar()->value());
  FAttached->EndUpdate();
}

void TcxGridWidget::resizeEvent(QResizeEvent* AEvent) {
  // The size must be synced before the scroll bars, whose ranges depend on the new layout.
  QAbstractScrollArea::resizeEvent(AEvent);
  SyncSize();
  SyncScrollBars();
}

QSize TcxGridWidget::sizeHint() const { return QSize(480, 320); }

void TcxGridWidget::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  // With no view attached there is nothing to paint but the skin background.
  if (!FAttached) {
    painter.fillRect(viewport()->rect(), ToQColor(FGrid.Skin().Background.Color));
    return;
  }
  TcxGridPaintState state;
  state.HasFocus = hasFocus();
  state.Enabled = isEnabled();
  state.HotHeader = FHotHeader;
  const TcxGridTableViewInfo& vi = FAttached->ViewInfo();
  // While a press has not yet become a drag, the pressed column's header is looked up by column so
  // it is drawn pressed.
  if (FDrag == TDrag::Pending && FDragColumn) {
    for (int i = 0; i < vi.HeaderViewInfo.Count(); ++i)
      if (vi.HeaderViewInfo.Items[size_t(i)].Column == FDragColumn) state.PressedHeader = i;
  }
  if ((FDrag == TDrag::Header || FDrag == TDrag::GroupBoxItem) && FDragColumn) {
    state.DragColumn = FDragColumn;
    state.DragPos = FDragPos;
    TcxGridHitTest hit = vi.GetHitTest(ToPoint(FDragPos));
    if (hit.Kind == TcxGridHitTestKind::htGroupByBox ||
        hit.Kind == TcxGridHitTestKind::htGroupByBoxColumn) {
      // The group-by box mark starts half a spacing before the first item. Each item whose
      // midpoint lies left of the cursor moves the mark to half a spacing after that item. For
      // example, with midpoints at 50 and 150 and the cursor at 100, the mark sits just after the
      // first item.
      int x = cxGridGroupByBoxMargin - cxGridGroupByBoxItemSpacing / 2;
      for (const auto& item : vi.GroupByBoxViewInfo.Items)
        if ((item.Bounds.Left + item.Bounds.Right) / 2 < FDragPos.x())
          x = item.Bounds.Right + cxGridGroupByBoxItemSpacing / 2;
      state.DropGroupByBoxX = x;
    } else if (hit.Kind == TcxGridHitTestKind::htColumnHeader ||
               hit.Kind == TcxGridHitTestKind::htHeaderPanel ||
               hit.Kind == TcxGridHitTestKind::htColumnHeaderFilterButton ||
               hit.Kind == TcxGridHitTestKind::htColumnHeaderSizingEdge) {
      // The header mark starts at the left edge of the scrolled data area and moves to the right
      // edge of the last header whose midpoint is left of the cursor.
      int x = vi.DataLeft() - vi.LeftPos();
      for (const auto& h : vi.HeaderViewInfo.Items)
        if ((h.Bounds.Left + h.Bounds.Right) / 2 < FDragPos.x()) x = h.Bounds.Right;
      state.DropHeaderX = x;
    }
  }
  PaintGridView(painter, *FAttached, vi, state);
}

// --- mouse -----------------------------------------------------------------------------------

bool TcxGridWidget::viewportEvent(QEvent* AEvent) {
  if (AEvent->type() == QEvent::ToolTip) {
    // A tooltip is shown only for text drawn cut. An empty hint hides any tooltip, and the event
    // counts as handled either way so the base class shows nothing.
    auto* help = static_cast<QHelpEvent*>(AEvent);
    const UString hint = HintText(help->pos());
    if (hint.empty()) {
      QToolTip::hideText();
      AEvent->ignore();
    } else {
      QToolTip::showText(help->globalPos(), ToQString(hint), viewport());
    }
    return true;
  }
  // Leaving the viewport clears the hot header, which mouse moves alone would not do.
  if (AEvent->type() == QEvent::Leave && FHotHeader >= 0) {
    FHotHeader = -1;
    viewport()->update();
  }
  return QAbstractScrollArea::viewportEvent(AEvent);
}

void TcxGridWidget::mousePressEvent(QMouseEvent* AEvent) {
  if (!FAttached) return;
  // Any press takes focus. The right button opens the context menu on press, not on release.
  setFocus(Qt::MouseFocusReason);
  const QPoint pos = AEvent->position().toPoint();
  if (AEvent->button() == Qt::RightButton) {
    ContextMenu(pos);
    return;
  }
  if (AEvent->button() != Qt::LeftButton) return;
  TcxGridTableView& view = *FAttached;
  const TcxGridHitTest hit = view.ViewInfo().GetHitTest(ToPoint(pos));
  FPressPos = pos;
  FDragPos = pos;
  switch (hit.Kind) {
    case TcxGridHitTestKind::htColumnHeaderSizingEdge:
      FDrag = TDrag::Sizing;
      FDragColumn = hit.Column;
      // The start width is the header's drawn width, so sizing starts from what is seen even when
      // auto width differs from the stored width.
      FSizingStartWidth =
          view.ViewInfo().HeaderViewInfo.Items[size_t(hit.HeaderIndex)].Bounds.Width();
      break;
    case TcxGridHitTestKind::htColumnHeaderFilterButton: ShowFilterPopup(*hit.Column); break;
    case TcxGridHitTestKind::htFilterBoxClearButton: view.DataController().ClearFilter(); break;
    case TcxGridHitTestKind::htColumnHeader:
    case TcxGridHitTestKind::htGroupByBoxColumn:
      // A press on a header or group-by box item is only Pending: release without moving sorts,
      // while moving turns it into a drag in mouseMoveEvent. The update draws the header pressed.
      FDrag = TDrag::Pending;
      FDragColumn = hit.Column;
      FFromGroupBox = hit.Kind == TcxGridHitTestKind::htGroupByBoxColumn;
      viewport()->update();
      break;
    case TcxGridHitTestKind::htExpandButton:
      // The row is focused before it is expanded or collapsed.
      view.Controller().SetFocusedRowIndex(hit.RowIndex);
      view.ViewData().Records(hit.RowIndex)->ToggleExpanded();
      break;
    case TcxGridHitTestKind::htCell:
    case TcxGridHitTestKind::htGroupRow:
    case TcxGridHitTestKind::htRowIndent:
    case TcxGridHitTestKind::htIndicator: {
      TcxGridTableController& c = view.Controller();
      if (view.OptionsSelection().MultiSelect) {
        TcxCustomGridRecord* r = view.ViewData().Records(hit.RowIndex);
        // Selection and focus change inside one update so the view reports them together.
        view.BeginUpdate();
        if (AEvent->modifiers() & Qt::ControlModifier) {
          // Ctrl toggles a single data record and makes the clicked row the new anchor. Group rows
          // are never selected, but they can still be anchors.
          if (r->IsData()) c.SelectRecord(r->RecordIndex(), !c.IsRecordSelected(r->RecordIndex()));
          FAnchorRow = hit.RowIndex;
        } else if ((AEvent->modifiers() & Qt::ShiftModifier) && FAnchorRow >= 0) {
          // Shift selects the rows from the anchor to the clicked row, both included, keeping only
          // data records; the anchor itself does not move. FAnchorRow is a row position in the
          // view, not a record index.
          c.ClearSelection();
          int a = std::min(FAnchorRow, hit.RowIndex), b = std::max(FAnchorRow, hit.RowIndex);
          for (int i = a; i <= b && i < view.ViewData().RecordCount(); ++i) {
            TcxCustomGridRecord* ri = view.ViewData().Records(i);
            if (ri->IsData()) c.SelectRecord(ri->RecordIndex(), true);
          }
        } else {
          c.ClearSelection();
          if (r->IsData()) c.SelectRecord(r->RecordIndex(), true);
          FAnchorRow = hit.RowIndex;
        }
        c.SetFocusedRowIndex(hit.RowIndex);
        view.EndUpdate();
      } else {
        c.SetFocusedRowIndex(hit.RowIndex);
      }
      break;
    }
    default: break;
  }
}

void TcxGridWidget::mouseMoveEvent(QMouseEvent* AEvent) {
  if (!FAttached) return;
  const QPoint pos = AEvent->position().toPoint();
  TcxGridTableView& view = *FAttached;
  // The pending press becomes a drag once it has moved the platform drag distance, measured as a
  // Manhattan length.
  if (FDrag == TDrag::Pending &&
      (pos - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
    // A group-by box item can always be dragged out. A header can be dragged only if it may be
    // moved, or if grouping it by dropping it into a shown group-by box is allowed. Otherwise the
    // state drops to None, so the release neither sorts nor drops.
    bool can_move = FFromGroupBox ||
                    (view.OptionsCustomize().ColumnMoving && FDragColumn->Options.Moving) ||
                    (view.OptionsView().GroupByBox && view.OptionsCustomize().ColumnGrouping &&
                     FDragColumn->Options.Grouping);
    FDrag = can_move ? (FFromGroupBox ? TDrag::GroupBoxItem : TDrag::Header) : TDrag::None;
  }
  if (FDrag == TDrag::Header || FDrag == TDrag::GroupBoxItem) {
    FDragPos = pos;
    viewport()->update();
    return;
  }
  if (FDrag == TDrag::Sizing && FDragColumn) {
    // Widths become the drawn widths, so that with column auto width the others give way in
    // proportion.
    const TcxGridTableViewInfo& vi = view.ViewInfo();
    // Every drawn width is copied before any SetWidth, so each column gets the width it showed
    // when the move began.
    std::vector<std::pair<TcxGridColumn*, int>> widths;
    for (const auto& h : vi.HeaderViewInfo.Items) widths.emplace_back(h.Column, h.Bounds.Width());
    // The new width is the start width plus the horizontal distance from the press, but never
    // below MinWidth. For example, start width 120, press at x 300 and mouse at x 260 give 80.
    int wanted = std::max(FDragColumn->MinWidth(), FSizingStartWidth + pos.x() - FPressPos.x());
    view.BeginUpdate();
    for (auto& [column, width] : widths) column->SetWidth(column == FDragColumn ? wanted : width);
    view.EndUpdate();
    return;
  }
  const TcxGridHitTest hit = view.ViewInfo().GetHitTest(ToPoint(pos));
  // Only a header cell or its filter button makes a header hot. The viewport is repainted only
  // when the hot header changes.
  int hot = (hit.Kind == TcxGridHitTestKind::htColumnHeader ||
             hit.Kind == TcxGridHitTestKind::htColumnHeaderFilterButton)
                ? hit.HeaderIndex
                : -1;
  if (hot != FHotHeader) {
    FHotHeader = hot;
    viewport()->update();
  }
  viewport()->setCursor(hit.Kind == TcxGridHitTestKind::htColumnHeaderSizingEdge ? Qt::SplitHCursor
                                                                                 : Qt::ArrowCursor);
}

void TcxGridWidget::mouseReleaseEvent(QMouseEvent* AEvent) {
  if (!FAttached || AEvent->button() != Qt::LeftButton) return;
  const QPoint pos = AEvent->position().toPoint();
  TDrag drag = FDrag;
  TcxGridColumn* column = FDragColumn;
  // The drag state is cleared before acting, so repaints triggered by sorting or dropping do not
  // draw a drag that has ended.
  FDrag = TDrag::None;
  FDragColumn = nullptr;
  if (drag == TDrag::Pending && column) {
    // A release that never became a drag is a click: it toggles the column's sort order, with the
    // Shift state passed on.
    FAttached->ToggleSortOrder(*column, AEvent->modifiers() & Qt::ShiftModifier);
  } else if ((drag == TDrag::Header || drag == TDrag::GroupBoxItem) && column) {
    // FinishDrag reads the column from FDragColumn, so it is set again just for that call.
    FDragColumn = column;
    FinishDrag(pos);
    FDragColumn = nullptr;
  }
  viewport()->update();
}

void TcxGridWidget::FinishDrag(QPoint APos) {
  TcxGridTableView& view = *FAttached;
  TcxGridColumn& column = *FDragColumn;
  const TcxGridTableViewInfo& vi = view.ViewInfo();
  const TcxGridHitTest hit = vi.GetHitTest(ToPoint(APos));
  // The drop target is decided by hit-testing the release point, the same hit kinds the painter
  // uses for its insertion mark.
  const bool into_box = hit.Kind == TcxGridHitTestKind::htGroupByBox ||
                        hit.Kind == TcxGridHitTestKind::htGroupByBoxColumn;
  const bool into_header = hit.Kind == TcxGridHitTestKind::htColumnHeader ||
                           hit.Kind == TcxGridHitTestKind::htHeaderPanel ||
                           hit.Kind == TcxGridHitTestKind::htColumnHeaderFilterButton ||
                           hit.Kind == TcxGridHitTestKind::htColumnHeaderSizingEdge;
  if (into_box) {
    if (!view.OptionsCustomize().ColumnGrouping || !column.Options.Grouping) return;
    // The group index counts the other items whose midpoint lies left of the drop point. For
    // example, with midpoints 40, 120 and 200 and a drop at x 150, the index is 2.
    int index = 0;
    for (const auto& item : vi.GroupByBoxViewInfo.Items)
      if (item.Column != &column && (item.Bounds.Left + item.Bounds.Right) / 2 < APos.x()) ++index;
    column.SetGroupIndex(index);
    return;
  }
  if (into_header) {
    // The header the column lands before, as an index into the columns.
    TcxGridColumn* before = nullptr;
    // The dragged column itself is skipped, so dropping it near its own place keeps it there.
    for (const auto& h : vi.HeaderViewInfo.Items)
      if (h.Column != &column && (h.Bounds.Left + h.Bounds.Right) / 2 >= APos.x()) {
        before = h.Column;
        break;
      }
    view.BeginUpdate();
    // A grouped column dropped on the header panel is ungrouped, even when it may not be moved.
    if (column.GroupIndex() >= 0) column.SetGroupIndex(-1);
    if (view.OptionsCustomize().ColumnMoving && column.Options.Moving) {
      int from = column.Index();
      int to = before ? before->Index() : view.ColumnCount();
      // When moving right, the target is one less, because taking the column out shifts the later
      // columns left. For example, from 1 to before the column at 4 gives 3.
      if (from < to) --to;
      view.MoveColumn(column, to);
    }
    view.EndUpdate();
    return;
  }
  // A column dragged out of the group-by box and dropped elsewhere is no longer grouped.
  if (FFromGroupBox && column.GroupIndex() >= 0) column.SetGroupIndex(-1);
}

void TcxGridWidget::mouseDoubleClickEvent(QMouseEvent* AEvent) {
  if (!FAttached || AEvent->button() != Qt::LeftButton) return;
  const TcxGridHitTest hit =
      FAttached->ViewInfo().GetHitTest(ToPoint(AEvent->position().toPoint()));
  // Double-clicking a group row toggles it. On an expand button, the second click of a double
  // click is handled as a press, so it toggles again like a single click.
  if (hit.Kind == TcxGridHitTestKind::htGroupRow)
    FAttached->ViewData().Records(hit.RowIndex)->ToggleExpanded();
  else if (hit.Kind == TcxGridHitTestKind::htExpandButton) mousePressEvent(AEvent);
}

void TcxGridWidget::ContextMenu(QPoint APos) {
  TcxGridTableView& view = *FAttached;
  const TcxGridHitTest hit = view.ViewInfo().GetHitTest(ToPoint(APos));
  // Right-clicking a row focuses it first, so the menu acts on that row.
  if (hit.RowIndex >= 0) view.Controller().SetFocusedRowIndex(hit.RowIndex);
  const QPoint global = viewport()->mapToGlobal(APos);
  // The signal fires before this view's own menu pops up, and it fires whether or not the view has
  // a menu.
  emit popupMenuRequested(global);
  if (QMenu* menu = PopupMenu(&view)) menu->popup(global);
}

// --- keyboard and focus ------------------------------------------------------------------------

void TcxGridWidget::keyPressEvent(QKeyEvent* AEvent) {
  // With no view attached, keys go straight to the base class.
  if (!FAttached) {
    QAbstractScrollArea::keyPressEvent(AEvent);
    return;
  }
  if (AEvent->matches(QKeySequence::Copy)) {
    const UString text = FocusedRowText();
    // Copy puts the focused row on the clipboard through InvokeHandler; the key is taken even when
    // there is nothing to copy.
    if (!text.empty()) InvokeHandler([&] { Clipboard().SetAsText(text); });
    AEvent->accept();
    return;
  }
  TcxGridTableController& c = FAttached->Controller();
  TcxCustomGridRecord* focused = c.FocusedRecord();
  switch (AEvent->key()) {
    case Qt::Key_Up: c.GoToPrev(); break;
    case Qt::Key_Down: c.GoToNext(); break;
    case Qt::Key_PageUp: c.GoToPrevPage(); break;
    case Qt::Key_PageDown: c.GoToNextPage(); break;
    case Qt::Key_Home: c.GoToFirst(); break;
    case Qt::Key_End: c.GoToLast(); break;
    case Qt::Key_Right:
    case Qt::Key_Plus:
      // Right and Plus expand only a collapsed non-data row. Left and Minus collapse an expanded
      // one, or otherwise move focus to the parent record.
      if (focused && !focused->IsData() && !focused->Expanded()) focused->Expand(false);
      break;
    case Qt::Key_Left:
    case Qt::Key_Minus:
      if (focused && !focused->IsData() && focused->Expanded()) focused->Collapse(false);
      else if (focused && focused->ParentRecord())
        c.SetFocusedRowIndex(focused->ParentRecord()->Index());
      break;
    case Qt::Key_F10:
      // Only Shift alone, ignoring the keypad flag, opens the menu; any other F10 goes to the base
      // class.
      if ((AEvent->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier) {
        QAbstractScrollArea::keyPressEvent(AEvent);
        return;
      }
      [[fallthrough]];  // Shift+F10 opens the popup menu as the Menu key does
    case Qt::Key_Menu:
      if (focused) {
        // The menu opens 10 px in from the focused row's left edge, clamped at 0, and halfway down
        // the row.
        TcxRect r = FAttached->ViewInfo().RowBounds(focused->Index());
        ContextMenu(QPoint(std::max(0, r.Left) + 10, r.Top + r.Height() / 2));
      }
      break;
    // Unhandled keys go to the base class and are not accepted here.
    default: QAbstractScrollArea::keyPressEvent(AEvent); return;
  }
  AEvent->accept();
}

void TcxGridWidget::focusInEvent(QFocusEvent* AEvent) {
  QAbstractScrollArea::focusInEvent(AEvent);
  // The painter draws differently with and without focus, so focus changes repaint.
  viewport()->update();
}

void TcxGridWidget::focusOutEvent(QFocusEvent* AEvent) {
  QAbstractScrollArea::focusOutEvent(AEvent);
  viewport()->update();
}

void TcxGridWidget::changeEvent(QEvent* AEvent) {
  QAbstractScrollArea::changeEvent(AEvent);
  // The enabled state is part of the paint state, so a change repaints.
  if (AEvent->type() == QEvent::EnabledChange) viewport()->update();
}

void TcxGridWidget::ShowFilterPopup(TcxGridColumn& AColumn) {
  // Only one filter popup is open at a time.
  if (FFilterPopup) FFilterPopup->close();
  auto* popup = new TcxGridFilterPopup(AColumn, this);
  FFilterPopup = popup;
  // The popup is captured so that a late close signal from an older popup cannot clear a newer
  // one.
  connect(popup, &TcxGridFilterPopup::closed, this, [this, popup] {
    if (FFilterPopup == popup) FFilterPopup = nullptr;
  });
  // Below the header cell's filter button, flipped or shifted so that the values and the
  // buttons are inside the screen (the right-most columns open leftwards).
  QRect anchor(viewport()->mapToGlobal(QPoint(0, 0)), QSize(1, 1));
  for (const auto& h : FAttached->ViewInfo().HeaderViewInfo.Items)
    if (h.Column == &AColumn)
      anchor = QRect(viewport()->mapToGlobal(QPoint(h.FilterButtonBounds.Left, h.Bounds.Top)),
                     QSize(std::max(1, h.FilterButtonBounds.Width()), h.Bounds.Height()));
  // Without a screen the area falls back to a 16384-pixel square at the anchor, so placement still
  // has bounds.
  QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect area =
      on ? on->availableGeometry() : QRect(anchor.topLeft(), QSize(1 << 14, 1 << 14));
  popup->adjustSize();
  popup->move(PopupPlacement(anchor, popup->size(), area));
  popup->show();
  // Showing lays the popup out; place it again with its final size.
  popup->move(PopupPlacement(anchor, popup->frameGeometry().size(), area));
}

UString TcxGridWidget::FocusedRowText() const {
  if (!FAttached) return UString();
  const TcxCustomGridRecord* focused = FAttached->Controller().FocusedRecord();
  if (!focused) return UString();
  const TcxGridTableViewInfo& vi = FAttached->ViewInfo();
  // A spreadsheet row: one value per shown column, tabs and line breaks inside a value as spaces.
  auto clean = [](UString text) {
    for (char16_t& c : text)
      if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    return text;
  };
  const TcxGridRowViewInfo row = vi.CalculateRow(focused->Index());
  // A non-data row, such as a group row, copies as its single text.
  if (!focused->IsData()) return clean(row.Text);
  UString text;
  // Fields follow header order and are joined by tabs. A column with no cell leaves an empty
  // field, so headers A, B and C with cells only for A and C give "a\t\tc".
  for (size_t i = 0; i < vi.HeaderViewInfo.Items.size(); ++i) {
    if (i > 0) text += u'\t';
    const TcxGridColumn* column = vi.HeaderViewInfo.Items[i].Column;
    for (const TcxGridDataCellViewInfo& cell : row.Cells)
      if (cell.Column == column) text += clean(cell.Text);
  }
  return text;
}

UString TcxGridWidget::HintText(QPoint APos) const {
  if (!FAttached) return UString();
  const TcxGridTableViewInfo& vi = FAttached->ViewInfo();
  const TcxGridHitTest hit = vi.GetHitTest(ToPoint(APos));
  // Each branch returns the text only when the painter would cut it, so fully visible text gets no
  // tooltip.
  auto cut = IsTextCut;
  if ((hit.Kind == TcxGridHitTestKind::htColumnHeader ||
       hit.Kind == TcxGridHitTestKind::htColumnHeaderFilterButton) &&
      hit.HeaderIndex >= 0) {
    const TcxGridColumnHeaderViewInfo& h = vi.HeaderViewInfo.Items[size_t(hit.HeaderIndex)];
    return cut(h.Text, h.Params, h.TextBounds) ? h.Text : UString();
  }
  if (hit.Kind == TcxGridHitTestKind::htCell) {
    const TcxGridRowViewInfo row = vi.CalculateRow(hit.RowIndex);
    for (const TcxGridDataCellViewInfo& cell : row.Cells)
      if (cell.Column == hit.Column && !cell.Hidden)
        return cut(cell.Text, cell.Params, cell.TextBounds) ? cell.Text : UString();
  }
  if (hit.Kind == TcxGridHitTestKind::htFilterBox) {
    const TcxGridFilterBoxViewInfo& box = vi.FilterBoxViewInfo;
    return cut(box.Text, box.Params, box.TextBounds) ? box.Text : UString();
  }
  return UString();
}

}  // namespace halvenk
