// The date editors as a clerk uses them: keys, pastes, the wheel and the calendar sent to the
// real editors of the window, and the date the dated run then binds (or the error it shows).
// The suite runs under the C locale and again under tr_TR.UTF-8 (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFrame>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <clocale>
#include <optional>
#include <string>

#include "app/AppFixture.h"
#include "app/main.h"
#include "platform/db/Query.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SystemServices.h"
#include "platform/ui/Controls.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/QtStrings.h"

namespace halvenk {
namespace {

// How the clerk gets into the field before typing.
enum class TEntry { SignIn, Tab, SelectAll, Home, DoubleClickDay, EraseAll, PasteAtStart };

class DateEntryTest : public TAppTest {
 protected:
  void SetUp() override {
    TAppTest::SetUp();
    // Today is 13.12.2026 for the editors and for the two-digit year window.
    clock_.FixedNow = EncodeDateTime(2026, 12, 13, 10, 0, 0, 0);
    clock_scope_.emplace(clock_);
    SignedInOnFixture();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    edit_ = form_->cxDateEdit1;
  }
  void TearDown() override {
    TAppTest::TearDown();
    clock_scope_.reset();
  }

  void Enter(TEntry entry) {
    form_->btn_ara->setFocus();  // each entry starts from outside the field
    edit_->SetDate(EncodeDate(2026, 12, 13));
    switch (entry) {
      case TEntry::SignIn: edit_->setFocus(Qt::OtherFocusReason); break;  // as sign-in leaves it
      case TEntry::Tab: edit_->setFocus(Qt::TabFocusReason); break;
      case TEntry::SelectAll:
        edit_->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(edit_, Qt::Key_A, Qt::ControlModifier);
        break;
      case TEntry::Home:
        edit_->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(edit_, Qt::Key_End);
        QTest::keyClick(edit_, Qt::Key_Home);
        break;
      case TEntry::DoubleClickDay:
        QTest::mouseDClick(edit_, Qt::LeftButton, {}, QPoint(8, edit_->height() / 2));
        break;
      case TEntry::EraseAll:
        edit_->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(edit_, Qt::Key_End);
        for (int i = 0; i < 10; ++i) QTest::keyClick(edit_, Qt::Key_Backspace);
        break;
      case TEntry::PasteAtStart:
        edit_->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(edit_, Qt::Key_Home);
        break;
    }
  }

  // Presses "Ara " (the natural-disaster page is showing) and returns the start date the run
  // bound, or nullopt when it failed (a start after the end only gets a note, and runs).
  std::optional<TDateTime> Run() {
    dialogs_.Shown.clear();
    QTest::mouseClick(form_->btn_ara, Qt::LeftButton);
    form_->WaitForRun();
    for (const auto& shown : dialogs_.Shown)
      if (shown.Kind == TRecordingDialogService::TKind::Error) return std::nullopt;
    return StrToDateTime(form_->qr_afet->ParamByName(u"tar1").AsString());
  }

  bool Marked() const {
    return edit_->palette().color(QPalette::Base) !=
           QApplication::palette(edit_).color(QPalette::Base);
  }

