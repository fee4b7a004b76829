// Full-path expansion on a POSIX system: folded as text, nothing but the current folder
// read from the file system.
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/full_path.h"

namespace rtl {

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

}  // namespace rtl
