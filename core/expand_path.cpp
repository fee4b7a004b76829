#include "core/expand_path.h"

#include "platform/rtl/full_path.h"

namespace mux {

std::optional<PathText> ExpandPath(std::string_view path) {
  return rtl::FullPathName(path);
}

std::optional<PathText> ExpandPath(std::string_view path, std::string_view base) {
  return rtl::FullPathName(path, base);
}

}  // namespace mux
