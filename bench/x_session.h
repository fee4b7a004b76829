#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <map>
#include <set>
#include <string_view>

// A connection to the X server that sees every top-level window from its creation on and
// tells when one of them has been painted by its program: the first damage to its
// contents after which the window no longer shows one flat colour (the server's own
// background fill is flat; any window of ours has lines and text on it).
class XSession {
 public:
  using Clock = std::chrono::steady_clock;

  XSession();
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Forget the windows mapped so far: the next WaitForPaint reports only a window that is
  // mapped after this call.
  void Arm();
  // The first window mapped since Arm() that has been painted, and when the probe saw it.
  // Throws std::runtime_error when nothing is painted before the timeout.
  Window WaitForPaint(Clock::duration timeout, Clock::time_point* paintedAt);
  void WaitForUnmap(Window window, Clock::duration timeout);
  // Keys go to the window with the input focus; a new window may be painted before its
  // program has given it the focus.
  void WaitForFocus(Window window, Clock::duration timeout);
  // A pop-up (override-redirect) window, such as a completion list, that is mapped now
  // or within the timeout; None if there is none.
  Window WaitForPopup(Clock::duration timeout);

  struct Point {
    int x, y;
  };
  Point Origin(Window window);
  int Width(Window window);

  void Click(Point at);
  void Key(std::string_view keysymName, bool control = false);
  void Type(std::string_view text);
  void RequestClose(Window window);

 private:
  void Dispatch(const XEvent& event);
  bool ShowsOneColour(Window window);
  void PressKey(unsigned code, bool shift, bool control);

  Display* display_;
  int damageEventBase_ = 0;
  std::map<Window, Damage> damages_;
  std::set<Window> mappedSinceArm_;
  std::set<Window> unmapped_;
  std::set<Window> popups_;
  Window painted_ = None;
};
