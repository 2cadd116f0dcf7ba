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

void Show(QMessageBox::Icon icon, const UString& caption, const UString& text) {
  QMessageBox box(icon, ToQString(caption), ToQString(NormalizeLineBreaks(text)),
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

void SetDialogService(IDialogService* service) { g_service = service; }

void ShowPlainMessage(const UString& text) { DialogService().ShowMessage(ApplicationTitle(), text); }

void TQtDialogService::ShowMessage(const UString& caption, const UString& text) {
  Show(QMessageBox::NoIcon, caption, text);
}

void TQtDialogService::ShowError(const UString& caption, const UString& text) {
  Show(QMessageBox::Critical, caption, text);
}

void TRecordingDialogService::ShowMessage(const UString& caption, const UString& text) {
  Shown.push_back({TKind::Message, caption, text});
  if (OnShow) OnShow(Shown.back());
}

void TRecordingDialogService::ShowError(const UString& caption, const UString& text) {
  Shown.push_back({TKind::Error, caption, text});
  if (OnShow) OnShow(Shown.back());
}

TScopedDialogService::TScopedDialogService(IDialogService& service) : previous_(g_service) {
  g_service = &service;
}

TScopedDialogService::~TScopedDialogService() { g_service = previous_; }

UString NormalizeLineBreaks(UStringView text) {
  UString out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      out.push_back(u'\n');
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace halvenk
