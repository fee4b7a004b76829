#include "core/selection.h"

#include <algorithm>

#include "core/expand_path.h"

namespace mux {

bool TMuxSelection::SetChannelPath(TChannel channel, std::string_view chosenPath) {
  auto expanded = ExpandPath(chosenPath);
  if (!expanded)
    return false;
  Paths[IndexOf(channel)] = std::move(*expanded);
  Marked[IndexOf(channel)] = true;
  return true;
}

bool TMuxSelection::SetListPath(std::string_view chosenPath) {
  auto expanded = ExpandPath(chosenPath);
  if (!expanded)
    return false;
  ListPath = std::move(*expanded);
  return true;
}

bool TMuxSelection::IsComplete() const {
  return !ListPath.empty() &&
         std::none_of(Paths.begin(), Paths.end(), [](const PathText& p) { return p.empty(); });
}

}  // namespace mux
