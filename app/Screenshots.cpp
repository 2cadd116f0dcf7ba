// Drives the real program as a person would and photographs the screen: the sign-in box, then,
// after signing in with Enter in the password field, each of the four lists opened from the
// navigation bar, the rotated labels of the first two pages close up, a list with its filter box,
// the calendar, the keyboard's marks, and a list while it runs and once cancelled. Run it on a
// display (a virtual one will do):
//   halvenk-screenshots OUTDIR dd.mm.yyyy dd.mm.yyyy
// The settings store's prefill decides the database, as for the program itself.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

#include "app/ListRun.h"
#include "app/Program.h"
#include "app/RunningNote.h"
#include "app/main.h"
#include "platform/grid/cxGridColumn.h"
#include "platform/grid/cxGridDataController.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/widget/cxGridFilterPopup.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/rtl/Conversions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/QtStrings.h"

namespace halvenk {
namespace {

void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool Shoot(const QString& folder, const char* name) {
  QScreen* screen = Form1->screen();
  QString path = QDir(folder).filePath(QString::fromUtf8(name));
  if (!screen || !screen->grabWindow(0).save(path)) {
    std::fprintf(stderr, "halvenk-screenshots: cannot write %s\n", path.toUtf8().constData());
    return false;
  }
  std::printf("%s\n", path.toUtf8().constData());
  return true;
}

// The four rotated labels side by side on the lists' white, as they draw themselves. The window
// places them from its own width, which puts them right of the visible part of their pages, so
// they are photographed close up.
bool ShootRotatedLabels(const QString& folder, const char* name) {
  TcxLabel* labels[] = {Form1->cxLabel7, Form1->cxLabel8, Form1->cxLabel5, Form1->cxLabel6};
  const int gap = 16;
  QSize size(gap, 0);
  for (TcxLabel* label : labels) {
    size.rwidth() += label->width() + gap;
    size.setHeight(std::max(size.height(), label->height() + 2 * gap));
  }
  QImage sheet(size, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  int x = gap;
  for (TcxLabel* label : labels) {
    painter.drawPixmap(x, gap, label->grab());
    x += label->width() + gap;
  }
  painter.end();
  QString path = QDir(folder).filePath(QString::fromUtf8(name));
  if (!sheet.save(path)) {
    std::fprintf(stderr, "halvenk-screenshots: cannot write %s\n", path.toUtf8().constData());
    return false;
  }
  std::printf("%s\n", path.toUtf8().constData());
  return true;
}

// A left click in the middle of a widget, as the mouse gives it (the widget takes the focus if
// it takes focus by clicks).
void ClickMiddle(QWidget* target) {
  const QPointF at = QRectF(target->rect()).center();
  const QPointF global = target->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  if (target->focusPolicy() & Qt::ClickFocus) target->setFocus(Qt::MouseFocusReason);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

void PressEnter(QWidget* target) {
  target->setFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(target, &release);
}

// A key sent to the widget that has the keyboard, as the keyboard sends it.
void PressKey(int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  if (!target) return;
  QKeyEvent press(QEvent::KeyPress, AKey, AModifiers);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, AKey, AModifiers);
  QApplication::sendEvent(target, &release);
}

// The keyboard's marks: a left-menu item reached by Tab, lit and framed; then, opened with
// Enter, the GSS list reached by Tab, its focused row framed.
bool ShootFocusMarks(const QString& folder) {
  Form1->activateWindow();
  Wait(300);
  Form1->btn_ara->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 3; ++i) PressKey(Qt::Key_Tab);
  QWidget* focused = QApplication::focusWidget();
  std::printf("keyboard on %s\n",
              focused ? focused->objectName().toUtf8().constData()
                      : "nothing");  // the group, "GSS Alınmayan", "Fatura Kesilmeyen"
  Wait(300);
  if (!Shoot(folder, "10-focus-menu-item.png")) return false;
  PressKey(Qt::Key_Tab, Qt::ShiftModifier);
  PressKey(Qt::Key_Return);
  Wait(600);
  for (int i = 0; i < 20 && QApplication::focusWidget() != Form1->cxGrid1; ++i)
    PressKey(Qt::Key_Tab);
  for (int i = 0; i < 3; ++i) PressKey(Qt::Key_Down);
  Wait(300);
  return Shoot(folder, "11-focus-row.png");
}

// Holds the demo database's write lock from a connection of its own, so that a list started
// meanwhile waits at the database (the program's connection waits up to five seconds for a
// lock) and its page shows it running, as a long run on the hospital's server would.
class TDatabaseHold {
 public:
  explicit TDatabaseHold(const std::string& APath) {
    if (sqlite3_open_v2(APath.c_str(), &FDatabase, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(FDatabase, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "halvenk-screenshots: cannot hold %s: %s\n", APath.c_str(),
                   sqlite3_errmsg(FDatabase));
      Release();
    }
  }
  ~TDatabaseHold() { Release(); }
  bool Held() const { return FDatabase != nullptr; }
  void Release() {
    if (!FDatabase) return;
    sqlite3_exec(FDatabase, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(FDatabase);
    FDatabase = nullptr;
  }

 private:
  sqlite3* FDatabase = nullptr;
};

// The GSS list searched again while its statement waits: the note with the rows fetched so far
// and "İptal" over the previous rows, greyed; then, cancelled with its button, the empty list
// with its note.
bool ShootRunningList(const QString& folder) {
  TDatabaseHold hold(ToUtf8(Form1->edt_server->Text()));
  if (!hold.Held()) return false;
  ClickMiddle(Form1->btn_ara);
  Wait(600);
  if (!Form1->ListRunner().Running()) {
    std::fprintf(stderr, "halvenk-screenshots: the list did not wait for the database\n");
    return false;
  }
  if (!Shoot(folder, "12-list-running.png")) return false;
  ClickMiddle(Form1->ListRunner().Note(TReportList::rlGss).CancelButton());
  hold.Release();
  Wait(600);
  if (!Shoot(folder, "13-list-cancelled.png")) return false;
  // Searched once more, the list runs to its end and its note is gone.
  ClickMiddle(Form1->btn_ara);
  Form1->WaitForRun();
  return Form1->ListRunner().Note(TReportList::rlGss).Text().empty();
}

void Drive(const QString& folder, TDateTime from, TDateTime to, int& result) {
  for (int i = 0; i < 100 && !(Form1->windowHandle() && Form1->windowHandle()->isExposed()); ++i)
    Wait(50);
  Wait(700);
  if (!Shoot(folder, "1-sign-in.png")) return;
  const QRect frame = Form1->frameGeometry();
  std::printf("window %dx%d (outer), sign-in box at %d,%d\n", frame.width(), frame.height(),
              Form1->cxGroupBox1->x(), Form1->cxGroupBox1->y());

  // A failed sign-in shows its message modally: photograph it and close it.
  bool refused = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      refused = true;
      Shoot(folder, "sign-in-refused.png");
      box->close();
    }
  });
  watch.start(500);
  PressEnter(Form1->edt_pass);
  watch.stop();
  if (refused || Form1->cxGroupBox1->isVisible()) {
    std::fprintf(stderr, "halvenk-screenshots: the sign-in was refused\n");
    return;
  }

