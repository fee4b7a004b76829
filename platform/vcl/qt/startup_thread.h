#pragma once

#include <sched.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace vcl {

// Does the parts of Qt's start that need neither the main thread nor the window on a
// thread of its own, while the main thread connects to the display: the system's font
// configuration (fontconfig's FcInit, a third of a stock Qt window's start), Qt's font
// database, and the session bus connection that Qt's screen-reader bridge waits for
// first. Each is read as ever, from the user's own configuration; only the thread that
// reads it changes. One at a time, made on the main thread before Qt's application object.
class StartupThread {
 public:
  StartupThread();
  // Waits for the thread.
  ~StartupThread();
  StartupThread(const StartupThread&) = delete;
  StartupThread& operator=(const StartupThread&) = delete;

  // Returns once Qt's font database is filled: call it after Qt's application object is
  // made and before the first font is used, so that the main thread never reads the font
  // configuration a second time beside it.
  void WaitForFonts();

 private:
  enum class Step { WaitForPlatform, FillQtDatabase, Stop };

  static void PlatformCreated();
  void KeepOffThisCore();
  void Run();
  void Decide(Step step);
  void FontsDone();

  std::mutex mutex_;
  std::condition_variable changed_;
  Step step_ = Step::WaitForPlatform;
  bool fontsDone_ = false;
  // The cores the process may use, given back to the thread before it starts Qt's threads;
  // set before the platform's step is decided, read after.
  cpu_set_t cores_{};
  bool keptOff_ = false;
  std::thread thread_;
};

}  // namespace vcl
