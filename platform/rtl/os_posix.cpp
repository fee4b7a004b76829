// The runtime layer's calls into a POSIX system: full-path expansion and output targets.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/current_folder.h"
#include "platform/rtl/full_path.h"
#include "platform/rtl/io_error_text.h"
#include "platform/rtl/os_output.h"

namespace rtl {

// ---- Failure codes

namespace {

// Every OS error that output can meet, mapped onto the runtime's failure codes.
int CodeOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return kAccessDenied;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case EWOULDBLOCK:  // a lock held by another process
    case ETXTBSY:
      return kSharingViolation;
    case EPIPE:
      return kBrokenPipe;
    case ENXIO:  // a FIFO that nobody reads
      return kPipeNotConnected;
    case EFBIG:
      return kFileTooLarge;
    case EIO:
      return kDeviceIoError;
    default:
      return kGeneralFailure;
  }
}

int LastCode() {
  return CodeOf(errno);
}

}  // namespace

// ---- Full-path expansion

namespace {

std::optional<std::string> CurrentDir() {
  std::vector<char> buffer(4096);
  if (::getcwd(buffer.data(), buffer.size()) == nullptr)
    return std::nullopt;
  return std::string(buffer.data());
}

// Folds "." and ".." segments and repeated slashes of an absolute path.
std::string FoldAbsolute(std::string_view path) {
  std::vector<std::string_view> segments;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (segment.empty() || segment == ".")
      continue;
    if (segment == "..") {
      if (!segments.empty())
        segments.pop_back();  // never above the root
      continue;
    }
    segments.push_back(segment);
  }
  if (segments.empty())
    return "/";
  std::string result;
  for (std::string_view segment : segments) {
    result += '/';
    result += segment;
  }
  return result;
}

bool IsRooted(std::string_view path) {
  return !path.empty() && path.front() == '/';
}

}  // namespace

std::optional<std::string> FullPathName(std::string_view path, std::string_view base) {
  if (path.empty())
    return std::nullopt;
  std::string joined(path);
  if (!IsRooted(path))
    joined = std::string(base) + "/" + joined;
  std::string folded = FoldAbsolute(joined);
  if (folded.size() > kMaxPathLength)
    return std::nullopt;
  return folded;
}

std::optional<std::string> FullPathName(std::string_view path) {
  if (IsRooted(path))
    return FullPathName(path, "/");
  const auto current = CurrentDir();
  if (!current)
    return std::nullopt;
  return FullPathName(path, *current);
}

// ---- Output targets

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  if (slash == 0)
    return "/";
  return path.substr(0, slash);
}

// Where writing to the path really lands: a symbolic link is replaced by the file that it
// points to, so that renaming over it keeps the link. Fails with a code, or gives the path.
int FollowLinks(const std::string& path, std::string& target) {
  target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0)
      return errno == ENOENT ? 0 : LastCode();
    if (!S_ISLNK(info.st_mode))
      return 0;
    std::vector<char> buffer(static_cast<std::size_t>(PATH_MAX));
    const ssize_t length = ::readlink(target.c_str(), buffer.data(), buffer.size());
    if (length < 0)
      return LastCode();
    std::string link(buffer.data(), static_cast<std::size_t>(length));
    target = IsRooted(link) ? link : FolderOf(target) + "/" + link;
  }
  return CodeOf(ELOOP);
}

// Takes both kinds of advisory lock, so that a writer using either one is kept out. The
// record lock belongs to the open file, as the flock does: on network file systems, where
// flock is carried out as a record lock, the two must not count as rival owners.
int LockExclusively(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    return errno == EWOULDBLOCK ? kSharingViolation : LastCode();
  }
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
    return errno == EACCES || errno == EAGAIN ? kSharingViolation : LastCode();
  }
  return 0;
}

// Creates a new, empty file with an unused name in the folder.
int CreateTemporary(const std::string& folder, mode_t mode, int& fd, std::string& path) {
  static std::minstd_rand random(static_cast<unsigned>(::getpid()) ^
                                 static_cast<unsigned>(std::time(nullptr)));
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = folder + "/.vessiro-mux-" + std::to_string(random()) + ".tmp";
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0)
      return 0;
    if (errno != EEXIST)
      break;
  }
  path.clear();
  return LastCode();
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

}  // namespace

struct OsOutput::State {
  OutputKind kind = OutputKind::DiskFile;
  int fd = -1;              // where the bytes go
  int existingFd = -1;      // the existing list file, locked while we write
  std::string target;       // the file that Commit() replaces
  std::string temporary;    // set while an uncommitted temporary file exists
  mode_t existingMode = 0;  // permission bits to carry over
  uid_t owner = 0;
  gid_t group = 0;
  nlink_t existingLinks = 1;

