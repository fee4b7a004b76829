#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/vcl/file_drop.h"

namespace vcl {

// Why a file picked in a chooser cannot go into the list file, which holds each path as
// one line of at most 259 bytes; nothing when it can. `bytes` is the picked path as the
// list file would hold it, nothing when one of its characters has no bytes there;
// `encoding` names what the list file is written in ("code page 1252"), or is empty.
// The chooser shows the reason and stays open, so the user can pick another file.
std::optional<std::string> PathRefusal(const std::optional<std::string>& bytes,
                                       std::string_view encoding);

// Why a dropped file cannot be taken as a channel's file, as a chooser would refuse it:
// another machine's file, a path that PathRefusal refuses, a folder, or nothing there.
std::optional<std::string> DroppedFileRefusal(const TDroppedFile& file, std::string_view encoding);

}  // namespace vcl