  TFixedSystemServices clock_;
  std::optional<TScopedSystemServices> clock_scope_;
  TcxDateEdit* edit_ = nullptr;
};

TEST_F(DateEntryTest, shouldRunRegionalSettingsFromTheLocaleDataWhateverTheDesktopLanguage) {
  // Under a Turkish desktop the settings are Turkish (day.month.year, "," decimal), read from
  // the locale data and not from the C library's tables, which write %d-%m-%Y.
  const std::string lc = qEnvironmentVariable("LC_ALL").toStdString();
  const TFormatSettings& fs = FormatSettings();
  EXPECT_EQ(fs.DateSeparator, u'.');
  EXPECT_EQ(fs.DecimalSeparator, u',');
  if (lc.rfind("tr_TR", 0) == 0) {
    ASSERT_STREQ(std::setlocale(LC_TIME, nullptr), lc.c_str()) << "the machine lacks " << lc;
    EXPECT_EQ(fs.ShortDateFormat, u"d.mm.yyyy");
  } else {
    EXPECT_EQ(fs.ShortDateFormat, u"dd.mm.yyyy");
  }
}

TEST_F(DateEntryTest, shouldBindTheDateTheClerkTyped) {
  // Two-digit years follow the conversion's window: the 100 years from 50 before the current
  // year (2026) on, so 23 is 2023, 75 is 2075 and 76 is 1976.
  struct Case {
    const char* name;
    TEntry entry;
    const char* typed;
    const char16_t* shown;  // the field's text after the run
    std::optional<TDateTime> bound;
    const char16_t* error;  // the message shown when the run fails
  } cases[] = {
      {"typed straight after sign-in", TEntry::SignIn, "01.02.2023", u"01.02.2023",
       EncodeDate(2023, 2, 1), nullptr},
      {"typed after Tab", TEntry::Tab, "01.02.2023", u"01.02.2023", EncodeDate(2023, 2, 1),
       nullptr},
      {"double click on the day", TEntry::DoubleClickDay, "02.01.2023", u"02.01.2023",
       EncodeDate(2023, 1, 2), nullptr},
      {"Ctrl+A and a date", TEntry::SelectAll, "01.02.2023", u"01.02.2023", EncodeDate(2023, 2, 1),
       nullptr},
      {"Home and a date", TEntry::Home, "01.02.2023", u"01.02.2023", EncodeDate(2023, 2, 1),
       nullptr},
      {"erased and retyped", TEntry::EraseAll, "01.02.2023", u"01.02.2023", EncodeDate(2023, 2, 1),
       nullptr},
      {"pasted at the start", TEntry::PasteAtStart, "01.02.2023", u"01.02.2023",
       EncodeDate(2023, 2, 1), nullptr},
      {"without leading zeros", TEntry::SelectAll, "1.2.2023", u"01.02.2023",
       EncodeDate(2023, 2, 1), nullptr},
      {"digits alone", TEntry::SelectAll, "01022023", u"01.02.2023", EncodeDate(2023, 2, 1),
       nullptr},
      {"six digits", TEntry::SelectAll, "010223", u"01.02.2023", EncodeDate(2023, 2, 1), nullptr},
      {"two-digit year", TEntry::SelectAll, "01.02.23", u"01.02.2023", EncodeDate(2023, 2, 1),
       nullptr},
      {"two-digit year, last of the window", TEntry::SelectAll, "01.02.75", u"01.02.2075",
       EncodeDate(2075, 2, 1), nullptr},
      {"two-digit year, first of the window", TEntry::SelectAll, "01.02.76", u"01.02.1976",
       EncodeDate(1976, 2, 1), nullptr},
      {"slashes", TEntry::SelectAll, "1/2/2023", u"1/2/2023", std::nullopt,
       u"'1/2/2023 00:00:00' is not a valid date and time."},
      {"31 February is not clamped", TEntry::SelectAll, "31.02.2023", u"31.02.2023", std::nullopt,
       u"'31.02.2023 00:00:00' is not a valid date and time."},
      {"an empty field", TEntry::EraseAll, "", u"", std::nullopt,
       u"' 00:00:00' is not a valid date and time."},
      {"not a date", TEntry::SelectAll, "ocak", u"ocak", std::nullopt,
       u"'ocak 00:00:00' is not a valid date and time."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enter(c.entry);
    if (c.entry == TEntry::PasteAtStart) {
      QGuiApplication::clipboard()->setText(QString::fromUtf8(c.typed));
      QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(edit_, QString::fromUtf8(c.typed));
    }
    std::optional<TDateTime> bound = Run();
    EXPECT_EQ(edit_->Text(), c.shown);
    EXPECT_EQ(FromQString(edit_->text()), c.shown);
    if (c.bound) {
      ASSERT_TRUE(bound.has_value()) << ToUtf8(dialogs_.Shown[0].Text);
      EXPECT_EQ(*bound, *c.bound + 0.0);
      EXPECT_FALSE(Marked());
    } else {
      EXPECT_FALSE(bound.has_value());
      ASSERT_EQ(dialogs_.Shown.size(), 1u);
      EXPECT_EQ(dialogs_.Shown[0].Text, c.error);
      EXPECT_TRUE(Marked());
      EXPECT_FALSE(form_->qr_afet->Active());  // the failed run leaves the list empty
    }
  }
}

TEST_F(DateEntryTest, shouldReadTypedDatesByTheRegionalSettingsAndShowDatesInTheDisplayFormat) {
  // Month/day/year with "/": the display format's own text is refused, as the run refuses it,
  // while a date typed the regional way runs.
  TScopedFormatSettings us(TFormatSettings::Invariant());
  edit_->SetDate(EncodeDate(2023, 2, 1));
  EXPECT_EQ(edit_->Text(), u"01.02.2023");
  EXPECT_TRUE(Marked());
  EXPECT_FALSE(Run().has_value());
  ASSERT_EQ(dialogs_.Shown.size(), 1u);
  EXPECT_EQ(dialogs_.Shown[0].Text, u"'01.02.2023 00:00:00' is not a valid date and time.");
  Enter(TEntry::SelectAll);
  QTest::keyClicks(edit_, "02/01/2023");
  form_->cxDateEdit2->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(form_->cxDateEdit2, "02/10/2023");
  EXPECT_EQ(Run(), std::optional<TDateTime>(EncodeDate(2023, 2, 1)));
  EXPECT_EQ(edit_->Text(), u"02/01/2023");
  EXPECT_FALSE(Marked());
}

TEST_F(DateEntryTest, shouldStepThePartUnderTheCursorWithArrowsAndTheWheelOnlyWhileFocused) {
  edit_->SetDate(EncodeDate(2023, 1, 31));
  edit_->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(edit_, Qt::Key_Home);
  QTest::keyClick(edit_, Qt::Key_Up);  // day
  EXPECT_EQ(edit_->Text(), u"01.02.2023");
  edit_->setCursorPosition(4);  // month
  QTest::keyClick(edit_, Qt::Key_Up);
  EXPECT_EQ(edit_->Text(), u"01.03.2023");
  edit_->setCursorPosition(8);  // year
  QTest::keyClick(edit_, Qt::Key_Down);
  EXPECT_EQ(edit_->Text(), u"01.03.2022");
  EXPECT_EQ(edit_->cursorPosition(), 6);  // still on the year

  auto wheel = [&](QWidget* target, int delta) {
    const QPointF at(10, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  };
  edit_->setCursorPosition(0);
  wheel(edit_, 120);
  EXPECT_EQ(edit_->Text(), u"02.03.2022");
  form_->btn_ara->setFocus();
  ASSERT_FALSE(edit_->hasFocus());
  wheel(edit_, 120);
  wheel(form_->cxDateEdit2, -120);
  EXPECT_EQ(edit_->Text(), u"02.03.2022");
  EXPECT_EQ(form_->cxDateEdit2->Text(), u"10.02.2023");
}

TEST_F(DateEntryTest, shouldOpenATurkishCalendarWithTheButtonAltDownAndF4) {
  edit_->SetDate(EncodeDate(2023, 2, 1));
  QCalendarWidget* calendar = edit_->Calendar();
  EXPECT_EQ(calendar->locale().monthName(1), QString::fromUtf8("Ocak"));
  EXPECT_EQ(calendar->locale().dayName(1, QLocale::ShortFormat), QString::fromUtf8("Pzt"));
  EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);

  struct Opening {
    const char* name;
    std::function<void()> open;
  } openings[] = {
      {"Alt+Down", [&] { QTest::keyClick(edit_, Qt::Key_Down, Qt::AltModifier); }},
      {"F4", [&] { QTest::keyClick(edit_, Qt::Key_F4); }},
      {"button", [&] { QTest::mouseClick(edit_->findChild<QToolButton*>(), Qt::LeftButton); }},
  };
  for (const Opening& o : openings) {
    SCOPED_TRACE(o.name);
    edit_->setFocus(Qt::MouseFocusReason);
    o.open();
    ASSERT_TRUE(edit_->DroppedDown());
    EXPECT_EQ(edit_->Text(), u"01.02.2023");  // opening changes nothing
    EXPECT_EQ(calendar->selectedDate(), QDate(2023, 2, 1));
    const QRect screen = edit_->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(edit_->CalendarPopup()->frameGeometry()));
    edit_->CloseUp();
  }
  // Picking a day writes it and closes the calendar.
  QTest::keyClick(edit_, Qt::Key_F4);
  calendar->setSelectedDate(QDate(2023, 2, 14));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(edit_->DroppedDown());
  EXPECT_EQ(edit_->Text(), u"14.02.2023");
}

TEST_F(DateEntryTest, shouldPasteFromTheEditMenuAsWithCtrlV) {
  Enter(TEntry::PasteAtStart);
  QGuiApplication::clipboard()->setText(QStringLiteral(" 01.02.2023\n"));
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions())
      if (action->text().endsWith(QStringLiteral("Ctrl+V"))) paste = action;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit_->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(edit_, &event);
  EXPECT_EQ(edit_->Text(), u"01.02.2023");
}

TEST_F(DateEntryTest, shouldLeaveTheStartDateSelectedAfterSignIn) {
  // The fixture signed in: the start date has the focus and is selected as a whole.
  EXPECT_EQ(QApplication::focusWidget(), edit_);
  EXPECT_EQ(edit_->selectedText(), edit_->text());
}

}  // namespace
}  // namespace halvenk
