/*
 * Builds a non-native save dialog from the public fields each time Execute runs, and writes the
 * chosen path back to FileName only when the user accepts.
 */
#include "platform/ui/SaveDialog.h"

#include <QDir>
#include <QFileDialog>

#include "platform/ui/QtStrings.h"

namespace halvenk {

bool TSaveDialog::Execute() {
  QFileDialog dialog(FOwner, ToQString(Title));
  dialog.setObjectName(QStringLiteral("SaveDialog1"));
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                    QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // "description|pattern": the toolkit reads the pattern from the last parentheses and, with
  // the details hidden, shows the description alone.
  const qsizetype bar = Filter.find(u'|') == UString::npos ? -1 : qsizetype(Filter.find(u'|'));
  if (bar >= 0)
    dialog.setNameFilter(
        ToQString(UStringView(Filter).substr(0, size_t(bar))) + QStringLiteral(" (") +
        ToQString(UStringView(Filter).substr(size_t(bar) + 1)) + QStringLiteral(")"));
  // An empty InitialDir starts in the process's current folder.
  dialog.setDirectory(InitialDir.empty() ? QDir::currentPath() : ToQString(InitialDir));
  dialog.selectFile(ToQString(FileName));
  // Cancelling, or accepting with no file, leaves FileName untouched.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  FileName = FromQString(dialog.selectedFiles().first());
  return true;
}

}  // namespace halvenk
