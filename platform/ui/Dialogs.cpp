/*
 * Routes every message box through one process-wide service. A global pointer holds the service a
 * test installed; when it is null, a function-local static toolkit service is used. The free
 * functions caption their box with the application title and go through DialogService. The toolkit
 * service builds a QMessageBox, turns "\r\n" and "\r" into "\n", and runs the box modally in the
 * centre of a screen. The recording service stores each request in Shown, calls OnShow and hands
 * out queued answers. TScopedDialogService swaps the pointer for its own lifetime and restores the
 * previous one.
 */
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "platform/ui/Application.h"
#include "platform/ui/QtStrings.h"

namespace halvenk {

namespace {

// Null means the default service is used; SetDialogService and TScopedDialogService write this
// pointer.
IDialogService* g_service = nullptr;

TQtDialogService& DefaultService() {
  static TQtDialogService service;
  return service;
}

// Runs the box modally, centred on the screen that shows the active window (or the primary one).
void Exec(QMessageBox& ABox) {
  // Plain text, so markup-like characters in a message are shown as they are.
  ABox.setTextFormat(Qt::PlainText);
  ABox.setWindowModality(Qt::ApplicationModal);
  // The box is sized before it is moved, so that rect() below is its final size and the centring
  // is correct.
  ABox.adjustSize();
  QWidget* active = QApplication::activeWindow();
  QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    QRect area = screen->availableGeometry();
    // Example: an area at the origin 1920 by 1040 has its centre at (959, 519); a 400 by 200 box
    // has its centre at (199, 99), so the box moves to (760, 420).
    ABox.move(area.center() - ABox.rect().center());
  }
  ABox.exec();
}

void Show(QMessageBox::Icon AIcon, const UString& ACaption, const UString& AText) {
  QMessageBox box(AIcon, ToQString(ACaption), ToQString(NormalizeLineBreaks(AText)),
                  QMessageBox::Ok);
  Exec(box);
}

}  // namespace

IDialogService& DialogService() { return g_service ? *g_service : DefaultService(); }

void SetDialogService(IDialogService* AService) { g_service = AService; }

void ShowPlainMessage(const UString& AText) {
  DialogService().ShowMessage(ApplicationTitle(), AText);
}

bool AskYesNo(const UString& AText) { return DialogService().AskYesNo(ApplicationTitle(), AText); }

void TQtDialogService::ShowMessage(const UString& ACaption, const UString& AText) {
  Show(QMessageBox::NoIcon, ACaption, AText);
}

void TQtDialogService::ShowError(const UString& ACaption, const UString& AText) {
  Show(QMessageBox::Critical, ACaption, AText);
}

bool TQtDialogService::AskYesNo(const UString& ACaption, const UString& AText) {
  QMessageBox box(QMessageBox::Question, ToQString(ACaption), ToQString(NormalizeLineBreaks(AText)),
                  QMessageBox::NoButton);
  QPushButton* yes = box.addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QString::fromUtf8("Hayır"), QMessageBox::NoRole);
  // The object names are fixed and do not depend on the displayed captions.
  yes->setObjectName(QStringLiteral("Evet"));
  no->setObjectName(QStringLiteral("Hayir"));
  // Enter and Escape both pick "Hayır", so only a deliberate choice answers yes.
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  Exec(box);
  // Any outcome other than a click on "Evet" returns false.
  return box.clickedButton() == yes;
}

void TRecordingDialogService::ShowMessage(const UString& ACaption, const UString& AText) {
  Shown.push_back({TKind::Message, ACaption, AText});
  // OnShow gets a reference into Shown; a later push_back may reallocate the vector, so the
  // reference is only valid during this call.
  if (OnShow) OnShow(Shown.back());
}

void TRecordingDialogService::ShowError(const UString& ACaption, const UString& AText) {
  Shown.push_back({TKind::Error, ACaption, AText});
  if (OnShow) OnShow(Shown.back());
}

bool TRecordingDialogService::AskYesNo(const UString& ACaption, const UString& AText) {
  Shown.push_back({TKind::Question, ACaption, AText});
  if (OnShow) OnShow(Shown.back());
  if (Answers.empty()) return false;
  const bool answer = Answers.front();
  // Answers are used in order, first to last.
  Answers.erase(Answers.begin());
  return answer;
}

// The previous pointer may be null; it is put back in the destructor, so nested scopes must end in
// reverse order.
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
      // The "\n" of a "\r\n" pair is skipped, so the pair gives one line break. Example:
      // "a\r\nb\rc" becomes "a\nb\nc".
      if (i + 1 < AText.size() && AText[i + 1] == u'\n') ++i;
    } else {
      out.push_back(AText[i]);
    }
  }
  return out;
}

}  // namespace halvenk
