#include "platform/ui/WebBrowser.h"

#include <QLocale>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/ui/Controls.h"
#include "platform/ui/QtStrings.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Skin.h"

#ifdef HALVENK_HAVE_WEBENGINE
#include <QQuickWidget>
#include <QWebEngineProfile>
#include <QWebEnginePage>
#include <QWebEngineView>
#endif

namespace halvenk {

#ifdef HALVENK_HAVE_WEBENGINE
class TWebBrowser::TSilentPage : public QWebEnginePage {
 public:
  TSilentPage(QObject* AParent, const bool& ASilent) : QWebEnginePage(AParent), FSilent(ASilent) {}

 protected:
  void javaScriptAlert(const QUrl& AOrigin, const QString& AMessage) override {
    if (!FSilent) QWebEnginePage::javaScriptAlert(AOrigin, AMessage);
  }
  bool javaScriptConfirm(const QUrl& AOrigin, const QString& AMessage) override {
    return FSilent ? false : QWebEnginePage::javaScriptConfirm(AOrigin, AMessage);
  }
  bool javaScriptPrompt(const QUrl& AOrigin, const QString& AMessage, const QString& AValue,
                        QString* AResult) override {
    return FSilent ? false : QWebEnginePage::javaScriptPrompt(AOrigin, AMessage, AValue, AResult);
  }
  QStringList chooseFiles(FileSelectionMode AMode, const QStringList& AOld,
                          const QStringList& ATypes) override {
    return FSilent ? QStringList() : QWebEnginePage::chooseFiles(AMode, AOld, ATypes);
  }
  // Script messages are the page's business; the program writes no log.
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                const QString&) override {}

 private:
  const bool& FSilent;
};
#else
class TWebBrowser::TSilentPage {};
#endif

TWebBrowser::TWebBrowser(QWidget* AParent) : QWidget(AParent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  setAutoFillBackground(true);
#ifdef HALVENK_HAVE_WEBENGINE
  // The engine's view draws through a scene-graph widget, which needs a top-level window of the
  // kind that composes such widgets. Added to a window already on screen, it makes the window
  // anew (which drops its maximised state); a hidden one from the start gives the window that
  // kind when it is first made. The engine itself still starts with the first navigation.
  auto* surface = new QQuickWidget(this);
  surface->setObjectName(QStringLiteral("WebSurface"));
  surface->setAttribute(Qt::WA_DontShowOnScreen);
  surface->hide();
#endif
}

TWebBrowser::~TWebBrowser() = default;

bool TWebBrowser::Embedded() {
#ifdef HALVENK_HAVE_WEBENGINE
  return true;
#else
  return false;
#endif
}

void TWebBrowser::Navigate(UStringView AAddress) {
  QUrl url = QUrl::fromUserInput(ToQString(AAddress));
  FLocation = FromQString(url.toString());
#ifdef HALVENK_HAVE_WEBENGINE
  if (!FView) {
    auto* view = new QWebEngineView(this);
    view->setObjectName(QStringLiteral("WebView"));
    FPage = new TSilentPage(view, FSilent);
    // Sites are asked for their pages in the window's language.
    FPage->profile()->setHttpAcceptLanguage(QLocale().bcp47Name() + QStringLiteral(",tr"));
    view->setPage(FPage);
    layout()->addWidget(view);
    FView = view;
  }
  FPage->load(url);
#else
  if (!FView) {
    auto* label = new TcxLabel(this);
    label->setObjectName(QStringLiteral("WebAddress"));
    label->SetAlignment(Qt::AlignCenter);
    label->SetTextColor(SkinPalette().Link);
    label->setCursor(Qt::PointingHandCursor);
    label->OnClick = [this](QObject*) { ShellOpen(FLocation); };
    layout()->addWidget(label);
    FAddressLabel = label;
    FView = label;
  }
  FAddressLabel->SetCaption(FLocation);
#endif
}

void TWebBrowser::SetSilent(bool ASilent) { FSilent = ASilent; }

}  // namespace halvenk
