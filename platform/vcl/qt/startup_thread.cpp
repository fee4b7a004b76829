#include "platform/vcl/qt/startup_thread.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFontDatabase>
#include <QGuiApplication>
#include <cstddef>

namespace vcl {

namespace {

// The thread whose Qt platform is being made; touched on the main thread only.
StartupThread* starting = nullptr;

}  // namespace

StartupThread::StartupThread() {
  starting = this;
  // Qt calls its pre-routines in QCoreApplication's constructor, once the platform
  // integration, and with it Qt's font database, exists; Qt keeps them for the next one.
  [[maybe_unused]] static const bool registered =
      (qAddPreRoutine(&StartupThread::PlatformCreated), true);
  thread_ = std::thread([this] { Run(); });
  KeepOffThisCore();
}

StartupThread::~StartupThread() {
  Decide(Step::Stop);
  if (thread_.joinable())
    thread_.join();
  if (starting == this)
    starting = nullptr;
}

// A scheduler may queue a new thread on the core of the thread that made it, where it waits
// for the main thread or takes its place (virtual machines that pack their threads onto few
// cores do); the work is worth doing only beside the main thread.
void StartupThread::KeepOffThisCore() {
  if (sched_getaffinity(0, sizeof cores_, &cores_) != 0)
    return;
  const int core = sched_getcpu();
  if (core < 0 || CPU_COUNT(&cores_) < 2 || !CPU_ISSET(static_cast<std::size_t>(core), &cores_))
    return;
  cpu_set_t others = cores_;
  CPU_CLR(static_cast<std::size_t>(core), &others);
  keptOff_ = pthread_setaffinity_np(thread_.native_handle(), sizeof others, &others) == 0;
}

void StartupThread::PlatformCreated() {
  if (starting == nullptr)
    return;
  // Qt's font database is thread-safe, but a platform may make its font back end when
  // first asked, which is safe on the main thread alone; Qt's X11 and Wayland platforms
  // make it with themselves, and they alone have the screen-reader bridge.
  const QString platform = QGuiApplication::platformName();
  const bool desktop =
      platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
  starting->Decide(desktop ? Step::FillQtDatabase : Step::Stop);
}

void StartupThread::Run() {
  FcInit();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return step_ != Step::WaitForPlatform; });
  const bool desktop = step_ == Step::FillQtDatabase;
  const bool keptOff = keptOff_;
  lock.unlock();
  if (desktop)
    QFontDatabase::families();
  FontsDone();
  // Running now, the thread stays on its core; the threads it starts (Qt's D-Bus thread,
  // D-Bus's own launcher where there is no session bus yet) get every core.
  if (keptOff)
    pthread_setaffinity_np(pthread_self(), sizeof cores_, &cores_);
  // The application object exists by now, as Qt's connection to the bus wants.
  if (desktop)
    QDBusConnection::sessionBus();
}

void StartupThread::Decide(Step step) {
  {
    const std::lock_guard lock(mutex_);
    if (step_ != Step::WaitForPlatform)
      return;
    step_ = step;
  }
  changed_.notify_all();
}

void StartupThread::FontsDone() {
  {
    const std::lock_guard lock(mutex_);
    fontsDone_ = true;
  }
  changed_.notify_all();
}

void StartupThread::WaitForFonts() {
  Decide(Step::Stop);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return fontsDone_; });
  if (starting == this)
    starting = nullptr;
}

}  // namespace vcl
