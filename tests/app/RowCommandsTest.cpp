#include <gtest/gtest.h>

#include <QGroupBox>
#include <QAction>
#include <QMenu>
#include <QtTest/QTest>

#include "app/AppFixture.h"
#include "app/main.h"
#include "platform/ui/Controls.h"
#include "platform/ui/PageControl.h"
#include "platform/db/Query.h"
#include "platform/grid/cxGridColumn.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/cxGridTableViewInfo.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/QtStrings.h"

namespace halvenk {
namespace {

// Focuses the row of a view whose column `column` shows `text`.
void FocusRow(TcxGridTableView& view, TcxGridColumn& column, UStringView text) {
  const TcxGridViewData& data = view.ViewData();
  for (int i = 0; i < data.RecordCount(); ++i) {
    if (column.GetDisplayText(*data.Records(i)) == text) {
      view.Controller().SetFocusedRowIndex(i);
      return;
    }
  }
  FAIL() << "no row shows " << ToUtf8(text);
}

// A clipboard another program holds.
class THeldClipboard : public IClipboard {
 public:
  void SetAsText(const UString&) override {
    throw EClipboardException(u"Cannot open clipboard: Access is denied");
  }
  UString AsText() override { return UString(); }
};

// Right-clicks the visible row of a list whose column `column_index` shows `text`.
void RightClickRow(TcxGridWidget& grid, const TcxGridTableView& view, int column_index,
                   UStringView text) {
  for (const TcxGridRowViewInfo& row : view.ViewInfo().Rows) {
    if (row.Cells.size() > size_t(column_index) && row.Cells[size_t(column_index)].Text == text) {
      const TcxRect& r = row.Cells[size_t(column_index)].Bounds;
      const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
      QTest::mouseClick(grid.viewport(), Qt::RightButton, Qt::NoModifier, at);
      return;
    }
  }
  FAIL() << "no visible row shows " << ToUtf8(text);
}

// A list as the window shows it: the page it is on, its grid and its view.
struct TListPage {
  int page;
  TcxGridWidget* grid;
  TcxGridTableView* view;
};

class RowCommandsTest : public TAppTest {
 protected:
  void SetUp() override {
    TAppTest::SetUp();
    SignedInOnFixture();
  }
  void Trigger(QAction* action) { action->trigger(); }

  TListPage Gss() const { return {0, form_->cxGrid1, form_->cxGrid1DBTableView1}; }
  TListPage Fatura() const { return {1, form_->cxGrid2, form_->cxGridDBTableView1}; }
  TListPage Rehber() const { return {2, form_->cxGrid3, form_->cxGrid3DBTableView1}; }
  TListPage Afet() const { return {3, form_->cxGrid4, form_->cxGridDBTableView2}; }

  // Runs every list on the fixture's range, each to its end.
  void RunAllLists() {
    for (void (TForm1::*run)() : {&TForm1::v_gss_sorgula, &TForm1::v_fatura_sorgula,
                                  &TForm1::v_afet_sorgula, &TForm1::v_rehber_sorgula}) {
      (form_->*run)();
      form_->WaitForRun();
    }
  }

