#include "platform/ui/WebBrowser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest/QTest>

#include "ui/TestApplication.h"

namespace halvenk {
namespace {

// A page whose script asks for an alert and a confirmation, then writes the answer into its
// title: "no" when the confirmation was refused, as a silent browser refuses it.
constexpr char16_t kDialogPage[] =
    u"data:text/html,<title>loading</title><script>alert('duyuru');"
    u"document.title = confirm('devam?') ? 'yes' : 'no';</script>";

// Loads the page and returns how many dialog boxes the browser put on screen (each is closed as
// soon as it shows), or -1 when the page did not finish.
int DialogsShownWhileLoading(bool silent) {
  TWebBrowser browser;
  browser.resize(400, 300);
  browser.show();
  browser.Navigate(kDialogPage);
  browser.SetSilent(silent);
  QWidget* view = browser.findChild<QWidget*>(QStringLiteral("WebView"));
  if (!view) return -1;
  int shown = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      ++shown;
      box->close();
    }
  });
  watch.start(20);
  const bool finished =
      QTest::qWaitFor([&] { return view->property("title").toString() == "no"; }, 30000);
  return finished ? shown : -1;
}

TEST(TWebBrowser, shouldShowNoDialogsOfItsOwnInSilentMode) {
  TestApplication();
  if (!TWebBrowser::Embedded()) GTEST_SKIP() << "built without the web engine";
  EXPECT_EQ(DialogsShownWhileLoading(true), 0);
  // The same page outside silent mode does show them, so the count above means something.
  EXPECT_GE(DialogsShownWhileLoading(false), 1);
}

TEST(TWebBrowser, shouldShowItsOwnPagesInTurkish) {
  TestApplication();
  if (!TWebBrowser::Embedded()) GTEST_SKIP() << "built without the web engine";
  TWebBrowser browser;
  browser.resize(400, 300);
  browser.show();
  // Nothing listens on the discard port: the engine shows its own error page.
  browser.Navigate(u"http://127.0.0.1:9/");
  auto* view = browser.findChild<QWebEngineView*>(QStringLiteral("WebView"));
  ASSERT_NE(view, nullptr);
  QString text;
  const bool shown = QTest::qWaitFor(
      [&] {
        view->page()->toPlainText([&](const QString& t) { text = t; });
        return text.contains(QStringLiteral("127.0.0.1"));
      },
      30000);
  ASSERT_TRUE(shown) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("Bu siteye ulaşılamıyor"))) << text.toStdString();
  EXPECT_TRUE(view->page()->profile()->httpAcceptLanguage().startsWith(QStringLiteral("tr")))
      << view->page()->profile()->httpAcceptLanguage().toStdString();
}

}  // namespace
}  // namespace halvenk
