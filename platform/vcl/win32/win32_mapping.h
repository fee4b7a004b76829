#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/vcl/file_options.h"
#include "platform/vcl/graphics.h"

// Every translation from the layer's vocabulary to Win32's lives here, in one place.
namespace vcl::win32 {

// The STATIC control style that aligns a label's text.
DWORD StaticAlignStyle(TAlignment alignment);

COLORREF ColorRef(TColor color);

// "description|pattern|description|pattern..." to the common dialogs' filter: each text
// ended by a NUL, the whole list by a second one.
std::wstring FilterText(std::string_view filter);

// The common dialogs' flags for our options. The current folder is never moved by the
// dialog itself: TFileDialog moves it, for every backend alike, unless ofNoChangeDir.
DWORD OpenFileNameFlags(const TOpenOptions& options);

}  // namespace vcl::win32
