// The platform's own file dialogs and message box behind the layer's seams, driven from a
// timer inside their modal loops.
#include <gtest/gtest.h>
#include <windows.h>
// clang-format off
#include <commdlg.h>
// clang-format on

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/application.h"
#include "platform/vcl/file_chooser.h"
#include "platform/vcl/form.h"
#include "platform/vcl/message_box.h"
#include "platform/vcl/win32/native.h"
#include "platform/vcl/win32/text.h"
#include "tests/platform/vcl/win32/dialog_driver.h"
#include "tests/ui/window_test_kit.h"

namespace {

using namespace vcl;

const TOpenOptions kWavOptions = {TOpenOption::ofHideReadOnly, TOpenOption::ofPathMustExist,
                                  TOpenOption::ofFileMustExist, TOpenOption::ofEnableSizing};

class NativeDialogs : public testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm>();
    form_->SetClientSize(200, 100);
    form_->Show();
    Application->ProcessMessages();
  }
  void TearDown() override {
    form_.reset();
    Application->ProcessMessages();
  }

  static TFileChooserRequest WavRequest() {
    return {TFileDialogKind::Open,
            "Select WAV file for Left Front channel",
            "Microsoft PCM Wave file (*.wav)|*.wav",
            "wav",
            "*.wav",
            ".",
            kWavOptions};
  }
  static TFileChooserRequest ListRequest() {
    return {TFileDialogKind::Save,
            "Vessiro MUX list file",
            "Vessiro MUX list file (*.mux)|*.mux",
            "mux",
            "*.mux",
            "",
            {TOpenOption::ofHideReadOnly, TOpenOption::ofPathMustExist}};
  }

  std::optional<std::string> RunTyping(const TFileChooserRequest& request, const std::wstring& name,
                                       std::wstring* title = nullptr) {
    DialogDriver driver([&](HWND dialog) { DialogDriver::TypeNameAndAccept(dialog, name); });
    std::optional<std::string> chosen = NativeFileChooser().Run(*form_, request);
    EXPECT_TRUE(driver.Acted()) << "no dialog appeared";
    if (title != nullptr)
      *title = driver.Title();
    return chosen;
  }

  TestFolder folder_;
  std::unique_ptr<TForm> form_;
};

TEST_F(NativeDialogs, OpenChooserReturnsTheExistingFileUnderItsTitle) {
  folder_.MakeFile("a.wav");
  std::wstring title;
  EXPECT_EQ(RunTyping(WavRequest(), L"a.wav", &title), folder_.Path("a.wav"));
  EXPECT_EQ(title, L"Select WAV file for Left Front channel");
}

TEST_F(NativeDialogs, ACancelledChooserReturnsNothing) {
  DialogDriver driver(DialogDriver::Cancel);
  EXPECT_EQ(NativeFileChooser().Run(*form_, WavRequest()), std::nullopt);
  EXPECT_TRUE(driver.Acted());
}

TEST_F(NativeDialogs, SaveChooserAppendsItsDefaultExtension) {
  std::wstring title;
  EXPECT_EQ(RunTyping(ListRequest(), L"list", &title), folder_.Path("list.mux"));
  EXPECT_EQ(title, L"Vessiro MUX list file");
}

TEST_F(NativeDialogs, OpenChooserAppendsItsDefaultExtension) {
  if (RunningUnderWine())
    GTEST_SKIP() << "Wine's Open dialog refuses a name typed without extension instead of "
                    "appending the default one; Windows appends it";
  folder_.MakeFile("take2.wav");
  EXPECT_EQ(RunTyping(WavRequest(), L"take2"), folder_.Path("take2.wav"));
}

struct RefusalCase {
  const char* name;
  bool listChooser;
  const char* refusal;  // TooLong, NotHoldable or LineBreak
  const wchar_t* reason;
};

class RefusedName : public NativeDialogs, public testing::WithParamInterface<RefusalCase> {};

