#include "platform/vcl/path_refusal.h"

#include "platform/rtl/full_path.h"
#include "platform/rtl/path_kind.h"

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

std::optional<std::string> DroppedFileRefusal(const TDroppedFile& file, std::string_view encoding) {
  if (!file.Local)
    return "It is not a file on this computer.";
  if (std::optional<std::string> reason = PathRefusal(file.Path, encoding))
    return reason;
  switch (rtl::KindOfPath(*file.Path)) {
    case rtl::PathKind::Missing:
      return "The file cannot be found.";
    case rtl::PathKind::Folder:
      return "It is a folder.";
    case rtl::PathKind::File:
      break;
  }
  return std::nullopt;
}

}  // namespace vcl
