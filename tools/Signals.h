// Signal handling shared by the command-line tools.
#pragma once

#include <signal.h>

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

}  // namespace halvenk
