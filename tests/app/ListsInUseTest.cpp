// The lists as a clerk uses them: a column filter in sight and cleared in one click, the filter
// drop-down inside the screen, Ctrl+C, and the full text of cut cells and headers.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QtTest/QTest>

#include "app/AppFixture.h"
#include "app/main.h"
#include "platform/grid/cxGridColumn.h"
#include "platform/grid/cxGridDataController.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/cxGridTableViewInfo.h"
#include "platform/grid/cxGridViewData.h"
#include "platform/grid/widget/cxGridFilterPopup.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/PageControl.h"

namespace halvenk {
namespace {

// Keeps the last text written to it in Text, for a test to read after Ctrl+C. Text starts as a
// marker rather than empty, so a copy that never happened can be told apart from a copied row that
// is empty.
class TRecordingClipboard : public IClipboard {
 public:
  void SetAsText(const UString& text) override { Text = text; }
  UString AsText() override { return Text; }
  UString Text = u"(nothing)";
};

// Each test starts signed in, with the GSS list already run and its view in view_. SetUp asserts
// that the run showed no dialog, so a later dialog check starts from an empty list.
class ListsInUseTest : public TAppTest {
 protected:
  void SetUp() override {
    TAppTest::SetUp();
    SignedInOnFixture();
    // WaitForRun must come before view_ is read, or the grid would still be empty when a test
    // inspects it.
    form_->dxNavBar1Item4Click(nullptr);  // the GSS list: two visits
    form_->WaitForRun();
    ASSERT_TRUE(dialogs_.Shown.empty());
    view_ = form_->cxGrid1DBTableView1;
  }
  // Midpoint of a rectangle by integer division, which truncates: Left 10 and Right 21 give x 15.
  QPoint Center(const TcxRect& r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

  TcxGridTableView* view_ = nullptr;
};

TEST_F(ListsInUseTest, shouldShowAnActiveFilterAboveTheFooterAndClearItInOneClick) {
  form_->cxGrid1->ShowFilterPopup(*form_->cxGrid1DBTableView1DOSYA_NO);
  TcxGridFilterPopup* popup = form_->cxGrid1->FilterPopup();
  ASSERT_NE(popup, nullptr);
  // Unchecking every value first, then checking one, leaves a filter that keeps only the rows with
  // that file number.
  popup->SetAllChecked(false);
  // SetChecked takes a position in Values(), so the loop walks by index and re-checks only the
  // entry whose text matches.
  for (int i = 0; i < int(popup->Values().size()); ++i)
    if (popup->Values()[size_t(i)] == u"1234567") popup->SetChecked(i, true);
  popup->Apply();

  // A new run keeps the filter the clerk chose, and the box says so.
  QTest::mouseClick(form_->btn_ara, Qt::LeftButton);
  form_->WaitForRun();
  // A reference, so later reads see the layout the view holds at that moment; after the clear
  // click the test calls ViewInfo() again anyway.
  const TcxGridTableViewInfo& vi = view_->ViewInfo();
  ASSERT_TRUE(vi.FilterBoxViewInfo.Visible);
  EXPECT_EQ(vi.FilterBoxViewInfo.Text, u"Dosya = 1234567");
  EXPECT_EQ(vi.FilterBoxViewInfo.ClearButtonText, u"Filtreyi temizle");
  // One of the fixture's two GSS rows passes the filter, and the footer count follows the filtered
  // rows, not the query's.
  EXPECT_EQ(view_->ViewData().RecordCount(), 1);
  EXPECT_EQ(FooterText(*view_, 0), u"1");
  // The box lies between the rows and the footer.
  EXPECT_EQ(vi.RowsAreaBounds.Bottom, vi.FilterBoxViewInfo.Bounds.Top);
  EXPECT_EQ(vi.FilterBoxViewInfo.Bounds.Bottom, vi.FooterViewInfo.Bounds.Top);

  // The click lands on the grid's viewport at the clear button's centre, using the same Center
  // helper as the other tests.
  QTest::mouseClick(form_->cxGrid1->viewport(), Qt::LeftButton, {},
                    Center(vi.FilterBoxViewInfo.ClearButtonBounds));
  EXPECT_FALSE(view_->DataController().IsFiltered());
  EXPECT_FALSE(view_->ViewInfo().FilterBoxViewInfo.Visible);
  EXPECT_EQ(view_->ViewData().RecordCount(), 2);
  EXPECT_EQ(FooterText(*view_, 0), u"2");
  // With the box gone the rows reach the footer directly, so no strip is left where the box stood.
  EXPECT_EQ(view_->ViewInfo().RowsAreaBounds.Bottom, view_->ViewInfo().FooterViewInfo.Bounds.Top);
}

TEST_F(ListsInUseTest, shouldOpenTheFilterDropDownInsideTheScreen) {
  const QRect screen = form_->screen()->availableGeometry();
  // The window fills the screen's available area, so popups for columns far along the grid open
  // near the screen's edge; qWait(0) lets the new geometry be laid out first.
  form_->setGeometry(screen);
  QTest::qWait(0);
  for (TcxGridColumn* column :
       {form_->cxGrid1DBTableView1ADI, form_->cxGrid1DBTableView1KULLANICI_DEGISTIREN}) {
    SCOPED_TRACE(ToUtf8(column->Caption()));
    form_->cxGrid1->ShowFilterPopup(*column);
    TcxGridFilterPopup* popup = form_->cxGrid1->FilterPopup();
    ASSERT_NE(popup, nullptr);
    // On failure the popup's x and width are printed, which shows by how much it overran.
    EXPECT_TRUE(screen.contains(popup->frameGeometry()))
        << popup->frameGeometry().x() << "+" << popup->frameGeometry().width();
    // Cancelling before the next column means FilterPopup() returns the popup for that column, not
    // the previous one.
    popup->Cancel();
  }
}

TEST_F(ListsInUseTest, shouldCopyTheFocusedRowAsASpreadsheetRow) {
  TRecordingClipboard clipboard;
  TScopedClipboard scope(clipboard);
  view_->Controller().SetFocusedRowIndex(0);
  const TcxGridRowViewInfo row = view_->ViewInfo().CalculateRow(0);
  UString expected;
  const auto& headers = view_->ViewInfo().HeaderViewInfo.Items;
  // The expected line is built from row 0's display texts in header order, joined by tabs, the
  // form a spreadsheet pastes as one row.
  for (size_t i = 0; i < headers.size(); ++i) {
    if (i > 0) expected += u'\t';
    expected += view_->DataController().DisplayTexts(row.Record->RecordIndex(), *headers[i].Column);
  }
  form_->cxGrid1->setFocus();
  QTest::keyClick(form_->cxGrid1, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard.Text, expected);
  // With 11 columns a single row has 10 tabs; this also ties the header items used above to the
  // view's column count.
  EXPECT_EQ(std::count(clipboard.Text.begin(), clipboard.Text.end(), u'\t'),
            view_->ColumnCount() - 1);
  // Checks that non-ASCII letters from the fixture survive the copy.
  EXPECT_NE(clipboard.Text.find(u"Işık"), UString::npos);
}

TEST_F(ListsInUseTest, shouldHintTheFullTextOfACutHeaderOrCell) {
  auto header_center = [&](const TcxGridColumn* column) {
    for (const TcxGridColumnHeaderViewInfo& h : view_->ViewInfo().HeaderViewInfo.Items)
      if (h.Column == column) return Center(h.Bounds);
    // A point of (0,0) when the column has no header item or cell, which makes the hint check fail
    // rather than crash.
    return QPoint();
  };
  auto cell_center = [&](const TcxGridColumn* column) {
    for (const TcxGridDataCellViewInfo& c : view_->ViewInfo().Rows.at(0).Cells)
      if (c.Column == column) return Center(c.Bounds);
    return QPoint();
  };
  // Wide enough for every fitted column: shown whole, no hint.
  form_->resize(3000, 700);
  QTest::qWait(0);
  const TcxGridColumn* file = form_->cxGrid1DBTableView1DOSYA_NO;
  EXPECT_EQ(form_->cxGrid1->HintText(header_center(file)), u"");
  EXPECT_EQ(form_->cxGrid1->HintText(cell_center(file)), u"");
  // Cut: the full text.
  TcxGridColumn& institution = *form_->cxGrid1DBTableView1KURUM_ADI;
  // A width of 24 cuts both the caption and the cell text, so both hints must carry the full text.
  institution.SetWidth(24);
  const UString cell_text = view_->DataController().DisplayTexts(
      view_->ViewInfo().Rows.at(0).Record->RecordIndex(), institution);
  // An empty cell text would match an empty hint and prove nothing.
  ASSERT_FALSE(cell_text.empty());
  EXPECT_EQ(form_->cxGrid1->HintText(header_center(&institution)), u"Kurum Adı");
  EXPECT_EQ(form_->cxGrid1->HintText(cell_center(&institution)), cell_text);
}

TEST_F(ListsInUseTest, shouldRunTheScrollBarBesideTheRowsOnly) {
  form_->dxNavBar1Item2Click(nullptr);  // the natural-disaster list has a group-by box
  form_->WaitForRun();
  TcxGridWidget* grid = form_->cxGrid4;
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QTest::qWait(0);
  const TcxGridTableViewInfo& vi = form_->cxGridDBTableView2->ViewInfo();
  ASSERT_TRUE(vi.GroupByBoxViewInfo.Visible);
  // The bar's parent widget is measured because it is the part placed beside the rows; its top is
  // compared with the rows area offset by the viewport's top.
  const QRect bar = grid->verticalScrollBar()->parentWidget()->geometry();
  const int rows_top = grid->viewport()->geometry().top() + vi.RowsAreaBounds.Top;
  EXPECT_EQ(bar.top(), rows_top);
  // Its height equals the rows area alone, so the group-by box, headers and footer lie outside the
  // bar.
  EXPECT_EQ(bar.height(), vi.RowsAreaBounds.Height());
  // A filter box takes room from the rows: the bar follows.
  form_->cxGridDBTableView2->DataController().SetColumnFilter(*form_->cxGridDBTableView2TEDAVI,
                                                              {U("YATAN")});
  // vi is a reference, so after SetColumnFilter it already shows the box; the bar height must
  // shrink with the rows area.
  ASSERT_TRUE(vi.FilterBoxViewInfo.Visible);
  EXPECT_EQ(grid->verticalScrollBar()->parentWidget()->geometry().height(),
            vi.RowsAreaBounds.Height());
}

}  // namespace
}  // namespace halvenk
