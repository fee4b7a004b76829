#pragma once

#include <string>

namespace rtl {

// Makes the folder that holds `path` (an absolute file path) the process's current
// folder; false when that is not possible.
bool ChangeToFolderOf(const std::string& path);

}  // namespace rtl
