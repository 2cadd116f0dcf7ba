/*
 * Implements the deferred action: Changed stamps the tick count and starts a repeating timer only
 * when none runs; each tick runs the action only after a full quiet interval, and StopTimer frees
 * the timer through the service that started it.
 */
#include "export/workbook/dxSpreadSheetChangeAggregator.h"

namespace halvenk {

TdxSpreadSheetChangeAggregator::TdxSpreadSheetChangeAggregator(unsigned AWaitInterval,
                                                               std::function<void()> AAction)
    : FWaitInterval(AWaitInterval), FAction(std::move(AAction)) {}

TdxSpreadSheetChangeAggregator::~TdxSpreadSheetChangeAggregator() { StopTimer(); }

void TdxSpreadSheetChangeAggregator::Changed() {
  FLastChangeTime = SystemServices().TickCount();
  if (FTimer) return;
  FTimerService = &TimerService();
  FTimer = FTimerService->StartTimer(FWaitInterval, [this] { TimerHandler(); });
}

void TdxSpreadSheetChangeAggregator::Flush() { StopTimer(); }

void TdxSpreadSheetChangeAggregator::ForceProcess() {
  if (!FTimer) return;
  StopTimer();
  if (FAction) FAction();
}

void TdxSpreadSheetChangeAggregator::StopTimer() {
  if (!FTimer) return;
  FTimerService->StopTimer(FTimer);
  FTimer = 0;
  FTimerService = nullptr;
}

void TdxSpreadSheetChangeAggregator::TimerHandler() {
  // Later changes only move the stamp, so steady editing postpones the action: with interval 300
  // and a last change at tick 1000, a tick at 1250 returns and one at 1300 runs it.
  if (SystemServices().TickCount() - FLastChangeTime < FWaitInterval) return;
  StopTimer();
  if (FAction) FAction();
}

}  // namespace halvenk
