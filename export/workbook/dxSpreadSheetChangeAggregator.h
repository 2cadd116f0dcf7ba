// A deferred action: runs once changes have stopped arriving for a wait interval, checked by a
// repeating timer of the runtime's timer service against the system tick count.
#pragma once

#include <functional>

#include "platform/rtl/SystemServices.h"

namespace halvenk {

class TdxSpreadSheetChangeAggregator {
 public:
  TdxSpreadSheetChangeAggregator(unsigned AWaitInterval, std::function<void()> AAction);
  ~TdxSpreadSheetChangeAggregator();
  TdxSpreadSheetChangeAggregator(const TdxSpreadSheetChangeAggregator&) = delete;
  TdxSpreadSheetChangeAggregator& operator=(const TdxSpreadSheetChangeAggregator&) = delete;

  unsigned WaitInterval() const { return FWaitInterval; }
  // A timer is running: the action is pending.
  bool IsActive() const { return FTimer != 0; }

  // Records the current tick count as the time of the last change and starts the repeating
  // timer when none runs; on a tick at least the wait interval after the last change the timer
  // is freed and the action runs.
  void Changed();
  // Frees the timer without running the action.
  void Flush();
  // Runs the action at once (freeing the timer) when a timer runs; otherwise nothing.
  void ForceProcess();

 private:
  void StopTimer();
  void TimerHandler();

  unsigned FWaitInterval;
  std::function<void()> FAction;
  uint64_t FLastChangeTime = 0;
  ITimerService::TTimerId FTimer = 0;
  ITimerService* FTimerService = nullptr;  // the service that runs FTimer
};

}  // namespace halvenk
