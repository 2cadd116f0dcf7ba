// Long work on a worker thread whose progress reaches its owner on the owner's own thread, so
// that an owner with a window keeps painting it however long the work goes between two notices.
//
// Threads: Run is called on the owning thread and returns only once the worker has ended. The
// work runs on the worker and touches this object through Report alone; the owner's position
// callback runs on the owning thread only. Nothing else is shared between the two.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

namespace halvenk {

class TProgressRelay {
 public:
  // How long the owner waits for the worker before it relays the position reached, in ms.
  static constexpr int kRelayInterval = 10;

  // Runs AWork on a new thread and, until it ends, hands the position it reached to AOnPosition
  // on this thread every kRelayInterval milliseconds and once more at its end: every position
  // between the last one relayed and the one reached, in order, so that a listener that counts
  // in coarser steps sees no jump; or, when the work did not move (or has reported nothing yet,
  // position 0), the last one again, so that the owner gets its turn however long the work goes
  // without a notice. When AOnPosition throws (a cancel), the worker is asked to stop at its
  // next Report, Run waits for it and the exception propagates; otherwise, when the work threw,
  // its exception propagates once the worker ended.
  void Run(const std::function<void()>& AWork,
           const std::function<void(int APosition)>& AOnPosition);

  // On the worker: records that the work reached APosition (a lower one than before is ignored).
  // Throws EAbort once the owner asked the work to stop.
  void Report(int APosition);

 private:
  std::mutex FLock;
  std::condition_variable FEnded;
  int FPosition = -1;  // guarded by FLock
  bool FDone = false;  // guarded by FLock
  bool FStop = false;  // guarded by FLock
};

}  // namespace halvenk
