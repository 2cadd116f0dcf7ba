// A clerk's day without a mouse: every step is a key sent to the window that has the focus, as
// the keyboard sends it, so it reaches QApplication::focusWidget() (or the open popup menu)
// through the window's own routing. No handler is called and no mouse event is sent.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/AppFixture.h"
#include "app/main.h"
#include "data/datamodul.h"
#include "platform/db/Query.h"
#include "platform/grid/cxGridColumn.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/NavBar.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/QtStrings.h"
#include "support/WorkbookCheck.h"

namespace halvenk {
namespace {

class KeyboardTest : public TAppTest {
 protected:
  // The window that takes the keyboard now (the main window, a dialog over it).
  static QWindow* KeyWindow() {
    QWindow* window = QGuiApplication::focusWindow();
    EXPECT_NE(window, nullptr) << "no window has the keyboard";
    return window;
  }
  static void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (QWindow* window = KeyWindow()) QTest::keyClick(window, key, mods);
    QApplication::processEvents();
  }
  // Types plain ASCII text key by key.
  static void TypeText(const QString& text) {
    for (QChar ch : text)
      if (QWindow* window = KeyWindow()) QTest::keyClick(window, ch.toLatin1());
    QApplication::processEvents();
  }
  // Presses Tab until `target` has the focus; false when the focus chain never reaches it.
  static bool TabTo(QWidget* target) {
    for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i) Press(Qt::Key_Tab);
    return QApplication::focusWidget() == target;
  }
  QWidget* Link(const char* name) const {
    return form_->dxNavBar1->findChild<QWidget*>(QString::fromUtf8(name));
  }
  // Answers the next modal dialog with keys while it is on screen.
  void WhenModal(std::function<bool(QWidget*)> answer) {
    auto* timer = new QTimer(form_);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && QGuiApplication::focusWindow() == modal->windowHandle() && answer(modal))
        timer->deleteLater();
    });
    timer->start();
  }
};

TEST_F(KeyboardTest, shouldRunTheWholeDayFromTheKeyboard) {
  ShownOnFixture();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_));

  // Sign in: the user name is prefilled, the password field has the keyboard; Enter signs in
  // and the start date takes the keyboard with its text selected
  ASSERT_EQ(QApplication::focusWidget(), form_->edt_pass);
  TypeText("x");
  Press(Qt::Key_Return);
  ASSERT_FALSE(form_->cxGroupBox1->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), form_->cxDateEdit1);

  // Type both dates (the typing replaces the selected date); Enter in the end date runs the
  // list shown, the natural-disaster list
  TypeText("01022023");
  Press(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), form_->cxDateEdit2);
  TypeText("10022023");
  Press(Qt::Key_Return);
  form_->WaitForRun();
  EXPECT_EQ(form_->cxDateEdit1->Text(), u"01.02.2023");
  EXPECT_EQ(form_->cxDateEdit2->Text(), u"10.02.2023");
  EXPECT_EQ(form_->cxPageControl1->ActivePageIndex(), 3);
  EXPECT_EQ(form_->qr_afet->RecordCount(), 2);

  // Enter in the start date runs the list shown again (a visit moved out of the range meanwhile
  // drops out), and so does Enter on the focused "Ara" (the visit moved back comes back)
  ExecuteOn(db_path_,
            "UPDATE PROTOKOL SET GTARIH = '2023-03-05 10:00:00' WHERE PROTOKOL_NO = 7654323");
  Press(Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), form_->cxDateEdit1);
  Press(Qt::Key_Return);
  form_->WaitForRun();
  EXPECT_EQ(form_->qr_afet->RecordCount(), 1);
  ExecuteOn(db_path_,
            "UPDATE PROTOKOL SET GTARIH = '2023-02-10 23:59:59' WHERE PROTOKOL_NO = 7654323");
  ASSERT_TRUE(TabTo(form_->btn_ara));
  Press(Qt::Key_Return);
  form_->WaitForRun();
  EXPECT_EQ(form_->qr_afet->RecordCount(), 2);

  // Each list from the left menu, by Tab and Enter or Space
  struct Case {
    const char* item;
    Qt::Key key;
    int page;
    TOraQuery* TForm1::*query;
  };
  const Case cases[] = {
      {"dxNavBar1Item4", Qt::Key_Return, 0, &TForm1::qr_gss},
      {"dxNavBar1Item3", Qt::Key_Space, 1, &TForm1::qr_fatura},
      {"dxNavBar1Item2", Qt::Key_Return, 3, &TForm1::qr_afet},
      {"dxNavBar1Item1", Qt::Key_Space, 2, &TForm1::qr_rehber},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    (form_->*c.query)->Close();
    ASSERT_TRUE(TabTo(Link(c.item)));
    Press(c.key);
    form_->WaitForRun();
    EXPECT_EQ(form_->cxPageControl1->ActivePageIndex(), c.page);
    EXPECT_GT((form_->*c.query)->RecordCount(), 0);
  }

  // The GSS list: its first row focused by the keyboard, then Shift+F10, down to the GSS
  // submenu, right into it, Enter on "Kopyala + Dosya": the file number is on the clipboard and
  // the keyboard is back in the list
  ASSERT_TRUE(TabTo(Link("dxNavBar1Item4")));
  Press(Qt::Key_Return);
  form_->WaitForRun();
  ASSERT_TRUE(TabTo(form_->cxGrid1));
  Press(Qt::Key_Home);
  QGuiApplication::clipboard()->clear();
  Press(Qt::Key_F10, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::activePopupWidget(), form_->PopupMenu1);
  Press(Qt::Key_Down);
  Press(Qt::Key_Right);
  ASSERT_EQ(QApplication::activePopupWidget(), form_->GSSAlnmyan1);
  Press(Qt::Key_Return);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  const QString dosya = ToQString(form_->cxGrid1DBTableView1DOSYA_NO->GetEditValue().AsString());
  EXPECT_FALSE(dosya.isEmpty());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), dosya);
  EXPECT_EQ(QApplication::focusWidget(), form_->cxGrid1);

  // Export by keys: the Menu key, down to "Export / Excel Aktar", into it, Enter on
  // "GSS Listesi"; in the save dialog the name is replaced by a typed path and Enter saves.
  // Afterwards the keyboard is back in the list, the dates as typed.
  const QString path = dir_.path() + QStringLiteral("/klavye");
  bool saved = false;
  WhenModal([&](QWidget* modal) {
    if (!qobject_cast<QFileDialog*>(modal)) return false;
    Press(Qt::Key_A, Qt::ControlModifier);
    TypeText(path);
    Press(Qt::Key_Return);
    saved = true;
    return true;
  });
  Press(Qt::Key_Menu);
  ASSERT_EQ(QApplication::activePopupWidget(), form_->PopupMenu1);
  for (int i = 0; i < 3; ++i) Press(Qt::Key_Down);
  Press(Qt::Key_Right);
  ASSERT_EQ(QApplication::activePopupWidget(), form_->ExportExcelaktar1);
  Press(Qt::Key_Return);  // runs the command, its save dialog answered above
  EXPECT_TRUE(saved);
  EXPECT_TRUE(dialogs_.Shown.empty());
  EXPECT_TRUE(test::CheckSavedWorkbook(path.toStdString() + ".xlsx", {"cell A1 s \"Hasta Adı\""}));
  // The window's own focus (the offscreen platform leaves no window active once the dialog
  // has gone; a desktop activates the window again)
  EXPECT_EQ(form_->focusWidget(), form_->cxGrid1);
  EXPECT_EQ(form_->cxDateEdit1->Text(), u"01.02.2023");
  EXPECT_EQ(form_->cxDateEdit1->selectedText(), QString());
}

