// The current folder on a POSIX system.
#include <unistd.h>

#include <string>

#include "platform/rtl/current_folder.h"

namespace rtl {

bool ChangeToFolderOf(const std::string& path) {
  const std::size_t end = path.find_last_of('/');
  if (end == std::string::npos)
    return false;
  const std::string folder = end == 0 ? "/" : path.substr(0, end);
  return ::chdir(folder.c_str()) == 0;
}

}  // namespace rtl
