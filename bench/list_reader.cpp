// What another program sees when it reads the list while the wizard's writer writes it.
// A child process writes a long and a short list in turn with the writer itself; this
// process reads the list over and over and sorts what it read. Usage:
//   mux_list_reader replace|links [none|flock|fcntl] [seconds]
// replace: the list has one name, so it is replaced; links: it has a second name (a hard
// link), so it is written in place. The third word is the advisory lock the reader takes,
// shared, for each read.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/mux_list.h"
#include "platform/rtl/exception.h"

namespace {

mux::ChannelPaths ListOf(const std::string& stem) {
  mux::ChannelPaths paths;
  for (std::size_t i = 0; i < paths.size(); ++i)
    paths[i] = "/srv/audio/" + stem + "/take-" + std::to_string(i + 1) + ".wav";
  return paths;
}

std::string BytesOf(const mux::ChannelPaths& paths) {
  std::string bytes;
  for (const auto& path : paths)
    bytes += path + "\r\n";
  return bytes;
}

// Writes the two lists in turn until killed; a write refused by the reader's lock is
// counted and tried again with the next turn.
[[noreturn]] void Write(const std::string& list, const mux::ChannelPaths& longer,
                        const mux::ChannelPaths& shorter, int report) {
  long written = 0, refused = 0;
  // Held back and looked for between writes, so that no write is cut off.
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  sigprocmask(SIG_BLOCK, &term, nullptr);
  for (bool shortTurn = true;; shortTurn = !shortTurn) {
    try {
      mux::WriteMuxList(list, shortTurn ? shorter : longer);
      ++written;
    } catch (const rtl::Exception&) {
      ++refused;
    }
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGTERM))
      break;
  }
  const std::string line = std::to_string(written) + " " + std::to_string(refused) + "\n";
  [[maybe_unused]] ssize_t ignored = ::write(report, line.data(), line.size());
  std::_Exit(0);
}

enum class Lock { None, Flock, Fcntl };

std::string ReadWhole(const std::string& path, Lock lock) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return "(missing)";
  if (lock == Lock::Flock) {
    ::flock(fd, LOCK_SH);
  } else if (lock == Lock::Fcntl) {
    struct flock whole {};
    whole.l_type = F_RDLCK;
    whole.l_whence = SEEK_SET;  // from the start to the end, however long
    ::fcntl(fd, F_OFD_SETLKW, &whole);
  }
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);  // drops the lock
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string way = argc > 1 ? argv[1] : "";
  const std::string lockName = argc > 2 ? argv[2] : "none";
  const int seconds = argc > 3 ? std::atoi(argv[3]) : 10;
  if ((way != "replace" && way != "links") ||
      (lockName != "none" && lockName != "flock" && lockName != "fcntl") || seconds <= 0) {
    std::fprintf(stderr, "usage: %s replace|links [none|flock|fcntl] [seconds]\n", argv[0]);
    return 2;
  }
  const Lock lock = lockName == "flock"   ? Lock::Flock
                    : lockName == "fcntl" ? Lock::Fcntl
                                          : Lock::None;

  const auto folder =
      std::filesystem::temp_directory_path() / ("mux-list-reader-" + std::to_string(::getpid()));
  std::filesystem::create_directory(folder);
  const std::string list = folder / "list.mux";
  const auto longer = ListOf("a-rather-longer-folder-name-for-the-first-list");
  const auto shorter = ListOf("short");
  const std::string longBytes = BytesOf(longer), shortBytes = BytesOf(shorter);
  mux::WriteMuxList(list, longer);
  if (way == "links")
    std::filesystem::create_hard_link(list, folder / "second-name.mux");

  int report[2];
  if (::pipe(report) != 0)
    return 1;
  const pid_t writer = ::fork();
  if (writer == 0)
    Write(list, longer, shorter, report[1]);

  long reads = 0, whole = 0, newOverOldTail = 0, otherMix = 0, empty = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    const std::string bytes = ReadWhole(list, lock);
    ++reads;
    if (bytes == longBytes || bytes == shortBytes)
      ++whole;
    else if (bytes.empty())
      ++empty;
    else if (bytes == shortBytes + longBytes.substr(shortBytes.size()))
      ++newOverOldTail;
    else
      ++otherMix;
  }
  ::kill(writer, SIGTERM);
  char line[64] = {};
  [[maybe_unused]] ssize_t got = ::read(report[0], line, sizeof line - 1);
  ::waitpid(writer, nullptr, 0);
  long written = 0, refused = 0;
  std::sscanf(line, "%ld %ld", &written, &refused);
  std::filesystem::remove_all(folder);

  std::printf(
      "%s, lock %s, %d s: %ld reads: %ld whole lists, %ld the short list over the "
      "long one's tail, %ld other mixes, %ld empty; %ld writes, %ld refused by the lock\n",
      way.c_str(), lockName.c_str(), seconds, reads, whole, newOverOldTail, otherMix, empty,
      written, refused);
  return 0;
}
