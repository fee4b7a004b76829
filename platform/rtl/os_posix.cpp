// The runtime layer's calls into a POSIX system.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/rtl/full_path.h"
#include "platform/rtl/io_error_text.h"
#include "platform/rtl/os_output.h"

namespace rtl {

// ---- Full-path expansion

namespace {

std::optional<std::string> CurrentDir() {
  std::vector<char> buffer(4096);
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return std::nullopt;
  return std::string(buffer.data());
}

// Folds "." and ".." segments and repeated slashes of an absolute path.
std::string FoldAbsolute(std::string_view path) {
  std::vector<std::string_view> segments;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();  // never above the root
      continue;
    }
    segments.push_back(segment);
  }
  std::string result;
  for (std::string_view segment : segments) {
    result += '/';
    result += segment;
  }
  return result.empty() ? "/" : result;
}

}  // namespace

std::optional<std::string> FullPathName(std::string_view path, std::string_view base) {
  if (path.empty()) return std::nullopt;
  std::string joined = path.front() == '/' ? std::string(path) : std::string(base) + "/" + std::string(path);
  std::string folded = FoldAbsolute(joined);
  if (folded.size() > kMaxPathLength) return std::nullopt;
  return folded;
}

std::optional<std::string> FullPathName(std::string_view path) {
  if (!path.empty() && path.front() == '/') return FullPathName(path, "/");
  const auto current = CurrentDir();
  if (!current) return std::nullopt;
  return FullPathName(path, *current);
}

// ---- Output (first cut: writes in place)

struct OsOutput::State {
  int fd = -1;
  OutputKind kind = OutputKind::DiskFile;
};

OsOutput::OsOutput() : state_(std::make_unique<State>()) {}
OsOutput::~OsOutput() { Release(); }

int OsOutput::Open(const std::string& path) {
  state_->fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return state_->fd < 0 ? kPathNotFound : 0;
}

OutputKind OsOutput::Kind() const { return state_->kind; }

int OsOutput::Write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(state_->fd, data, size);
    if (n < 0) return kDiskFull;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int OsOutput::Commit() { return 0; }

void OsOutput::Release() {
  if (state_->fd >= 0) ::close(state_->fd);
  state_->fd = -1;
}

}  // namespace rtl
