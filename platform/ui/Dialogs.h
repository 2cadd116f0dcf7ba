// The message dialogs the window shows. One process-wide service shows them; tests install a
// recording service, so nothing modal blocks a test and every shown text can be checked.
#pragma once

#include <functional>
#include <vector>

#include "platform/rtl/Strings.h"

namespace halvenk {

class IDialogService {
 public:
  virtual ~IDialogService() = default;
  // A plain message: no icon, one OK button, the given caption, centred on the screen.
  // Returns when the user has dismissed it.
  virtual void ShowMessage(const UString& ACaption, const UString& AText) = 0;
  // The default error handler's box: an error icon and one OK button.
  virtual void ShowError(const UString& ACaption, const UString& AText) = 0;
  // A question with the buttons "Evet" and "Hayır", "Hayır" the default (Enter and Escape
  // answer it); true when the user chose "Evet".
  virtual bool AskYesNo(const UString& ACaption, const UString& AText) = 0;
};

// The service in use: the toolkit's message boxes unless a test installed another.
IDialogService& DialogService();
void SetDialogService(IDialogService* AService);  // not owned; nullptr restores the default

// Shows `AText` as a plain message captioned with the application's title.
void ShowPlainMessage(const UString& AText);
// Asks `AText` captioned with the application's title; true for "Evet".
bool AskYesNo(const UString& AText);

// Message boxes of the toolkit. Line breaks written as "\r\n" or a lone "\r" start a new line.
class TQtDialogService : public IDialogService {
 public:
  void ShowMessage(const UString& ACaption, const UString& AText) override;
  void ShowError(const UString& ACaption, const UString& AText) override;
  bool AskYesNo(const UString& ACaption, const UString& AText) override;
};

// Keeps what would have been shown, in order; OnShow (when set) runs for each, as the
// moment a modal box would be on screen.
class TRecordingDialogService : public IDialogService {
 public:
  enum class TKind { Message, Error, Question };
  struct TShown {
    TKind Kind;
    UString Caption;
    UString Text;
  };

  void ShowMessage(const UString& ACaption, const UString& AText) override;
  void ShowError(const UString& ACaption, const UString& AText) override;
  // Answers with the next of `Answers` (true: "Evet"), and with the default "Hayır" once
  // they are used up.
  bool AskYesNo(const UString& ACaption, const UString& AText) override;

  std::vector<TShown> Shown;
  std::vector<bool> Answers;
  std::function<void(const TShown&)> OnShow;
};

class TScopedDialogService {
 public:
  explicit TScopedDialogService(IDialogService& AService);
  ~TScopedDialogService();
  TScopedDialogService(const TScopedDialogService&) = delete;
  TScopedDialogService& operator=(const TScopedDialogService&) = delete;

 private:
  IDialogService* FPrevious;
};

// Display form of a message for the toolkit: "\r\n" and lone "\r" become "\n".
UString NormalizeLineBreaks(UStringView AText);

}  // namespace halvenk
