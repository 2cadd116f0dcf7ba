// Timers that fire from the toolkit's event loop, for the runtime's timer service.
#pragma once

#include <map>
#include <memory>

#include "platform/rtl/SystemServices.h"

class QTimer;

namespace halvenk {

class TQtTimerService : public ITimerService {
 public:
  TQtTimerService();
  ~TQtTimerService() override;

  // A tick runs on the user-interface thread; an exception escaping it goes to the default
  // error handler.
  TTimerId StartTimer(unsigned AIntervalMs, std::function<void()> AOnTick) override;
  void StopTimer(TTimerId AId) override;

  // Installs one service for the whole process (after the application object exists); it is
  // removed with its timers when the application object goes.
  static void Install();

 private:
  std::map<TTimerId, std::unique_ptr<QTimer>> FTimers;
  TTimerId FNextId = 1;
};

}  // namespace halvenk
