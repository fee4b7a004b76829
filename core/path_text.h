#pragma once

#include <array>
#include <string>

#include "core/channels.h"

namespace mux {

// A path as the platform hands it over: bytes, absolute once expanded, at most 259 of
// them. Empty means that nothing has been chosen yet.
using PathText = std::string;

// One path per channel, in TChannel order.
using ChannelPaths = std::array<PathText, kChannelCount>;

}  // namespace mux
