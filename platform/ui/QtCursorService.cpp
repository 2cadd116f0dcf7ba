/*
 * Shows the wait cursor on the toolkit's stack of override cursors, so every ShowHourglass needs
 * one HideHourglass; Install makes one instance the runtime's cursor service.
 */
#include "platform/ui/QtCursorService.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace halvenk {

void TQtCursorService::ShowHourglass() {
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void TQtCursorService::HideHourglass() { QGuiApplication::restoreOverrideCursor(); }

namespace {
TQtCursorService* g_installed = nullptr;

void Uninstall() {
  // Unset first, so the runtime holds no deleted service.
  SetCursorService(nullptr);
  delete g_installed;
  g_installed = nullptr;
}
}  // namespace

void TQtCursorService::Install() {
  if (g_installed) return;
  g_installed = new TQtCursorService();
  SetCursorService(g_installed);
  qAddPostRoutine(&Uninstall);
}

}  // namespace halvenk
