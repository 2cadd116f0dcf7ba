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
TcxPoint ToPoint(QPoint p) { return TcxPoint{p.x(), p.y()}; }
}  // namespace

TcxGridWidget::TcxGridWidget(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, ToQColor(grid_.Skin().Palette.Frame));
  setPalette(pal);
  grid_.AddListener(this);
}

TcxGridWidget::~TcxGridWidget() {
  if (attached_) attached_->RemoveListener(this);
  grid_.RemoveListener(this);
}

void TcxGridWidget::SetPopupMenu(TcxGridTableView* view, QMenu* menu) {
  if (menu) popup_menus_[view] = menu;
  else popup_menus_.erase(view);
}

QMenu* TcxGridWidget::PopupMenu(const TcxGridTableView* view) const {
  auto it = popup_menus_.find(view);
  return it == popup_menus_.end() ? nullptr : it->second;
}

void TcxGridWidget::AttachView() {
  TcxGridTableView* view = grid_.ActiveTableView();
  if (view == attached_) return;
  if (attached_) attached_->RemoveListener(this);
  attached_ = view;
  if (attached_) attached_->AddListener(this);
  SyncSize();
  SyncScrollBars();
  Repaint();
}

void TcxGridWidget::GridChanged(TcxGrid&, TcxGridChange change) {
  switch (change) {
    case TcxGridChange::gcActiveLevel:
      AttachView();
      break;
    case TcxGridChange::gcEnabled:
      setEnabled(grid_.Enabled());
      break;
    case TcxGridChange::gcUpdateLock:
    case TcxGridChange::gcExport:
      if (!grid_.IsUpdateLocked() && !grid_.IsExporting() && repaint_pending_) {
        repaint_pending_ = false;
        SyncScrollBars();
        viewport()->update();
      }
      break;
    case TcxGridChange::gcLook:
      Repaint();
      break;
  }
}

void TcxGridWidget::GridViewChanged(TcxGridTableView&, TcxGridViewChange change) {
  if (change == TcxGridViewChange::gvcFocus && attached_)
    emit focusedRowChanged(attached_->Controller().FocusedRowIndex());
  if (change == TcxGridViewChange::gvcLayout || change == TcxGridViewChange::gvcScrolled ||
      change == TcxGridViewChange::gvcReloaded)
    SyncScrollBars();
  Repaint();
}

void TcxGridWidget::Repaint() {
  if (grid_.IsUpdateLocked() || grid_.IsExporting()) {
    repaint_pending_ = true;
    return;
  }
  viewport()->update();
}

void TcxGridWidget::SyncSize() {
  grid_.SetSize(viewport()->width(), viewport()->height());
}

void TcxGridWidget::SyncScrollBars() {
  if (!attached_ || syncing_ || grid_.IsUpdateLocked() || grid_.IsExporting()) return;
  syncing_ = true;
  const TcxGridTableViewInfo& vi = attached_->ViewInfo();
  QScrollBar* v = verticalScrollBar();
  v->setRange(0, vi.MaxTopRowIndex());
  v->setPageStep(std::max(1, vi.PageRowCount()));
  v->setSingleStep(1);
  v->setValue(attached_->Controller().TopRowIndex());
  QScrollBar* h = horizontalScrollBar();
  int overflow = attached_->OptionsView().ColumnAutoWidth
                     ? 0
                     : std::max(0, vi.DataWidth() - (viewport()->width() - vi.DataLeft()));
  h->setRange(0, overflow);
  h->setPageStep(std::max(1, viewport()->width()));
  h->setSingleStep(20);
  h->setValue(vi.LeftPos());
  syncing_ = false;
  PlaceScrollBar();
}

void TcxGridWidget::PlaceScrollBar() {
  QWidget* holder = verticalScrollBar()->parentWidget();
  if (!attached_ || !holder || holder == this) return;
  const TcxRect& rows = attached_->ViewInfo().RowsAreaBounds;
  const QRect port = viewport()->geometry();
  const QRect now = holder->geometry();
  const QRect want(now.x(), port.top() + rows.Top, now.width(), std::max(0, rows.Height()));
  if (want != now) holder->setGeometry(want);
}

