#include "core/selection.h"

#include <gtest/gtest.h>

#include <string>

#include "core/expand_path.h"

namespace mux {
namespace {

// Paths are compared with their expanded form, so the cases hold with drive letters too.

void ChooseAllChannels(TMuxSelection& selection) {
  for (TChannel channel : kAllChannels) {
    ASSERT_TRUE(
        selection.SetChannelPath(channel, "/audio/" + std::string(TextsOf(channel).Code) + ".wav"));
  }
}

TEST(MuxSelection, StartsEmptyAndIncomplete) {
  const TMuxSelection selection;
  EXPECT_FALSE(selection.IsComplete());
  for (TChannel channel : kAllChannels) {
    EXPECT_TRUE(selection.Paths[IndexOf(channel)].empty());
    EXPECT_FALSE(selection.Marked[IndexOf(channel)]);
  }
  EXPECT_TRUE(selection.ListPath.empty());
}

TEST(MuxSelection, IsCompleteOnlyWithAllSixChannelsAndTheListPath) {
  TMuxSelection channelsOnly;
  ChooseAllChannels(channelsOnly);
  EXPECT_FALSE(channelsOnly.IsComplete());

  TMuxSelection listOnly;
  ASSERT_TRUE(listOnly.SetListPath("/out/list.mux"));
  EXPECT_FALSE(listOnly.IsComplete());

  TMuxSelection fiveAndList;
  ASSERT_TRUE(fiveAndList.SetListPath("/out/list.mux"));
  for (TChannel channel : kAllChannels) {
    if (channel != TChannel::RS) {
      ASSERT_TRUE(fiveAndList.SetChannelPath(channel, "/a.wav"));
    }
  }
  EXPECT_FALSE(fiveAndList.IsComplete());
  ASSERT_TRUE(fiveAndList.SetChannelPath(TChannel::RS, "/a.wav"));
  EXPECT_TRUE(fiveAndList.IsComplete());
}

TEST(MuxSelection, ChoosingAgainReplacesThePathAndStaysComplete) {
  TMuxSelection selection;
  ChooseAllChannels(selection);
  ASSERT_TRUE(selection.SetListPath("/out/list.mux"));
  ASSERT_TRUE(selection.SetChannelPath(TChannel::CF, "/other/./dir/../center.wav"));
  EXPECT_EQ(selection.Paths[IndexOf(TChannel::CF)], ExpandPath("/other/center.wav"));
  EXPECT_TRUE(selection.Marked[IndexOf(TChannel::CF)]);
  EXPECT_TRUE(selection.IsComplete());
}

TEST(MuxSelection, AcceptsOneFileForSeveralChannels) {
  TMuxSelection selection;
  for (TChannel channel : kAllChannels)
    ASSERT_TRUE(selection.SetChannelPath(channel, "/same.wav"));
  ASSERT_TRUE(selection.SetListPath("/same.wav"));
  EXPECT_TRUE(selection.IsComplete());
  EXPECT_EQ(selection.Paths[IndexOf(TChannel::LFE)], ExpandPath("/same.wav"));
  EXPECT_EQ(selection.ListPath, ExpandPath("/same.wav"));
}

TEST(MuxSelection, RefusesAPathTooLongAndKeepsWhatItHad) {
  TMuxSelection selection;
  ASSERT_TRUE(selection.SetChannelPath(TChannel::LF, "/left.wav"));
  ASSERT_TRUE(selection.SetListPath("/out/list.mux"));
  const std::string tooLong = "/" + std::string(259, 'x');

  EXPECT_FALSE(selection.SetChannelPath(TChannel::LF, tooLong));
  EXPECT_FALSE(selection.SetChannelPath(TChannel::CF, tooLong));
  EXPECT_FALSE(selection.SetListPath(tooLong));

  EXPECT_EQ(selection.Paths[IndexOf(TChannel::LF)], ExpandPath("/left.wav"));
  EXPECT_TRUE(selection.Paths[IndexOf(TChannel::CF)].empty());
  EXPECT_FALSE(selection.Marked[IndexOf(TChannel::CF)]);
  EXPECT_EQ(selection.ListPath, ExpandPath("/out/list.mux"));
}

}  // namespace
}  // namespace mux
