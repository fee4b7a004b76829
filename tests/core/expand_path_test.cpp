#include "core/expand_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace mux {
namespace {

struct ExpandCase {
  std::string name;
  std::string base;
  std::string path;
  std::optional<std::string> expected;
};

class ExpandPathTable : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandPathTable, GivesTheAbsoluteFoldedPath) {
  const ExpandCase& c = GetParam();
  EXPECT_EQ(ExpandPath(c.path, c.base), c.expected);
}

const std::string k259 = "/" + std::string(258, 'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandPathTable,
    ::testing::Values(ExpandCase{"RelativeAgainstBase", "/work", "mix.wav", "/work/mix.wav"},
                      ExpandCase{"DotSegmentsFold", "/work", "/a/./b/../c.wav", "/a/c.wav"},
                      ExpandCase{"RelativeWithParent", "/work/sub", "../mix.wav", "/work/mix.wav"},
                      ExpandCase{"ParentNeverClimbsAboveRoot", "/", "/../../x.wav", "/x.wav"},
                      ExpandCase{"RelativeParentsAtRoot", "/work", "../../../x.wav", "/x.wav"},
                      ExpandCase{"RepeatedSlashesFold", "/work", "//a///b//c.wav", "/a/b/c.wav"},
                      ExpandCase{"TrailingSlashDropped", "/work", "/a/b/", "/a/b"},
                      ExpandCase{"CaseKept", "/Work", "Mix.WAV", "/Work/Mix.WAV"},
                      ExpandCase{"DotsInsideNamesKept", "/w", "..a/b../.c", "/w/..a/b../.c"},
                      ExpandCase{"RootItself", "/work", "/..", "/"},
                      ExpandCase{"BytesKept", "/w", "caf\xC3\xA9\xE9.wav",
                                 "/w/caf\xC3\xA9\xE9.wav"},
                      ExpandCase{"ExactlyTheLimit", "/", k259, k259},
                      ExpandCase{"OneOverTheLimit", "/", k259 + "b", std::nullopt},
                      ExpandCase{"LongInputFoldingUnderTheLimit", "/", k259 + "/bb/..", k259},
                      ExpandCase{"BaseMakesItTooLong", k259, "x", std::nullopt},
                      ExpandCase{"Empty", "/work", "", std::nullopt}),
    [](const auto& row) { return row.param.name; });

TEST(ExpandPath, ResolvesRelativePathsAgainstTheCurrentFolder) {
  const std::string current = std::filesystem::current_path().string();
  EXPECT_EQ(ExpandPath("mix.wav"), current + "/mix.wav");
  EXPECT_EQ(ExpandPath("./sub/../mix.wav"), current + "/mix.wav");
  EXPECT_EQ(ExpandPath("/abs/./x.wav"), "/abs/x.wav");
}

}  // namespace
}  // namespace mux
