/*
 * Each service lives behind a file-scope pointer. Its accessor returns the installed object when
 * one was set, and otherwise a function-local static default built on first use. The real services
 * read the system clock, a steady clock and the account database. The manual timer service fires
 * timers only when ProcessTimers runs, and it measures elapsed time with whatever SystemServices()
 * reports at that moment, so a test that fixes the tick count decides which timers are due.
 */
#include "platform/rtl/SystemServices.h"

#include <pwd.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace halvenk {

namespace {
ISystemServices* g_services = nullptr;
ITimerService* g_timers = nullptr;

TRealSystemServices& RealServices() {
  static TRealSystemServices real;
  return real;
}

// Looks up the effective user's account with the reentrant call. The entry and its string buffer
// are per thread, so the pointer stays valid until the same thread calls again. An error, a
// missing entry or an entry too large for the buffer all yield nullptr.
const passwd* CurrentAccount() {
  static thread_local passwd entry;
  static thread_local std::vector<char> buffer(16384);
  passwd* result = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) != 0) return nullptr;
  return result;
}
}  // namespace

ISystemServices& SystemServices() { return g_services ? *g_services : RealServices(); }
void SetSystemServices(ISystemServices* AServices) { g_services = AServices; }

TDateTime TRealSystemServices::Now() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local;
  localtime_r(&ts.tv_sec, &local);
  // Adds the zone offset that localtime_r reports for this instant to the Unix seconds. At UTC+3
  // the offset is 10800, so the value converted is three hours ahead of UTC.
  double seconds = double(ts.tv_sec) + double(local.tm_gmtoff) + ts.tv_nsec / 1e9;
  return UnixTimeToDateTime(seconds);
}

TDateTime TRealSystemServices::NowUTC() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return UnixTimeToDateTime(double(ts.tv_sec) + ts.tv_nsec / 1e9);
}

uint64_t TRealSystemServices::TickCount() {
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

UString TRealSystemServices::UserLogonName() {
  if (const passwd* pw = CurrentAccount(); pw && pw->pw_name) return FromUtf8(pw->pw_name);
  // Used when the account lookup gives no name; with neither source the name is empty.
  if (const char* user = getenv("USER")) return FromUtf8(user);
  return UString();
}

UString TRealSystemServices::UserDisplayName() {
  if (const passwd* pw = CurrentAccount(); pw && pw->pw_gecos) {
    std::string gecos = pw->pw_gecos;
    // Keeps the text before the first comma of the comment field, or the whole field when there is
    // no comma, since npos as a length takes everything.
    std::string full = gecos.substr(0, gecos.find(','));
    if (!full.empty()) return FromUtf8(full);
  }
  return UserLogonName();
}

// Remembers the previously installed pointer so nested scopes restore in reverse order; only the
// pointer is kept, so AServices must outlive this object.
TScopedSystemServices::TScopedSystemServices(ISystemServices& AServices) : FPrevious(g_services) {
  g_services = &AServices;
}
TScopedSystemServices::~TScopedSystemServices() { g_services = FPrevious; }

TManualTimerService& DefaultTimerService() {
  static TManualTimerService service;
  return service;
}

ITimerService& TimerService() { return g_timers ? *g_timers : DefaultTimerService(); }
void SetTimerService(ITimerService* AService) { g_timers = AService; }

namespace {
ICursorService* g_cursor = nullptr;
}  // namespace

TCountingCursorService& DefaultCursorService() {
  static TCountingCursorService service;
  return service;
}

ICursorService& CursorService() { return g_cursor ? *g_cursor : DefaultCursorService(); }

void SetCursorService(ICursorService* AService) { g_cursor = AService; }

ITimerService::TTimerId TManualTimerService::StartTimer(unsigned AIntervalMs,
                                                        std::function<void()> AOnTick) {
  TTimerId id = FNextId++;
  FTimers[id] = TTimer{AIntervalMs, SystemServices().TickCount(), std::move(AOnTick)};
  return id;
}

void TManualTimerService::StopTimer(TTimerId AId) { FTimers.erase(AId); }

void TManualTimerService::ProcessTimers() {
  // Due ids are gathered first, so callbacks that start or stop timers never change the map while
  // it is being walked.
  std::vector<TTimerId> due;
  uint64_t now = SystemServices().TickCount();
  for (auto& [id, timer] : FTimers)
    if (now - timer.Last >= timer.Interval) due.push_back(id);
  for (TTimerId id : due) {
    auto it = FTimers.find(id);
    if (it == FTimers.end()) continue;  // stopped by an earlier callback
    // Restarts the interval from now rather than from the due time, so a late call fires each
    // timer once instead of catching up.
    it->second.Last = now;
    auto callback = it->second.OnTick;  // the callback may stop its own timer
    callback();
  }
}

}  // namespace halvenk
