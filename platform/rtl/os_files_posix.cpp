// The runtime layer's calls into a POSIX system: the file calls under the output policy.
// The walk of a path is in path_walk_posix.cpp, full-path expansion in full_path_posix.cpp.
#include "platform/rtl/os_files_posix.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <random>
#include <string>
#include <utility>

#include "platform/rtl/io_error_text.h"
#include "platform/rtl/path_walk_posix.h"
#include "platform/rtl/posix_calls.h"

namespace rtl {

// ---- File calls

namespace {

using posix::Fd;
using posix::LastCode;
using posix::Retried;

// 0 when the call succeeded, else the failure code of errno.
int Checked(int result) {
  return result >= 0 ? 0 : LastCode();
}

int Descriptor(FileId id) {
  return static_cast<int>(id);
}

std::string ProcPath(FileId id) {
  return "/proc/self/fd/" + std::to_string(id);
}

FileType TypeOf(mode_t mode) {
  if (S_ISREG(mode))
    return FileType::Regular;
  if (S_ISDIR(mode))
    return FileType::Directory;
  if (S_ISLNK(mode))
    return FileType::Symlink;
  if (S_ISCHR(mode))
    return FileType::CharDevice;
  if (S_ISFIFO(mode))
    return FileType::Pipe;
  return FileType::Other;
}

void Describe(const struct stat& info, FileFacts& facts) {
  facts.type = TypeOf(info.st_mode);
  facts.mode = info.st_mode & 07777;
  facts.owner = info.st_uid;
  facts.group = info.st_gid;
  facts.links = static_cast<unsigned>(info.st_nlink);
  facts.size = static_cast<std::uint64_t>(info.st_size);
}

// ---- The open file

// Takes both kinds of advisory lock, so that a writer using either one is kept out. The
// record lock belongs to the open file, as the flock does: on network file systems, where
// flock is carried out as a record lock, the two must not count as rival owners.
int LockExclusively(int fd) {
  if (Retried([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) != 0) {
    return errno == EWOULDBLOCK ? kSharingViolation : LastCode();
  }
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  if (Retried([&] { return ::fcntl(fd, F_OFD_SETLK, &range); }) != 0) {
    return errno == EACCES || errno == EAGAIN ? kSharingViolation : LastCode();
  }
  return 0;
}

// Short, whatever the length of the folder's path: every call names it by its folder.
std::string TemporaryName() {
  static std::minstd_rand random(static_cast<unsigned>(::getpid()) ^
                                 static_cast<unsigned>(std::time(nullptr)));
  return ".vessiro-mux-" + std::to_string(random()) + ".tmp";
}

// A folder that takes no new file from this user; the file in it may still be writable.
bool IsRefusal(int error) {
  return error == EACCES || error == EPERM;
}

// Writing to a pipe whose reader has gone must fail with EPIPE, not end the process: the
// signal is held back while writing and a signal caused by that write is taken away again.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipeOnly_);
    sigaddset(&pipeOnly_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeOnly_, &previous_);
  }
  ~SigpipeHeld() {
    if (!alreadyPending_) {
      const timespec noWait{};
      while (sigtimedwait(&pipeOnly_, nullptr, &noWait) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipeOnly_{};
  sigset_t previous_{};
  bool alreadyPending_ = false;
};

// The file at the place, opened with these flags; a place without a name is the file its
// folder descriptor holds, reached through its own link in /proc.
int OpenAt(const Place& place, int flags, mode_t mode = 0) {
  if (place.name.empty()) {
    return Retried(
        [&] { return ::open(ProcPath(place.folder).c_str(), flags & ~O_NOFOLLOW, mode); });
  }
  return Retried(
      [&] { return ::openat(Descriptor(place.folder), place.name.c_str(), flags, mode); });
}

// The same regular file again, for reading and writing: writing in place saves the bytes
// it overwrites. A file this user may not read stays open for writing only.
int OpenForReadingToo(Fd& fd) {
  struct stat info {};
  if (Retried([&] { return ::fstat(fd.Get(), &info); }) != 0)
    return LastCode();
  if (!S_ISREG(info.st_mode))
    return 0;
  const int both =
      Retried([&] { return ::open(ProcPath(fd.Get()).c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC); });
  if (both < 0)
    return errno == EACCES ? 0 : LastCode();
  fd = Fd(both);
  return 0;
}

}  // namespace

int PosixFiles::Resolve(const std::string& path, Place& place) {
  return posix::WalkPath(path, place);
}

int PosixFiles::Inspect(const Place& place, FileFacts& facts) {
  struct stat info {};
  const int result = place.name.empty()
                         ? Retried([&] { return ::fstat(Descriptor(place.folder), &info); })
                         : Retried([&] {
                             return ::fstatat(Descriptor(place.folder), place.name.c_str(), &info,
                                              AT_SYMLINK_NOFOLLOW);
                           });
  if (result != 0) {
    if (errno != ENOENT)
      return LastCode();
    facts = FileFacts{};
    return 0;
  }
  Describe(info, facts);
  return 0;
}

int PosixFiles::OpenExisting(const Place& place, FileId& id) {
  // Non-blocking only for the open: a FIFO without a reader, or a serial line without a
  // carrier, fails or opens at once instead of hanging the window. Write-only first, since
  // opening a FIFO for reading would make this process its reader.
  Fd opened(OpenAt(place, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
  if (opened.Get() < 0)
    return LastCode();
  if (const int code = OpenForReadingToo(opened); code != 0)
    return code;
  const int flags = Retried([&] { return ::fcntl(opened.Get(), F_GETFL); });
  if (flags < 0 ||
      Retried([&] { return ::fcntl(opened.Get(), F_SETFL, flags & ~O_NONBLOCK); }) != 0)
    return LastCode();
  id = opened.Release();
  return 0;
}

int PosixFiles::CreateNew(const Place& place, FileId& id) {
  const int fd = OpenAt(place, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0)
    return LastCode();
  id = fd;
  return 0;
}

int PosixFiles::Facts(FileId id, FileFacts& facts) {
  struct stat info {};
  if (Retried([&] { return ::fstat(Descriptor(id), &info); }) != 0)
    return LastCode();
  Describe(info, facts);
  return 0;
}

int PosixFiles::Lock(FileId id) {
  return LockExclusively(Descriptor(id));
}

int PosixFiles::CreateTemporary(const Place& target, unsigned mode, Temporary& temporary) {
  // Reached through a link of /proc: there is no folder to put a file beside it.
  if (target.name.empty())
    return kRefused;
  const int folder = Descriptor(target.folder);
  if (unnamedTemporaries_) {
    // No name until the content is complete: a crash before then leaves nothing behind.
    const int fd =
        Retried([&] { return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode); });
    if (fd >= 0) {
      temporary = Temporary{fd, {}};
      return 0;
    }
    // File systems without unnamed files say so in one of these ways.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
      return IsRefusal(errno) ? kRefused : LastCode();
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryName();
    const int fd = Retried([&] {
      return ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    });
    if (fd >= 0) {
      temporary = Temporary{fd, std::move(name)};
      return 0;
    }
    if (errno != EEXIST)
      break;
  }
  return IsRefusal(errno) ? kRefused : LastCode();
}

int PosixFiles::Name(Temporary& temporary, const Place& target) {
  if (!temporary.name.empty())
    return 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryName();
    // Through /proc, which needs no privilege (unlike AT_EMPTY_PATH).
    if (Retried([&] {
          return ::linkat(AT_FDCWD, ProcPath(temporary.id).c_str(), Descriptor(target.folder),
                          name.c_str(), AT_SYMLINK_FOLLOW);
        }) == 0) {
      temporary.name = std::move(name);
      return 0;
    }
    if (errno != EEXIST)
      break;
  }
  return LastCode();
}

int PosixFiles::SetOwner(FileId id, unsigned owner, unsigned group) {
  if (Retried([&] { return ::fchown(Descriptor(id), owner, group); }) == 0)
    return 0;
  // Not permitted, or an owner this system cannot give (outside a user namespace's map).
  return errno == EPERM || errno == EINVAL ? kRefused : LastCode();
}

int PosixFiles::SetMode(FileId id, unsigned mode) {
  return Checked(Retried([&] { return ::fchmod(Descriptor(id), mode); }));
}

int PosixFiles::Write(FileId id, std::string_view data) {
  const SigpipeHeld held;
  while (!data.empty()) {
    const ssize_t written =
        Retried([&] { return ::write(Descriptor(id), data.data(), data.size()); });
    if (written < 0)
      return LastCode();
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int PosixFiles::WriteAt(FileId id, std::uint64_t offset, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = Retried([&] {
      return ::pwrite(Descriptor(id), data.data(), data.size(), static_cast<off_t>(offset));
    });
    if (written < 0)
      return LastCode();
    data.remove_prefix(static_cast<std::size_t>(written));
    offset += static_cast<std::uint64_t>(written);
  }
  return 0;
}

int PosixFiles::ReadAt(FileId id, std::uint64_t offset, std::size_t size, std::string& data) {
  data.assign(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = Retried([&] {
      return ::pread(Descriptor(id), data.data() + got, size - got,
                     static_cast<off_t>(offset + got));
    });
    if (n < 0) {
      // Opened for writing only: the file grants no reading to this user.
      return errno == EBADF ? kAccessDenied : LastCode();
    }
    if (n == 0)
      break;
    got += static_cast<std::size_t>(n);
  }
  data.resize(got);
  return 0;
}

int PosixFiles::Allocate(FileId id, std::uint64_t size) {
  if (size == 0)
    return 0;
  if (Retried([&] {
        return ::fallocate(Descriptor(id), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
      }) == 0)
    return 0;
  // A file system that cannot reserve space: the write itself reports a full disk.
  return errno == EOPNOTSUPP ? 0 : LastCode();
}

int PosixFiles::SetLength(FileId id, std::uint64_t size) {
  return Checked(Retried([&] { return ::ftruncate(Descriptor(id), static_cast<off_t>(size)); }));
}

int PosixFiles::Flush(FileId id) {
  return Checked(Retried([&] { return ::fsync(Descriptor(id)); }));
}

int PosixFiles::Close(FileId id) {
  // On Linux the descriptor is gone even when close reports EINTR: never repeated.
  return ::close(Descriptor(id)) == 0 || errno == EINTR ? 0 : LastCode();
}

int PosixFiles::Replace(const std::string& temporary, const Place& target, FileId&) {
  const int folder = Descriptor(target.folder);
  if (Retried([&] { return ::renameat(folder, temporary.c_str(), folder, target.name.c_str()); }) !=
      0)
    return errno == EBUSY || errno == EXDEV ? kRefused : LastCode();
  // Makes the rename itself durable; the file is complete either way.
  const Fd synced(
      Retried([&] { return ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
  if (synced.Get() >= 0)
    Retried([&] { return ::fsync(synced.Get()); });
  return 0;
}

int PosixFiles::Remove(const Place& place) {
  return Checked(
      Retried([&] { return ::unlinkat(Descriptor(place.folder), place.name.c_str(), 0); }));
}

OsFiles& SystemFiles() {
  static PosixFiles files;
  return files;
}

}  // namespace rtl
