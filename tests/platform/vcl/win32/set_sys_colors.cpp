// Changes the system colours while a program runs, as switching a high-contrast scheme
// does, for the Windows check's high-contrast round (tests/windows/high_contrast.sh):
//   set_sys_colors <window title> <name>=<red>,<green>,<blue> ...
// The names are those of the values under HKEY_CURRENT_USER\Control Panel\Colors. The
// colours are set from inside the program that shows the window (sys_colors_hook.cpp).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/platform/vcl/win32/sys_colors_hook.h"

namespace {

struct Element {
  const char* name;
  int index;
};

constexpr Element kElements[] = {
    {"Window", COLOR_WINDOW},
    {"WindowText", COLOR_WINDOWTEXT},
    {"ButtonFace", COLOR_BTNFACE},
    {"ButtonText", COLOR_BTNTEXT},
    {"ButtonHilight", COLOR_BTNHIGHLIGHT},
    {"ButtonShadow", COLOR_BTNSHADOW},
    {"ButtonLight", COLOR_3DLIGHT},
    {"ButtonDkShadow", COLOR_3DDKSHADOW},
    {"GrayText", COLOR_GRAYTEXT},
    {"Hilight", COLOR_HIGHLIGHT},
    {"HilightText", COLOR_HIGHLIGHTTEXT},
};

int IndexOf(const char* name, std::size_t length) {
  for (const Element& element : kElements) {
    if (std::strlen(element.name) == length && std::strncmp(element.name, name, length) == 0)
      return element.index;
  }
  return -1;
}

int Fail(const char* what, const char* detail) {
  std::fprintf(stderr, "set_sys_colors: %s%s (error %lu)\n", what, detail, GetLastError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: set_sys_colors <window title> <name>=<red>,<green>,<blue> ...\n");
    return 2;
  }
  HWND window = FindWindowA(nullptr, argv[1]);
  if (window == nullptr)
    return Fail("no window titled ", argv[1]);
  // The hook library lies beside this program.
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string library(path);
  library.replace(library.find_last_of('\\') + 1, std::string::npos, "sys_colors_hook.dll");
  HMODULE module = LoadLibraryA(library.c_str());
  FARPROC found = module != nullptr ? GetProcAddress(module, "SysColorsHook") : nullptr;
  auto hook = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(found));
  if (hook == nullptr)
    return Fail("cannot load ", library.c_str());
  HHOOK installed =
      SetWindowsHookExA(WH_CALLWNDPROC, hook, module, GetWindowThreadProcessId(window, nullptr));
  if (installed == nullptr)
    return Fail("cannot hook the window's thread", "");

  const UINT message = RegisterWindowMessageW(kSysColorMessage);
  int status = 0;
  for (int i = 2; i < argc && status == 0; ++i) {
    const char* equals = std::strchr(argv[i], '=');
    unsigned red = 0, green = 0, blue = 0;
    const int index =
        equals != nullptr ? IndexOf(argv[i], static_cast<std::size_t>(equals - argv[i])) : -1;
    if (index < 0 || std::sscanf(equals + 1, "%u,%u,%u", &red, &green, &blue) != 3 || red > 255 ||
        green > 255 || blue > 255) {
      std::fprintf(stderr, "set_sys_colors: not <name>=<red>,<green>,<blue>: %s\n", argv[i]);
      status = 2;
    } else {
      SendMessageW(window, message, static_cast<WPARAM>(index),
                   static_cast<LPARAM>(RGB(red, green, blue)));
    }
  }
  if (status == 0)
    SendMessageW(window, message, kApplySysColors, 0);
  UnhookWindowsHookEx(installed);
  return status;
}