  // Shows the list's page and right-clicks its visible row whose column `column_index` shows
  // `text`.
  void RightClickOn(const TListPage& list, int column_index, UStringView text) {
    form_->cxPageControl1->SetActivePageIndex(list.page);
    QCoreApplication::processEvents();
    RightClickRow(*list.grid, *list.view, column_index, text);
  }
};

TEST_F(RowCommandsTest, shouldOfferTheMenuEntriesInOrder) {
  struct Entry {
    const char* name;
    const char* caption;
    bool separator, enabled;
    std::vector<std::pair<const char*, const char*>> sub;
  };
  const std::vector<Entry> want = {
      {"GSSAlnmyan1",
       "GSS Alınmıyan",
       false,
       true,
       {{"DosyaKopyala1", "Kopyala + Dosya"}, {"KopyalaProtokol1", "Kopyala + Protokol"}}},
      {"FaturaKesilmiyen1",
       "Fatura Kesilmiyen",
       false,
       true,
       {{"KopyalaDosya1", "Kopyala + Dosya"}, {"KopyalaProtokol2", "Kopyala + Protokol"}}},
      {"N1", "", true, false, {}},  // a plain line, no caption drawn on it
      {"ExportExcelaktar1",
       "Export / Excel Aktar",
       false,
       true,
       {{"GSSListesi1", "GSS Listesi"},
        {"FaturaListesi1", "Fatura Listesi"},
        {"Rehber1", "Rehber"},
        {"DoalAfet1", "Doğal Afet"}}},
      {"", "", false, true, {}},
  };
  const QList<QAction*> actions = form_->PopupMenu1->actions();
  ASSERT_EQ(actions.size(), qsizetype(want.size()));
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].name);
    QAction* a = actions[qsizetype(i)];
    EXPECT_EQ(a->objectName(), want[i].name);
    EXPECT_EQ(a->text(), QString::fromUtf8(want[i].caption));
    EXPECT_EQ(a->isSeparator(), want[i].separator);
    EXPECT_EQ(a->isEnabled(), want[i].enabled);
    std::vector<std::pair<QString, QString>> sub, sub_want;
    if (a->menu())
      for (QAction* s : a->menu()->actions()) sub.push_back({s->objectName(), s->text()});
    for (auto [n, c] : want[i].sub) sub_want.push_back({n, QString::fromUtf8(c)});
    EXPECT_EQ(sub, sub_want);
  }
  EXPECT_FALSE(form_->GSSAlnmyan1->menuAction()->icon().isNull());
  EXPECT_FALSE(form_->DosyaKopyala1->icon().isNull());
}

