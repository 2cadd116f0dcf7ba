/*
 * Runs each timer as a toolkit timer owned by the service, under an id counted up from 1.
 * StopTimer hands the timer to the toolkit for deletion. The service, with its remaining timers,
 * goes when the application object does.
 */
#include "platform/ui/QtTimerService.h"

#include <QCoreApplication>
#include <QTimer>

#include "platform/ui/Application.h"

namespace halvenk {

TQtTimerService::TQtTimerService() = default;
TQtTimerService::~TQtTimerService() = default;

ITimerService::TTimerId TQtTimerService::StartTimer(unsigned AIntervalMs,
                                                    std::function<void()> AOnTick) {
  TTimerId id = FNextId++;
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(int(AIntervalMs));
  // The timer is the connection's context, so the tick stops with the timer.
  QObject::connect(timer.get(), &QTimer::timeout, timer.get(), Handler(std::move(AOnTick)));
  timer->start();
  FTimers[id] = std::move(timer);
  return id;
}

void TQtTimerService::StopTimer(TTimerId AId) {
  auto it = FTimers.find(AId);
  // An unknown or already stopped id is ignored.
  if (it == FTimers.end()) return;
  // A timer may be stopped from its own tick: let the toolkit delete it after the tick.
  it->second->stop();
  it->second.release()->deleteLater();
  FTimers.erase(it);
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
