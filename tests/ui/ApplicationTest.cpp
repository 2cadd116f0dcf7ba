/*
 * Tests the application's catch-all error handling and the toolkit-backed dialog service. An
 * exception from a handler, an event delivery or a timer tick is caught and shown as one error box
 * captioned "Halvenk" through whichever dialog service TScopedDialogService installs, and the
 * program goes on; TRecordingDialogService keeps what would have been shown. The Qt boxes block
 * until they are answered, so each of those tests queues a zero-delay timer that finds the modal
 * box, reads it and dismisses it. Each toolkit test calls TestApplication() first.
 */
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SystemServices.h"
#include "platform/ui/Dialogs.h"
#include "ui/TestApplication.h"

namespace halvenk {
namespace {

// The full stop rule, as the cases trace it: a message ending in a letter or a digit gains a full
// stop ("ORA-01017" becomes "ORA-01017."), one ending in '.', '!' or ')' is kept, an empty one
// stays empty, a std::exception shows its what() text under the same rule, and EAbort shows
// nothing at all.
TEST(DefaultErrorHandler, shouldShowTheMessageWithTheFullStopRuleInTheErrorBox) {
  TestApplication();
  struct Case {
    const char* name;
    std::function<void()> raise;
    const char16_t* shown;  // nullptr: nothing is shown
  } cases[] = {
      {"letter last gets a full stop",
       [] { throw EConvertError(u"'32.13.2023' is not a valid date and time"); },
       u"'32.13.2023' is not a valid date and time."},
      {"full stop last stays", [] { throw Exception(u"Bitti."); }, u"Bitti."},
      {"code below the full stop stays", [] { throw Exception(u"Dikkat!"); }, u"Dikkat!"},
      {"closing parenthesis stays", [] { throw Exception(u"kod (12)"); }, u"kod (12)"},
      {"digit last gets a full stop", [] { throw Exception(u"ORA-01017"); }, u"ORA-01017."},
      {"empty message stays empty", [] { throw Exception(u""); }, u""},
      {"standard exception", [] { throw std::runtime_error("disk full"); }, u"disk full."},
      {"an abort is silent", [] { throw EAbort(u"stop"); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRecordingDialogService dialogs;
    TScopedDialogService scope(dialogs);
    // Reaching the next line proves the exception did not escape InvokeHandler.
    InvokeHandler(c.raise);  // returns: the program goes on
    if (!c.shown) {
      EXPECT_TRUE(dialogs.Shown.empty());
      continue;
    }
    // One box per exception, of the error kind, with the fixed caption.
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Kind, TRecordingDialogService::TKind::Error);
    EXPECT_EQ(dialogs.Shown[0].Caption, u"Halvenk");
    EXPECT_EQ(dialogs.Shown[0].Text, c.shown);
  }
}

// An object whose event handling raises, as a window's handler would.
class TRaisingObject : public QObject {
 public:
  // Throwing from event() lets the test check that an exception leaving an event delivery is
  // caught rather than ending the program.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw EListError(u"Liste dizini sınır dışı");
    return QObject::event(e);
  }
};

TEST(DefaultErrorHandler, shouldCatchWhatEscapesAnEventDeliveryAndGoOn) {
  TestApplication();
  TRecordingDialogService dialogs;
  TScopedDialogService scope(dialogs);
  TRaisingObject target;
  QEvent first(QEvent::User);
  // One exception comes through a direct sendEvent and one through a posted event that
  // processEvents delivers; both paths must reach the handler, which gives two boxes.
  QCoreApplication::sendEvent(&target, &first);
  QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
  QCoreApplication::processEvents();
  ASSERT_EQ(dialogs.Shown.size(), 2u);
  EXPECT_EQ(dialogs.Shown[1].Text, U("Liste dizini sınır dışı."));
}

TEST(DefaultErrorHandler, shouldRunATimerTickThroughTheHandler) {
  TestApplication();
  TRecordingDialogService dialogs;
  TScopedDialogService scope(dialogs);
  int ticks = 0;
  // Only the first tick throws; reaching two ticks within five seconds proves the timer kept
  // running after the handler caught that exception.
  ITimerService::TTimerId id = TimerService().StartTimer(1, [&] {
    if (++ticks == 1) throw Exception(u"tick failed");
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));  // ticking went on
  // Stopped before the locals that the callback captures by reference go out of scope.
  TimerService().StopTimer(id);
  ASSERT_GE(dialogs.Shown.size(), 1u);
  EXPECT_EQ(dialogs.Shown[0].Text, u"tick failed.");
}

// The toolkit's own boxes: found while modal, inspected, and dismissed with their OK button.
TEST(QtDialogService, shouldShowPlainAndErrorBoxesWithOneOkButton) {
  TestApplication();
  struct Case {
    const char* name;
    bool error;
    QMessageBox::Icon icon;
  } cases[] = {{"plain message", false, QMessageBox::NoIcon},
               {"error box", true, QMessageBox::Critical}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::Information;
    int buttons = -1;
    // ShowError and ShowMessage do not return until the box is closed, so the checks run from a
    // zero-delay timer inside the box's own event loop; they record the title, text, icon and
    // button count, then click OK to let the call return.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = int(box->buttons().size());
      box->button(QMessageBox::Ok)->click();
    });
    TQtDialogService service;
    // The CR in the text must reach the box as a line feed, as the check below expects.
    if (c.error) service.ShowError(u"Halvenk", u"Hatalı Giriş Problemi, Olası Neden \rORA-01017");
    else service.ShowMessage(u"Halvenk", u"Hatalı Giriş Problemi, Olası Neden \rORA-01017");
    EXPECT_EQ(title, "Halvenk");
    EXPECT_EQ(text, QString::fromUtf8("Hatalı Giriş Problemi, Olası Neden \nORA-01017"));
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(buttons, 1);
  }
}