bool TcxGridWidget::event(QEvent* event) {
  const bool result = QAbstractScrollArea::event(event);
  // The scroll area lays its bars out along the whole viewport on these.
  if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest ||
      event->type() == QEvent::Show || event->type() == QEvent::StyleChange)
    PlaceScrollBar();
  return result;
}

void TcxGridWidget::scrollContentsBy(int, int) {
  if (syncing_ || !attached_) return;
  attached_->BeginUpdate();
  attached_->Controller().SetTopRowIndex(verticalScrollBar()->value());
  attached_->Controller().SetLeftPos(horizontalScrollBar()->value());
  attached_->EndUpdate();
}

void TcxGridWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  SyncSize();
  SyncScrollBars();
}

QSize TcxGridWidget::sizeHint() const { return QSize(480, 320); }

void TcxGridWidget::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  if (!attached_) {
    painter.fillRect(viewport()->rect(), ToQColor(grid_.Skin().Background.Color));
    return;
  }
  TcxGridPaintState state;
  state.HasFocus = hasFocus();
  state.Enabled = isEnabled();
  state.HotHeader = hot_header_;
  const TcxGridTableViewInfo& vi = attached_->ViewInfo();
  if (drag_ == TDrag::Pending && drag_column_) {
    for (int i = 0; i < vi.HeaderViewInfo.Count(); ++i)
      if (vi.HeaderViewInfo.Items[size_t(i)].Column == drag_column_) state.PressedHeader = i;
  }
  if ((drag_ == TDrag::Header || drag_ == TDrag::GroupBoxItem) && drag_column_) {
    state.DragColumn = drag_column_;
    state.DragPos = drag_pos_;
    TcxGridHitTest hit = vi.GetHitTest(ToPoint(drag_pos_));
    if (hit.Kind == TcxGridHitTestKind::htGroupByBox || hit.Kind == TcxGridHitTestKind::htGroupByBoxColumn) {
      int x = cxGridGroupByBoxMargin - cxGridGroupByBoxItemSpacing / 2;
      for (const auto& item : vi.GroupByBoxViewInfo.Items)
        if ((item.Bounds.Left + item.Bounds.Right) / 2 < drag_pos_.x()) x = item.Bounds.Right + cxGridGroupByBoxItemSpacing / 2;
      state.DropGroupByBoxX = x;
    } else if (hit.Kind == TcxGridHitTestKind::htColumnHeader || hit.Kind == TcxGridHitTestKind::htHeaderPanel ||
               hit.Kind == TcxGridHitTestKind::htColumnHeaderFilterButton ||
               hit.Kind == TcxGridHitTestKind::htColumnHeaderSizingEdge) {
      int x = vi.DataLeft() - vi.LeftPos();
      for (const auto& h : vi.HeaderViewInfo.Items)
        if ((h.Bounds.Left + h.Bounds.Right) / 2 < drag_pos_.x()) x = h.Bounds.Right;
      state.DropHeaderX = x;
    }
  }
  PaintGridView(painter, *attached_, vi, state);
}

// --- mouse -----------------------------------------------------------------------------------

