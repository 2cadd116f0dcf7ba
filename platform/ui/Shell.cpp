#include "platform/ui/Shell.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/ui/QtStrings.h"

namespace halvenk {

UString ShellAddress(UStringView address) {
  return FromQString(QUrl::fromUserInput(ToQString(address)).toString());
}

void ShellOpen(UStringView address) {
  QDesktopServices::openUrl(QUrl::fromUserInput(ToQString(address)));
}

}  // namespace halvenk
