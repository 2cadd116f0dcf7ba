// The application object: the one toolkit application of the process, its title (the caption
// of every message box), the forms it owns, the message loop and its end, and the default error
// handler that every exception escaping an event handler reaches.
#pragma once

#include <QApplication>

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Strings.h"

class QWidget;

namespace halvenk {

class TApplication : public QApplication {
 public:
  // Sets what the toolkit needs before its application object exists (shared GL contexts for
  // the embedded browser; the browser's sandbox is off when the process runs as root, which
  // the browser's engine refuses otherwise), then creates it.
  TApplication(int& AArgc, char** AArgv);
  // Frees the forms it created, the last created first.
  ~TApplication() override;

  // Installs the toolkit's services (text measuring, timers on the event loop) and the window
  // font, "Roboto" at 13 pixels, for every window of the program.
  void Initialize();

  // Creates a form (or data module) owned by the application and stores it in `AReference`.
  // The first widget created this way is the main window.
  template <class T>
  void CreateForm(T*& AReference) {
    T* form = new T();
    AReference = form;
    FOwned.push_back([form]() { delete form; });
    if constexpr (std::is_base_of_v<QWidget, T>) {
      if (!FMainForm) FMainForm = form;
    }
  }
  QWidget* MainForm() const { return FMainForm; }

  // Shows the main window and runs the message loop until Terminate; returns the exit code.
  int Run();
  // Ends the message loop (at once when it runs; before Run, Run returns without looping).
  void Terminate();
  bool Terminated() const { return FTerminated; }

  // Exceptions that escape an event delivery go to the default error handler.
  bool notify(QObject* AReceiver, QEvent* AEvent) override;

 private:
  std::vector<std::function<void()>> FOwned;
  QWidget* FMainForm = nullptr;
  bool FTerminated = false;
};

// The application object, or nullptr before it exists.
extern TApplication* Application;

// The caption of message boxes: "Halvenk", the program's name, unless set otherwise.
const UString& ApplicationTitle();
void SetApplicationTitle(UString ATitle);

// The default error handler, for use inside a catch block: shows the exception in flight in the
// error box (its message with the full-stop rule); an abort is silent. Never throws.
void HandleException() noexcept;
// Shows a message in the error box as the default error handler does.
void ShowException(UStringView AMessage) noexcept;

// Runs an event handler; whatever escapes it goes to the default error handler and the
// program goes on.
void InvokeHandler(const std::function<void()>& AHandler) noexcept;

// A slot for a toolkit signal that runs `AHandler` through InvokeHandler; the signal's
// arguments are dropped.
template <class F>
auto Handler(F AHandler) {
  return [AHandler]() { InvokeHandler(AHandler); };
}

}  // namespace halvenk
