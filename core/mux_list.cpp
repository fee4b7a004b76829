#include "core/mux_list.h"

#include <string_view>

#include "platform/rtl/exception.h"
#include "platform/rtl/io_error_text.h"
#include "platform/rtl/text_file.h"

namespace mux {

namespace {

// A line break inside a path would split its line and shift every channel after it; a NUL
// would end the path early for whatever reads the list.
void RefuseBrokenPaths(const ChannelPaths& channelPaths) {
  static constexpr std::string_view kBreaking("\r\n\0", 3);
  for (const PathText& path : channelPaths) {
    if (path.find_first_of(kBreaking) != PathText::npos)
      throw rtl::EInOutError(rtl::kInvalidName);
  }
}

}  // namespace

void WriteMuxList(const PathText& listPath, const ChannelPaths& channelPaths) {
  RefuseBrokenPaths(channelPaths);
  rtl::TTextFile file(listPath);
  file.Rewrite();
  file.CheckIO();
  for (TChannel channel : kAllChannels) {
    file.WriteLn(channelPaths[IndexOf(channel)]);
    file.CheckIO();
  }
  file.Close();
  file.CheckIO();
}

}  // namespace mux
