// The window on the real Win32 dialog manager: keys and clicks arrive as messages through
// the program's own loop, so the dialog manager's defaults meet our rules here.
// windows.h first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/rtl/exception.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/error_box.h"
#include "platform/vcl/speed_button.h"
#include "platform/vcl/static_text.h"
#include "platform/vcl/win32/native.h"
#include "tests/platform/vcl/win32/dialog_driver.h"
#include "tests/ui/window_test_kit.h"
#include "ui/MainForm.h"

namespace {

using namespace vcl;

class Win32Window : public ShownWizardTest {
 protected:
  TControl& Find(const std::string& name) const {
    return dynamic_cast<TControl&>(*form_->FindComponent(name));
  }
  HWND Handle(const std::string& name) const { return Find(name).Native().Handle(); }
  HWND FormHandle() const { return form_->Native().Handle(); }

  static std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
  }
  // The text that the tooltip shows over a control.
  std::wstring ToolTipText(const std::string& name) const {
    wchar_t text[512] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = FormHandle();
    tool.uId = reinterpret_cast<UINT_PTR>(Handle(name));
    tool.lpszText = text;
    SendMessageW(form_->Native().ToolTip(), TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
    return text;
  }
  // The test folder's own path is plain ASCII, the same in every code page.
  std::wstring WidePath(const std::string& relative) const {
    const std::string path = folder_.Path(relative);
    return {path.begin(), path.end()};
  }

  // A key as the keyboard delivers it to the focused window, with `held` down meanwhile.
  void PressKey(UINT key, std::initializer_list<UINT> held = {}) {
    BYTE state[256] = {};
    bool alt = false;
    for (UINT modifier : held) {
      state[modifier] = 0x80;
      alt = alt || modifier == VK_MENU;
    }
    SetKeyboardState(state);
    HWND focus = GetFocus();
    // With Alt held the keyboard sends the system key messages; the repeat count is 1.
    PostMessageW(focus, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1);
    PostMessageW(focus, alt ? WM_SYSKEYUP : WM_KEYUP, key, 1);
    Application->ProcessMessages();
    const BYTE none[256] = {};
    SetKeyboardState(const_cast<BYTE*>(none));
  }

  void ClickWithMouse(const std::string& name) {
    HWND window = Handle(name);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Application->ProcessMessages();
  }

  // All six channels and the list file chosen, through the chooser seam.
  void ChooseEverything() {
    for (const char* button : {"sbtLF", "sbtCF", "sbtRF", "sbtLS", "sbtRS", "sbtLFE"}) {
      chooser_.Answer(folder_.MakeFile(std::string(button) + ".wav"));
      dynamic_cast<TSpeedButton&>(Find(button)).Click();
    }
    chooser_.Answer(folder_.Path("list.mux"));
    dynamic_cast<TButton&>(Find("btnSaveAs")).Click();
    ASSERT_TRUE(Find("btnOK").Enabled());
  }
};

TEST_F(Win32Window, UsesMsSansSerifWithTheDesigned13PixelTextHeight) {
  HDC dc = GetDC(FormHandle());
  HGDIOBJ previous = SelectObject(dc, form_->Native().Font());
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  SelectObject(dc, previous);
  ReleaseDC(FormHandle(), dc);
  EXPECT_STREQ(face, L"MS Sans Serif");
  // 8 points at 96 dots per inch: the design's own size, so nothing is scaled.
  EXPECT_EQ(form_->TextHeight(), 13);
  EXPECT_EQ(form_->ClientWidth(), 593);
  EXPECT_EQ(form_->ClientHeight(), 233);
}

TEST_F(Win32Window, IsAFixedDialogFrameCentredOnTheScreen) {
  const auto style = static_cast<DWORD>(GetWindowLongW(FormHandle(), GWL_STYLE));
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
  EXPECT_NE(style & WS_SYSMENU, 0u);
  EXPECT_NE(GetWindowLongW(FormHandle(), GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0);
  RECT frame;
  GetWindowRect(FormHandle(), &frame);
  EXPECT_NEAR(frame.left + frame.right, GetSystemMetrics(SM_CXSCREEN), 1);
  EXPECT_NEAR(frame.top + frame.bottom, GetSystemMetrics(SM_CYSCREEN), 1);
}

TEST_F(Win32Window, EnterAfterAClickOnSaveAsPressesSaveAsNotTheDefaultOK) {
  ChooseEverything();
  chooser_.Answer(std::nullopt);
  ClickWithMouse("btnSaveAs");
  ASSERT_EQ(chooser_.runs.size(), 8u);
  ASSERT_EQ(form_->ActiveControl(), &Find("btnSaveAs"));

  chooser_.Answer(std::nullopt);
  PressKey(VK_RETURN);
  EXPECT_EQ(chooser_.runs.size(), 9u) << "Enter did not press the focused Save as";
  EXPECT_TRUE(form_->Visible());
  EXPECT_EQ(folder_.Read("list.mux"), "<missing>") << "Enter pressed OK";
  EXPECT_TRUE(dynamic_cast<TButton&>(Find("btnOK")).Default());
}

TEST_F(Win32Window, EnterAndEscWithShiftCtrlOrAltDoNothing) {
  for (int key : {VK_RETURN, VK_ESCAPE}) {
    for (int modifier : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
      PressKey(static_cast<UINT>(key), {static_cast<UINT>(modifier)});
      EXPECT_TRUE(form_->Visible()) << "key " << key << " with modifier " << modifier;
    }
  }
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(form_->Visible());
}

TEST_F(Win32Window, TheDialogManagersOwnCommandsPressNoButton) {
  ChooseEverything();
  // What the dialog manager sends for Enter on no push button and for Esc.
  for (int command : {IDOK, IDCANCEL})
    PostMessageW(FormHandle(), WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
  Application->ProcessMessages();
  EXPECT_TRUE(form_->Visible());
  EXPECT_EQ(folder_.Read("list.mux"), "<missing>");
}

TEST_F(Win32Window, TabMovesThroughTheEnabledPushButtonsOnly) {
  ASSERT_EQ(form_->ActiveControl(), &Find("btnCancel"));
  PressKey(VK_TAB);
  EXPECT_EQ(form_->ActiveControl(), &Find("btnSaveAs")) << "the disabled OK takes no focus";
  PressKey(VK_TAB);
  EXPECT_EQ(form_->ActiveControl(), &Find("btnCancel"));
}

TEST_F(Win32Window, ASpeakerClickRunsTheChooserAndLeavesTheFocusWhereItWas) {
  chooser_.Answer(folder_.MakeFile("a.wav"));
  ClickWithMouse("sbtRS");
  ASSERT_EQ(chooser_.runs.size(), 1u);
  EXPECT_EQ(chooser_.runs[0].Title, "Select WAV file for Right Surround channel");
  EXPECT_EQ(form_->ActiveControl(), &Find("btnCancel"));
}

TEST_F(Win32Window, CtrlSThroughTheLoopChoosesTheListFile) {
  chooser_.Answer(std::nullopt);
  PressKey('S', {VK_CONTROL});
  ASSERT_EQ(chooser_.runs.size(), 1u);
  EXPECT_EQ(chooser_.runs[0].Title, "Vessiro MUX list file");
}

TEST_F(Win32Window, SpeakersTellScreenReadersTheirNameAndShowTheirHintAsToolTip) {
  wchar_t text[256] = {};
  GetWindowTextW(Handle("sbtLF"), text, 256);
  EXPECT_STREQ(text, L"Left front speaker");

  chooser_.Answer(folder_.MakeFile("front.wav"));
  dynamic_cast<TSpeedButton&>(Find("sbtLF")).Click();
  EXPECT_EQ(ToolTipText("sbtLF"), L"Left front speaker, Ctrl+1: " + WidePath("front.wav"));
}

TEST_F(Win32Window, TheCloseBoxClosesWithoutWriting) {
  ChooseEverything();
  PostMessageW(FormHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Application->ProcessMessages();
  EXPECT_FALSE(form_->Visible());
  EXPECT_EQ(folder_.Read("list.mux"), "<missing>");
}

// What the user reads, as UTF-16 from the real controls and boxes, under the ANSI code page
// that the check runs them in (1252, and 1251 which lacks the German letters).
class ShownText : public Win32Window {
 protected:
  // The text of the next message box, which is then closed with Enter.
  static std::function<void(HWND)> ReadBoxInto(std::wstring& text) {
    return [&text](HWND box) {
      text = WindowText(GetDlgItem(box, 0xFFFF));
      PostMessageW(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_RETURN, 1);
    };
  }
};

TEST_F(ShownText, RunsInTheCodePageThatTheCheckAsksFor) {
  const char* asked = std::getenv("MUX_EXPECTED_CODE_PAGE");
  if (asked == nullptr)
    GTEST_SKIP() << "MUX_EXPECTED_CODE_PAGE is not set; running in code page " << GetACP();
  EXPECT_EQ(GetACP(), static_cast<UINT>(std::atoi(asked)));
}

TEST_F(ShownText, TheErrorBoxShowsEachFailureTextAsWritten) {
  struct Row {
    int code;
    const wchar_t* shown;
  };
  const Row kRows[] = {
      {3, L"Error writing mux file: Ung\u00fcltiger Dateiname"},
      {4, L"Error writing mux file: Zu viele ge\u00f6ffnete Dateien"},
      {5, L"Error writing mux file: Dateizugriff verweigert"},
      {106, L"Error writing mux file: Ung\u00fcltige numerische Eingabe"},
  };
  TMessageBoxScope native(NativeMessageBoxRunner());
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.code);
    std::wstring text;
    DialogDriver driver(ReadBoxInto(text));
    ShowErrorBox(*form_, "Fehler",
                 "Error writing mux file: " + rtl::EInOutError(row.code).Message());
    ASSERT_TRUE(driver.Acted());
    EXPECT_EQ(driver.Title(), L"Fehler");
    EXPECT_EQ(text, row.shown);
  }
}

TEST_F(ShownText, AFailedWriteShowsItsTextInTheErrorBox) {
  ChooseEverything();
  std::filesystem::create_directory(folder_.Path("gone"));
  chooser_.Answer(folder_.Path("gone\\list.mux"));
  dynamic_cast<TButton&>(Find("btnSaveAs")).Click();
  std::filesystem::current_path(folder_.Path(""));
  std::filesystem::remove_all(folder_.Path("gone"));

  TMessageBoxScope native(NativeMessageBoxRunner());
  std::wstring text;
  DialogDriver driver(ReadBoxInto(text));
  ClickWithMouse("btnOK");
  ASSERT_TRUE(driver.Acted());
  EXPECT_EQ(text, L"Error writing mux file: Ung\u00fcltiger Dateiname");
  EXPECT_TRUE(form_->Visible());
}

// A folder named in letters of the code page, chosen in the real Open dialog: the field,
// its tooltip and the speaker's show the name, and the list holds the code page's bytes.
TEST_F(ShownText, APathInTheCodePagesLettersShowsInItsFieldAndGoesToTheListAsItsBytes) {
  struct Row {
    UINT codePage;
    const wchar_t* folder;
    const char* folderBytes;
  };
  const Row kRows[] = {
      {1252, L"T\u00f6ne", "T\xf6ne"},
      {1251, L"\u0417\u0432\u0443\u043a\u0438", "\xc7\xe2\xf3\xea\xe8"},
  };
  const Row* row = nullptr;
  for (const Row& candidate : kRows)
    row = candidate.codePage == GetACP() ? &candidate : row;
  if (row == nullptr)
    GTEST_SKIP() << "no folder name written out for code page " << GetACP();

  ChooseEverything();
  const std::wstring folder = WidePath("") + row->folder;
  const std::wstring wav = folder + L"\\front.wav";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  HANDLE file = CreateFileW(wav.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  {
    TFileChooserScope native(NativeFileChooser());
    DialogDriver driver([&](HWND dialog) { DialogDriver::TypeNameAndAccept(dialog, wav); });
    ClickWithMouse("sbtLF");
    ASSERT_TRUE(driver.Acted());
  }

  EXPECT_EQ(WindowText(FormHandle()), L"Vessiro MUX Wizard");
  EXPECT_EQ(WindowText(Handle("stLF")), wav);
  EXPECT_EQ(ToolTipText("stLF"), wav);
  EXPECT_EQ(ToolTipText("sbtLF"), L"Left front speaker, Ctrl+1: " + wav);

  const std::string bytes = folder_.Path("") + row->folderBytes + "\\front.wav";
  EXPECT_EQ(dynamic_cast<TStaticText&>(Find("stLF")).Caption(), bytes);
  ClickWithMouse("btnOK");
  EXPECT_FALSE(form_->Visible());
  EXPECT_EQ(folder_.Read("list.mux").substr(0, bytes.size() + 2), bytes + "\r\n");
}

}  // namespace
