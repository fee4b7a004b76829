// Full-path expansion on Win32; the POSIX rows are in tests/core/expand_path_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "platform/rtl/full_path.h"

namespace rtl {
namespace {

namespace fs = std::filesystem;

struct PathRow {
  std::string path;
  std::string base;
  std::optional<std::string> expanded;
};

void PrintTo(const PathRow& row, std::ostream* out) {
  *out << '"' << row.path << "\" in \"" << row.base << '"';
}

class FullPathNameWin32 : public ::testing::TestWithParam<PathRow> {};

TEST_P(FullPathNameWin32, ExpandsAgainstTheBaseFolder) {
  const PathRow& row = GetParam();
  EXPECT_EQ(FullPathName(row.path, row.base), row.expanded);
}

// Joined to "C:\work\" (8 characters): 251 make the longest path accepted, 252 one too many.
const std::string kLongestName(251, 'n');
const std::string kTooLongName(252, 'n');

INSTANTIATE_TEST_SUITE_P(
    Rows, FullPathNameWin32,
    ::testing::Values(PathRow{"mix.wav", "C:\\work", "C:\\work\\mix.wav"},
                      PathRow{"C:\\a\\.\\b\\..\\c.wav", "C:\\work", "C:\\a\\c.wav"},
                      PathRow{"..\\x.wav", "C:\\work\\sub", "C:\\work\\x.wav"},
                      PathRow{"sub\\Mix.WAV", "D:\\", "D:\\sub\\Mix.WAV"},
                      PathRow{"D:\\..\\..\\y.wav", "C:\\work", "D:\\y.wav"},
                      PathRow{"C:/a/b.wav", "C:\\work", "C:\\a\\b.wav"},
                      PathRow{"C:\\" + std::string(256, 'x'), "C:\\work",
                              "C:\\" + std::string(256, 'x')},
                      PathRow{"C:\\" + std::string(257, 'x'), "C:\\work", std::nullopt},
                      PathRow{kLongestName, "C:\\work", "C:\\work\\" + kLongestName},
                      PathRow{kTooLongName, "C:\\work", std::nullopt},
                      PathRow{"", "C:\\work", std::nullopt},
                      // Rooted on the base's drive or share, never the current one.
                      PathRow{"\\x\\y.wav", "D:\\work", "D:\\x\\y.wav"},
                      PathRow{"\\y.wav", "\\\\srv\\share\\work", "\\\\srv\\share\\y.wav"},
                      // The base's own drive gives its folder; another drive its root.
                      PathRow{"d:sub\\y.wav", "D:\\work", "D:\\work\\sub\\y.wav"},
                      PathRow{"E:y.wav", "D:\\work", "E:\\y.wav"}));

TEST(FullPathNameWin32Current, ResolvesARelativePathAgainstTheCurrentFolder) {
  const fs::path current = fs::current_path();
  EXPECT_EQ(FullPathName("mix.wav"), (current / "mix.wav").string());
}

}  // namespace
}  // namespace rtl
