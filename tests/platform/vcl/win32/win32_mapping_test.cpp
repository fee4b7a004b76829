#include "platform/vcl/win32/win32_mapping.h"

#include <commdlg.h>
#include <gtest/gtest.h>

namespace {

using namespace vcl;

// The whole literal, its inner NULs included (its own terminator is the list's last NUL).
template <std::size_t N>
std::wstring Nuls(const wchar_t (&text)[N]) {
  return std::wstring(text, N);
}

TEST(Win32Mapping, FilterBecomesNulSeparatedPairsEndedTwice) {
  EXPECT_EQ(win32::FilterText("Microsoft PCM Wave file (*.wav)|*.wav"),
            Nuls(L"Microsoft PCM Wave file (*.wav)\0*.wav\0"));
  EXPECT_EQ(win32::FilterText("A|*.a|B|*.b;*.c"), Nuls(L"A\0*.a\0B\0*.b;*.c\0"));
}

struct OptionRow {
  TOpenOptions options;
  DWORD flags;
};

class OpenFileNameFlags : public testing::TestWithParam<OptionRow> {};

TEST_P(OpenFileNameFlags, MapOneToOneAndNeverMoveTheFolderThemselves) {
  EXPECT_EQ(win32::OpenFileNameFlags(GetParam().options), GetParam().flags);
}

constexpr DWORD kAlways = OFN_EXPLORER | OFN_NOCHANGEDIR;

INSTANTIATE_TEST_SUITE_P(
    Win32Mapping, OpenFileNameFlags,
    testing::Values(OptionRow{{}, kAlways},
                    OptionRow{{TOpenOption::ofHideReadOnly}, kAlways | OFN_HIDEREADONLY},
                    OptionRow{{TOpenOption::ofPathMustExist}, kAlways | OFN_PATHMUSTEXIST},
                    OptionRow{{TOpenOption::ofFileMustExist}, kAlways | OFN_FILEMUSTEXIST},
                    OptionRow{{TOpenOption::ofEnableSizing}, kAlways | OFN_ENABLESIZING},
                    OptionRow{{TOpenOption::ofNoChangeDir}, kAlways},
                    OptionRow{{TOpenOption::ofOverwritePrompt}, kAlways | OFN_OVERWRITEPROMPT},
                    // The WAV chooser's set.
                    OptionRow{{TOpenOption::ofHideReadOnly, TOpenOption::ofPathMustExist,
                               TOpenOption::ofFileMustExist, TOpenOption::ofEnableSizing},
                              kAlways | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST |
                                  OFN_ENABLESIZING}));

TEST(Win32Mapping, AlignmentPicksTheStaticStyle) {
  EXPECT_EQ(win32::StaticAlignStyle(TAlignment::taLeftJustify), DWORD(SS_LEFT));
  EXPECT_EQ(win32::StaticAlignStyle(TAlignment::taCenter), DWORD(SS_CENTER));
  EXPECT_EQ(win32::StaticAlignStyle(TAlignment::taRightJustify), DWORD(SS_RIGHT));
}

TEST(Win32Mapping, ColoursFollowTheSystemWhereTheyAreSystemColours) {
  EXPECT_EQ(win32::ColorRef(TColor::clBlack), RGB(0, 0, 0));
  EXPECT_EQ(win32::ColorRef(TColor::clWhite), RGB(255, 255, 255));
  EXPECT_EQ(win32::ColorRef(TColor::clBtnFace), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(win32::ColorRef(TColor::clWindowText), GetSysColor(COLOR_WINDOWTEXT));
}

}  // namespace
