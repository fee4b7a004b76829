#include "platform/vcl/application.h"

// windows.h first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include "platform/vcl/form.h"
#include "platform/vcl/win32/native.h"

namespace vcl {

class TApplication::Impl {
 public:
  Impl() {
    // The themed push buttons of the manifest's common controls, and the tooltips.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
  }
};

namespace win32 {

TShiftState KeyboardShiftState() {
  TShiftState shift = ssNone;
  if (GetKeyState(VK_SHIFT) < 0)
    shift |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0)
    shift |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0)
    shift |= ssAlt;
  return shift;
}

void DispatchMessageOf(MSG& message) {
  HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (TForm::Impl* form = TForm::Impl::FromHandle(root)) {
    if (form->PreTranslate(message) || IsDialogMessageW(root, &message))
      return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

ATOM RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  return RegisterClassExW(&windowClass);
}

HMODULE LoadSystemLibrary(const wchar_t* fileName) {
  wchar_t path[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(path, MAX_PATH);
  if (length == 0 || length + 1 + static_cast<UINT>(lstrlenW(fileName)) >= MAX_PATH)
    return nullptr;
  lstrcatW(path, L"\\");
  lstrcatW(path, fileName);
  return LoadLibraryW(path);
}

}  // namespace win32

TApplication::TApplication(int /*argc*/, char** /*argv*/) : impl_(std::make_unique<Impl>()) {
  Application = this;
}

TApplication::~TApplication() {
  // The form's windows go before the application's state.
  mainForm_.reset();
  Application = nullptr;
}

void TApplication::SetMainForm(std::unique_ptr<TForm> form) {
  mainForm_ = std::move(form);
  mainForm_->Native().EndsLoop = true;
}

int TApplication::Run() {
  mainForm_->Show();
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0)
    win32::DispatchMessageOf(message);
  return 0;
}

void TApplication::ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Left for the loop in Run, which ends on it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    win32::DispatchMessageOf(message);
  }
}

}  // namespace vcl