TEST_F(KeyboardTest, shouldTabThroughTheWindowTopToBottomAndLeftToRight) {
  SignedInOnFixture();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
  form_->cxDateEdit1->setFocus(Qt::TabFocusReason);
  std::vector<QString> seen;
  for (int i = 0; i < 30; ++i) {
    seen.push_back(QApplication::focusWidget()->objectName());
    Press(Qt::Key_Tab);
    if (QApplication::focusWidget() == form_->cxDateEdit1) break;
  }
  // The date strip, the left menu's groups and items as they stand, the page control's tabs,
  // the list on the page shown (the natural-disaster list after sign-in)
  const std::vector<QString> wanted = {"cxDateEdit1",    "cxDateEdit2",         "btn_ara",
                                       "bar_hk",         "dxNavBar1Item4",      "dxNavBar1Item3",
                                       "dxNavBar1Item2", "dxNavBar1Item1",      "bar_faturalama",
                                       "bar_duyuru",     "qt_tabwidget_tabbar", "cxGrid4"};
  EXPECT_EQ(seen, wanted);
}

// Colour changes along one line of an image, from x0 to x1: a dashed or dotted frame makes many.
int Changes(const QImage& image, int y, int x0, int x1) {
  int changes = 0;
  for (int x = std::max(x0, 1); x < std::min(x1, image.width()); ++x)
    if (image.pixel(x, y) != image.pixel(x - 1, y)) ++changes;
  return changes;
}

TEST_F(KeyboardTest, shouldFrameTheFocusedMenuItemAndRowWhileTheyHaveTheKeyboard) {
  SignedInOnFixture();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_));

  // A menu item reached by Tab is framed along its top; left again, it is not
  QWidget* item = Link("dxNavBar1Item3");
  ASSERT_TRUE(TabTo(item));
  const QImage focused_item = item->grab().toImage();
  Press(Qt::Key_Tab);
  const QImage left_item = item->grab().toImage();
  EXPECT_GT(Changes(focused_item, 2, 0, item->width()),
            Changes(left_item, 2, 0, item->width()) + 20);

  // The natural-disaster list opened by Enter, its first row focused by the keyboard: the row is
  // framed inside its top edge; with the keyboard elsewhere, only its highlight stays
  ASSERT_TRUE(TabTo(Link("dxNavBar1Item2")));
  Press(Qt::Key_Return);
  form_->WaitForRun();
  ASSERT_TRUE(TabTo(form_->cxGrid4));
  Press(Qt::Key_Home);
  TcxGridTableView& view = *form_->cxGridDBTableView2;
  ASSERT_GE(view.Controller().FocusedRowIndex(), 0);
  const TcxRect row = view.ViewInfo().RowBounds(view.Controller().FocusedRowIndex());
  const QImage with_keyboard = form_->cxGrid4->viewport()->grab().toImage();
  Press(Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_NE(QApplication::focusWidget(), form_->cxGrid4);
  const QImage without = form_->cxGrid4->viewport()->grab().toImage();
  EXPECT_GT(Changes(with_keyboard, row.Top + 1, row.Left, row.Right),
            Changes(without, row.Top + 1, row.Left, row.Right) + 100);
}

}  // namespace
}  // namespace halvenk
