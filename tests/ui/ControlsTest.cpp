/*
 * Tests the toolkit-backed controls and services: clipboard text, addresses handed to the desktop,
 * key and password handling in edits, date edits that start on the clock's day, a label drawn at
 * an angle, and a navigation bar of groups and links. Keys are sent with QApplication::sendEvent
 * and clicks with QTest, so each check sees the result as soon as the call returns. Handlers run
 * through the same error handler as the application, so a test that expects a box installs a
 * TRecordingDialogService first. The moc include at the end is needed because TUrlCatcher declares
 * its slot in this file.
 */
#include "platform/ui/Controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QImage>
#include <QKeyEvent>
#include <QUrl>
#include <QtTest/QTest>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SystemServices.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NavBar.h"
#include "platform/ui/QtStrings.h"
#include "platform/ui/Shell.h"
#include "ui/TestApplication.h"

namespace halvenk {
namespace {

// Sends a press and its release straight to the widget, so both are handled before the call
// returns; a key of 0 carries a character that has no key code of its own.
void SendText(QWidget* target, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

// Setting a text replaces what was on the system clipboard, reading returns it, and an empty text
// leaves the clipboard empty.
TEST(Clipboard, shouldReplaceTheSystemClipboardsText) {
  TestApplication();
  QGuiApplication::clipboard()->setText("önceki");
  Clipboard().SetAsText(U("1234567 Işık"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("1234567 Işık"));
  EXPECT_EQ(Clipboard().AsText(), U("1234567 Işık"));
  Clipboard().SetAsText(u"");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

// Receives what the desktop would be asked to open.
class TUrlCatcher : public QObject {
  Q_OBJECT
 public:
  // Each address passed to open, in the order it arrived.
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls << url; }
};

TEST(Shell, shouldHandTheDesktopTheAddressAsAWebAddress) {
  TestApplication();
  TUrlCatcher catcher;
  // With the catcher registered for both schemes, an address opened through QDesktopServices
  // reaches its open slot instead of a real browser; both handlers are removed before the checks.
  QDesktopServices::setUrlHandler("http", &catcher, "open");
  QDesktopServices::setUrlHandler("https", &catcher, "open");
  ShellOpen(u"www.brintel.example");
  ShellOpen(u"https://social.brintel.example/brintel");
  QDesktopServices::unsetUrlHandler("http");
  QDesktopServices::unsetUrlHandler("https");
  ASSERT_EQ(catcher.urls.size(), 2);
  EXPECT_EQ(catcher.urls[0].toString(), "http://www.brintel.example");
  EXPECT_EQ(catcher.urls[1].toString(), "https://social.brintel.example/brintel");
  EXPECT_EQ(ShellAddress(u"www.brintel.example"), u"http://www.brintel.example");
}

// Each typed character, Enter and keypad Enter as '\r' among them, reaches OnKeyPress first:
// setting it to 0 drops it and changing it inserts the new character, so a, x, y, ş leave "azş",
// and neither '\r' adds anything to the text.
TEST(TEdit, shouldReportTypedCharactersAndEnterAsCarriageReturn) {
  TestApplication();
  TEdit edit;
  std::vector<char16_t> seen;
  edit.OnKeyPress = [&](QObject* sender, char16_t& key) {
    EXPECT_EQ(sender, &edit);
    seen.push_back(key);
    if (key == u'x') key = 0;     // dropped
    if (key == u'y') key = u'z';  // replaced
  };
  SendText(&edit, Qt::Key_A, "a");
  SendText(&edit, Qt::Key_X, "x");
  SendText(&edit, Qt::Key_Y, "y");
  SendText(&edit, 0, QString::fromUtf8("ş"));
  SendText(&edit, Qt::Key_Return, "\r");
  SendText(&edit, Qt::Key_Enter, "\r");
  EXPECT_EQ(seen, (std::vector<char16_t>{u'a', u'x', u'y', u'ş', u'\r', u'\r'}));
  EXPECT_EQ(edit.Text(), U("azş"));
}

// A password character puts the edit in the toolkit's password mode, which shows one '*' for each
// character (seven for "gizli ş") while Text() still returns the real value; 0 shows the text
// again.
TEST(TEdit, shouldShowThePasswordCharacterForEachTypedOne) {
  TestApplication();
  TEdit edit;
  edit.SetText(U("gizli ş"));
  EXPECT_EQ(edit.displayText(), QString::fromUtf8("gizli ş"));
  edit.SetPasswordChar(u'*');
  EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
  EXPECT_EQ(edit.displayText(), "*******");
  EXPECT_EQ(edit.Text(), U("gizli ş"));
  edit.SetPasswordChar(0);
  EXPECT_EQ(edit.displayText(), QString::fromUtf8("gizli ş"));
}

// A new date edit starts on the fixed clock's day without its time, written through the display
// format; SetDate then changes both Text() and Date().
TEST(TcxDateEdit, shouldStartOnTodayAndShowTheDisplayFormat) {
  TestApplication();
  TFixedSystemServices clock;
  clock.FixedNow = EncodeDateTime(2023, 2, 1, 15, 30, 0, 0);
  TScopedSystemServices scope(clock);
  TcxDateEdit edit;
  edit.SetDisplayFormat(u"dd.mm.yyyy");
  EXPECT_EQ(edit.Text(), u"01.02.2023");
  edit.SetDate(EncodeDate(2023, 12, 31));
  EXPECT_EQ(edit.Text(), u"31.12.2023");
  EXPECT_EQ(edit.Date(), EncodeDate(2023, 12, 31));
}

// The runtime's 'm' for month becomes the toolkit's 'M', and capital letters count as lower case;
// the last case pins how a quoted text and the letter 't', which has no date meaning, are written.
TEST(TcxDateEdit, shouldTurnTheRuntimesDateLettersIntoTheToolkits) {
  struct Case {
    const char16_t* in;
    const char* out;
  } cases[] = {{u"dd.mm.yyyy", "dd.MM.yyyy"},
               {u"d/m/yy", "d/M/yy"},
               {u"yyyy-mm-dd", "yyyy-MM-dd"},
               {u"DD.MM.YYYY", "dd.MM.yyyy"},
               {u"dd 'x' t", "dd ''''x'''' 't'"}};
  for (const Case& c : cases) EXPECT_EQ(ToQtDateFormat(c.in), QString(c.out)) << ToUtf8(c.in);
}

// The ink box of the grabbed label compares the two layouts: flat, the caption is more than three
// times wider than tall; turned 90 degrees with the size swapped, more than three times taller
// than wide, and its length stays within 2 pixels of the flat width, so the text is turned rather
// than squeezed or clipped.
TEST(TcxLabel, shouldDrawATurnedCaptionUpright) {
  TestApplication();
  TcxLabel label;
  label.SetCaption(u"VER:11022023");
  label.SetTextColor(Qt::black);
  label.SetAlignment(Qt::AlignCenter);
  QFont f("Roboto");
  f.setPixelSize(16);
  label.setFont(f);
  auto ink = [](QWidget& w) {
    QImage image = w.grab().toImage();
    QRect box;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
  };
  label.resize(125, 28);
  QRect flat = ink(label);
  label.SetAngle(90);
  label.resize(28, 125);
  QRect turned = ink(label);
  ASSERT_FALSE(flat.isEmpty());
  ASSERT_FALSE(turned.isEmpty());
  EXPECT_GT(flat.width(), 3 * flat.height());
  EXPECT_GT(turned.height(), 3 * turned.width());
  EXPECT_NEAR(turned.height(), flat.width(), 2);
}

// Left clicks call OnClick with the label as the sender; the second throws and shows one error box
// with a full stop added, and the right click is not counted, which leaves the count at 2.
TEST(TcxLabel, shouldRunItsClickHandlerThroughTheErrorHandler) {
  TestApplication();
  TRecordingDialogService dialogs;
  TScopedDialogService scope(dialogs);
  TcxLabel label;
  label.resize(60, 20);
  int clicks = 0;
  label.OnClick = [&](QObject* sender) {
    EXPECT_EQ(sender, &label);
    if (++clicks == 2) throw Exception(u"bağlantı yok");
  };
  QTest::mouseClick(&label, Qt::LeftButton);
  QTest::mouseClick(&label, Qt::LeftButton);
  QTest::mouseClick(&label, Qt::RightButton);
  EXPECT_EQ(clicks, 2);
  ASSERT_EQ(dialogs.Shown.size(), 1u);
  EXPECT_EQ(dialogs.Shown[0].Text, U("bağlantı yok."));
}

// A group lists its links in the order they are added, not the order the items were made; after
// show the first group is active and no item is selected.
TEST(TdxNavBar, shouldOpenAndCloseGroupsAndRunTheirHandlers) {
  TestApplication();
  TdxNavBar bar;
  bar.resize(193, 400);
  TdxNavBarItem& first = bar.AddItem(u"item1", u"Birinci");
  TdxNavBarItem& second = bar.AddItem(u"item2", u"İkinci");
  TdxNavBarGroup& group = bar.AddGroup(u"grp", u"Grup");
  group.AddLink(second);
  group.AddLink(first);
  TdxNavBarGroup& empty = bar.AddGroup(u"bos", u"Boş");
  std::vector<std::string> log;
  first.OnClick = [&](QObject* sender) {
    EXPECT_EQ(sender, bar.findChild<QWidget*>("item1"));
    log.push_back("item1");
  };
  empty.OnClick = [&](QObject*) { log.push_back("bos"); };
  bar.show();
  EXPECT_EQ(bar.ActiveGroup(), &group);
  EXPECT_EQ(bar.SelectedItem(), nullptr);
  ASSERT_EQ(group.Links().size(), 2u);
  EXPECT_EQ(group.Links()[0], &second);

  // Each link is a child widget named after its item, which is how the test finds it to click.
  auto* link = bar.findChild<QWidget*>("item1");
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->isVisible());
  QTest::mouseClick(link, Qt::LeftButton);
  EXPECT_EQ(bar.SelectedItem(), &first);

  // Clicking the open group's header closes it and hides its links; clicking the empty group makes
  // it active, and clicking the first group again shows the link once more.
  QTest::mouseClick(group.Header(), Qt::LeftButton);  // no handler: only closes
  EXPECT_FALSE(group.Expanded());
  EXPECT_FALSE(link->isVisible());
  QTest::mouseClick(empty.Header(), Qt::LeftButton);
  EXPECT_EQ(bar.ActiveGroup(), &empty);
  QTest::mouseClick(group.Header(), Qt::LeftButton);
  EXPECT_TRUE(link->isVisible());

  // While the bar is disabled, clicks reach no handler, so the log holds only the two earlier
  // calls.
  bar.setEnabled(false);
  QTest::mouseClick(link, Qt::LeftButton);
  QTest::mouseClick(empty.Header(), Qt::LeftButton);
  EXPECT_EQ(log, (std::vector<std::string>{"item1", "bos"}));
}

}  // namespace
}  // namespace halvenk

#include "ControlsTest.moc"
