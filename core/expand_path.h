#pragma once

#include <optional>
#include <string_view>

#include "core/path_text.h"

namespace mux {

// The absolute form of a chosen path, resolved against the process's current folder;
// empty when the result would not be a valid path text (longer than 259 bytes).
std::optional<PathText> ExpandPath(std::string_view path);

// The same against the given absolute folder, without touching the current one.
std::optional<PathText> ExpandPath(std::string_view path, std::string_view base);

}  // namespace mux
