#pragma once

#include <windows.h>

// Sent to the program's window while the hook is set: wParam a COLOR_ index and lParam its
// new colour, then wParam kApplySysColors to set all of them at once.
inline constexpr wchar_t kSysColorMessage[] = L"VessiroMuxTestSysColor";
inline constexpr WPARAM kApplySysColors = 0xFFFF;
