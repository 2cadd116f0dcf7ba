// The fit of the four lists in the window as the clerk sees it, measured with the toolkit's own
// text measurer and the window's font: at the screen sizes the desk uses, fitting the columns
// to the view's width never cuts a number, a date, a telephone number or a footer text; the
// other texts give up the width; when even that is not enough, the view scrolls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/AppFixture.h"
#include "app/main.h"
#include "platform/grid/cxGridColumn.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/cxGridTableViewInfo.h"
#include "platform/grid/cxGridViewData.h"
#include "platform/grid/widget/cxGridPainter.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/rtl/Conversions.h"
#include "platform/ui/DateEdit.h"
#include "tools/DemoDatabase.h"

namespace halvenk {
namespace {

struct TList {
  const char* name;
  void (TForm1::*click)(QObject*);  // the list's navigation item
  TcxGridWidget* TForm1::*grid;
  TcxGridDBTableView* TForm1::*view;
  // The columns that keep their texts whole: numbers, the date text, telephone numbers.
  const char* whole;
};

const TList kLists[] = {
    {"gss", &TForm1::dxNavBar1Item4Click, &TForm1::cxGrid1, &TForm1::cxGrid1DBTableView1,
     "DOSYA_NO PROTOKOL_NO"},
    {"fatura", &TForm1::dxNavBar1Item3Click, &TForm1::cxGrid2, &TForm1::cxGridDBTableView1,
     "DOSYA_NO PROTOKOL_NO CIRO"},
    {"afet", &TForm1::dxNavBar1Item2Click, &TForm1::cxGrid4, &TForm1::cxGridDBTableView2,
     "TARIH DOSYA_NO PROTOKOL_NO BOLUM DR_KODU"},
    {"rehber", &TForm1::dxNavBar1Item1Click, &TForm1::cxGrid3, &TForm1::cxGrid3DBTableView1,
     "DAHILI CEP"},
};

std::string WholeColumns(const TcxGridTableView& view) {
  std::string names;
  for (int i = 0; i < view.ColumnCount(); ++i)
    if (view.Columns(i)->Options.KeepTextWhole)
      names += (names.empty() ? "" : " ") + ToUtf8(view.Columns(i)->DataBinding().FieldName());
  return names;
}

// The texts the grid widget would draw cut ("…"), as the painter decides it, among the cells of
// every row (on screen or not) of the columns that keep their texts whole and the footer cells.
// The first few are named, the rest counted.
std::string CutTexts(const TcxGridTableView& view) {
  const TcxGridTableViewInfo& vi = view.ViewInfo();
  std::string cut;
  int count = 0;
  auto add = [&](const std::string& what, const UString& text) {
    if (++count <= 6) cut += what + " \"" + ToUtf8(text) + "\"; ";
  };
  for (int r = 0; r < vi.RowCount(); ++r)
    for (const TcxGridDataCellViewInfo& cell : vi.CalculateRowContents(r).Cells)
      if (cell.Column->Options.KeepTextWhole && IsTextCut(cell.Text, cell.Params, cell.TextBounds))
        add(ToUtf8(cell.Column->DataBinding().FieldName()), cell.Text);
  for (const TcxGridFooterCellViewInfo& cell : vi.CalculateFooterCells())
    if (IsTextCut(cell.Text, cell.Params, cell.TextBounds)) add("footer", cell.Text);
  if (count > 6) cut += "and " + std::to_string(count - 6) + " more";
  return cut;
}

// The header widths of a view, for the fit table printed beside the test.
std::string Widths(const TcxGridTableView& view) {
  const TcxGridTableViewInfo& vi = view.ViewInfo();
  std::string text;
  for (const TcxGridColumnHeaderViewInfo& h : vi.HeaderViewInfo.Items)
    text +=
        ToUtf8(h.Column->DataBinding().FieldName()) + "=" + std::to_string(h.Bounds.Width()) + " ";
  return text;
}

class ColumnFitTest : public TAppTest {
 protected:
  // Signs in on the database written at db_path_ with the window at the given size.
  void SignIn(int width, int height) {
    WriteSettings(QString::fromStdString(db_path_), QString("hastane"));
    CreateWindow();
    form_->setWindowState(Qt::WindowNoState);
    form_->resize(width, height);
    form_->show();
    form_->m_login();
    ASSERT_TRUE(dialogs_.Shown.empty()) << ToUtf8(dialogs_.Shown[0].Text);
  }
  // Opens a list from the navigation bar with the range typed into the date editors.
  TcxGridDBTableView& Open(const TList& list, TDateTime from, TDateTime to) {
    form_->cxDateEdit1->SetDate(from);
    form_->cxDateEdit2->SetDate(to);
    (form_->*list.click)(nullptr);
    form_->WaitForRun();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs_.Shown.empty()) << ToUtf8(dialogs_.Shown[0].Text);
    return *(form_->*list.view);
  }
  // Whether the list's page scrolls sideways.
  bool Scrolls(const TList& list) {
    return (form_->*list.grid)->horizontalScrollBar()->maximum() > 0;
  }
};

// The fit table: the demo database's four lists at 1382 x 744 and 1920 x 1080, the
// natural-disaster and directory lists also grouped; widths printed, nothing cut that is read
// whole, and the columns still share the view's width.
TEST_F(ColumnFitTest, shouldKeepEveryNumberDateTelephoneAndFooterTextWholeAtTheDesksScreenSizes) {
  TDemoOptions options;
  options.Visits = 4000;
  WriteDemoDatabase(db_path_, options);
  for (const auto& [width, height] : {std::pair{1382, 744}, std::pair{1920, 1080}}) {
    SignIn(width, height);
    for (const TList& list : kLists) {
      SCOPED_TRACE(std::string(list.name) + " at " + std::to_string(width));
      TcxGridDBTableView& view = Open(list, EncodeDate(2023, 1, 1), EncodeDate(2023, 6, 30));
      ASSERT_GT(view.ViewData().RecordCount(), 0);
      EXPECT_EQ(WholeColumns(view), list.whole);
      EXPECT_EQ(CutTexts(view), "");
      EXPECT_FALSE(Scrolls(list));
      std::cout << "fit " << width << " " << list.name << ": " << Widths(view) << "\n";
      // Grouped after the run (the date then starts after the group indent), and again after
      // a resize of the window.
      if (view.GroupedColumnCount() == 0 && view.OptionsView().GroupByBox) {
        view.FindColumnByFieldName(list.click == &TForm1::dxNavBar1Item2Click ? u"BOLUM_ADI"
                                                                              : u"TUR")
            ->SetGroupIndex(0);
        QApplication::processEvents();
        EXPECT_EQ(CutTexts(view), "") << "grouped";
        form_->resize(width - 300, height);
        QApplication::processEvents();
        EXPECT_EQ(CutTexts(view), "") << "grouped, narrower";
        std::cout << "fit " << width - 300 << " " << list.name << " grouped: " << Widths(view)
                  << "\n";
        form_->resize(width, height);
        QApplication::processEvents();
      }
    }
    DestroyWindow();
  }
}

// One visit whose every text fills its declared size and whose numbers take every digit their
// columns allow: the numbers stay whole while the long texts are cut; the directory's telephone
// columns of 100 characters each are wider together than the window, so its page scrolls.
TEST_F(ColumnFitTest, shouldKeepTheNumbersOfARowWhoseTextsFillTheirDeclaredSizesWhole) {
  WriteFixtureDatabase(db_path_);
  ExecuteOn(db_path_, "DELETE FROM REHBER");
  std::ifstream file(HALVENK_SOURCE_DIR "/tools/full-length-visit.sql");
  ASSERT_TRUE(file) << "tools/full-length-visit.sql";
  std::stringstream sql;
  sql << file.rdbuf();
  ExecuteOn(db_path_, sql.str());
  for (const auto& [width, height] : {std::pair{1382, 744}, std::pair{1920, 1080}}) {
    SignIn(width, height);
    for (const TList& list : kLists) {
      SCOPED_TRACE(std::string(list.name) + " at " + std::to_string(width));
      TcxGridDBTableView& view = Open(list, EncodeDate(2023, 2, 15), EncodeDate(2023, 2, 15));
      ASSERT_EQ(view.ViewData().RecordCount(), 1);
      EXPECT_EQ(CutTexts(view), "");
      // On the smaller screen, long texts give up their width.
      const TcxGridRowViewInfo row = view.ViewInfo().CalculateRowContents(0);
      int cut_texts = 0;
      for (const TcxGridDataCellViewInfo& cell : row.Cells)
        cut_texts += !cell.Column->Options.KeepTextWhole &&
                     IsTextCut(cell.Text, cell.Params, cell.TextBounds);
      if (width < 1500) {
        EXPECT_GT(cut_texts, 0);
      }
      EXPECT_EQ(Scrolls(list), list.click == &TForm1::dxNavBar1Item1Click && width < 1500);
      std::cout << "fit " << width << " " << list.name << " full-length row: " << Widths(view)
                << "\n";
    }
    DestroyWindow();
  }
}

}  // namespace
}  // namespace halvenk
