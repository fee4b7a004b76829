#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace mux {

// The six channels of a 5.1 layout. The order is the order of the lines in a list file
// and of the path rows in the window.
enum class TChannel { LF, CF, RF, LS, RS, LFE };

inline constexpr std::size_t kChannelCount = 6;

inline constexpr std::array<TChannel, kChannelCount> kAllChannels{
    TChannel::LF, TChannel::CF, TChannel::RF, TChannel::LS, TChannel::RS, TChannel::LFE};

struct TChannelTexts {
  std::string_view Code;          // also the suffix of the channel's control names
  std::string_view RowCaption;    // caption of the path row
  std::string_view DiagramLabel;  // label beside the speaker square
  std::string_view ChooserTitle;  // title of the WAV chooser
};

constexpr std::size_t IndexOf(TChannel channel) {
  return static_cast<std::size_t>(channel);
}

const TChannelTexts& TextsOf(TChannel channel);

}  // namespace mux
