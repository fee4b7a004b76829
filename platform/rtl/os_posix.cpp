// The runtime layer's calls into a POSIX system: full-path expansion and the file calls
// under the output policy.
#include "platform/rtl/os_posix.h"

#include <fcntl.h>
#include <pthread.h>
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

// ---- File calls

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  if (slash == 0)
    return "/";
  return path.substr(0, slash);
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

std::string TemporaryName(const std::string& folder) {
  static std::minstd_rand random(static_cast<unsigned>(::getpid()) ^
                                 static_cast<unsigned>(std::time(nullptr)));
  return folder + "/.vessiro-mux-" + std::to_string(random()) + ".tmp";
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

}  // namespace

int PosixFiles::Inspect(const std::string& path, Follow follow, FileFacts& facts) {
  struct stat info {};
  const int result =
      follow == Follow::NoLink ? ::lstat(path.c_str(), &info) : ::stat(path.c_str(), &info);
  if (result != 0) {
    if (errno != ENOENT)
      return LastCode();
    facts = FileFacts{};
    return 0;
  }
  Describe(info, facts);
  return 0;
}

int PosixFiles::InspectFolderOf(const std::string& path, FolderFacts& facts) {
  struct stat info {};
  if (::stat(FolderOf(path).c_str(), &info) != 0)
    return LastCode();
  facts.sharedSticky = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
  facts.owner = info.st_uid;
  return 0;
}

unsigned PosixFiles::EffectiveUser() {
  return ::geteuid();
}

int PosixFiles::LinkTarget(const std::string& path, std::string& target) {
  std::vector<char> buffer(static_cast<std::size_t>(PATH_MAX));
  const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
  if (length < 0)
    return LastCode();
  target.assign(buffer.data(), static_cast<std::size_t>(length));
  if (!IsRooted(target))
    target = FolderOf(path) + "/" + target;
  return 0;
}

int PosixFiles::OpenExisting(const std::string& path, Follow follow, FileId& id) {
  // Non-blocking only for the open: a FIFO without a reader, or a serial line without a
  // carrier, fails or opens at once instead of hanging the window. Write-only first, since
  // opening a FIFO for reading would make this process its reader.
  const int noLink = follow == Follow::NoLink ? O_NOFOLLOW : 0;
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | noLink);
  if (fd < 0)
    return LastCode();
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    // Writing in place saves the bytes it overwrites: the same file again, with reading.
    const int both = ::open(ProcPath(fd).c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (both >= 0) {
      ::close(fd);
      fd = both;
    }
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int code = LastCode();
    ::close(fd);
    return code;
  }
  id = fd;
  return 0;
}

int PosixFiles::CreateNew(const std::string& path, FileId& id) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0)
    return LastCode();
  id = fd;
  return 0;
}

int PosixFiles::Facts(FileId id, FileFacts& facts) {
  struct stat info {};
  if (::fstat(Descriptor(id), &info) != 0)
    return LastCode();
  Describe(info, facts);
  return 0;
}

int PosixFiles::WhereIs(FileId id, std::string& path) {
  std::string found;
  if (LinkTarget(ProcPath(id), found) != 0 || !IsRooted(found))
    return kRefused;
  // The name must still lead to this very file (it is " (deleted)" or elsewhere otherwise).
  struct stat byName {};
  struct stat open {};
  if (::stat(found.c_str(), &byName) != 0 || ::fstat(Descriptor(id), &open) != 0 ||
      byName.st_dev != open.st_dev || byName.st_ino != open.st_ino)
    return kRefused;
  path = found;
  return 0;
}

int PosixFiles::Lock(FileId id) {
  return LockExclusively(Descriptor(id));
}

int PosixFiles::CreateTemporary(const std::string& target, unsigned mode, Temporary& temporary) {
  const std::string folder = FolderOf(target);
  if (unnamedTemporaries_) {
    // No name until the content is complete: a crash before then leaves nothing behind.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
      temporary = Temporary{fd, {}};
      return 0;
    }
    // File systems without unnamed files say so in one of these ways.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
      return IsRefusal(errno) ? kRefused : LastCode();
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryName(folder);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      temporary = Temporary{fd, std::move(name)};
      return 0;
    }
    if (errno != EEXIST)
      break;
  }
  return IsRefusal(errno) ? kRefused : LastCode();
}

int PosixFiles::Name(Temporary& temporary, const std::string& target) {
  if (!temporary.name.empty())
    return 0;
  const std::string folder = FolderOf(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryName(folder);
    // Through /proc, which needs no privilege (unlike AT_EMPTY_PATH).
    if (::linkat(AT_FDCWD, ProcPath(temporary.id).c_str(), AT_FDCWD, name.c_str(),
                 AT_SYMLINK_FOLLOW) == 0) {
      temporary.name = std::move(name);
      return 0;
    }
    if (errno != EEXIST)
      break;
  }
  return LastCode();
}

int PosixFiles::SetOwner(FileId id, unsigned owner, unsigned group) {
  if (::fchown(Descriptor(id), owner, group) == 0)
    return 0;
  // Not permitted, or an owner this system cannot give (outside a user namespace's map).
  return errno == EPERM || errno == EINVAL ? kRefused : LastCode();
}

int PosixFiles::SetMode(FileId id, unsigned mode) {
  return ::fchmod(Descriptor(id), mode) == 0 ? 0 : LastCode();
}

int PosixFiles::Write(FileId id, std::string_view data) {
  const SigpipeHeld held;
  while (!data.empty()) {
    const ssize_t written = ::write(Descriptor(id), data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return LastCode();
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int PosixFiles::WriteAt(FileId id, std::uint64_t offset, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written =
        ::pwrite(Descriptor(id), data.data(), data.size(), static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return LastCode();
    }
    data.remove_prefix(static_cast<std::size_t>(written));
    offset += static_cast<std::uint64_t>(written);
  }
  return 0;
}

int PosixFiles::ReadAt(FileId id, std::uint64_t offset, std::size_t size, std::string& data) {
  data.assign(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n =
        ::pread(Descriptor(id), data.data() + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0) {
      if (errno == EINTR)
        continue;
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
  int error = 0;
  do {
    error = ::posix_fallocate(Descriptor(id), 0, static_cast<off_t>(size));
  } while (error == EINTR);
  return error == 0 ? 0 : CodeOf(error);
}

int PosixFiles::SetLength(FileId id, std::uint64_t size) {
  return ::ftruncate(Descriptor(id), static_cast<off_t>(size)) == 0 ? 0 : LastCode();
}

int PosixFiles::Flush(FileId id) {
  return ::fsync(Descriptor(id)) == 0 ? 0 : LastCode();
}

int PosixFiles::Close(FileId id) {
  // On Linux the descriptor is gone even when close reports EINTR.
  return ::close(Descriptor(id)) == 0 || errno == EINTR ? 0 : LastCode();
}

int PosixFiles::Replace(const std::string& temporary, const std::string& target, FileId&) {
  if (::rename(temporary.c_str(), target.c_str()) != 0)
    return errno == EBUSY || errno == EXDEV ? kRefused : LastCode();
  // Makes the rename itself durable; the file is complete either way.
  const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return 0;
}

int PosixFiles::Remove(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? 0 : LastCode();
}

OsFiles& SystemFiles() {
  static PosixFiles files;
  return files;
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
