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

void ExpectFailure(const std::string& listPath, const ChannelPaths& paths, int code,
                   const std::string& text) {
  try {
    WriteMuxList(listPath, paths);
    ADD_FAILURE() << "no failure raised";
  } catch (const rtl::EInOutError& error) {
    EXPECT_EQ(error.ErrorCode(), code);
    EXPECT_EQ(error.Message(), text);
  }
}

void ExpectInvalidName(const std::string& listPath, const ChannelPaths& paths) {
  ExpectFailure(listPath, paths, 123, "E/A-Fehler 123");
}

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
  const std::string oddLine =
      "/audio/caf\xC3\xA9 \xE9 long name with spaces and more spaces.wav\r\n";
  EXPECT_EQ(ReadBytes(folder / "list.mux"),
            oddLine + oddLine + "/a.wav\r\n/a.wav\r\n/a.wav\r\n" + std::string(259, 'q') + "\r\n");
}

// A line break would shift every channel after it; cut at a NUL, a path would name
// another file.
TEST(MuxListWriter, RefusesALineBreakOrNulInAPathBeforeTouchingTheFile) {
  TestFolder folder;
  const std::string list = folder / "list.mux";
  WriteBytes(list, "old list");
  const std::string nul("/audio/a\0b.wav", 14);
  for (const std::string& broken :
       {std::string("/audio/a\rb.wav"), std::string("/audio/a\nb.wav"), nul}) {
    ChannelPaths paths = kExamplePaths;
    paths[IndexOf(TChannel::RS)] = broken;
    ExpectInvalidName(list, paths);
  }
  ExpectInvalidName(list + std::string("\0.old", 5), kExamplePaths);
  EXPECT_EQ(ReadBytes(list), "old list");
  EXPECT_EQ(folder.Names(), std::set<std::string>{"list.mux"});
}

TEST(MuxListWriter, FailsWithCodeThreeWhenTheFolderIsGoneAndSucceedsOnRetry) {
  TestFolder folder;
  const std::string listPath = folder / "removed/list.mux";
  ExpectFailure(listPath, kExamplePaths, 3, "Ungültiger Dateiname");
  EXPECT_TRUE(folder.Names().empty());

  std::filesystem::create_directory(folder / "removed");
  WriteMuxList(listPath, kExamplePaths);
  EXPECT_EQ(ReadBytes(listPath), kExampleBytes);
}

}  // namespace
}  // namespace mux
