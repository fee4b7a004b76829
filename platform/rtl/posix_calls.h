#pragma once

// What the POSIX files' units share: the failure code of an OS error, repeating an
// interrupted call, and a descriptor that closes itself.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/rtl/io_error_text.h"

namespace rtl::posix {

// Every OS error that output can meet, mapped onto the runtime's failure codes.
inline int CodeOf(int error) {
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

inline int LastCode() {
  return CodeOf(errno);
}

// Repeats a call that a signal interrupted; the call sets errno and returns a negative
// value on failure.
template <typename Call>
auto Retried(Call call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR)
      return result;
  }
}

// A descriptor that is closed when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace rtl::posix
