#include "platform/vcl/path_refusal.h"

#include "platform/rtl/full_path.h"

namespace vcl {

std::optional<std::string> PathRefusal(const std::optional<std::string>& bytes,
                                       std::string_view encoding) {
  if (!bytes) {
    std::string reason = "The name has characters that the list file cannot hold";
    if (!encoding.empty())
      reason += " (" + std::string(encoding) + ")";
    return reason + ".";
  }
  if (bytes->find_first_of("\r\n") != std::string::npos)
    return "The name contains a line break.";
  if (bytes->size() > rtl::kMaxPathLength)
    return "The path is longer than " + std::to_string(rtl::kMaxPathLength) + " characters.";
  return std::nullopt;
}

}  // namespace vcl
