// The file-save dialog of the window: the toolkit's own dialog (a native one can hang without a
// desktop), asking no question before an existing file is chosen, with a filter of one file
// type given as "description|pattern".
#pragma once

#include "platform/rtl/Strings.h"

class QWidget;

namespace halvenk {

class TSaveDialog {
 public:
  explicit TSaveDialog(QWidget* AOwner) : FOwner(AOwner) {}

  UString FileName;  // suggested before Execute, the chosen path after a confirmation
  UString
      InitialDir;  // the folder shown first; empty leaves it to the toolkit (the current folder)
  UString Filter;  // "Excel files (*.xls)|*.xlsx": the description shown and the pattern
  UString Title;   // empty: the toolkit's own title

  // Shows the dialog modally; true when the user confirmed a name (FileName then holds the full
  // path), false when the dialog was cancelled (FileName stays as it was).
  bool Execute();

 private:
  QWidget* FOwner;
};

}  // namespace halvenk
