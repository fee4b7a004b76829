// The part of set_sys_colors that runs inside the program: a window hook of its thread
// that takes the colours sent to its window and sets them there. Wine keeps the system
// colours per process, so SetSysColors in another process never reaches the program, as
// it would on Windows; called from inside, it does what Windows does for every program:
// the new colours, WM_SYSCOLORCHANGE to every window, and a repaint.
#include "tests/platform/vcl/win32/sys_colors_hook.h"

#include <windows.h>

#include <vector>

namespace {

std::vector<INT> indices;
std::vector<COLORREF> colors;

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    SysColorsHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && sent->message == RegisterWindowMessageW(kSysColorMessage)) {
    if (sent->wParam != kApplySysColors) {
      indices.push_back(static_cast<INT>(sent->wParam));
      colors.push_back(static_cast<COLORREF>(sent->lParam));
    } else {
      SetSysColors(static_cast<int>(indices.size()), indices.data(), colors.data());
      indices.clear();
      colors.clear();
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
