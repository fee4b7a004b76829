// Preloaded by bench/run into the bare window: from the program's start, a second thread
// that only computes for 60 ms, about as long as a start takes here, with no memory
// traffic and no system calls but the clock's. Like the wizard's startup thread it begins
// on another core than the main thread's. Where the machine has a core to spare, the
// window's first paint does not move; where it moves, a second thread's work (the wizard's
// startup thread) is paid for on the main thread's path.
#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <cstddef>
#include <thread>

namespace {

void Compute() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
  volatile unsigned long sum = 0;
  while (std::chrono::steady_clock::now() < end) {
    for (unsigned long i = 0; i < 10000; ++i)
      sum = sum + i;
  }
}

bool Start() {
  std::thread thread(Compute);
  cpu_set_t cores;
  const int core = sched_getcpu();
  if (sched_getaffinity(0, sizeof cores, &cores) == 0 && core >= 0 && CPU_COUNT(&cores) > 1) {
    CPU_CLR(static_cast<std::size_t>(core), &cores);
    pthread_setaffinity_np(thread.native_handle(), sizeof cores, &cores);
  }
  thread.detach();
  return true;
}

// Made when the library is loaded, before the program's main.
const bool started = Start();

}  // namespace
