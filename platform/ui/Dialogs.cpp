#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "platform/ui/Application.h"
#include "platform/ui/QtStrings.h"

namespace halvenk {

namespace {

IDialogService* g_service = nullptr;

TQtDialogService& DefaultService() {
  static TQtDialogService service;
  return service;
}

void Show(QMessageBox::Icon AIcon, const UString& ACaption, const UString& AText) {
  QMessageBox box(AIcon, ToQString(ACaption), ToQString(NormalizeLineBreaks(AText)),
                  QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  // Centred on the screen that shows the active window (or the primary one).
  box.adjustSize();
  QWidget* active = QApplication::activeWindow();
  QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    QRect area = screen->availableGeometry();
    box.move(area.center() - box.rect().center());
  }
  box.exec();
}

}  // namespace

IDialogService& DialogService() { return g_service ? *g_service : DefaultService(); }

void SetDialogService(IDialogService* AService) { g_service = AService; }

void ShowPlainMessage(const UString& AText) { DialogService().ShowMessage(ApplicationTitle(), AText); }

void TQtDialogService::ShowMessage(const UString& ACaption, const UString& AText) {
  Show(QMessageBox::NoIcon, ACaption, AText);
}

void TQtDialogService::ShowError(const UString& ACaption, const UString& AText) {
  Show(QMessageBox::Critical, ACaption, AText);
}

void TRecordingDialogService::ShowMessage(const UString& ACaption, const UString& AText) {
  Shown.push_back({TKind::Message, ACaption, AText});
  if (OnShow) OnShow(Shown.back());
}

void TRecordingDialogService::ShowError(const UString& ACaption, const UString& AText) {
  Shown.push_back({TKind::Error, ACaption, AText});
  if (OnShow) OnShow(Shown.back());
}

TScopedDialogService::TScopedDialogService(IDialogService& AService) : FPrevious(g_service) {
  g_service = &AService;
}

TScopedDialogService::~TScopedDialogService() { g_service = FPrevious; }

UString NormalizeLineBreaks(UStringView AText) {
  UString out;
  out.reserve(AText.size());
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == u'\r') {
      out.push_back(u'\n');
      if (i + 1 < AText.size() && AText[i + 1] == u'\n') ++i;
    } else {
      out.push_back(AText[i]);
    }
  }
  return out;
}

}  // namespace halvenk
