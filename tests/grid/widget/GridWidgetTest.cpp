// The grid widget on the offscreen platform: mouse and keys go to the real widget, and every
// point they aim at comes from the view info, so the tests show that painting, hit-testing and
// the model agree.
#include "platform/grid/widget/cxGridWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>

#include "export/grid/cxGridExportLink.h"
#include "grid/GridTestSupport.h"
#include "support/SheetSizeProbe.h"
#include "platform/grid/widget/cxGridFilterPopup.h"
#include "platform/grid/widget/dxSkinQt.h"
#include "platform/rtl/Conversions.h"
#include "ui/TestApplication.h"

namespace halvenk {
namespace {

using gridtest::CheckInvariants;
using gridtest::Head;
using gridtest::MakeStaff;
using gridtest::RowsText;

QPoint Centre(const TcxRect& r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

// Counts the paints of a widget.
class TPaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class GridWidget : public ::testing::Test {
 protected:
  void SetUp() override { TestApplication(); }

  // A staff list (TUR, AD, KAT, DAHILI) in a shown widget with a group-by box, columns of equal
  // widths sharing the view, and a footer count under the names.
  void Build(const std::vector<std::string>& rows) {
    ds_ = MakeStaff(rows);
    ds_->Open();
    source_.SetDataSet(ds_.get());
    widget_ = std::make_unique<TcxGridWidget>();
    TcxGridLevel& level = widget_->Grid().AddLevel(u"Level1");
    view_ = &level.CreateView<TcxGridDBTableView>(u"View1");
    for (int f = 0; f < ds_->FieldCount(); ++f) {
      TcxGridDBColumn& c = view_->CreateColumn(ds_->FieldDef(f).Name);
      c.DataBinding().SetFieldName(ds_->FieldDef(f).Name);
      c.SetWidth(100);
    }
    view_->DataController().SetDataSource(&source_);
    view_->OptionsView().ColumnAutoWidth = true;
    view_->OptionsView().Footer = true;
    view_->DataController().Summary().FooterSummaryItems.Add(
        &Col("AD"), TcxSummaryPosition::spFooter, TcxSummaryKind::skCount);
    view_->LayoutChanged();
    widget_->resize(520, 340);
    widget_->show();
    QApplication::processEvents();
  }
  void BuildStaff() {
    Build({"Doktor|Zeynep Kaya|3|210", "Hemşire|Ömer Çelik|1|-", "Doktor|Ali Yılmaz|10|205",
           "Sekreter|Işık Demir|2|301", "Hemşire|Çağla Er|1|118", "Doktor|Cem Ak|2|207"});
  }

  TcxGridColumn& Col(const char* field) { return *view_->FindColumnByFieldName(FromUtf8(field)); }
  const TcxGridTableViewInfo& Info() { return view_->ViewInfo(); }
  const TcxGridColumnHeaderViewInfo& Header(const char* field) {
    for (const auto& h : Info().HeaderViewInfo.Items)
      if (h.Column == &Col(field)) return h;
    throw std::runtime_error("no header");
  }
  // The middle of a header's caption: neither its filter button nor its sizing edge.
  QPoint HeaderPoint(const char* field) {
    const TcxRect& t = Header(field).TextBounds;
    return QPoint(t.Left + 4, (t.Top + t.Bottom) / 2);
  }

  void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = widget_->viewport();
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons,
                      modifiers);
    QApplication::sendEvent(target, &event);
  }
  void Click(QPoint pos, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, pos, button, button, modifiers);
    Mouse(QEvent::MouseButtonRelease, pos, button, Qt::NoButton, modifiers);
  }
  // Presses, moves past the drag distance in steps, and releases at `to`.
  void Drag(QPoint from, QPoint to) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
      Mouse(QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget_.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget_.get(), &release);
  }
  int Focused() { return view_->Controller().FocusedRowIndex(); }

  std::unique_ptr<TMemDataSet> ds_;
  TDataSource source_;
  std::unique_ptr<TcxGridWidget> widget_;
  TcxGridDBTableView* view_ = nullptr;
};

