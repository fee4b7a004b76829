#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rtl {

// The longest path text that the platform accepts (a 260-byte buffer with its terminator).
inline constexpr std::size_t kMaxPathLength = 259;

// The absolute form of a path, resolved against the process's current folder: "."
// segments are dropped, ".." removes the segment before it. Nothing but the current
// folder is read from the file system. Empty when the path cannot be expanded or its
// absolute form is longer than kMaxPathLength.
std::optional<std::string> FullPathName(std::string_view path);

// The same, resolved against the given absolute folder instead of the current one.
std::optional<std::string> FullPathName(std::string_view path, std::string_view base);

}  // namespace rtl
