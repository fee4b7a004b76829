#pragma once

#include <array>
#include <string_view>

#include "core/channels.h"
#include "core/path_text.h"

namespace mux {

// What the user has chosen so far. Lives as long as the window; a path once chosen can be
// replaced but never emptied, so a complete selection stays complete.
struct TMuxSelection {
  ChannelPaths Paths;
  std::array<bool, kChannelCount> Marked{};
  PathText ListPath;

  // Both setters store the expanded path. They return false, and change nothing, when the
  // path cannot be expanded into a valid path text.
  bool SetChannelPath(TChannel channel, std::string_view chosenPath);
  bool SetListPath(std::string_view chosenPath);

  bool IsComplete() const;
};

}  // namespace mux
