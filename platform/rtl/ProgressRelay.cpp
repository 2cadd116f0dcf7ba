/*
 * Runs work on a second thread and relays its progress to the calling thread. The worker records
 * positions through Report under FLock. Run wakes every kRelayInterval ms, or as soon as the work
 * ends, to pass them on. FStop is set however Run leaves its loop, and it makes the next Report
 * throw EAbort. The work's own exception is carried back through an exception_ptr and rethrown
 * after the join.
 */
#include "platform/rtl/ProgressRelay.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeExit.h"

namespace halvenk {

void TProgressRelay::Run(const std::function<void()>& AWork,
                         const std::function<void(int)>& AOnPosition) {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FPosition = -1;
    FDone = FStop = false;
  }
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      AWork();
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(FLock);
    FDone = true;
    FEnded.notify_one();
  });
  {
    // However this thread leaves (a cancel thrown by AOnPosition included), the worker is asked
    // to stop at its next report and waited for.
    TScopeExit stop_and_join([&] {
      {
        std::lock_guard<std::mutex> lock(FLock);
        FStop = true;
      }
      worker.join();
    });
    int relayed = -1;
    bool done = false;
    while (!done) {
      int reached;
      {
        std::unique_lock<std::mutex> lock(FLock);
        FEnded.wait_for(lock, std::chrono::milliseconds(kRelayInterval), [this] { return FDone; });
        done = FDone;
        // FPosition is -1 until the first Report, so the first relay is 0; with relayed 0 and
        // reached 3 the callback gets 1, 2 and 3.
        reached = std::max(FPosition, 0);
      }
      if (relayed >= reached) AOnPosition(relayed);
      else
        while (relayed < reached) AOnPosition(++relayed);
    }
  }
  if (failure) std::rethrow_exception(failure);
}

void TProgressRelay::Report(int APosition) {
  std::lock_guard<std::mutex> lock(FLock);
  if (FStop) throw EAbort(u"Operation aborted");
  if (APosition > FPosition) FPosition = APosition;
}

}  // namespace halvenk
