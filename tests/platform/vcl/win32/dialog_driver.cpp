#include "tests/platform/vcl/win32/dialog_driver.h"

#include <dlgs.h>
#include <gtest/gtest.h>

namespace {

constexpr UINT kTickMs = 50;
constexpr DWORD kCloseWithinMs = 3000;
DialogDriver* active = nullptr;

BOOL CALLBACK FindDialog(HWND window, LPARAM result) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (lstrcmpW(name, L"#32770") != 0 || !IsWindowVisible(window))
    return TRUE;
  *reinterpret_cast<HWND*>(result) = window;
  return FALSE;
}

HWND ThreadDialog() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

DialogDriver::DialogDriver(std::function<void(HWND dialog)> act) : act_(std::move(act)) {
  active = this;
  timer_ = SetTimer(nullptr, 0, kTickMs, Tick);
}

DialogDriver::~DialogDriver() {
  KillTimer(nullptr, timer_);
  active = nullptr;
}

void CALLBACK DialogDriver::Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (active != nullptr)
    active->OnTick();
}

void DialogDriver::OnTick() {
  HWND dialog = ThreadDialog();
  if (dialog == nullptr)
    return;
  if (!acted_) {
    wchar_t title[256] = {};
    GetWindowTextW(dialog, title, 256);
    title_ = title;
    acted_ = true;
    actedAt_ = GetTickCount();
    act_(dialog);
  } else if (GetTickCount() - actedAt_ > kCloseWithinMs) {
    ADD_FAILURE() << "the dialog stayed open after the test's action; cancelled";
    Cancel(dialog);
  }
}

void DialogDriver::TypeNameAndAccept(HWND dialog, const std::wstring& name) {
  // The name box is a combo box in the newer explorer-style dialog, an edit in the older.
  HWND box = GetDlgItem(dialog, cmb13);
  if (box == nullptr)
    box = GetDlgItem(dialog, edt1);
  SetWindowTextW(box, name.c_str());
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

void DialogDriver::Cancel(HWND dialog) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