// The question: "Evet" and "Hayır", with "Hayır" taken by Enter and by Escape.
TEST(QtDialogService, shouldAskWithHayirAsTheDefaultAnswer) {
  TestApplication();
  struct Case {
    const char* name;
    std::function<void(QMessageBox*)> answer;
    bool yes;
  } cases[] = {
      {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, false},
      {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
      {"Evet", [](QMessageBox* box) { box->findChild<QAbstractButton*>("Evet")->click(); }, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList buttons;
    // Button texts are sorted so the check does not depend on the order the box lays them out in.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      buttons.sort();
      // Enter and Escape both land on Hayır, so only the click on the child named "Evet" makes
      // AskYesNo return true.
      c.answer(box);
    });
    TQtDialogService service;
    EXPECT_EQ(service.AskYesNo(u"Halvenk", u"\"/tmp/rapor.xlsx\" adlı dosya zaten var."), c.yes);
    EXPECT_EQ(buttons.join(u'|'), QString::fromUtf8("Evet|Hayır"));
  }
}

// A lone CR, a CR LF pair and a lone LF each become one LF: "\r\r\n\r" reads as CR, CR LF, CR and
// gives three LFs.
TEST(QtDialogService, shouldTurnEveryKindOfLineBreakIntoOne) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {{u"a \rb", u"a \nb"},
               {u"a\r\nb", u"a\nb"},
               {u"a\nb", u"a\nb"},
               {u"\r\r\n\r", u"\n\n\n"},
               {u"", u""}};
  for (const Case& c : cases) EXPECT_EQ(NormalizeLineBreaks(c.in), c.out) << ToUtf8(c.in);
}

// The toolkit's own texts must be in Turkish: the line edit's standard context menu must contain
// "Yapıştır" once the mnemonic ampersands are removed.
TEST(TApplication, shouldSpeakTurkishInTheToolkitsOwnTexts) {
  TestApplication();
  EXPECT_EQ(QLocale().language(), QLocale::Turkish);
  QLineEdit edit;
  // createStandardContextMenu hands the menu to the caller, hence the unique_ptr.
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList texts;
  for (QAction* action : menu->actions()) texts << action->text().remove(u'&');
  EXPECT_TRUE(texts.join(u'|').contains(QString::fromUtf8("Yapıştır")))
      << texts.join(u'|').toStdString();
}

}  // namespace
}  // namespace halvenk
