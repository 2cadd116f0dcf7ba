/*
 * Tests of the main window as it starts up. CreateWindow from the TAppTest fixture builds the form
 * into form_. Each test checks one side of it: the layout and locked state of its regions,
 * component names, the turned labels on the first two pages, where the sign-in box goes for given
 * outer sizes, the links in the bottom strip, and how the message loop ends. Tests that measure
 * geometry first clear the maximised state, resize and wait for the window to be exposed, so the
 * expected pixels do not depend on the screen.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>

#include "app/AppFixture.h"
#include "app/main.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/NavBar.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/QtStrings.h"
#include "ui/TestApplication.h"

namespace halvenk {
namespace {

using StartUpTest = TAppTest;

TEST_F(StartUpTest, shouldBuildTheMaximisedWindowWithItsRegionsInOrder) {
  CreateWindow();
  EXPECT_EQ(form_->objectName(), "Form1");
  // The global Form1 has to be the same object the fixture holds in form_.
  EXPECT_EQ(Form1, form_);
  EXPECT_EQ(form_->windowTitle(), QString::fromUtf8("Corvala RirodOrezi Yardımcı Uygulamalar"));
  EXPECT_TRUE(form_->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(form_->font().family(), "Roboto");
  EXPECT_EQ(form_->font().pixelSize(), 13);

  // Maximised geometry depends on the screen, so the test fixes the size first. At 953x510, Panel1
  // is 953 - 10 = 943 wide.
  form_->setWindowState(Qt::WindowNoState);
  form_->resize(953, 510);
  form_->show();
  // Geometry is only final once the window is exposed. ASSERT ends the test here rather than
  // compare unsettled rectangles.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
  // Top strip inside 5-pixel margins; bottom strip; the navigation bar left between them; the
  // page control fills the rest.
  EXPECT_EQ(form_->Panel1->geometry(), QRect(5, 5, 953 - 10, 38));
  // The bottom strip starts at y = 510 - 30 = 480 and spans the full width.
  EXPECT_EQ(form_->Panel2->geometry(), QRect(0, 510 - 30, 953, 30));
  // The bar starts at y = 48 (5 margin + 38 strip + 5), so it is 480 - 48 = 432 high.
  EXPECT_EQ(form_->dxNavBar1->geometry(), QRect(0, 48, 193, 510 - 30 - 48));
  // The page control takes x from 193 to 953, which is 760 wide, and the same band as the bar.
  EXPECT_EQ(form_->cxPageControl1->geometry(), QRect(193, 48, 953 - 193, 510 - 30 - 48));
  // The box keeps a fixed size and belongs to the form itself, not to a page, so it lies over the
  // regions.
  EXPECT_EQ(form_->cxGroupBox1->size(), QSize(441, 193));
  EXPECT_EQ(form_->cxGroupBox1->title(), form_->windowTitle());
  EXPECT_EQ(form_->cxGroupBox1->parentWidget(), form_);

  // The strips' controls from left to right.
  auto left_to_right = [](std::initializer_list<QWidget*> widgets) {
    // Starting at -1 lets a first widget at x = 0 pass. The strict comparison fails two widgets
    // sharing an x as well as any reversed pair.
    int x = -1;
    for (QWidget* w : widgets) {
      if (w->x() <= x) return false;
      x = w->x();
    }
    return true;
  };
  // Only the order is checked, not the spacing between controls.
  EXPECT_TRUE(left_to_right(
      {form_->cxLabel3, form_->cxDateEdit1, form_->cxLabel4, form_->cxDateEdit2, form_->btn_ara}));
  EXPECT_TRUE(left_to_right({form_->cxImage2, form_->cxLabel2, form_->cxLabel1, form_->cxImage1}));
  EXPECT_EQ(form_->cxDateEdit1->width(), 121);
  EXPECT_EQ(form_->btn_ara->size(), QSize(96, 30));
  // The trailing blank is part of the expected caption.
  EXPECT_EQ(form_->btn_ara->text(), "Ara ");
  EXPECT_EQ(form_->cxImage2->size(), QSize(40, 28));
  EXPECT_EQ(form_->cxImage1->size(), QSize(26, 24));
  EXPECT_EQ(form_->cxLabel3->Caption(), U("Başlangıç Tarihi"));
  EXPECT_EQ(form_->cxLabel4->Caption(), U("Bitiş Tarihi"));

  // Until sign-in only the box and the bottom strip take input.
  EXPECT_FALSE(form_->Panel1->isEnabled());
  EXPECT_FALSE(form_->dxNavBar1->isEnabled());
  EXPECT_FALSE(form_->cxPageControl1->isEnabled());
  EXPECT_TRUE(form_->Panel2->isEnabled());
  // This is true only because the form was shown above.
  EXPECT_TRUE(form_->cxGroupBox1->isVisible());
}

// The strip's captions stay readable while the strip is locked: dimmed, not lost in the strip.
TEST_F(StartUpTest, shouldKeepTheLockedDateStripsCaptionsReadable) {
  CreateWindow();
  form_->setWindowState(Qt::WindowNoState);
  form_->resize(953, 510);
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
  ASSERT_FALSE(form_->Panel1->isEnabled());
  // grab renders the panel with its children. Label geometry is read in the panel's coordinates
  // and clipped to the image, so no pixel outside it is read.
  const QImage strip = form_->Panel1->grab().toImage();
  // qGray maps a colour to a 0–255 grey level.
  const int background = qGray(form_->Panel1->palette().color(QPalette::Window).rgb());
  for (TcxLabel* label : {form_->cxLabel3, form_->cxLabel4}) {
    SCOPED_TRACE(label->objectName().toStdString());
    int brightest = 0;
    const QRect area = label->geometry() & strip.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        brightest = std::max(brightest, qGray(strip.pixel(x, y)));
    // A caption must be more than 48 grey levels brighter than the background but not pure white.
    // With a background of 100, the brightest pixel must lie in 149..254.
    EXPECT_GT(brightest, background + 48);
    EXPECT_LT(brightest, 255);  // dimmed while locked
  }
}

TEST_F(StartUpTest, shouldNameEveryComponentAsDesigned) {
  CreateWindow();
  const char* names[] = {
      "Panel1",         "cxLabel3",       "cxDateEdit1",    "cxLabel4",       "cxDateEdit2",
      "btn_ara",        "Panel2",         "cxImage2",       "cxLabel2",       "cxLabel1",
      "cxImage1",       "dxNavBar1",      "bar_hk",         "bar_faturalama", "bar_duyuru",
      "dxNavBar1Item1", "dxNavBar1Item2", "dxNavBar1Item3", "dxNavBar1Item4", "cxPageControl1",
      "tab_gss",        "tab_fatura",     "tab_rehber",     "tab_afet",       "tab_duyuru",
      "WebBrowser1",    "cxLabel5",       "cxLabel6",       "cxLabel7",       "cxLabel8",
      "cxGroupBox1",    "Image1",         "lbl1",           "lbl2",           "lbl3",
      "edt_username",   "edt_pass",       "edt_server",     "btnloginbuton",  "btn1",
      "cxGrid1",        "cxGrid2",        "cxGrid3",        "cxGrid4",        "PopupMenu1"};
  // findChild searches all descendants by default, so controls nested in panels and pages are
  // found. Streaming the name marks which one is missing.
  for (const char* name : names) EXPECT_NE(form_->findChild<QObject*>(name), nullptr) << name;
}

// Checks four rotated labels, two per page, against one table of parent, caption, size and font.
TEST_F(StartUpTest, shouldTurnTheVersionAndAddressLabelsOnTheFirstTwoPages) {
  CreateWindow();
  struct Case {
    TcxLabel* label;
    QWidget* page;
    const char* caption;
    // The size is width x height. At 90 degrees the caption runs along the height, which the fit
    // check below compares with.
    QSize size;
    const char* family;
    int pixels;
    bool bold;
  } cases[] = {
      {form_->cxLabel7, form_->tab_gss, "VER:11022023", {28, 125}, "Roboto", 16, false},
      {form_->cxLabel8, form_->tab_gss, "brintel.test", {29, 93}, "Tahoma", 13, true},
      {form_->cxLabel5, form_->tab_fatura, "VER:11022023", {28, 125}, "Roboto", 16, false},
      {form_->cxLabel6, form_->tab_fatura, "brintel.test", {29, 93}, "Tahoma", 13, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label->objectName().toStdString());
    EXPECT_EQ(c.label->parentWidget(), c.page);
    EXPECT_EQ(c.label->Caption(), FromUtf8(c.caption));
    EXPECT_EQ(c.label->Angle(), 90);
    EXPECT_EQ(c.label->size(), c.size);
    EXPECT_EQ(c.label->font().family(), c.family);
    EXPECT_EQ(c.label->font().pixelSize(), c.pixels);
    EXPECT_EQ(c.label->font().bold(), c.bold);
    // The labels let mouse events pass through to what lies under them.
    EXPECT_TRUE(c.label->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The turned caption fits along the label, not cut at its end.
    EXPECT_LE(QFontMetrics(c.label->font()).horizontalAdvance(QString::fromUtf8(c.caption)),
              c.size.height());
  }
  // Colours are checked on the first page's pair only.
  EXPECT_EQ(form_->cxLabel7->TextColor(), QColor(0xA0, 0xA0, 0xA4));  // clMedGray
  EXPECT_EQ(form_->cxLabel8->TextColor(), QColor(0x00, 0x78, 0xD7));  // clHighlight
}

// Positions are driven by the outer frame size, so each case resizes the client area so that the
// frame reaches the given width and height.
TEST_F(StartUpTest, shouldPlaceTheSignInBoxAndLabelsFromTheWindowsOuterSize) {
  CreateWindow();
  form_->setWindowState(Qt::WindowNoState);
  form_->show();
  struct Case {
    int width, height;
    int left, top;
  } cases[] = {
      {1382, 744, 491, 272}, {1383, 745, 492, 272},  // 491.5 and 272.5 go to the even neighbour
      {1385, 701, 492, 250},                         // 492.5 -> 492, 250.5 -> 250
      {1387, 703, 494, 252},                         // 493.5 -> 494, 251.5 -> 252
      {300, 150, -50, -25},  // a small window gives negative places, applied as computed
  };
  // The frame's size is only known once the window manager has decorated the exposed window.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
  // The frame's share of the outer size.
  const QSize frame = form_->frameGeometry().size() - form_->size();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Subtracting the frame turns the case's outer size into the client size to request.
    form_->resize(QSize(c.width, c.height) - frame);
    // Lets the resize reach the form's handlers before positions are read.
    QCoreApplication::processEvents();
    // If the window system refuses the size, the later positions would be meaningless, so the test
    // stops.
    ASSERT_EQ(form_->frameGeometry().size(), QSize(c.width, c.height));
    EXPECT_EQ(form_->cxGroupBox1->pos(), QPoint(c.left, c.top));
    // B is the top of the bottom strip, which sits 30 pixels above the client bottom.
    const int B = form_->Panel2->y();
    EXPECT_EQ(B, form_->height() - 30);
    // The labels keep their distance from the window's right edge and the bottom strip, in
    // their page's coordinates.
    EXPECT_EQ(form_->cxLabel5->pos(), QPoint(c.width - 70, B - 228));
    // For the 1382-wide case this means x = 1342 for cxLabel6, against 1312 for cxLabel5 and
    // cxLabel7 and 1332 for cxLabel8.
    EXPECT_EQ(form_->cxLabel6->pos(), QPoint(c.width - 40, B - 200));
    EXPECT_EQ(form_->cxLabel7->pos(), QPoint(c.width - 70, B - 228));
    EXPECT_EQ(form_->cxLabel8->pos(), QPoint(c.width - 50, B - 200));
  }
}

// Receives what the desktop would be asked to open.
class TUrlCatcher : public QObject {
  Q_OBJECT
 public:
  // Addresses are kept in the order they were opened.
  QStringList urls;
 public slots:
  // QDesktopServices calls this slot by its name "open" with the requested QUrl.
  void open(const QUrl& url) { urls << url.toString(); }
};

TEST_F(StartUpTest, shouldOpenThePublishersPagesFromTheBottomStrip) {
  CreateWindow();
  form_->setWindowState(Qt::WindowNoState);
  form_->resize(1000, 600);
  form_->show();
  TUrlCatcher catcher;
  // Routing both schemes to the catcher keeps clicks from starting a browser.
  QDesktopServices::setUrlHandler("http", &catcher, "open");
  QDesktopServices::setUrlHandler("https", &catcher, "open");
  for (QWidget* w : std::initializer_list<QWidget*>{form_->cxImage2, form_->cxLabel2,
                                                    form_->cxLabel1, form_->cxImage1})
    QTest::mouseClick(w, Qt::LeftButton);
  // The handlers are removed while the catcher is still alive and before any expectation can fail.
  QDesktopServices::unsetUrlHandler("http");
  QDesktopServices::unsetUrlHandler("https");
  // Clicked left to right: the first two controls open the http address, the last two the https
  // one.
  EXPECT_EQ(catcher.urls, (QStringList{"http://brintel.test", "http://brintel.test",
                                       "https://social.brintel.test/brintel",
                                       "https://social.brintel.test/brintel"}));
  // A click opens its address without showing any dialog.
  EXPECT_TRUE(dialogs_.Shown.empty());
}

// The message loop ends by the cancel button and by closing the window, signed out.
TEST_F(StartUpTest, shouldEndTheMessageLoopOnCancelAndOnClose) {
  // Each pass builds its own window and destroys it at the end.
  for (bool by_cancel : {true, false}) {
    SCOPED_TRACE(by_cancel ? "cancel" : "close");
    CreateWindow();
    form_->show();
    // A zero-delay single shot fires only once exec below is running, so the click or close
    // happens inside the loop.
    QTimer::singleShot(0, form_, [this, by_cancel] {
      if (by_cancel) QTest::mouseClick(form_->btn1, Qt::LeftButton);
      else form_->close();
    });
    // If the loop never ends, the guard exits it with code 1 after ten seconds. The test then
    // fails instead of hanging.
    bool watchdog = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      watchdog = true;
      QCoreApplication::exit(1);
    });
    guard.start(10000);
    // exec returns the code the loop ended with: 0 on a normal end, 1 from the guard.
    int code = TestApplication().exec();
    EXPECT_FALSE(watchdog);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(TestApplication().Terminated());
    // isVisibleTo ignores whether the form itself is still shown after closing, so this reads only
    // whether the box was hidden by a sign-in.
    EXPECT_TRUE(form_->cxGroupBox1->isVisibleTo(form_));  // never signed in
    // The window must go before the next pass calls CreateWindow again.
    DestroyWindow();
  }
}

}  // namespace
}  // namespace halvenk

#include "StartUpTest.moc"
