#pragma once

#include <string>

#include "platform/rtl/os_files.h"

namespace rtl::posix {

// Resolves a path to its opened folder and last name, one part at a time, each folder
// opened inside the one before it and never through a link: every link met is read,
// checked against the protected-links rule and its text walked in its place, up to the
// system's own limit. What OsFiles::Resolve promises (os_files.h). Returns 0 or a failure
// code; the place's folder is the caller's to close.
int WalkPath(const std::string& path, Place& place);

}  // namespace rtl::posix
