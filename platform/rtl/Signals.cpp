/*
 * Lets a signal handler remove registered files. Each path is copied into one of kSlots fixed
 * slots and published by a release store of state 1. The handler reads that state with acquire
 * order, unlinks each published path, and then passes the signal to the saved previous action or
 * the default one. A count under g_mutex installs the handler on the first registration and puts
 * the saved actions back on the last deregistration.
 */
#include "platform/rtl/Signals.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <mutex>

namespace halvenk {

namespace {

const int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A slot is written only while its state is 0 and read by the handler only while it is 1.
struct TSlot {
  std::atomic<int> State{0};
  char Path[4096];
};

TSlot g_slots[TRemoveOnSignal::kSlots];
struct sigaction g_previous[std::size(kCleanupSignals)];
bool g_installed[std::size(kCleanupSignals)] = {};
std::mutex g_mutex;  // registration only; never taken by the handler
int g_registered = 0;

void RemoveRegisteredAndGoOn(int ASignal, siginfo_t* AInfo, void* AContext) {
  // unlink and the previous handler can change errno, which the interrupted code may be reading.
  const int saved_errno = errno;
  for (TSlot& slot : g_slots)
    if (slot.State.load(std::memory_order_acquire) == 1) ::unlink(slot.Path);
  for (size_t i = 0; i < std::size(kCleanupSignals); ++i) {
    if (kCleanupSignals[i] != ASignal) continue;
    const struct sigaction& previous = g_previous[i];
    if (previous.sa_flags & SA_SIGINFO) {
      if (previous.sa_sigaction) {
        previous.sa_sigaction(ASignal, AInfo, AContext);
        errno = saved_errno;
        return;
      }
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
      previous.sa_handler(ASignal);
      errno = saved_errno;
      return;
    }
  }
  RaiseWithDefaultAction(ASignal);
  errno = saved_errno;
}

}  // namespace

TRemoveOnSignal::TRemoveOnSignal(const std::string& APath) {
  // A path that does not fit a slot together with its terminator is not registered, and FSlot
  // stays -1.
  if (APath.empty() || APath.size() >= sizeof g_slots[0].Path) return;
  std::lock_guard lock(g_mutex);
  for (int i = 0; i < kSlots; ++i) {
    if (g_slots[i].State.load(std::memory_order_relaxed) != 0) continue;
    std::memcpy(g_slots[i].Path, APath.c_str(), APath.size() + 1);
    g_slots[i].State.store(1, std::memory_order_release);
    FSlot = i;
    break;
  }
  // The count rises only for a registered path, so only the first one installs the handler.
  if (FSlot < 0 || g_registered++ > 0) return;
  struct sigaction handler {};
  handler.sa_sigaction = RemoveRegisteredAndGoOn;
  handler.sa_flags = SA_SIGINFO;
  sigemptyset(&handler.sa_mask);
  for (size_t i = 0; i < std::size(kCleanupSignals); ++i) {
    ::sigaction(kCleanupSignals[i], nullptr, &g_previous[i]);
    // A signal that was ignored keeps being ignored: the handler is not installed for it, and the
    // restore skips it.
    g_installed[i] =
        !(!(g_previous[i].sa_flags & SA_SIGINFO) && g_previous[i].sa_handler == SIG_IGN);
    if (g_installed[i]) ::sigaction(kCleanupSignals[i], &handler, nullptr);
  }
}

TRemoveOnSignal::~TRemoveOnSignal() {
  if (FSlot < 0) return;
  std::lock_guard lock(g_mutex);
  g_slots[FSlot].State.store(0, std::memory_order_release);
  if (--g_registered > 0) return;
  for (size_t i = 0; i < std::size(kCleanupSignals); ++i)
    if (g_installed[i]) ::sigaction(kCleanupSignals[i], &g_previous[i], nullptr);
}

}  // namespace halvenk
