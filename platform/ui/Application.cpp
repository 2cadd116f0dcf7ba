#include "platform/ui/Application.h"

#include <unistd.h>

#include <QByteArray>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>
#include <cstdlib>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtTextMeasurer.h"
#include "platform/ui/QtCursorService.h"
#include "platform/ui/QtTimerService.h"
#include "platform/ui/RegionalSettings.h"

namespace halvenk {

TApplication* Application = nullptr;

namespace {

UString& Title() {
  static UString title = u"Halvenk";
  return title;
}

int& PrepareToolkit(int& AArgc) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  return AArgc;
}

}  // namespace

TApplication::TApplication(int& AArgc, char** AArgv) : QApplication(PrepareToolkit(AArgc), AArgv) {
  Application = this;
}

TApplication::~TApplication() {
  while (!FOwned.empty()) {
    auto destroy = std::move(FOwned.back());
    FOwned.pop_back();
    destroy();
  }
  FMainForm = nullptr;
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  InstallRegionalSettings();
  // The window speaks Turkish whatever the desktop's language: the toolkit's own texts (the
  // calendar's names, the embedded browser's pages and its Accept-Language) follow the default
  // locale. The regional settings above are the desktop's own.
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  // The toolkit's own texts (an edit's menu, the file dialog) in Turkish, where installed.
  auto* translator = new QTranslator(this);
  if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(translator);
  else delete translator;
  TQtTextMeasurer::Install();
  TQtTimerService::Install();
  TQtCursorService::Install();
  QFont font(QStringLiteral("Roboto"));
  font.setPixelSize(13);
  setFont(font);
}

int TApplication::Run() {
  if (FTerminated) return 0;
  if (FMainForm) FMainForm->show();
  if (FTerminated) return 0;
  return exec();
}

void TApplication::Terminate() {
  FTerminated = true;
  QCoreApplication::exit(0);
}

bool TApplication::notify(QObject* AReceiver, QEvent* AEvent) {
  try {
    return QApplication::notify(AReceiver, AEvent);
  } catch (...) {
    HandleException();
    return false;
  }
}

const UString& ApplicationTitle() { return Title(); }

void SetApplicationTitle(UString ATitle) { Title() = std::move(ATitle); }

void ShowException(UStringView AMessage) noexcept {
  try {
    DialogService().ShowError(ApplicationTitle(), ErrorDisplayText(AMessage));
  } catch (...) {
    // The error box itself failed; there is nowhere left to report to.
  }
}

void HandleException() noexcept {
  try {
    throw;
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    ShowException(e.Message);
  } catch (const std::exception& e) {
    ShowException(FromUtf8(e.what()));
  } catch (...) {
    ShowException(u"Unknown error");
  }
}

void InvokeHandler(const std::function<void()>& AHandler) noexcept {
  try {
    AHandler();
  } catch (...) {
    HandleException();
  }
}

}  // namespace halvenk