bool TcxGridWidget::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const UString hint = HintText(help->pos());
    if (hint.empty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), ToQString(hint), viewport());
    }
    return true;
  }
  if (event->type() == QEvent::Leave && hot_header_ >= 0) {
    hot_header_ = -1;
    viewport()->update();
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void TcxGridWidget::mousePressEvent(QMouseEvent* event) {
  if (!attached_) return;
  setFocus(Qt::MouseFocusReason);
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::RightButton) {
    ContextMenu(pos);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  TcxGridTableView& view = *attached_;
  const TcxGridHitTest hit = view.ViewInfo().GetHitTest(ToPoint(pos));
  press_pos_ = pos;
  drag_pos_ = pos;
  switch (hit.Kind) {
    case TcxGridHitTestKind::htColumnHeaderSizingEdge:
      drag_ = TDrag::Sizing;
      drag_column_ = hit.Column;
      sizing_start_width_ = view.ViewInfo().HeaderViewInfo.Items[size_t(hit.HeaderIndex)].Bounds.Width();
      break;
    case TcxGridHitTestKind::htColumnHeaderFilterButton:
      ShowFilterPopup(*hit.Column);
      break;
    case TcxGridHitTestKind::htFilterBoxClearButton:
      view.DataController().ClearFilter();
      break;
    case TcxGridHitTestKind::htColumnHeader:
    case TcxGridHitTestKind::htGroupByBoxColumn:
      drag_ = TDrag::Pending;
      drag_column_ = hit.Column;
      from_group_box_ = hit.Kind == TcxGridHitTestKind::htGroupByBoxColumn;
      viewport()->update();
      break;
    case TcxGridHitTestKind::htExpandButton:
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
        view.BeginUpdate();
        if (event->modifiers() & Qt::ControlModifier) {
          if (r->IsData()) c.SelectRecord(r->RecordIndex(), !c.IsRecordSelected(r->RecordIndex()));
          anchor_row_ = hit.RowIndex;
        } else if ((event->modifiers() & Qt::ShiftModifier) && anchor_row_ >= 0) {
          c.ClearSelection();
          int a = std::min(anchor_row_, hit.RowIndex), b = std::max(anchor_row_, hit.RowIndex);
          for (int i = a; i <= b && i < view.ViewData().RecordCount(); ++i) {
            TcxCustomGridRecord* ri = view.ViewData().Records(i);
            if (ri->IsData()) c.SelectRecord(ri->RecordIndex(), true);
          }
        } else {
          c.ClearSelection();
          if (r->IsData()) c.SelectRecord(r->RecordIndex(), true);
          anchor_row_ = hit.RowIndex;
        }
        c.SetFocusedRowIndex(hit.RowIndex);
        view.EndUpdate();
      } else {
        c.SetFocusedRowIndex(hit.RowIndex);
      }
      break;
    }
    default:
      break;
  }
}

void TcxGridWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!attached_) return;
  const QPoint pos = event->position().toPoint();
  TcxGridTableView& view = *attached_;
  if (drag_ == TDrag::Pending && (pos - press_pos_).manhattanLength() >= QApplication::startDragDistance()) {
    bool can_move = from_group_box_ || (view.OptionsCustomize().ColumnMoving && drag_column_->Options.Moving) ||
                    (view.OptionsView().GroupByBox && view.OptionsCustomize().ColumnGrouping &&
                     drag_column_->Options.Grouping);
    drag_ = can_move ? (from_group_box_ ? TDrag::GroupBoxItem : TDrag::Header) : TDrag::None;
  }
  if (drag_ == TDrag::Header || drag_ == TDrag::GroupBoxItem) {
    drag_pos_ = pos;
    viewport()->update();
    return;
  }
  if (drag_ == TDrag::Sizing && drag_column_) {
    // Widths become the drawn widths, so that with column auto width the others give way in
    // proportion.
    const TcxGridTableViewInfo& vi = view.ViewInfo();
    std::vector<std::pair<TcxGridColumn*, int>> widths;
    for (const auto& h : vi.HeaderViewInfo.Items) widths.emplace_back(h.Column, h.Bounds.Width());
    int wanted = std::max(drag_column_->MinWidth(), sizing_start_width_ + pos.x() - press_pos_.x());
    view.BeginUpdate();
    for (auto& [column, width] : widths) column->SetWidth(column == drag_column_ ? wanted : width);
    view.EndUpdate();
    return;
  }
  const TcxGridHitTest hit = view.ViewInfo().GetHitTest(ToPoint(pos));
  int hot = (hit.Kind == TcxGridHitTestKind::htColumnHeader || hit.Kind == TcxGridHitTestKind::htColumnHeaderFilterButton)
                ? hit.HeaderIndex
                : -1;
  if (hot != hot_header_) {
    hot_header_ = hot;
    viewport()->update();
  }
  viewport()->setCursor(hit.Kind == TcxGridHitTestKind::htColumnHeaderSizingEdge ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void TcxGridWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!attached_ || event->button() != Qt::LeftButton) return;
  const QPoint pos = event->position().toPoint();
  TDrag drag = drag_;
  TcxGridColumn* column = drag_column_;
  drag_ = TDrag::None;
  drag_column_ = nullptr;
  if (drag == TDrag::Pending && column) {
    attached_->ToggleSortOrder(*column, event->modifiers() & Qt::ShiftModifier);
  } else if ((drag == TDrag::Header || drag == TDrag::GroupBoxItem) && column) {
    drag_column_ = column;
    FinishDrag(pos);
    drag_column_ = nullptr;
  }
  viewport()->update();
}

