#include "platform/vcl/text.h"

namespace vcl {

// Paths on Linux are the same bytes as the program's texts (Qt reads both as UTF-8).
std::string TextOfPath(const std::string& path) {
  return path;
}

}  // namespace vcl
