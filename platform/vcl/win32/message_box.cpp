#include "platform/vcl/message_box.h"

#include "platform/vcl/form.h"
#include "platform/vcl/win32/native.h"
#include "platform/vcl/win32/text.h"
#include "platform/vcl/win32/word_wrap.h"

namespace vcl {

namespace {

UINT IconStyle(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtError:
      return MB_ICONERROR;
    case TMsgDlgType::mtWarning:
      return MB_ICONWARNING;
    case TMsgDlgType::mtInformation:
      return MB_ICONINFORMATION;
  }
  return MB_ICONERROR;
}

// The box is placed by its owner's position otherwise; ours goes to the screen's centre.
HHOOK centreHook = nullptr;

LRESULT CALLBACK CentreOnActivate(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    auto box = reinterpret_cast<HWND>(wParam);
    RECT frame;
    GetWindowRect(box, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(box, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UnhookWindowsHookEx(centreHook);
    centreHook = nullptr;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The system's message box: with one OK button, that button takes both Enter and Esc.
class NativeRunner : public TMessageBoxRunner {
 public:
  TMsgDlgBtn Run(TForm& owner, const TMessageBoxRequest& request) override {
    const std::wstring text =
        win32::WrapToWidth(win32::WideFromUtf8(request.Text), GetSystemMetrics(SM_CXSCREEN) / 2);
    const std::wstring title = win32::WideFromUtf8(request.Title);
    centreHook = SetWindowsHookExW(WH_CBT, CentreOnActivate, nullptr, GetCurrentThreadId());
    MessageBoxW(owner.Native().Handle(), text.c_str(), title.c_str(),
                MB_OK | MB_APPLMODAL | IconStyle(request.Type));
    if (centreHook != nullptr) {
      UnhookWindowsHookEx(centreHook);
      centreHook = nullptr;
    }
    return TMsgDlgBtn::mbOK;
  }
};

}  // namespace

TMessageBoxRunner& NativeMessageBoxRunner() {
  static NativeRunner runner;
  return runner;
}

}  // namespace vcl
