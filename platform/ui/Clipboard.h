// The system clipboard, as plain text. One process-wide service; tests may install another
// (for instance one that is held by another program).
#pragma once

#include "platform/rtl/Strings.h"

namespace halvenk {

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // Replaces the clipboard's content with `AText`; raises EClipboardException
  // "Cannot open clipboard: %s" (the system's reason in place of %s) when the clipboard cannot
  // be had, leaving it unchanged.
  virtual void SetAsText(const UString& AText) = 0;
  // The clipboard's plain text; empty when it holds none.
  virtual UString AsText() = 0;
};

IClipboard& Clipboard();
void SetClipboard(IClipboard* AClipboard);  // not owned; nullptr restores the system clipboard

// The toolkit's clipboard. It cannot be had without a window-system session, and it is lost
// when the window system gives its ownership to another program at once.
class TQtClipboard : public IClipboard {
 public:
  void SetAsText(const UString& AText) override;
  UString AsText() override;
};

class TScopedClipboard {
 public:
  explicit TScopedClipboard(IClipboard& AClipboard);
  ~TScopedClipboard();
  TScopedClipboard(const TScopedClipboard&) = delete;
  TScopedClipboard& operator=(const TScopedClipboard&) = delete;

 private:
  IClipboard* FPrevious;
};

}  // namespace halvenk