void TcxGridWidget::FinishDrag(QPoint pos) {
  TcxGridTableView& view = *attached_;
  TcxGridColumn& column = *drag_column_;
  const TcxGridTableViewInfo& vi = view.ViewInfo();
  const TcxGridHitTest hit = vi.GetHitTest(ToPoint(pos));
  const bool into_box = hit.Kind == TcxGridHitTestKind::htGroupByBox || hit.Kind == TcxGridHitTestKind::htGroupByBoxColumn;
  const bool into_header = hit.Kind == TcxGridHitTestKind::htColumnHeader || hit.Kind == TcxGridHitTestKind::htHeaderPanel ||
                           hit.Kind == TcxGridHitTestKind::htColumnHeaderFilterButton ||
                           hit.Kind == TcxGridHitTestKind::htColumnHeaderSizingEdge;
  if (into_box) {
    if (!view.OptionsCustomize().ColumnGrouping || !column.Options.Grouping) return;
    int index = 0;
    for (const auto& item : vi.GroupByBoxViewInfo.Items)
      if (item.Column != &column && (item.Bounds.Left + item.Bounds.Right) / 2 < pos.x()) ++index;
    column.SetGroupIndex(index);
    return;
  }
  if (into_header) {
    // The header the column lands before, as an index into the columns.
    TcxGridColumn* before = nullptr;
    for (const auto& h : vi.HeaderViewInfo.Items)
      if (h.Column != &column && (h.Bounds.Left + h.Bounds.Right) / 2 >= pos.x()) {
        before = h.Column;
        break;
      }
    view.BeginUpdate();
    if (column.GroupIndex() >= 0) column.SetGroupIndex(-1);
    if (view.OptionsCustomize().ColumnMoving && column.Options.Moving) {
      int from = column.Index();
      int to = before ? before->Index() : view.ColumnCount();
      if (from < to) --to;
      view.MoveColumn(column, to);
    }
    view.EndUpdate();
    return;
  }
  // A column dragged out of the group-by box and dropped elsewhere is no longer grouped.
  if (from_group_box_ && column.GroupIndex() >= 0) column.SetGroupIndex(-1);
}

void TcxGridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!attached_ || event->button() != Qt::LeftButton) return;
  const TcxGridHitTest hit = attached_->ViewInfo().GetHitTest(ToPoint(event->position().toPoint()));
  if (hit.Kind == TcxGridHitTestKind::htGroupRow) attached_->ViewData().Records(hit.RowIndex)->ToggleExpanded();
  else if (hit.Kind == TcxGridHitTestKind::htExpandButton) mousePressEvent(event);
}

void TcxGridWidget::ContextMenu(QPoint pos) {
  TcxGridTableView& view = *attached_;
  const TcxGridHitTest hit = view.ViewInfo().GetHitTest(ToPoint(pos));
  if (hit.RowIndex >= 0) view.Controller().SetFocusedRowIndex(hit.RowIndex);
  const QPoint global = viewport()->mapToGlobal(pos);
  emit popupMenuRequested(global);
  if (QMenu* menu = PopupMenu(&view)) menu->popup(global);
}

// --- keyboard and focus ------------------------------------------------------------------------

