// The window on the real Win32 dialog manager: keys and clicks arrive as messages through
// the program's own loop, so the dialog manager's defaults meet our rules here.
// windows.h first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/speed_button.h"
#include "platform/vcl/win32/code_page_text.h"
#include "platform/vcl/win32/native.h"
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
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = FormHandle();
  tool.uId = reinterpret_cast<UINT_PTR>(Handle("sbtLF"));
  tool.lpszText = text;
  SendMessageW(form_->Native().ToolTip(), TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
  EXPECT_EQ(std::wstring(text), win32::WideFromCodePage(Find("sbtLF").Hint()));
  EXPECT_NE(std::wstring(text).find(L"front.wav"), std::wstring::npos);
}

TEST_F(Win32Window, TheCloseBoxClosesWithoutWriting) {
  ChooseEverything();
  PostMessageW(FormHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Application->ProcessMessages();
  EXPECT_FALSE(form_->Visible());
  EXPECT_EQ(folder_.Read("list.mux"), "<missing>");
}

}  // namespace
