// Times a Qt program from outside, through the X server, so that the program under test
// carries no switch or code for being measured.
//
//   mux_paint_probe start [--close] [--log FILE] PROGRAM [ARG...]
//     Starts PROGRAM and prints the milliseconds until its first window is painted (also
//     appended to FILE). Then kills it, or with --close asks the window to close, waits
//     for the program to end and exits with its status.
//   mux_paint_probe session FOLDER WIZARD
//     Starts the wizard in FOLDER, times a click on the left front square until the WAV
//     chooser is painted (twice), chooses six WAV files and a list file, and times a click
//     on OK until the program has exited; checks the six-line list file.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "x_session.h"

extern char** environ;

namespace {

using Clock = XSession::Clock;
using namespace std::chrono_literals;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

class Child {
 public:
  explicit Child(std::vector<char*> argv) {
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      throw std::runtime_error(std::string("cannot start ") + argv[0]);
    }
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Polls rather than blocks so that a hung program cannot hang the benchmark; the
  // 50-microsecond step is far below what is measured.
  int WaitForExit(Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        throw std::runtime_error("the program did not end");
      }
      std::this_thread::sleep_for(50us);
    }
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = 0;
};

int Start(std::vector<char*> args) {
  bool close = false;
  std::string log;
  while (!args.empty() && std::string(args.front()).starts_with("--")) {
    const std::string option = args.front();
    args.erase(args.begin());
    if (option == "--close") {
      close = true;
    } else if (option == "--log" && !args.empty()) {
      log = args.front();
      args.erase(args.begin());
    } else {
      throw std::runtime_error("unknown option " + option);
    }
  }
  if (args.empty()) {
    throw std::runtime_error("no program given");
  }
  XSession x;
  x.Arm();
  const auto started = Clock::now();
  Child child(args);
  Clock::time_point painted;
  const Window window = x.WaitForPaint(20s, &painted);
  const double ms = Milliseconds(painted - started);
  std::printf("first-paint-ms %.1f\n", ms);
  if (!log.empty()) {
    std::ofstream(log, std::ios::app) << ms << '\n';
  }
  if (!close) {
    return 0;
  }
  x.RequestClose(window);
  return child.WaitForExit(10s);
}

// Places on the window, in the layout's pixels at the design density.
struct Spot {
  int x, y;
};
constexpr Spot kSquares[] = {{24, 40}, {88, 40}, {152, 40}, {24, 168}, {152, 168}, {88, 104}};
constexpr const char* kWavNames[] = {"lf.wav", "cf.wav", "rf.wav", "ls.wav", "rs.wav", "lfe.wav"};
constexpr Spot kSaveAs{220, 176};
constexpr Spot kOK{480, 212};
constexpr int kDesignWidth = 593;

// Types a path into the open chooser's name box and accepts it. The name box's completion
// list is filled in the background: when it is showing, it takes the first Return, and it
// can show up after the chooser has closed, where it would swallow the next click.
void Choose(XSession& x, Window chooser, const std::string& path) {
  x.WaitForFocus(chooser, 5s);
  x.Key("a", true);
  x.Type(path);
  for (int attempt = 1;; ++attempt) {
    x.Key("Return");
    try {
      x.WaitForUnmap(chooser, 1s);
      break;
    } catch (const std::runtime_error&) {
      if (attempt == 3)
        throw;
    }
  }
  if (const Window popup = x.WaitForPopup(500ms); popup != None) {
    x.Key("Escape");
    x.WaitForUnmap(popup, 5s);
  }
}

// Runs the wizard through two timed chooser openings and one whole road to OK.
int Drive(const std::string& folder, const std::string& listPath, char* wizard, std::string& step) {
  XSession x;
  x.Arm();
  Child child({wizard});
  Clock::time_point painted;
  const Window main = x.WaitForPaint(20s, &painted);
  const double scale = x.Width(main) / static_cast<double>(kDesignWidth);
  const XSession::Point origin = x.Origin(main);
  auto at = [&](Spot s) {
    return XSession::Point{origin.x + static_cast<int>(std::lround(s.x * scale)),
                           origin.y + static_cast<int>(std::lround(s.y * scale))};
  };

  for (const char* which : {"first", "second"}) {
    step = std::string("chooser, ") + which + " time";
    x.Arm();
    const auto clicked = Clock::now();
    x.Click(at(kSquares[0]));
    const Window chooser = x.WaitForPaint(10s, &painted);
    std::printf("chooser-%s-ms %.1f\n", which, Milliseconds(painted - clicked));
    x.WaitForFocus(chooser, 5s);
    x.Key("Escape");
    x.WaitForUnmap(chooser, 5s);
  }

  for (size_t i = 0; i < std::size(kSquares); ++i) {
    step = std::string("choosing ") + kWavNames[i];
    x.Arm();
    x.Click(at(kSquares[i]));
    Choose(x, x.WaitForPaint(10s, &painted), folder + "/" + kWavNames[i]);
  }
  step = "choosing the list file";
  x.Arm();
  x.Click(at(kSaveAs));
  Choose(x, x.WaitForPaint(10s, &painted), listPath);

  step = "OK";
  const auto clicked = Clock::now();
  x.Click(at(kOK));
  const int status = child.WaitForExit(5s);
  std::printf("ok-to-exit-ms %.1f\n", Milliseconds(Clock::now() - clicked));

  std::ifstream list(listPath, std::ios::binary);
  std::string line;
  int lines = 0;
  while (std::getline(list, line)) {
    if (line.empty() || line.back() != '\r') {
      throw std::runtime_error("the list file has a line not ended by CR LF");
    }
    ++lines;
  }
  if (status != 0 || lines != 6) {
    throw std::runtime_error("the wizard ended with status " + std::to_string(status) +
                             " and a list of " + std::to_string(lines) + " lines");
  }
  return 0;
}

int Session(const std::string& folder, char* wizard) {
  if (chdir(folder.c_str()) != 0) {
    throw std::runtime_error("cannot enter " + folder);
  }
  for (const char* name : kWavNames) {
    std::ofstream(folder + "/" + name) << "RIFF";
  }
  const std::string listPath = folder + "/out.mux";
  std::remove(listPath.c_str());

  std::string step = "start";
  try {
    return Drive(folder, listPath, wizard, step);
  } catch (const std::exception& e) {
    throw std::runtime_error(step + ": " + e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv + 1, argv + argc);
  try {
    if (args.size() >= 2 && std::string(args[0]) == "start") {
      return Start({args.begin() + 1, args.end()});
    }
    if (args.size() == 3 && std::string(args[0]) == "session") {
      return Session(args[1], args[2]);
    }
    std::cerr << "usage: mux_paint_probe start [--close] [--log FILE] PROGRAM [ARG...]\n"
                 "       mux_paint_probe session FOLDER WIZARD\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "mux_paint_probe: " << e.what() << '\n';
    return 1;
  }
}
