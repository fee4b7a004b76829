#pragma once

#include <string>

namespace rtl {

// What a path names now, links followed. Missing also when the system will not tell (a
// folder on the way that the user may not enter): nothing there can be opened either.
enum class PathKind { Missing, Folder, File };

PathKind KindOfPath(const std::string& path);

}  // namespace rtl
