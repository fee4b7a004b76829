#include "core/channels.h"

#include <gtest/gtest.h>

namespace mux {
namespace {

TEST(Channels, KeepTheirOrderAndTexts) {
  ASSERT_EQ(kAllChannels.size(), 6u);
  EXPECT_EQ(TextsOf(TChannel::LF).RowCaption, "Left front:");
  EXPECT_EQ(TextsOf(TChannel::LFE).ChooserTitle, "Select WAV file for Low Frequency Effects channel");
}

}  // namespace
}  // namespace mux
