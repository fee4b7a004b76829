#include "core/channels.h"

#include <gtest/gtest.h>

#include <vector>

namespace mux {
namespace {

TEST(Channels, FollowTheListOrderWithTheirTexts) {
  const std::vector<TChannelTexts> expected{
      {"LF", "Left front:", "LF", "Select WAV file for Left Front channel"},
      {"CF", "Center front:", "CF", "Select WAV file for Center Front channel"},
      {"RF", "Right front:", "RF", "Select WAV file for Right Front channel"},
      {"LS", "Left surround:", "LS", "Select WAV file for Left Surround channel"},
      {"RS", "Right surround:", "RS", "Select WAV file for Right Surround channel"},
      {"LFE", "LFE:", "LFE", "Select WAV file for Low Frequency Effects channel"},
  };
  ASSERT_EQ(kAllChannels.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TChannel channel = kAllChannels[i];
    SCOPED_TRACE(expected[i].Code);
    EXPECT_EQ(IndexOf(channel), i);
    EXPECT_EQ(TextsOf(channel).Code, expected[i].Code);
    EXPECT_EQ(TextsOf(channel).RowCaption, expected[i].RowCaption);
    EXPECT_EQ(TextsOf(channel).DiagramLabel, expected[i].DiagramLabel);
    EXPECT_EQ(TextsOf(channel).ChooserTitle, expected[i].ChooserTitle);
  }
}

}  // namespace
}  // namespace mux
