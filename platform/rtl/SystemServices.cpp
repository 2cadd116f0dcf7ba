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

const passwd* CurrentAccount() {
  static thread_local passwd entry;
  static thread_local std::vector<char> buffer(16384);
  passwd* result = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) != 0) return nullptr;
  return result;
}
}  // namespace

ISystemServices& SystemServices() { return g_services ? *g_services : RealServices(); }
void SetSystemServices(ISystemServices* services) { g_services = services; }

TDateTime TRealSystemServices::Now() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local;
  localtime_r(&ts.tv_sec, &local);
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
  if (const char* user = getenv("USER")) return FromUtf8(user);
  return UString();
}

UString TRealSystemServices::UserDisplayName() {
  if (const passwd* pw = CurrentAccount(); pw && pw->pw_gecos) {
    std::string gecos = pw->pw_gecos;
    std::string full = gecos.substr(0, gecos.find(','));
    if (!full.empty()) return FromUtf8(full);
  }
  return UserLogonName();
}

TScopedSystemServices::TScopedSystemServices(ISystemServices& services) : previous_(g_services) {
  g_services = &services;
}
TScopedSystemServices::~TScopedSystemServices() { g_services = previous_; }

TManualTimerService& DefaultTimerService() {
  static TManualTimerService service;
  return service;
}

ITimerService& TimerService() { return g_timers ? *g_timers : DefaultTimerService(); }
void SetTimerService(ITimerService* service) { g_timers = service; }

namespace {
ICursorService* g_cursor = nullptr;
}  // namespace

TCountingCursorService& DefaultCursorService() {
  static TCountingCursorService service;
  return service;
}

ICursorService& CursorService() { return g_cursor ? *g_cursor : DefaultCursorService(); }

void SetCursorService(ICursorService* service) { g_cursor = service; }

ITimerService::TimerId TManualTimerService::StartTimer(unsigned interval_ms,
                                                       std::function<void()> on_tick) {
  TimerId id = next_id_++;
  timers_[id] = Timer{interval_ms, SystemServices().TickCount(), std::move(on_tick)};
  return id;
}

void TManualTimerService::StopTimer(TimerId id) { timers_.erase(id); }

void TManualTimerService::ProcessTimers() {
  std::vector<TimerId> due;
  uint64_t now = SystemServices().TickCount();
  for (auto& [id, timer] : timers_)
    if (now - timer.last >= timer.interval) due.push_back(id);
  for (TimerId id : due) {
    auto it = timers_.find(id);
    if (it == timers_.end()) continue;  // stopped by an earlier callback
    it->second.last = now;
    auto callback = it->second.on_tick;  // the callback may stop its own timer
    callback();
  }
}

}  // namespace halvenk
