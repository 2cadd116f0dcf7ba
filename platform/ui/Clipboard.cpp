/*
 * Gives the program one process-wide plain-text clipboard. Clipboard() returns the installed
 * override when there is one, otherwise a function-local TQtClipboard. SetClipboard and
 * TScopedClipboard both swap the same g_clipboard pointer. The toolkit's clipboard fetches
 * QClipboard on each call, so a missing window-system session surfaces as EClipboardException, not
 * as a crash.
 */
#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/QtStrings.h"

namespace halvenk {

namespace {

// The override, not owned; null means the toolkit's clipboard is used.
IClipboard* g_clipboard = nullptr;

[[noreturn]] void CannotOpen(UStringView AReason) {
  throw EClipboardException(Format(u"Cannot open clipboard: %s", {AReason}));
}

// A core-only application has no clipboard, so the application's kind is checked before
// QGuiApplication::clipboard is asked.
QClipboard* SystemClipboard() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    CannotOpen(u"no window-system session");
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) CannotOpen(u"the window system offers no clipboard");
  return clipboard;
}

}  // namespace

IClipboard& Clipboard() {
  static TQtClipboard system;
  return g_clipboard ? *g_clipboard : system;
}

void SetClipboard(IClipboard* AClipboard) { g_clipboard = AClipboard; }

void TQtClipboard::SetAsText(const UString& AText) {
  QClipboard* clipboard = SystemClipboard();
  QString qtext = ToQString(AText);
  clipboard->setText(qtext, QClipboard::Clipboard);
  // The window system may refuse the ownership (another program holds the clipboard); the
  // text read back then is not ours.
  if (clipboard->text(QClipboard::Clipboard) != qtext)
    CannotOpen(u"the clipboard is held by another program");
}

UString TQtClipboard::AsText() {
  return FromQString(SystemClipboard()->text(QClipboard::Clipboard));
}

// Keeps the previous override, possibly null, so nested scopes restore in reverse order.
TScopedClipboard::TScopedClipboard(IClipboard& AClipboard) : FPrevious(g_clipboard) {
  g_clipboard = &AClipboard;
}

TScopedClipboard::~TScopedClipboard() { g_clipboard = FPrevious; }

}  // namespace halvenk
