#include "tests/platform/vcl/win32/dialog_driver.h"

#include <dlgs.h>
#include <gtest/gtest.h>

namespace {

constexpr UINT kTickMs = 50;
constexpr DWORD kCloseWithinMs = 3000;
// Marks a dialog that a step acted on: a new dialog may get the same handle value.
const wchar_t kActedOn[] = L"DialogDriverActedOn";
DialogDriver* active = nullptr;

BOOL CALLBACK FindDialog(HWND window, LPARAM result) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (lstrcmpW(name, L"#32770") != 0 || !IsWindowVisible(window) ||
      GetPropW(window, kActedOn) != nullptr)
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

DialogDriver::DialogDriver(std::vector<Step> steps) : steps_(std::move(steps)) {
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
  HWND fresh = ThreadDialog();  // one that no step has had yet
  const bool lastOpen = last_ != nullptr && IsWindow(last_) && GetPropW(last_, kActedOn) != nullptr;
  if (fresh != nullptr && !lastOpen && next_ < steps_.size()) {
    wchar_t title[256] = {};
    GetWindowTextW(fresh, title, 256);
    if (next_ == 0)
      titles_.front() = title;
    else
      titles_.push_back(title);
    SetPropW(fresh, kActedOn, reinterpret_cast<HANDLE>(1));
    last_ = fresh;
    actedAt_ = GetTickCount();
    steps_[next_++](fresh);
    return;
  }
  if ((lastOpen || fresh != nullptr) && GetTickCount() - actedAt_ > kCloseWithinMs) {
    // The newest first: a box that the dialog opened over itself blocks the dialog.
    ADD_FAILURE() << "a dialog stayed open after the test's action, or one came unasked; "
                     "cancelled";
    Cancel(fresh != nullptr ? fresh : last_);
    actedAt_ = GetTickCount();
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
