#include "platform/vcl/win32/win32_mapping.h"

// windows.h first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commdlg.h>
// clang-format on

#include "platform/vcl/win32/text.h"

namespace vcl::win32 {

DWORD StaticAlignStyle(TAlignment alignment) {
  switch (alignment) {
    case TAlignment::taLeftJustify:
      return SS_LEFT;
    case TAlignment::taRightJustify:
      return SS_RIGHT;
    case TAlignment::taCenter:
      return SS_CENTER;
  }
  return SS_LEFT;
}

COLORREF ColorRef(TColor color) {
  switch (color) {
    case TColor::clBlack:
      return RGB(0, 0, 0);
    case TColor::clWhite:
      return RGB(255, 255, 255);
    case TColor::clBtnFace:
      return GetSysColor(COLOR_BTNFACE);
    case TColor::clWindowText:
      return GetSysColor(COLOR_WINDOWTEXT);
  }
  return RGB(0, 0, 0);
}

std::wstring FilterText(std::string_view filter) {
  std::wstring text = WideFromUtf8(filter);
  for (wchar_t& c : text) {
    if (c == L'|')
      c = L'\0';
  }
  // One NUL ends the last pattern, the second the list.
  text.push_back(L'\0');
  text.push_back(L'\0');
  return text;
}

DWORD OpenFileNameFlags(const TOpenOptions& options) {
  DWORD flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
  for (const TOpenOption option : options) {
    switch (option) {
      case TOpenOption::ofHideReadOnly:
        flags |= OFN_HIDEREADONLY;
        break;
      case TOpenOption::ofPathMustExist:
        flags |= OFN_PATHMUSTEXIST;
        break;
      case TOpenOption::ofFileMustExist:
        flags |= OFN_FILEMUSTEXIST;
        break;
      case TOpenOption::ofEnableSizing:
        flags |= OFN_ENABLESIZING;
        break;
      case TOpenOption::ofNoChangeDir:
        break;  // always set above
      case TOpenOption::ofOverwritePrompt:
        flags |= OFN_OVERWRITEPROMPT;
        break;
    }
  }
  return flags;
}

}  // namespace vcl::win32
