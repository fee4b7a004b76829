// Preloaded by bench/run into the bare window: from the program's start, a second thread
// that only computes for 60 ms, about as long as a start takes here, with no memory
// traffic and no system calls but the clock's. Where the machine has a core to spare, the
// window's first paint does not move; where it moves, a second thread's work (the wizard's
// font thread) is paid for on the main thread's path.
#include <chrono>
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

// Made when the library is loaded, before the program's main.
const bool started = (std::thread(Compute).detach(), true);

}  // namespace
