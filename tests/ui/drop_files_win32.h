#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A drop as the system makes it when files are dropped on `form`'s client area at `point`
// (client pixels): a drop handle holding the wide names, posted as WM_DROPFILES to the
// window under the point or, when that one does not accept files, its nearest ancestor
// that does, with the point in that window's client pixels. Returns the handle, which the
// receiver releases; null, and nothing posted, when no window there accepts files.
HGLOBAL PostFileDrop(HWND form, POINT point, const std::vector<std::wstring>& names);
