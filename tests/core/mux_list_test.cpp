#include "core/mux_list.h"

#include <gtest/gtest.h>

#include "platform/rtl/exception.h"
#include "tests/core/example_list.h"
#include "tests/core/test_folder.h"

namespace mux {
namespace {

using testing::kExampleBytes;
using testing::kExamplePaths;
using testing::ReadBytes;
using testing::TestFolder;
using testing::WriteBytes;

TEST(MuxListWriter, WritesTheSixPathsInChannelOrderWithCrLf) {
  TestFolder folder;
  WriteMuxList(folder / "list.mux", kExamplePaths);
  const std::string bytes = ReadBytes(folder / "list.mux");
  EXPECT_EQ(bytes, kExampleBytes);
  EXPECT_EQ(bytes.size(), 88u);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"list.mux"});
}

TEST(MuxListWriter, ReplacesALongerFileLeavingNoTail) {
  TestFolder folder;
  WriteBytes(folder / "list.mux", std::string(1000, 'z'));
  WriteMuxList(folder / "list.mux", kExamplePaths);
  EXPECT_EQ(ReadBytes(folder / "list.mux"), kExampleBytes);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"list.mux"});
}

TEST(MuxListWriter, WritesPathBytesUnconvertedAndRepeatsSharedPaths) {
  TestFolder folder;
  // UTF-8 and a lone Latin-1 byte alike go out as they are, with no byte-order mark.
  const std::string odd = "/audio/caf\xC3\xA9 \xE9 long name with spaces and more spaces.wav";
  const ChannelPaths paths{odd, odd, "/a.wav", "/a.wav", "/a.wav", std::string(259, 'q')};
  WriteMuxList(folder / "list.mux", paths);
  std::string expected;
  for (const PathText& path : paths)
    expected += path + "\r\n";
  EXPECT_EQ(ReadBytes(folder / "list.mux"), expected);
}

TEST(MuxListWriter, RefusesALineBreakInAPathBeforeTouchingTheFile) {
  TestFolder folder;
  WriteBytes(folder / "list.mux", "old list");
  for (const char* broken : {"/audio/a\rb.wav", "/audio/a\nb.wav"}) {
    ChannelPaths paths = kExamplePaths;
    paths[IndexOf(TChannel::RS)] = broken;
    try {
      WriteMuxList(folder / "list.mux", paths);
      ADD_FAILURE() << "no failure raised";
    } catch (const rtl::EInOutError& error) {
      EXPECT_EQ(error.ErrorCode(), 123);
      EXPECT_EQ(error.Message(), "E/A-Fehler 123");
    }
  }
  EXPECT_EQ(ReadBytes(folder / "list.mux"), "old list");
  EXPECT_EQ(folder.Names(), std::set<std::string>{"list.mux"});
}

TEST(MuxListWriter, FailsWithCodeThreeWhenTheFolderIsGoneAndSucceedsOnRetry) {
  TestFolder folder;
  const std::string listPath = folder / "removed/list.mux";
  try {
    WriteMuxList(listPath, kExamplePaths);
    ADD_FAILURE() << "no failure raised";
  } catch (const rtl::EInOutError& error) {
    EXPECT_EQ(error.ErrorCode(), 3);
    EXPECT_EQ(error.Message(), "Ungültiger Dateiname");
  }
  EXPECT_TRUE(folder.Names().empty());

  std::filesystem::create_directory(folder / "removed");
  WriteMuxList(listPath, kExamplePaths);
  EXPECT_EQ(ReadBytes(listPath), kExampleBytes);
}

}  // namespace
}  // namespace mux