void TcxGridWidget::keyPressEvent(QKeyEvent* event) {
  if (!attached_) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  if (event->matches(QKeySequence::Copy)) {
    const UString text = FocusedRowText();
    if (!text.empty()) InvokeHandler([&] { Clipboard().SetAsText(text); });
    event->accept();
    return;
  }
  TcxGridTableController& c = attached_->Controller();
  TcxCustomGridRecord* focused = c.FocusedRecord();
  switch (event->key()) {
    case Qt::Key_Up: c.GoToPrev(); break;
    case Qt::Key_Down: c.GoToNext(); break;
    case Qt::Key_PageUp: c.GoToPrevPage(); break;
    case Qt::Key_PageDown: c.GoToNextPage(); break;
    case Qt::Key_Home: c.GoToFirst(); break;
    case Qt::Key_End: c.GoToLast(); break;
    case Qt::Key_Right:
    case Qt::Key_Plus:
      if (focused && !focused->IsData() && !focused->Expanded()) focused->Expand(false);
      break;
    case Qt::Key_Left:
    case Qt::Key_Minus:
      if (focused && !focused->IsData() && focused->Expanded()) focused->Collapse(false);
      else if (focused && focused->ParentRecord()) c.SetFocusedRowIndex(focused->ParentRecord()->Index());
      break;
    case Qt::Key_Menu:
      if (focused) {
        TcxRect r = attached_->ViewInfo().RowBounds(focused->Index());
        ContextMenu(QPoint(std::max(0, r.Left) + 10, r.Top + r.Height() / 2));
      }
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  event->accept();
}

void TcxGridWidget::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void TcxGridWidget::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

void TcxGridWidget::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) viewport()->update();
}

void TcxGridWidget::ShowFilterPopup(TcxGridColumn& column) {
  if (filter_popup_) filter_popup_->close();
  auto* popup = new TcxGridFilterPopup(column, this);
  filter_popup_ = popup;
  connect(popup, &TcxGridFilterPopup::closed, this, [this, popup] {
    if (filter_popup_ == popup) filter_popup_ = nullptr;
  });
  // Below the header cell's filter button, flipped or shifted so that the values and the
  // buttons are inside the screen (the right-most columns open leftwards).
  QRect anchor(viewport()->mapToGlobal(QPoint(0, 0)), QSize(1, 1));
  for (const auto& h : attached_->ViewInfo().HeaderViewInfo.Items)
    if (h.Column == &column)
      anchor = QRect(viewport()->mapToGlobal(QPoint(h.FilterButtonBounds.Left, h.Bounds.Top)),
                     QSize(std::max(1, h.FilterButtonBounds.Width()), h.Bounds.Height()));
  QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect area = on ? on->availableGeometry() : QRect(anchor.topLeft(), QSize(1 << 14, 1 << 14));
  popup->adjustSize();
  popup->move(PopupPlacement(anchor, popup->size(), area));
  popup->show();
  // Showing lays the popup out; place it again with its final size.
  popup->move(PopupPlacement(anchor, popup->frameGeometry().size(), area));
}

UString TcxGridWidget::FocusedRowText() const {
  if (!attached_) return UString();
  const TcxCustomGridRecord* focused = attached_->Controller().FocusedRecord();
  if (!focused) return UString();
  const TcxGridTableViewInfo& vi = attached_->ViewInfo();
  // A spreadsheet row: one value per shown column, tabs and line breaks inside a value as spaces.
  auto clean = [](UString text) {
    for (char16_t& c : text)
      if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    return text;
  };
  const TcxGridRowViewInfo row = vi.CalculateRow(focused->Index());
  if (!focused->IsData()) return clean(row.Text);
  UString text;
  for (size_t i = 0; i < vi.HeaderViewInfo.Items.size(); ++i) {
    if (i > 0) text += u'\t';
    const TcxGridColumn* column = vi.HeaderViewInfo.Items[i].Column;
    for (const TcxGridDataCellViewInfo& cell : row.Cells)
      if (cell.Column == column) text += clean(cell.Text);
  }
  return text;
}

UString TcxGridWidget::HintText(QPoint pos) const {
  if (!attached_) return UString();
  const TcxGridTableViewInfo& vi = attached_->ViewInfo();
  const TcxGridHitTest hit = vi.GetHitTest(ToPoint(pos));
  auto cut = IsTextCut;
  if ((hit.Kind == TcxGridHitTestKind::htColumnHeader || hit.Kind == TcxGridHitTestKind::htColumnHeaderFilterButton) &&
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
