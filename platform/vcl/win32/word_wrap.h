#pragma once

#include <string>

namespace vcl::win32 {

// `text` with line breaks put between words so that no line is wider than `width` pixels
// in the system's message font; a word wider than that is broken between characters.
std::wstring WrapToWidth(const std::wstring& text, int width);

}  // namespace vcl::win32
