// Signals that end the program: the default action put back from a handler, and files that a
// handler removes before the program ends, so that Ctrl-C or a kill leaves nothing half-written.
#pragma once

#include <signal.h>

#include <string>

namespace halvenk {

// From a signal handler: puts the signal's default action back, unblocks the signal and raises it
// again, so the program ends (or stops) as it would have without the handler. Only calls that are
// safe in a handler.
inline void RaiseWithDefaultAction(int ASignal) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  ::sigaction(ASignal, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, ASignal);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(ASignal);
}

// While it lives, SIGINT, SIGTERM, SIGHUP and SIGQUIT remove the file at `APath` before they
// end the program: the handler unlinks every registered file and then hands the signal to the
// handler that was there before, or to the default action. A signal the program ignores (nohup)
// stays ignored. The handlers are installed with the first registration and the previous ones
// put back with the last. Up to kSlots files at once; beyond that a file is not registered
// (its owner still removes it on every ordinary way out). Registration is thread-safe.
class TRemoveOnSignal {
 public:
  static constexpr int kSlots = 16;

  explicit TRemoveOnSignal(const std::string& APath);
  // Deregisters; call it only after the file was removed or renamed.
  ~TRemoveOnSignal();
  TRemoveOnSignal(const TRemoveOnSignal&) = delete;
  TRemoveOnSignal& operator=(const TRemoveOnSignal&) = delete;

  bool Registered() const { return FSlot >= 0; }

 private:
  int FSlot = -1;
};

}  // namespace halvenk
