#pragma once

#include "core/path_text.h"

namespace mux {

// Writes the list file: the six channel paths in TChannel order, each ended by CR LF,
// nothing else. Raises rtl::EInOutError with the failure code and text when it cannot;
// an existing list file then stays as it was.
void WriteMuxList(const PathText& listPath, const ChannelPaths& channelPaths);

}  // namespace mux
