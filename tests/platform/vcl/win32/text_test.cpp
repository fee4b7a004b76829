#include "platform/vcl/win32/text.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using vcl::win32::CodePageFromWide;
using vcl::win32::WideFromCodePage;

// The tests run in Wine's (or Windows') Western code page unless told otherwise.
bool WesternCodePage() {
  return GetACP() == 1252;
}

TEST(CodePageText, ByteTextsGoBothWaysUnchanged) {
  for (const char* bytes : {"", "C:\\mix\\L.wav", "C:\\a & b\\x.wav"}) {
    EXPECT_EQ(CodePageFromWide(WideFromCodePage(bytes)), std::string(bytes));
  }
}

TEST(CodePageText, ACharacterOfTheCodePageBecomesItsByte) {
  if (!WesternCodePage())
    GTEST_SKIP() << "code page " << GetACP() << ", the expected bytes are those of 1252";
  EXPECT_EQ(CodePageFromWide(L"C:\\caf\u00e9.wav"), std::string("C:\\caf\xe9.wav"));
  EXPECT_EQ(WideFromCodePage("\xe9"), L"\u00e9");
}

TEST(CodePageText, ACharacterWithoutExactCounterpartIsRefusedNotReplaced) {
  if (GetACP() == CP_UTF8)
    GTEST_SKIP() << "UTF-8 code page: every character has its bytes";
  // Best fit would give "sx.wav" and "Ax.wav": other files.
  EXPECT_EQ(CodePageFromWide(L"C:\\\u015dx.wav"), std::nullopt);
  EXPECT_EQ(CodePageFromWide(L"C:\\\u0100x.wav"), std::nullopt);
}

}  // namespace