TEST_F(GridWidget, shouldSortByTheClickedHeaderAndTurnTheOrderOnTheNextClick) {
  BuildStaff();
  // When the name header is clicked
  Click(HeaderPoint("AD"));
  // Then the rows follow the Turkish alphabet and the header shows its sort mark
  EXPECT_EQ(Col("AD").SortOrder(), TcxDataSortOrder::soAscending);
  EXPECT_EQ(Head(RowsText(*view_), 3),
            "Doktor|Ali Yılmaz|10|205\n"
            "Doktor|Cem Ak|2|207\n"
            "Hemşire|Çağla Er|1|118\n");
  EXPECT_FALSE(Header("AD").SortMarkBounds.IsEmpty());
  // When it is clicked again the order turns round
  Click(HeaderPoint("AD"));
  EXPECT_EQ(Col("AD").SortOrder(), TcxDataSortOrder::soDescending);
  EXPECT_EQ(Head(RowsText(*view_), 1).substr(0, 18), ">Doktor|Zeynep Kay");
  // Shift adds a second sort column; a plain click on another header replaces both
  Click(HeaderPoint("TUR"), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(view_->SortedColumnCount(), 2);
  Click(HeaderPoint("KAT"));
  EXPECT_EQ(view_->SortedColumnCount(), 1);
  EXPECT_EQ(Col("AD").SortOrder(), TcxDataSortOrder::soNone);
  EXPECT_EQ(CheckInvariants(*view_), "");
}

TEST_F(GridWidget, shouldGroupByAHeaderDraggedIntoTheGroupByBoxAndUngroupWhenDraggedBack) {
  BuildStaff();
  const QPoint box = Centre(Info().GroupByBoxViewInfo.Bounds);
  // When the type header is dragged into the group-by box
  Drag(HeaderPoint("TUR"), box);
  // Then the staff are grouped by type, collapsed, and the type leaves the header panel
  EXPECT_EQ(Col("TUR").GroupIndex(), 0);
  EXPECT_EQ(RowsText(*view_), ">+ Doktor (3)\n+ Hemşire (2)\n+ Sekreter (1)\n");
  ASSERT_EQ(Info().GroupByBoxViewInfo.Items.size(), 1u);
  EXPECT_EQ(Info().HeaderViewInfo.Count(), 3);
  // When the floor header is dropped right of the type in the box, it groups one level deeper
  const TcxRect type_item = Info().GroupByBoxViewInfo.Items[0].Bounds;
  Drag(HeaderPoint("KAT"), QPoint(type_item.Right + 30, box.y()));
  EXPECT_EQ(Col("KAT").GroupIndex(), 1);
  EXPECT_EQ(Col("TUR").GroupIndex(), 0);
  // When the type is dragged out of the box onto the header panel, it is no longer grouped
  Drag(Centre(Info().GroupByBoxViewInfo.Items[0].Bounds), HeaderPoint("AD"));
  EXPECT_EQ(Col("TUR").GroupIndex(), -1);
  EXPECT_EQ(Col("KAT").GroupIndex(), 0);
  EXPECT_EQ(view_->GroupedColumnCount(), 1);
  EXPECT_EQ(CheckInvariants(*view_), "");
}

TEST_F(GridWidget, shouldMoveAHeaderDraggedAlongTheHeaderPanel) {
  BuildStaff();
  // When the extension header is dropped on the left half of the name header
  const TcxRect name = Header("AD").Bounds;
  Drag(HeaderPoint("DAHILI"), QPoint(name.Left + 3, (name.Top + name.Bottom) / 2));
  // Then it stands before the names, and so do its cells
  EXPECT_EQ(Col("TUR").Index(), 0);
  EXPECT_EQ(Col("DAHILI").Index(), 1);
  EXPECT_EQ(Col("AD").Index(), 2);
  EXPECT_EQ(Info().Rows[0].Cells[1].Column, &Col("DAHILI"));
  EXPECT_EQ(Col("AD").SortOrder(), TcxDataSortOrder::soNone);  // a drag is not a click
}

TEST_F(GridWidget, shouldCollapseAndExpandAGroupWithItsPlusMinusBox) {
  BuildStaff();
  Col("TUR").SetGroupIndex(0);
  view_->DataController().FullExpand();
  ASSERT_EQ(Head(RowsText(*view_), 2), ">- Doktor (3)\n  Zeynep Kaya|3|210\n");
  // When the box of the doctors' row is clicked, the group closes
  Click(Centre(Info().Rows[0].ExpandButtonBounds));
  EXPECT_EQ(Head(RowsText(*view_), 3), ">+ Doktor (3)\n- Hemşire (2)\n  Ömer Çelik|1|\n");
  // And opens again on the next click
  Click(Centre(Info().Rows[0].ExpandButtonBounds));
  EXPECT_EQ(Head(RowsText(*view_), 2), ">- Doktor (3)\n  Zeynep Kaya|3|210\n");
  // A click on the nurses' box closes theirs and leaves the focus where the click was
  const int nurses = 4;
  ASSERT_FALSE(view_->ViewData().Records(nurses)->IsData());
  Click(Centre(Info().Rows[nurses].ExpandButtonBounds));
  EXPECT_FALSE(view_->ViewData().Records(nurses)->Expanded());
  EXPECT_EQ(Focused(), nurses);
  // The keys do the same on the focused group row; a double click on its text toggles it
  Key(Qt::Key_Right);
  EXPECT_TRUE(view_->ViewData().Records(nurses)->Expanded());
  Key(Qt::Key_Left);
  EXPECT_FALSE(view_->ViewData().Records(nurses)->Expanded());
  const QPoint text = Centre(Info().Rows[nurses].TextAreaBounds);
  Mouse(QEvent::MouseButtonDblClick, text, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(view_->ViewData().Records(nurses)->Expanded());
  EXPECT_EQ(CheckInvariants(*view_), "");
}

TEST_F(GridWidget, shouldFocusTheRowUnderTheMouseAndOpenThePopupMenuThere) {
  BuildStaff();
  QMenu menu;
  menu.addAction(QStringLiteral("Kopyala + Dosya"));
  widget_->SetPopupMenu(view_, &menu);
  QSignalSpy requested(widget_.get(), &TcxGridWidget::popupMenuRequested);
  // When the fourth row is right-clicked
  const QPoint at = Centre(Info().Rows[3].Cells[1].Bounds);
  Click(at, Qt::RightButton);
  // Then that row is focused, the dataset follows, and the menu opens at the mouse
  EXPECT_EQ(Focused(), 3);
  EXPECT_EQ(ds_->CurrentRecord(), 3);
  EXPECT_TRUE(Col("AD").GetEditValue() == Variant(u"Işık Demir"));
  EXPECT_TRUE(menu.isVisible());
  ASSERT_EQ(requested.count(), 1);
  EXPECT_EQ(requested.at(0).at(0).toPoint(), widget_->viewport()->mapToGlobal(at));
  menu.hide();
  // A view without a popup menu still moves the focus but opens nothing
  widget_->SetPopupMenu(view_, nullptr);
  Click(Centre(Info().Rows[1].Cells[0].Bounds), Qt::RightButton);
  EXPECT_EQ(Focused(), 1);
  EXPECT_FALSE(menu.isVisible());
}

TEST_F(GridWidget, shouldMoveTheFocusWithTheKeysAndScrollToIt) {
  std::vector<std::string> rows;
  for (int i = 0; i < 60; ++i)
    rows.push_back("Doktor|Kişi " + std::to_string(i) + "|" + std::to_string(i) + "|1");
  Build(rows);
  const int page = Info().PageRowCount();
  ASSERT_GT(page, 3);
  struct Case {
    const char* name;
    int key;
    int focused;
  };
  const Case cases[] = {
      {"down", Qt::Key_Down, 1},
      {"page down", Qt::Key_PageDown, 1 + page},
      {"page up", Qt::Key_PageUp, 1},
      {"end", Qt::Key_End, 59},
      {"down stops at the last row", Qt::Key_Down, 59},
      {"up", Qt::Key_Up, 58},
      {"home", Qt::Key_Home, 0},
      {"up stops at the first row", Qt::Key_Up, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Key(c.key);
    EXPECT_EQ(Focused(), c.focused);
    // The focused row is in sight; the scroll bar and the painted rows follow the top row
    const int top = view_->Controller().TopRowIndex();
    EXPECT_GE(c.focused, top);
    EXPECT_LT(c.focused, top + page);
    EXPECT_EQ(widget_->verticalScrollBar()->value(), top);
    EXPECT_EQ(Info().Rows.front().RowIndex, top);
    EXPECT_LE(int(Info().Rows.size()), page + 1);
  }
  // Scrolling with the bar moves the rows, not the focus
  widget_->verticalScrollBar()->setValue(20);
  EXPECT_EQ(view_->Controller().TopRowIndex(), 20);
  EXPECT_EQ(Info().Rows.front().RowIndex, 20);
  EXPECT_EQ(Focused(), 0);
}

TEST_F(GridWidget, shouldFilterByTheValuesChosenInAHeadersDropDown) {
  BuildStaff();
  // When the type header's filter button is clicked
  Click(Centre(Header("TUR").FilterButtonBounds));
  TcxGridFilterPopup* popup = widget_->FilterPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Col("TUR").SortOrder(), TcxDataSortOrder::soNone);  // the button does not sort
  // Then it lists the column's distinct display texts, all checked
  ASSERT_EQ(popup->Values(), (std::vector<UString>{u"Doktor", u"Hemşire", u"Sekreter"}));
  EXPECT_TRUE(popup->IsChecked(0) && popup->IsChecked(1) && popup->IsChecked(2));
  // When only the nurses stay checked and the choice is applied
  popup->SetAllChecked(false);
  popup->SetChecked(1, true);
  popup->Apply();
  EXPECT_EQ(widget_->FilterPopup(), nullptr);
  EXPECT_EQ(RowsText(*view_), ">Hemşire|Ömer Çelik|1|\nHemşire|Çağla Er|1|118\n");
  EXPECT_TRUE(Header("TUR").Filtered);
  ASSERT_EQ(Info().FooterViewInfo.Items.size(), 1u);
  EXPECT_EQ(Info().FooterViewInfo.Items[0].Text, u"2");
  // The drop-down opens again with the choice in force; all values checked removes the filter
  widget_->ShowFilterPopup(Col("TUR"));
  popup = widget_->FilterPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsChecked(0));
  EXPECT_TRUE(popup->IsChecked(1));
  popup->SetAllChecked(true);
  popup->Apply();
  EXPECT_FALSE(view_->DataController().IsFiltered());
  EXPECT_EQ(view_->ViewData().RecordCount(), 6);
}

TEST_F(GridWidget, shouldScrollHorizontallyWhenTheTextsReadWholeDoNotFitTheView) {
  // Given the staff with names and extensions read whole, fitted, in a view narrower than
  // those texts
  BuildStaff();
  Col("AD").Options.KeepTextWhole = true;
  Col("DAHILI").Options.KeepTextWhole = true;
  view_->ApplyBestFit();
  QScrollBar* bar = widget_->horizontalScrollBar();
  EXPECT_EQ(bar->maximum(), 0);  // the columns share the view's width
  widget_->resize(140, 340);
  QApplication::processEvents();
  // Then the columns keep those widths and the view scrolls over them
  const int port = widget_->viewport()->width();
  ASSERT_GT(Info().DataWidth(), port);
  EXPECT_EQ(bar->maximum(), Info().DataWidth() - port);
  EXPECT_GE(Header("AD").Bounds.Width(), Col("AD").ContentWidth());
  bar->setValue(bar->maximum());
  EXPECT_EQ(Info().LeftPos(), bar->maximum());
  EXPECT_EQ(Info().HeaderViewInfo.Items.back().Bounds.Right, port);
  // and widened again, they share it
  widget_->resize(520, 340);
  QApplication::processEvents();
  EXPECT_EQ(bar->maximum(), 0);
  EXPECT_EQ(Info().LeftPos(), 0);
}

TEST_F(GridWidget, shouldPaintEachElementInTheRectangleTheViewInfoGivesIt) {
  BuildStaff();
  Col("TUR").SetGroupIndex(0);
  view_->DataController().FullExpand();
  view_->Controller().SetFocusedRowIndex(2);
  QApplication::processEvents();
  const QImage image = widget_->viewport()->grab().toImage();
  const TcxGridTableViewInfo& vi = Info();
  const TdxSkin& skin = view_->Skin();
  auto pixel = [&](int x, int y) { return image.pixelColor(x, y); };
  // Inside a cell, clear of its text: the cell's background; its last column: the grid line
  const TcxGridRowViewInfo& plain = vi.Rows[1];
  const TcxRect cell = plain.Cells.back().Bounds;
  EXPECT_EQ(pixel(cell.Right - 3, cell.Top + 2), ToQColor(plain.Cells.back().Params.Color));
  EXPECT_EQ(pixel(cell.Right - 1, cell.Top + 5), ToQColor(vi.GridLineColor()));
  EXPECT_EQ(pixel(cell.Left + 5, cell.Bottom - 1), ToQColor(vi.GridLineColor()));
  // The focused row in the selection colours
  const TcxRect focused = vi.Rows[2].Cells.back().Bounds;
  EXPECT_EQ(pixel(focused.Right - 3, focused.Top + 2),
            ToQColor(view_->GetSelectionParams(widget_->hasFocus()).Color));
  // A group row's text area and its +/- box with the minus mark of an open group
  const TcxGridRowViewInfo& group = vi.Rows[0];
  EXPECT_EQ(pixel(group.TextAreaBounds.Right - 3, group.TextAreaBounds.Top + 2),
            ToQColor(group.Params.Color));
  const TcxRect box = group.ExpandButtonBounds;
  EXPECT_EQ(pixel(box.Left, box.Top), ToQColor(skin.ExpandButton.BorderColor));
  EXPECT_EQ(pixel((box.Left + box.Right) / 2, box.Top + box.Height() / 2),
            ToQColor(skin.ExpandButton.TextColor));
  EXPECT_EQ(pixel((box.Left + box.Right) / 2, box.Top + 3), ToQColor(skin.ExpandButton.Color));
  // The indent of a data row: the row's background up to the column line at its right
  const TcxRect indent = plain.Indents[0].Bounds;
  EXPECT_EQ(pixel(indent.Left + 5, indent.Top + 5), ToQColor(plain.Params.Color));
  EXPECT_EQ(pixel(indent.Right - 1, indent.Top + 5), ToQColor(vi.GridLineColor()));
  // A header cell and the footer cell under its column, framed in their colours
  const TcxGridColumnHeaderViewInfo& header = vi.HeaderViewInfo.Items.back();
  EXPECT_EQ(pixel(header.Bounds.Left + 2, header.Bounds.Top + 2), ToQColor(header.Params.Color));
  ASSERT_EQ(vi.FooterViewInfo.Items.size(), 1u);
  const TcxGridFooterCellViewInfo& footer = vi.FooterViewInfo.Items[0];
  EXPECT_EQ(pixel(footer.Bounds.Right - 3, footer.Bounds.Top + 2), ToQColor(footer.Params.Color));
  EXPECT_EQ(pixel(footer.Bounds.Left, footer.Bounds.Top + 5),
            ToQColor(view_->FooterSeparatorColor()));
  EXPECT_EQ(pixel(vi.FooterViewInfo.Bounds.Right - 3, vi.FooterViewInfo.Bounds.Top + 5),
            ToQColor(vi.FooterViewInfo.Params.Color));
}

TEST_F(GridWidget, shouldFollowTheGridsEnabledStateAndHoldPaintingUnderItsLocks) {
  BuildStaff();
  TPaintCounter counter;
  widget_->viewport()->installEventFilter(&counter);
  // Disabled with the grid, as the export does
  widget_->Grid().SetEnabled(false);
  EXPECT_FALSE(widget_->isEnabled());
  widget_->Grid().SetEnabled(true);
  EXPECT_TRUE(widget_->isEnabled());
  QApplication::processEvents();
  // Under the grid's update lock a change repaints nothing until the lock ends
  const int before = counter.paints;
  widget_->Grid().BeginUpdate();
  widget_->Grid().BeginExport();
  view_->ToggleSortOrder(Col("AD"));
  QApplication::processEvents();
  EXPECT_EQ(counter.paints, before);
  widget_->Grid().EndUpdate();
  QApplication::processEvents();
  EXPECT_EQ(counter.paints, before);  // still exporting
  widget_->Grid().EndExport();
  QApplication::processEvents();
  EXPECT_GT(counter.paints, before);
  widget_->viewport()->removeEventFilter(&counter);
}

TEST_F(GridWidget, shouldExportTheSheetWithTheGeometryTheToolkitMeasurerGaveTheWidget) {
  // Given the shown staff list, fitted with the toolkit's fonts and grouped by type
  BuildStaff();
  view_->ApplyBestFit();
  Col("TUR").SetGroupIndex(0);
  QApplication::processEvents();
  // When it is exported
  const std::string file = testing::TempDir() + "halvenk-widget-export.xlsx";
  test::TSheetSizeProbe sizes;
  bool override_cursor = false;
  sizes.on_save = [&] { override_cursor = QGuiApplication::overrideCursor() != nullptr; };
  ExportGridToXLSX(FromUtf8(file), &widget_->Grid(), true, true, true, u"xlsx", &sizes);
  std::remove(file.c_str());
  // Then the columns are the indent and the data cells, the rows those of the view info
  const TcxGridTableViewInfo& vi = view_->ViewInfo();
  std::vector<int> widths{vi.IndentWidth(),
                          vi.HeaderCellContentsBounds(0).Width() - vi.IndentWidth()};
  for (int i = 1; i < vi.HeaderViewInfo.Count(); ++i)
    widths.push_back(vi.HeaderCellContentsBounds(i).Width());
  EXPECT_EQ(sizes.widths, widths);
  std::vector<int> heights{vi.HeaderHeight()};
  for (int i = 0; i < vi.RowCount(); ++i) heights.push_back(vi.RowHeight(i));
  heights.push_back(vi.FooterBandHeight());
  EXPECT_EQ(sizes.heights, heights);
  // and the hourglass was shown during the export only; the widget takes input again
  EXPECT_TRUE(override_cursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(widget_->isEnabled());
}

}  // namespace
}  // namespace halvenk