  Form1->cxDateEdit1->SetDate(from);
  Form1->cxDateEdit2->SetDate(to);
  // The announcements first: the window must stay maximised (its native window is not made
  // anew for the embedded browser).
  if (auto* announcements = Form1->findChild<QAbstractButton*>(QStringLiteral("bar_duyuru"))) {
    ClickMiddle(announcements);
    Wait(1500);
    const QRect after = Form1->frameGeometry();
    const bool maximised = Form1->isMaximized();
    std::printf("after Duyurular: window %dx%d (outer), %s\n", after.width(), after.height(),
                maximised ? "maximised" : "NOT maximised");
    if (!maximised) {
      std::fprintf(stderr, "halvenk-screenshots: the window left its maximised state\n");
      return;
    }
  }
  struct Step {
    const char* link;
    const char* file;
  } steps[] = {{"dxNavBar1Item4", "2-gss.png"},
               {"dxNavBar1Item3", "3-fatura.png"},
               {"dxNavBar1Item2", "4-afet.png"},
               {"dxNavBar1Item1", "5-rehber.png"}};
  for (const Step& step : steps) {
    auto* link = Form1->findChild<QAbstractButton*>(QString::fromUtf8(step.link));
    if (!link) return;
    ClickMiddle(link);
    Form1->WaitForRun();
    Wait(600);
    if (!Shoot(folder, step.file)) return;
  }
  if (!ShootRotatedLabels(folder, "6-rotated-labels.png")) return;

  // The GSS list with a filter on "Protokol Açan", searched again: the filter box says so.
  ClickMiddle(Form1->findChild<QAbstractButton*>(QStringLiteral("dxNavBar1Item4")));
  Form1->WaitForRun();
  Wait(300);
  TcxGridTableView& gss = *Form1->cxGrid1DBTableView1;
  const std::vector<UString> users =
      gss.DataController().GetFilterValueList(*Form1->cxGrid1DBTableView1KULLANICI_ACAN);
  if (!users.empty())
    gss.DataController().SetColumnFilter(*Form1->cxGrid1DBTableView1KULLANICI_ACAN, {users.back()});
  ClickMiddle(Form1->btn_ara);
  Form1->WaitForRun();
  Wait(600);
  if (!Shoot(folder, "7-filter-box.png")) return;
  // The filter drop-down of the right-most column opens inside the screen.
  Form1->cxGrid1->ShowFilterPopup(*Form1->cxGrid1DBTableView1KULLANICI_DEGISTIREN);
  Wait(400);
  if (!Shoot(folder, "8-filter-drop-down.png")) return;
  if (Form1->cxGrid1->FilterPopup()) Form1->cxGrid1->FilterPopup()->Cancel();
  gss.DataController().ClearFilter();
  // The start date's calendar, opened with F4.
  Form1->cxDateEdit1->setFocus(Qt::TabFocusReason);
  QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
  QApplication::sendEvent(Form1->cxDateEdit1, &f4);
  Wait(400);
  if (!Shoot(folder, "9-calendar.png")) return;
  Form1->cxDateEdit1->CloseUp();
  if (!ShootFocusMarks(folder)) return;
  if (!ShootRunningList(folder)) return;
  result = 0;
}

}  // namespace
}  // namespace halvenk

int main(int argc, char* argv[]) {
  using namespace halvenk;
  if (argc != 4) {
    std::fprintf(stderr, "usage: halvenk-screenshots OUTDIR dd.mm.yyyy dd.mm.yyyy\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  TDateTime from = 0, to = 0;
  if (!TryStrToDate(FromUtf8(argv[2]), from, TFormatSettings::Turkish()) ||
      !TryStrToDate(FromUtf8(argv[3]), to, TFormatSettings::Turkish())) {
    std::fprintf(stderr, "halvenk-screenshots: dates are written dd.mm.yyyy\n");
    return 2;
  }
  QDir().mkpath(folder);
  int result = 1;
  int program_argc = 1;
  int code = RunProgram(program_argc, argv, [&] {
    Drive(folder, from, to, result);
    if (Application) Application->Terminate();
  });
  return code != 0 ? code : result;
}
