/*
 * Both read the address with the toolkit's user-input rules, so ShellAddress gives exactly what
 * ShellOpen hands over.
 */
#include "platform/ui/Shell.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/ui/QtStrings.h"

namespace halvenk {

UString ShellAddress(UStringView AAddress) {
  return FromQString(QUrl::fromUserInput(ToQString(AAddress)).toString());
}

void ShellOpen(UStringView AAddress) {
  QDesktopServices::openUrl(QUrl::fromUserInput(ToQString(AAddress)));
}

}  // namespace halvenk
