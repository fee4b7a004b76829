// The system's floor for the wizard's start-up on Windows: a plain window with the same
// 36 controls as the nearest stock USER32 controls in the same places, the same font and
// nothing else (no platform layer, no behaviour beyond closing).
#include <windows.h>

#include "bench/bare_layout.h"

namespace {

using bench::Align;
using bench::Control;
using bench::Kind;

DWORD StaticAlign(Align align) {
  switch (align) {
    case Align::Left:
      return SS_LEFT;
    case Align::Centre:
      return SS_CENTER;
    case Align::Right:
      return SS_RIGHT;
  }
  return SS_LEFT;
}

// The control becomes a child of parent, which destroys it along with itself. It still has the
// system font on return; WinMain sends the shared one.
HWND Create(const Control& c, HWND parent) {
  const char* windowClass = "STATIC";
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD exStyle = 0;
  switch (c.kind) {
    case Kind::Room:
    case Kind::Square:
      style |= SS_BLACKFRAME;
      break;
    case Kind::Label:
      // The alignment is a static control's type, as are SS_BLACKFRAME and SS_ETCHEDHORZ, so a
      // control can have just one of them. SS_NOPREFIX is a separate flag that keeps an ampersand
      // in the text literal.
      style |= StaticAlign(c.align) | SS_NOPREFIX;
      break;
    case Kind::Rule:
      style |= SS_ETCHEDHORZ;
      break;
    case Kind::FlatButton:
      windowClass = "BUTTON";
      style |= BS_PUSHBUTTON | BS_FLAT;
      break;
    case Kind::PathField:
      style |= SS_LEFT | SS_NOPREFIX | SS_SUNKEN;
      break;
    case Kind::PushButton:
      windowClass = "BUTTON";
      style |= BS_PUSHBUTTON | WS_TABSTOP;
      break;
  }
  // No control gets an id, so button clicks reach WindowProc with id 0.
  return CreateWindowExA(exStyle, windowClass, c.text, style, c.left, c.top, c.width, c.height,
                         parent, nullptr, GetModuleHandleA(nullptr), nullptr);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_COMMAND:
      // IDCANCEL comes from the Escape key, which IsDialogMessageA turns into this command. The
      // title bar's close button goes through DefWindowProcA instead; both end in WM_DESTROY.
      if (LOWORD(wParam) == IDCANCEL)
        DestroyWindow(window);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  // A system colour is passed as its index plus one, so that index 0 differs from a null brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = "MuxBareWindow";
  RegisterClassA(&windowClass);

  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_POPUP | DS_MODALFRAME;
  // The table gives the client size, so the frame and caption are added around it. The adjusted
  // left and top turn negative, hence the subtractions below.
  RECT frame{0, 0, bench::kClientWidth, bench::kClientHeight};
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  HWND window = CreateWindowExA(WS_EX_DLGMODALFRAME, windowClass.lpszClassName, "Bare Win32 window",
                                style, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                                nullptr, nullptr, instance, nullptr);

  HDC screen = GetDC(nullptr);
  // 8 points at 72 to the inch: at 96 dpi this is 8 * 96 / 72 = 10.67, rounded to 11. The minus
  // sign asks for character height rather than cell height.
  const int fontHeight = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  HFONT font = CreateFontA(fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
  // The controls only borrow the font, so it must outlive them and is deleted after the message
  // loop. FALSE skips a redraw, as nothing is on screen yet.
  for (const Control& c : bench::kControls)
    SendMessageA(Create(c, window), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  ShowWindow(window, show);
  MSG message;
  // GetMessageA returns 0 for WM_QUIT and -1 on failure; both end the loop.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Handles Tab, Escape and the other dialog keys. A message it accepts is already dispatched
    // and must not be dispatched again.
    if (IsDialogMessageA(window, &message))
      continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  DeleteObject(font);
  return static_cast<int>(message.wParam);
}
