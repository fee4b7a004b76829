// Full-path expansion on Win32: the system's own, against the process's current folders,
// or against a given folder as text.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/full_path.h"

namespace rtl {

std::optional<std::string> FullPathName(std::string_view path) {
  // The API takes a C string: an embedded NUL would silently cut the path short.
  if (path.empty() || path.find('\0') != std::string_view::npos)
    return std::nullopt;
  const std::string text(path);
  // MAX_PATH holds kMaxPathLength characters and the terminator; a longer result comes
  // back as the size it would need, which is at least MAX_PATH.
  std::vector<char> buffer(MAX_PATH);
  const DWORD length = ::GetFullPathNameA(text.c_str(), MAX_PATH, buffer.data(), nullptr);
  if (length == 0 || length > kMaxPathLength)
    return std::nullopt;
  return std::string(buffer.data(), length);
}

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':';
}

// "C:\x" and "\\server\share\x" name everything themselves; "\x" and "D:x" do not.
bool IsAbsolute(std::string_view path) {
  if (HasDrive(path))
    return path.size() >= 3 && IsSeparator(path[2]);
  return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

// "C:" of "C:\work", "\\server\share" of "\\server\share\work".
std::string_view RootOf(std::string_view base) {
  if (HasDrive(base))
    return base.substr(0, 2);
  if (base.size() < 2 || !IsSeparator(base[0]) || !IsSeparator(base[1]))
    return {};
  std::size_t end = base.find_first_of("\\/", 2);
  if (end != std::string_view::npos)
    end = base.find_first_of("\\/", end + 1);
  return base.substr(0, end);
}

std::string InFolder(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  if (!joined.empty() && !IsSeparator(joined.back()))
    joined += '\\';
  joined += name;
  return joined;
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::optional<std::string> FullPathName(std::string_view path, std::string_view base) {
  if (path.empty() || IsAbsolute(path))
    return FullPathName(path);
  // Resolved here against the base, never against the process's current folders.
  if (IsSeparator(path.front()))
    return FullPathName(std::string(RootOf(base)) + std::string(path));
  if (HasDrive(path)) {
    if (HasDrive(base) && Upper(base[0]) == Upper(path[0]))
      return FullPathName(InFolder(base, path.substr(2)));
    // Another drive's own current folder is state of the process: its root is taken.
    return FullPathName(InFolder(path.substr(0, 2), path.substr(2)));
  }
  return FullPathName(InFolder(base, path));
}

}  // namespace rtl
