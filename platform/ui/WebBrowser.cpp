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
  TSilentPage(QObject* parent, const bool& silent) : QWebEnginePage(parent), silent_(silent) {}

 protected:
  void javaScriptAlert(const QUrl& origin, const QString& message) override {
    if (!silent_) QWebEnginePage::javaScriptAlert(origin, message);
  }
  bool javaScriptConfirm(const QUrl& origin, const QString& message) override {
    return silent_ ? false : QWebEnginePage::javaScriptConfirm(origin, message);
  }
  bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& value,
                        QString* result) override {
    return silent_ ? false : QWebEnginePage::javaScriptPrompt(origin, message, value, result);
  }
  QStringList chooseFiles(FileSelectionMode mode, const QStringList& old,
                          const QStringList& types) override {
    return silent_ ? QStringList() : QWebEnginePage::chooseFiles(mode, old, types);
  }
  // Script messages are the page's business; the program writes no log.
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                const QString&) override {}

 private:
  const bool& silent_;
};
#else
class TWebBrowser::TSilentPage {};
#endif

TWebBrowser::TWebBrowser(QWidget* parent) : QWidget(parent) {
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

void TWebBrowser::Navigate(UStringView address) {
  QUrl url = QUrl::fromUserInput(ToQString(address));
  location_ = FromQString(url.toString());
#ifdef HALVENK_HAVE_WEBENGINE
  if (!view_) {
    auto* view = new QWebEngineView(this);
    view->setObjectName(QStringLiteral("WebView"));
    page_ = new TSilentPage(view, silent_);
    // Sites are asked for their pages in the window's language.
    page_->profile()->setHttpAcceptLanguage(QLocale().bcp47Name() + QStringLiteral(",tr"));
    view->setPage(page_);
    layout()->addWidget(view);
    view_ = view;
  }
  page_->load(url);
#else
  if (!view_) {
    auto* label = new TcxLabel(this);
    label->setObjectName(QStringLiteral("WebAddress"));
    label->SetAlignment(Qt::AlignCenter);
    label->SetTextColor(SkinPalette().Link);
    label->setCursor(Qt::PointingHandCursor);
    label->OnClick = [this](QObject*) { ShellOpen(location_); };
    layout()->addWidget(label);
    address_label_ = label;
    view_ = label;
  }
  address_label_->SetCaption(location_);
#endif
}

void TWebBrowser::SetSilent(bool silent) { silent_ = silent; }

}  // namespace halvenk
