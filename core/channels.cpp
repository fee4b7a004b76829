#include "core/channels.h"

namespace mux {

namespace {

constexpr std::array<TChannelTexts, kChannelCount> kTexts{{
    {"LF", "Left front:", "LF", "Select WAV file for Left Front channel"},
    {"CF", "Center front:", "CF", "Select WAV file for Center Front channel"},
    {"RF", "Right front:", "RF", "Select WAV file for Right Front channel"},
    {"LS", "Left surround:", "LS", "Select WAV file for Left Surround channel"},
    {"RS", "Right surround:", "RS", "Select WAV file for Right Surround channel"},
    {"LFE", "LFE:", "LFE", "Select WAV file for Low Frequency Effects channel"},
}};

}  // namespace

const TChannelTexts& TextsOf(TChannel channel) {
  return kTexts.at(IndexOf(channel));
}

}  // namespace mux