  int OpenDiskFile(bool exists);
  int WriteInPlace();
  int OpenWithoutWaiting(OutputKind opened);
};

OsOutput::OsOutput() : state_(std::make_unique<State>()) {}

OsOutput::~OsOutput() {
  Release();
}

OutputKind OsOutput::Kind() const {
  return state_->kind;
}

int OsOutput::Open(const std::string& path) {
  Release();
  State& s = *state_;
  if (const int code = FollowLinks(path, s.target); code != 0)
    return code;

  struct stat info {};
  if (::stat(s.target.c_str(), &info) != 0) {
    if (errno != ENOENT)
      return LastCode();
    return s.OpenDiskFile(false);
  }
  if (S_ISREG(info.st_mode)) {
    // No write bit at all is the read-only attribute; it holds for root as well.
    if ((info.st_mode & 0222) == 0)
      return kAccessDenied;
    s.existingMode = info.st_mode & 07777;
    s.owner = info.st_uid;
    s.group = info.st_gid;
    s.existingLinks = info.st_nlink;
    return s.OpenDiskFile(true);
  }
  if (S_ISDIR(info.st_mode))
    return kAccessDenied;
  if (S_ISCHR(info.st_mode))
    return s.OpenWithoutWaiting(OutputKind::CharDevice);
  if (S_ISFIFO(info.st_mode))
    return s.OpenWithoutWaiting(OutputKind::Pipe);
  return kFileNotOpenForOutput;  // sockets, block devices: nothing is written to them
}

int OsOutput::State::OpenDiskFile(bool exists) {
  kind = OutputKind::DiskFile;
  if (exists) {
    existingFd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (existingFd < 0)
      return LastCode();
    if (const int code = LockExclusively(existingFd); code != 0)
      return code;
    // Renaming a new file over it would cut off the file's other names.
    if (existingLinks > 1)
      return WriteInPlace();
  }
  const int created = CreateTemporary(FolderOf(target), exists ? 0600 : 0666, fd, temporary);
  if (created == kAccessDenied && exists)
    return WriteInPlace();  // the folder takes no new file, but the file itself is writable
  if (created != 0)
    return created;
  if (exists) {
    if (::fchmod(fd, existingMode) != 0)
      return LastCode();
    // A replacement that cannot keep the file's owner and group would take the file away
    // from them (and a sticky folder would refuse the rename): write in place instead.
    if (::fchown(fd, owner, group) != 0)
      return WriteInPlace();
  }
  return 0;
}

int OsOutput::State::WriteInPlace() {
  if (!temporary.empty()) {
    ::close(std::exchange(fd, -1));
    ::unlink(temporary.c_str());
    temporary.clear();
  }
  if (::ftruncate(existingFd, 0) != 0)
    return LastCode();
  fd = std::exchange(existingFd, -1);
  return 0;
}

int OsOutput::State::OpenWithoutWaiting(OutputKind opened) {
  kind = opened;
  // Non-blocking only for the open: a FIFO without a reader, or a serial line without a
  // carrier, fails or opens at once instead of hanging the window.
  fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return LastCode();
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    return LastCode();
  return 0;
}

int OsOutput::Write(const char* data, std::size_t size) {
  const SigpipeHeld held;
  while (size > 0) {
    const ssize_t written = ::write(state_->fd, data, size);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return LastCode();
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

int OsOutput::Commit() {
  State& s = *state_;
  if (s.kind != OutputKind::DiskFile)
    return 0;
  // Rename only after fsync: a crash between the two must leave the old list intact.
  if (::fsync(s.fd) != 0)
    return LastCode();
  if (s.temporary.empty())
    return 0;
  const int fd = std::exchange(s.fd, -1);
  if (::close(fd) != 0)
    return LastCode();
  if (::rename(s.temporary.c_str(), s.target.c_str()) != 0)
    return LastCode();
  s.temporary.clear();
  // Makes the rename itself durable; the list is complete either way.
  const int folder = ::open(FolderOf(s.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return 0;
}

void OsOutput::Release() {
  State& s = *state_;
  if (s.fd >= 0)
    ::close(s.fd);
  if (!s.temporary.empty())
    ::unlink(s.temporary.c_str());
  if (s.existingFd >= 0)
    ::close(s.existingFd);  // drops the locks
  s = State{};
}

// ---- Current folder

bool ChangeToFolderOf(const std::string& path) {
  const std::size_t end = path.find_last_of('/');
  if (end == std::string::npos)
    return false;
  const std::string folder = end == 0 ? "/" : path.substr(0, end);
  return ::chdir(folder.c_str()) == 0;
}

}  // namespace rtl
