#include "platform/ui/QtTimerService.h"

#include <QCoreApplication>
#include <QTimer>

#include "platform/ui/Application.h"

namespace halvenk {

TQtTimerService::TQtTimerService() = default;
TQtTimerService::~TQtTimerService() = default;

ITimerService::TimerId TQtTimerService::StartTimer(unsigned interval_ms,
                                                   std::function<void()> on_tick) {
  TimerId id = next_id_++;
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(int(interval_ms));
  QObject::connect(timer.get(), &QTimer::timeout, timer.get(), Handler(std::move(on_tick)));
  timer->start();
  timers_[id] = std::move(timer);
  return id;
}

void TQtTimerService::StopTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  // A timer may be stopped from its own tick: let the toolkit delete it after the tick.
  it->second->stop();
  it->second.release()->deleteLater();
  timers_.erase(it);
}

namespace {
TQtTimerService* g_installed = nullptr;

void Uninstall() {
  SetTimerService(nullptr);
  delete g_installed;
  g_installed = nullptr;
}
}  // namespace

void TQtTimerService::Install() {
  if (g_installed) return;
  g_installed = new TQtTimerService();
  SetTimerService(g_installed);
  qAddPostRoutine(&Uninstall);
}

}  // namespace halvenk
