#include "core/selection.h"

#include <gtest/gtest.h>

#include <string>

namespace mux {
namespace {

// An absolute path in the platform's spelling: "/a/b.wav", or "C:\\a\\b.wav" on Windows.
std::string Abs(std::string path) {
#ifdef _WIN32
  for (char& c : path) {
    if (c == '/')
      c = '\\';
  }
  return "C:" + path;
#else
  return path;
#endif
}

void ChooseAllChannels(TMuxSelection& selection) {
  for (TChannel channel : kAllChannels) {
    ASSERT_TRUE(selection.SetChannelPath(
        channel, Abs("/audio/" + std::string(TextsOf(channel).Code) + ".wav")));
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
  ASSERT_TRUE(listOnly.SetListPath(Abs("/out/list.mux")));
  EXPECT_FALSE(listOnly.IsComplete());

  TMuxSelection fiveAndList;
  ASSERT_TRUE(fiveAndList.SetListPath(Abs("/out/list.mux")));
  for (TChannel channel : kAllChannels) {
    if (channel != TChannel::RS) {
      ASSERT_TRUE(fiveAndList.SetChannelPath(channel, Abs("/a.wav")));
    }
  }
  EXPECT_FALSE(fiveAndList.IsComplete());
  ASSERT_TRUE(fiveAndList.SetChannelPath(TChannel::RS, Abs("/a.wav")));
  EXPECT_TRUE(fiveAndList.IsComplete());
}

TEST(MuxSelection, ChoosingAgainReplacesThePathAndStaysComplete) {
  TMuxSelection selection;
  ChooseAllChannels(selection);
  ASSERT_TRUE(selection.SetListPath(Abs("/out/list.mux")));
  ASSERT_TRUE(selection.SetChannelPath(TChannel::CF, Abs("/other/./dir/../center.wav")));
  EXPECT_EQ(selection.Paths[IndexOf(TChannel::CF)], Abs("/other/center.wav"));
  EXPECT_TRUE(selection.Marked[IndexOf(TChannel::CF)]);
  EXPECT_TRUE(selection.IsComplete());
}

TEST(MuxSelection, AcceptsOneFileForSeveralChannels) {
  TMuxSelection selection;
  for (TChannel channel : kAllChannels)
    ASSERT_TRUE(selection.SetChannelPath(channel, Abs("/same.wav")));
  ASSERT_TRUE(selection.SetListPath(Abs("/same.wav")));
  EXPECT_TRUE(selection.IsComplete());
  for (TChannel channel : kAllChannels)
    EXPECT_EQ(selection.Paths[IndexOf(channel)], Abs("/same.wav"));
  EXPECT_EQ(selection.ListPath, Abs("/same.wav"));
}

TEST(MuxSelection, RefusesAPathTooLongAndKeepsWhatItHad) {
  TMuxSelection selection;
  ASSERT_TRUE(selection.SetChannelPath(TChannel::LF, Abs("/left.wav")));
  ASSERT_TRUE(selection.SetListPath(Abs("/out/list.mux")));
  const std::string tooLong = Abs("/" + std::string(259, 'x'));

  EXPECT_FALSE(selection.SetChannelPath(TChannel::LF, tooLong));
  EXPECT_FALSE(selection.SetChannelPath(TChannel::CF, tooLong));
  EXPECT_FALSE(selection.SetListPath(tooLong));

  EXPECT_EQ(selection.Paths[IndexOf(TChannel::LF)], Abs("/left.wav"));
  EXPECT_TRUE(selection.Paths[IndexOf(TChannel::CF)].empty());
  EXPECT_FALSE(selection.Marked[IndexOf(TChannel::CF)]);
  EXPECT_EQ(selection.ListPath, Abs("/out/list.mux"));
}

}  // namespace
}  // namespace mux
