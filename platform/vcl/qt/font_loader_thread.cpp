#include "platform/vcl/qt/font_loader_thread.h"

#include <fontconfig/fontconfig.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

namespace vcl {

namespace {

// The thread whose Qt platform is being made; touched on the main thread only.
FontLoaderThread* loading = nullptr;

}  // namespace

FontLoaderThread::FontLoaderThread() {
  loading = this;
  // Qt calls its pre-routines in QCoreApplication's constructor, once the platform
  // integration, and with it Qt's font database, exists; Qt keeps them for the next one.
  [[maybe_unused]] static const bool registered =
      (qAddPreRoutine(&FontLoaderThread::PlatformCreated), true);
  thread_ = std::thread([this] { Run(); });
}

FontLoaderThread::~FontLoaderThread() {
  Finish();
}

void FontLoaderThread::PlatformCreated() {
  if (loading == nullptr)
    return;
  // Qt's font database is thread-safe, but a platform may make its font back end when
  // first asked, which is safe on the main thread alone; Qt's X11 and Wayland platforms
  // make it with themselves.
  const QString platform = QGuiApplication::platformName();
  const bool madeWithPlatform =
      platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
  loading->Decide(madeWithPlatform ? Step::FillQtDatabase : Step::Stop);
}

void FontLoaderThread::Run() {
  FcInit();
  std::unique_lock lock(mutex_);
  decided_.wait(lock, [this] { return step_ != Step::WaitForPlatform; });
  const bool fill = step_ == Step::FillQtDatabase;
  lock.unlock();
  if (fill)
    QFontDatabase::families();
}

void FontLoaderThread::Decide(Step step) {
  {
    const std::lock_guard lock(mutex_);
    if (step_ != Step::WaitForPlatform)
      return;
    step_ = step;
  }
  decided_.notify_one();
}

void FontLoaderThread::Finish() {
  Decide(Step::Stop);
  if (thread_.joinable())
    thread_.join();
  if (loading == this)
    loading = nullptr;
}

}  // namespace vcl
