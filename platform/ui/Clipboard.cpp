#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/QtStrings.h"

namespace halvenk {

namespace {

IClipboard* g_clipboard = nullptr;

[[noreturn]] void CannotOpen(UStringView reason) {
  throw EClipboardException(Format(u"Cannot open clipboard: %s", {reason}));
}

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

void SetClipboard(IClipboard* clipboard) { g_clipboard = clipboard; }

void TQtClipboard::SetAsText(const UString& text) {
  QClipboard* clipboard = SystemClipboard();
  QString qtext = ToQString(text);
  clipboard->setText(qtext, QClipboard::Clipboard);
  // The window system may refuse the ownership (another program holds the clipboard); the
  // text read back then is not ours.
  if (clipboard->text(QClipboard::Clipboard) != qtext)
    CannotOpen(u"the clipboard is held by another program");
}

UString TQtClipboard::AsText() { return FromQString(SystemClipboard()->text(QClipboard::Clipboard)); }

TScopedClipboard::TScopedClipboard(IClipboard& clipboard) : previous_(g_clipboard) {
  g_clipboard = &clipboard;
}

TScopedClipboard::~TScopedClipboard() { g_clipboard = previous_; }

}  // namespace halvenk
