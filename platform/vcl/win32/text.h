#pragma once

#include <optional>
#include <string>
#include <string_view>

// The window and the dialogs are driven through the wide calls, so every text crosses
// here on its way to the system, each kind from its own encoding (platform/vcl/text.h):
// the program's texts from UTF-8, paths from the system code page.
namespace vcl::win32 {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

std::wstring WideFromCodePage(std::string_view text);

// The code-page bytes of `text`, or nothing when one character has no exact counterpart:
// Windows would otherwise put a look-alike ("best fit") in its place, naming another file.
std::optional<std::string> CodePageFromWide(std::wstring_view text);

// What the list file is written in, as PathRefusal names it ("code page 1252").
std::string CodePageName();

}  // namespace vcl::win32