// The picked file is in a folder of its own, so that "the same folder" is the file's and
// not where the chooser first opened.
TEST_P(RefusedName, IsExplainedAndTheChooserOpensAgainInItsFolder) {
  const RefusalCase& c = GetParam();
  const TFileChooserRequest request = c.listChooser ? ListRequest() : WavRequest();
  if (!c.listChooser && std::string(c.refusal) != "NotHoldable" && RunningUnderWine())
    GTEST_SKIP() << "Wine's Open dialog refuses a path longer than 259 characters, or a name "
                    "with a line break, itself: it never hands it over";
  const std::wstring extension = c.listChooser ? L".mux" : L".wav";
  const std::wstring folder = win32::WideFromCodePage(folder_.Path("sub"));
  std::wstring name;
  if (std::string(c.refusal) == "TooLong") {
    // With the folder: 260 characters, one more than a line of the list file holds.
    name = std::wstring(260 - folder.size() - 1 - extension.size(), L'x') + extension;
  } else if (std::string(c.refusal) == "NotHoldable") {
    if (GetACP() == CP_UTF8)
      GTEST_SKIP() << "UTF-8 code page: every name has its bytes";
    // The narrow dialog would hand back "sx.wav", another file, in its place.
    name = L"\u015dx" + extension;
  } else {
    name = L"a\nb" + extension;
  }
  const std::wstring picked = folder + L"\\" + name;
  CreateDirectoryW(folder.c_str(), nullptr);
  if (std::string(c.refusal) != "LineBreak") {
    const std::wstring longForm = L"\\\\?\\" + picked;
    HANDLE file = CreateFileW(longForm.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot make the file to pick";
    CloseHandle(file);
  }

  std::wstring boxText, reopenedIn;
  DialogDriver driver({
      [&](HWND chooser) { DialogDriver::TypeNameAndAccept(chooser, picked); },
      [&](HWND box) {
        wchar_t text[512] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 512);
        boxText = text;
        PostMessageW(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_RETURN, 1);
      },
      [&](HWND chooser) {
        wchar_t path[MAX_PATH] = {};
        SendMessageW(chooser, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(path));
        reopenedIn = path;
        DialogDriver::Cancel(chooser);
      },
  });
  EXPECT_EQ(NativeFileChooser().Run(*form_, request), std::nullopt);
  ASSERT_TRUE(driver.Acted()) << driver.Titles().size() << " of 3 dialogs appeared";
  const std::wstring title =
      c.listChooser ? L"Vessiro MUX list file" : L"Select WAV file for Left Front channel";
  EXPECT_EQ(driver.Titles(), (std::vector<std::wstring>{title, title, title}));
  EXPECT_EQ(boxText, c.reason);
  EXPECT_EQ(reopenedIn, folder);
}

const wchar_t kTooLong[] = L"The path is longer than 259 characters.";
const wchar_t kNotHoldable[] =
    L"The name has characters that the list file cannot hold (code page 1252).";
const wchar_t kLineBreak[] = L"The name contains a line break.";

INSTANTIATE_TEST_SUITE_P(
    NativeDialogs, RefusedName,
    testing::Values(RefusalCase{"WavTooLong", false, "TooLong", kTooLong},
                    RefusalCase{"WavNotHoldable", false, "NotHoldable", kNotHoldable},
                    RefusalCase{"WavLineBreak", false, "LineBreak", kLineBreak},
                    RefusalCase{"ListTooLong", true, "TooLong", kTooLong},
                    RefusalCase{"ListNotHoldable", true, "NotHoldable", kNotHoldable},
                    RefusalCase{"ListLineBreak", true, "LineBreak", kLineBreak}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(NativeDialogs, ErrorBoxIsTheSystemBoxCentredWithTitleTextIconAndOneOK) {
  std::wstring text, okCaption;
  bool hasCancel = true, hasIcon = false;
  RECT frame{};
  DialogDriver driver([&](HWND box) {
    wchar_t buffer[512] = {};
    GetDlgItemTextW(box, 0xFFFF, buffer, 512);  // the box's text
    text = buffer;
    GetDlgItemTextW(box, IDOK, buffer, 512);
    okCaption = buffer;
    hasCancel = GetDlgItem(box, IDCANCEL) != nullptr && IsWindowVisible(GetDlgItem(box, IDCANCEL));
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      hasIcon = hasIcon || (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
    GetWindowRect(box, &frame);
    // Esc closes a box whose only button is OK.
    PostMessageW(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_ESCAPE, 1);
  });
  const TMsgDlgBtn pressed =
      NativeMessageBoxRunner().Run(*form_, {"Fehler",
                                            "Error writing mux file: Dateizugriff verweigert",
                                            TMsgDlgType::mtError,
                                            {TMsgDlgBtn::mbOK}});
  ASSERT_TRUE(driver.Acted());
  EXPECT_EQ(pressed, TMsgDlgBtn::mbOK);
  EXPECT_EQ(driver.Title(), L"Fehler");
  EXPECT_EQ(text, L"Error writing mux file: Dateizugriff verweigert");
  EXPECT_EQ(okCaption, L"OK");
  EXPECT_FALSE(hasCancel);
  EXPECT_TRUE(hasIcon);
  EXPECT_NEAR(frame.left + frame.right, GetSystemMetrics(SM_CXSCREEN), 1);
  EXPECT_NEAR(frame.top + frame.bottom, GetSystemMetrics(SM_CYSCREEN), 1);
}

TEST_F(NativeDialogs, ErrorBoxWrapsALongTextToHalfTheScreenWidth) {
  std::string text = "Error writing mux file:";
  for (int i = 0; i < 40; ++i)
    text += " Dateizugriff verweigert";
  text += " C:\\" + std::string(300, 'x');  // one word wider than a line
  LONG textWidth = 0;
  int lines = 0;
  DialogDriver driver([&](HWND box) {
    RECT shown;
    GetWindowRect(GetDlgItem(box, 0xFFFF), &shown);
    textWidth = shown.right - shown.left;
    wchar_t buffer[4096] = {};
    GetDlgItemTextW(box, 0xFFFF, buffer, 4096);
    for (const wchar_t* c = buffer; *c != L'\0'; ++c)
      lines += *c == L'\n';
    PostMessageW(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_RETURN, 1);
  });
  NativeMessageBoxRunner().Run(*form_, {"Fehler", text, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}});
  ASSERT_TRUE(driver.Acted());
  EXPECT_GT(lines, 3);
  EXPECT_LE(textWidth, GetSystemMetrics(SM_CXSCREEN) / 2);
}

}  // namespace
