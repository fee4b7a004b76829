// What a path names, on a POSIX system.
#include <sys/stat.h>

#include <string>

#include "platform/rtl/path_kind.h"

namespace rtl {

PathKind KindOfPath(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return PathKind::Missing;
  return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::File;
}

}  // namespace rtl
