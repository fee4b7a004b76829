#pragma once

#include <optional>
#include <string>
#include <string_view>

// The layer's texts are bytes in the system code page; the window and the dialogs are
// driven through the wide calls, so every text crosses this boundary.
namespace vcl::win32 {

std::wstring WideFromCodePage(std::string_view text);

// The code-page bytes of `text`, or nothing when one character has no exact counterpart:
// Windows would otherwise put a look-alike ("best fit") in its place, naming another file.
std::optional<std::string> CodePageFromWide(std::wstring_view text);

}  // namespace vcl::win32
