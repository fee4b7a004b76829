// The current folder on Win32.
#include <windows.h>

#include <string>

#include "platform/rtl/current_folder.h"

namespace rtl {

bool ChangeToFolderOf(const std::string& path) {
  const std::size_t end = path.find_last_of("\\/");
  if (end == std::string::npos)
    return false;
  std::string folder = path.substr(0, end);
  // "C:" alone would mean the drive's own current folder, not its root.
  if (folder.empty() || folder.back() == ':')
    folder += '\\';
  return ::SetCurrentDirectoryA(folder.c_str()) != FALSE;
}

}  // namespace rtl
