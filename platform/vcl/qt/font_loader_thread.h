#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace vcl {

// Reads the system's font configuration (fontconfig's FcInit, a third of a start's work) and
// then fills Qt's font database on a thread of its own, while the main thread loads Qt's
// platform and connects to the display. The configuration is the user's as ever; only the
// thread that reads it changes. One at a time, made on the main thread before Qt's
// application object.
class FontLoaderThread {
 public:
  FontLoaderThread();
  // Waits for the thread.
  ~FontLoaderThread();
  FontLoaderThread(const FontLoaderThread&) = delete;
  FontLoaderThread& operator=(const FontLoaderThread&) = delete;

  // Returns once the thread is done: call it after Qt's application object is made and
  // before the first font is used, so that the main thread never reads the configuration
  // a second time beside it.
  void Finish();

 private:
  enum class Step { WaitForPlatform, FillQtDatabase, Stop };

  static void PlatformCreated();
  void Run();
  void Decide(Step step);

  std::mutex mutex_;
  std::condition_variable decided_;
  Step step_ = Step::WaitForPlatform;
  std::thread thread_;
};

}  // namespace vcl
