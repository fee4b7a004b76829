#pragma once

// What the system hands a window that accepts files (WS_EX_ACCEPTFILES) when files are
// dropped on it: WM_DROPFILES with a drop handle.
#include <windows.h>

#include <optional>

#include "platform/vcl/file_drop.h"

namespace vcl::win32 {

// The files of `drop` and where they fell, in the client pixels of the window that got the
// message; `drop` is released in every case. Nothing where SHELL32 is missing.
std::optional<TFileDrop> ReadDroppedFiles(HDROP drop);

}  // namespace vcl::win32