// The clerk selects a patient in the GSS list, turns to another list and right-clicks a patient
// there: every copy entry copies that patient's number, never the hidden GSS row's.
TEST_F(RowCommandsTest, shouldCopyTheRightClickedRowOfTheListTheMenuWasOpenedOn) {
  RunAllLists();
  FocusRow(*form_->cxGrid1DBTableView1, *form_->cxGrid1DBTableView1PROTOKOL_NO, u"7654321");
  struct Case {
    TListPage list;
    const char16_t* protocol;  // the row right-clicked, by its protocol number
    const char16_t* file;
  } cases[] = {
      {Afet(), u"7654323", u"2345678"},
      {Fatura(), u"7654321", u"1234567"},
      {Gss(), u"7654321", u"1234567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list.grid->objectName().toStdString());
    const int column = c.list.view->FindColumnByFieldName(u"PROTOKOL_NO")->VisibleIndex();
    RightClickOn(c.list, column, c.protocol);
    ASSERT_TRUE(form_->PopupMenu1->isVisible());
    form_->PopupMenu1->hide();
    const std::pair<QAction*, const char16_t*> entries[] = {{form_->DosyaKopyala1, c.file},
                                                            {form_->KopyalaProtokol1, c.protocol},
                                                            {form_->KopyalaDosya1, c.file},
                                                            {form_->KopyalaProtokol2, c.protocol}};
    for (const auto& [entry, copied] : entries) {
      SCOPED_TRACE(entry->objectName().toStdString());
      Clipboard().SetAsText(u"önceki");
      Trigger(entry);
      EXPECT_EQ(Clipboard().AsText(), copied);
    }
  }
  EXPECT_TRUE(dialogs_.Shown.empty());
  // Copying changes neither the GSS list's focus nor the page.
  EXPECT_EQ(form_->cxGrid1DBTableView1PROTOKOL_NO->GetEditValue().AsString(), u"7654321");
  EXPECT_EQ(form_->cxPageControl1->ActivePageIndex(), 0);
}

// The menu opens on the GSS, invoice and natural-disaster lists, not on the directory.
TEST_F(RowCommandsTest, shouldOpenTheMenuOnThreeListsOnly) {
  RunAllLists();
  struct Case {
    TListPage list;
    int column;
    const char16_t* row_text;
    bool menu;
  } cases[] = {
      {Gss(), 3, u"7654321", true},
      {Fatura(), 3, u"7654321", true},
      {Afet(), 3, u"7654323", true},
      {Rehber(), 2, u"Can Arslan", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list.grid->objectName().toStdString());
    RightClickOn(c.list, c.column, c.row_text);
    EXPECT_EQ(form_->PopupMenu1->isVisible(), c.menu);
    form_->PopupMenu1->hide();
  }
}

// Nothing to copy (no row, or a row without the number) copies nothing: the clipboard keeps
// what it held and a short message says why.
TEST_F(RowCommandsTest, shouldKeepTheClipboardAndSaySoWhenThereIsNothingToCopy) {
  form_->v_gss_sorgula();
  form_->WaitForRun();
  FocusRow(*form_->cxGrid1DBTableView1, *form_->cxGrid1DBTableView1PROTOKOL_NO, u"7654322");
  RightClickOn(Gss(), 3, u"7654322");
  form_->PopupMenu1->hide();
  Clipboard().SetAsText(u"önceki");
  Trigger(form_->DosyaKopyala1);
  ASSERT_EQ(dialogs_.Shown.size(), 1u);
  EXPECT_EQ(dialogs_.Shown[0].Kind, TRecordingDialogService::TKind::Message);
  EXPECT_EQ(dialogs_.Shown[0].Caption, u"Halvenk");
  EXPECT_EQ(dialogs_.Shown[0].Text, U("Bu satırda dosya numarası yok; hiçbir şey kopyalanmadı."));
  EXPECT_EQ(Clipboard().AsText(), U("önceki"));
  // The protocol number of the same row copies.
  Trigger(form_->KopyalaProtokol1);
  EXPECT_EQ(Clipboard().AsText(), u"7654322");

  // A list without rows: before its first run and after a run without rows
  form_->cxDateEdit1->SetDate(EncodeDate(2024, 1, 1));
  form_->cxDateEdit2->SetDate(EncodeDate(2024, 1, 2));
  form_->v_fatura_sorgula();
  form_->WaitForRun();
  ASSERT_EQ(form_->qr_fatura->RecordCount(), 0);
  for (const TListPage& list : {Fatura(), Afet()}) {
    SCOPED_TRACE(list.page);
    form_->cxPageControl1->SetActivePageIndex(list.page);
    QCoreApplication::processEvents();
    QWidget* viewport = list.grid->viewport();
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier,
                      QPoint(40, viewport->height() / 2));
    ASSERT_TRUE(form_->PopupMenu1->isVisible());
    form_->PopupMenu1->hide();
    dialogs_.Shown.clear();
    Clipboard().SetAsText(u"önceki");
    Trigger(form_->KopyalaDosya1);
    EXPECT_EQ(Clipboard().AsText(), U("önceki"));
    ASSERT_EQ(dialogs_.Shown.size(), 1u);
    EXPECT_EQ(dialogs_.Shown[0].Text, U("Seçili satır yok; hiçbir şey kopyalanmadı."));
  }
}

TEST_F(RowCommandsTest, shouldReportAClipboardHeldByAnotherProgram) {
  form_->v_gss_sorgula();
  form_->WaitForRun();
  form_->cxPageControl1->SetActivePageIndex(0);
  FocusRow(*form_->cxGrid1DBTableView1, *form_->cxGrid1DBTableView1PROTOKOL_NO, u"7654321");
  THeldClipboard held;
  TScopedClipboard scope(held);
  Trigger(form_->KopyalaProtokol1);
  ASSERT_EQ(dialogs_.Shown.size(), 1u);
  EXPECT_EQ(dialogs_.Shown[0].Text, u"Cannot open clipboard: Access is denied.");
}

TEST_F(RowCommandsTest, shouldDoNothingForTheSeparatorAndTheBlankEntry) {
  form_->v_gss_sorgula();
  form_->WaitForRun();
  Clipboard().SetAsText(u"önceki");
  for (QAction* entry : {form_->N1, form_->BlankEntry}) Trigger(entry);
  EXPECT_EQ(Clipboard().AsText(), U("önceki"));
  EXPECT_TRUE(dialogs_.Shown.empty());
  EXPECT_EQ(form_->cxPageControl1->ActivePageIndex(), 3);
}

}  // namespace
}  // namespace halvenk
