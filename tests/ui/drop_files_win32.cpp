#include "tests/ui/drop_files_win32.h"

// windows.h first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <shlobj.h>
// clang-format on

#include <cstring>

#include "platform/vcl/application.h"
#include "platform/vcl/win32/native.h"
#include "platform/vcl/win32/text.h"
#include "tests/ui/window_test_kit.h"

namespace {

// DROPFILES followed by the names, each ended by a null, and one more null after the last.
HGLOBAL MakeDropHandle(POINT point, const std::vector<std::wstring>& names) {
  std::wstring list;
  for (const std::wstring& name : names)
    list += name + L'\0';
  list += L'\0';
  const std::size_t listBytes = list.size() * sizeof(wchar_t);
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + listBytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(handle));
  drop->pFiles = sizeof(DROPFILES);
  drop->pt = point;
  drop->fNC = FALSE;  // in the client area
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), listBytes);
  GlobalUnlock(handle);
  return handle;
}

bool AcceptsFiles(HWND window) {
  return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
}

// The innermost window of `top` at `screen`, hidden ones left out: the one the mouse is over.
HWND DeepestWindowAt(HWND top, POINT screen) {
  HWND window = top;
  for (;;) {
    POINT client = screen;
    ScreenToClient(window, &client);
    HWND child = ChildWindowFromPointEx(window, client, CWP_SKIPINVISIBLE);
    if (child == nullptr || child == window)
      return window;
    window = child;
  }
}

}  // namespace

HGLOBAL PostFileDrop(HWND form, POINT point, const std::vector<std::wstring>& names) {
  POINT screen = point;
  ClientToScreen(form, &screen);
  HWND target = DeepestWindowAt(form, screen);
  while (target != nullptr && !AcceptsFiles(target))
    target = (GetWindowLongW(target, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(target) : nullptr;
  if (target == nullptr)
    return nullptr;
  POINT client = screen;
  ScreenToClient(target, &client);
  HGLOBAL handle = MakeDropHandle(client, names);
  PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(handle), 0);
  return handle;
}

void DropFiles(vcl::TForm& form, int x, int y, const std::vector<std::string>& names) {
  std::vector<std::wstring> wide;
  for (const std::string& name : names)
    wide.push_back(vcl::win32::WideFromUtf8(name));
  HWND window = form.Native().Handle();
  if (PostFileDrop(window, {x, y}, wide) == nullptr) {
    ADD_FAILURE() << "no window at (" << x << ", " << y << ") of the form accepts files";
    return;
  }
  vcl::Application->ProcessMessages();
  MSG left;
  if (PeekMessageW(&left, nullptr, WM_DROPFILES, WM_DROPFILES, PM_NOREMOVE))
    ADD_FAILURE() << "the drop at (" << x << ", " << y << ") is still waiting in the queue";
}
