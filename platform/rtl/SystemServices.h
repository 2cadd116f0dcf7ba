// The few facts about the machine that reach the program's output: the clock, the signed-in
// user and a millisecond tick count, and the timers that fire on the user-interface thread.
// Each is a process-wide service that tests replace, so written files are reproducible.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"

namespace halvenk {

class ISystemServices {
 public:
  virtual ~ISystemServices() = default;
  virtual TDateTime Now() = 0;       // local time
  virtual TDateTime NowUTC() = 0;    // coordinated universal time
  virtual uint64_t TickCount() = 0;  // milliseconds, monotonic
  // The full name of the signed-in account, or its logon name when it has none.
  virtual UString UserDisplayName() = 0;
  virtual UString UserLogonName() = 0;
};

// The services in use; the real machine unless a test installed others.
ISystemServices& SystemServices();
// Installs `AServices` (not owned); nullptr restores the real machine.
void SetSystemServices(ISystemServices* AServices);

// The real machine: the system clock, the account database (full name from the account's
// comment field), a steady clock for ticks.
class TRealSystemServices : public ISystemServices {
 public:
  TDateTime Now() override;
  TDateTime NowUTC() override;
  uint64_t TickCount() override;
  UString UserDisplayName() override;
  UString UserLogonName() override;
};

// Fixed answers for tests; the tick count moves only when a test advances it.
class TFixedSystemServices : public ISystemServices {
 public:
  TDateTime FixedNow = 45000.5;
  TDateTime FixedNowUTC = 45000.375;
  uint64_t FixedTicks = 1000;
  UString FixedDisplayName = u"Test User";
  UString FixedLogonName = u"test";

  TDateTime Now() override { return FixedNow; }
  TDateTime NowUTC() override { return FixedNowUTC; }
  uint64_t TickCount() override { return FixedTicks; }
  UString UserDisplayName() override {
    return FixedDisplayName.empty() ? FixedLogonName : FixedDisplayName;
  }
  UString UserLogonName() override { return FixedLogonName; }
};

// Installs services for the lifetime of the object (tests).
class TScopedSystemServices {
 public:
  explicit TScopedSystemServices(ISystemServices& AServices);
  ~TScopedSystemServices();
  TScopedSystemServices(const TScopedSystemServices&) = delete;
  TScopedSystemServices& operator=(const TScopedSystemServices&) = delete;

 private:
  ISystemServices* FPrevious;
};

// Repeating timers. The window toolkit installs a service whose timers fire from its event
// loop; without one, timers fire only when ProcessTimers() of the default service is called.
class ITimerService {
 public:
  using TTimerId = uint64_t;
  virtual ~ITimerService() = default;
  virtual TTimerId StartTimer(unsigned AIntervalMs, std::function<void()> AOnTick) = 0;
  virtual void StopTimer(TTimerId AId) = 0;
};

ITimerService& TimerService();
void SetTimerService(ITimerService* AService);  // nullptr restores the default

// Default timer service: fires due timers when asked, by the system services' tick count.
class TManualTimerService : public ITimerService {
 public:
  TTimerId StartTimer(unsigned AIntervalMs, std::function<void()> AOnTick) override;
  void StopTimer(TTimerId AId) override;
  // Runs every timer whose interval has elapsed since its last tick, once each.
  void ProcessTimers();
  size_t ActiveTimers() const { return FTimers.size(); }

 private:
  struct TTimer {
    unsigned Interval;
    uint64_t Last;
    std::function<void()> OnTick;
  };
  std::map<TTimerId, TTimer> FTimers;
  TTimerId FNextId = 1;
};

TManualTimerService& DefaultTimerService();

// The hourglass cursor shown while the program is busy (an export). Calls nest: the cursor is
// back to normal after as many hides as shows. The window toolkit installs a service that
// changes the real cursor; the default one only counts, so a test can see the depth.
class ICursorService {
 public:
  virtual ~ICursorService() = default;
  virtual void ShowHourglass() = 0;
  virtual void HideHourglass() = 0;
};

ICursorService& CursorService();
void SetCursorService(ICursorService* AService);  // nullptr restores the default

class TCountingCursorService : public ICursorService {
 public:
  void ShowHourglass() override { ++FDepth; }
  void HideHourglass() override { --FDepth; }
  int Depth() const { return FDepth; }

 private:
  int FDepth = 0;
};

TCountingCursorService& DefaultCursorService();

}  // namespace halvenk
