#include <windows.h>

#include "platform/vcl/win32/native.h"
#include "platform/vcl/win32/text.h"
#include "tests/ui/window_test_kit.h"

int CaptionWidth(const vcl::TForm& form, const std::string& text) {
  const std::wstring wide = vcl::win32::WideFromUtf8(text);
  HDC screen = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(screen, form.Native().Font());
  SIZE size{};
  GetTextExtentPoint32W(screen, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  return size.cx;
}
