/*
 * Watches the top-level windows of other programs over one X connection and plays mouse and
 * keyboard input to them. Dispatch is where events turn into state: the sets of mapped, unmapped
 * and pop-up windows and the first painted one. Arm and the waits for paint, unmap and pop-up feed
 * it from the queue, so an event read during one wait still counts for a later one. Call Arm
 * before the action that should open a window, then WaitForPaint. Input goes wherever the pointer
 * or focus is, so wait for the focus before typing.
 */
#include "x_session.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <stdexcept>
#include <string>
#include <thread>

namespace {

// The programs under watch create and destroy windows at will: a request about a window
// that has just gone fails harmlessly, and the events that follow tell what happened.
int IgnoreError(Display*, XErrorEvent*) {
  // Xlib's default handler would end the whole process here.
  return 0;
}

}  // namespace

XSession::XSession() : display_(XOpenDisplay(nullptr)) {
  XSetErrorHandler(IgnoreError);
  if (display_ == nullptr) {
    throw std::runtime_error("cannot open the X display");
  }
  int damageErrorBase = 0;
  int xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
  // Fills damageEventBase_, without which Dispatch cannot recognise damage events.
  if (!XDamageQueryExtension(display_, &damageEventBase_, &damageErrorBase) ||
      !XTestQueryExtension(display_, &xtestEvent, &xtestError, &major, &minor)) {
    throw std::runtime_error("the X server lacks the DAMAGE or XTEST extension");
  }
  // Reports creation, mapping, unmapping and destruction of the root's children. The XSync makes
  // sure the server has this request before the caller starts a program; windows created earlier
  // are not watched.
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  XSync(display_, False);
}

XSession::~XSession() {
  XCloseDisplay(display_);
}

// Drains the queue before clearing, or a window mapped earlier would count as new once its event
// was read. The unmapped and pop-up sets are kept.
void XSession::Arm() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    Dispatch(event);
  }
  mappedSinceArm_.clear();
  painted_ = None;
}

void XSession::Dispatch(const XEvent& event) {
  switch (event.type) {
    case CreateNotify:
      // Watch from creation on: a window is usually painted within a few milliseconds of
      // being mapped, too soon to start watching only then.
      if (event.xcreatewindow.parent == DefaultRootWindow(display_) &&
          !event.xcreatewindow.override_redirect) {
        // This level reports only the change from no damage to some, so each report has to be
        // subtracted before another can come.
        damages_[event.xcreatewindow.window] =
            XDamageCreate(display_, event.xcreatewindow.window, XDamageReportNonEmpty);
        XFlush(display_);
      }
      return;
    case MapNotify:
      // A window shown again must not satisfy WaitForUnmap through its earlier unmapping.
      unmapped_.erase(event.xmap.window);
      if (event.xmap.override_redirect) {
        popups_.insert(event.xmap.window);
      }
      // Pop-ups have no entry in damages_, so they can never be reported as painted.
      if (damages_.contains(event.xmap.window)) {
        mappedSinceArm_.insert(event.xmap.window);
      }
      return;
    case UnmapNotify:
      unmapped_.insert(event.xunmap.window);
      popups_.erase(event.xunmap.window);
      return;
    case DestroyNotify:
      // The server frees the damage object along with its window, so only the entry goes.
      damages_.erase(event.xdestroywindow.window);
      popups_.erase(event.xdestroywindow.window);
      unmapped_.insert(event.xdestroywindow.window);
      return;
    default:
      break;
  }
  // Extension event numbers are assigned by the server at run time and cannot be case labels.
  if (event.type == damageEventBase_ + XDamageNotify) {
    const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
    // Subtracted before the pixels are read, so that drawing which follows raises a new event. A
    // window that is still flat now is thus looked at again.
    XDamageSubtract(display_, notify.damage, None, None);
    if (painted_ == None && mappedSinceArm_.contains(notify.drawable) &&
        !ShowsOneColour(notify.drawable)) {
      painted_ = notify.drawable;
    }
  }
}

// A window that is gone, hidden or unreadable counts as flat, which leaves it unpainted until
// later damage.
bool XSession::ShowsOneColour(Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable) {
    return true;
  }
  XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    return true;
  }
  const unsigned long first = XGetPixel(image, 0, 0);
  bool flat = true;
  // Stops at the first pixel that differs; only a flat window is read to its end.
  for (int y = 0; flat && y < attributes.height; ++y) {
    for (int x = 0; flat && x < attributes.width; ++x) {
      flat = XGetPixel(image, x, y) == first;
    }
  }
  XDestroyImage(image);
  return flat;
}

Window XSession::WaitForPaint(Clock::duration timeout, Clock::time_point* paintedAt) {
  const auto deadline = Clock::now() + timeout;
  pollfd fd{ConnectionNumber(display_), POLLIN, 0};
  for (;;) {
    // XPending moves events from the socket into Xlib's own queue, where poll cannot see them. The
    // queue must be empty before polling, or the wait could sleep on an event already received.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      Dispatch(event);
      if (painted_ != None) {
        *paintedAt = Clock::now();
        return painted_;
      }
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Whole milliseconds are left after truncation, so the last 0.9 ms counts as time up.
    if (left.count() <= 0) {
      throw std::runtime_error("no window was painted in time");
    }
    poll(&fd, 1, static_cast<int>(left.count()));
  }
}

// Returns at once if the window was unmapped or destroyed during an earlier call.
void XSession::WaitForUnmap(Window window, Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  pollfd fd{ConnectionNumber(display_), POLLIN, 0};
  while (!unmapped_.contains(window)) {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      Dispatch(event);
    }
    if (unmapped_.contains(window)) {
      break;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      throw std::runtime_error("a window stayed open");
    }
    poll(&fd, 1, static_cast<int>(left.count()));
  }
}

Window XSession::WaitForPopup(Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  pollfd fd{ConnectionNumber(display_), POLLIN, 0};
  // The round trip brings in events the server has already sent, so a pop-up that is up now is
  // found even with a timeout of zero.
  XSync(display_, False);
  for (;;) {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      Dispatch(event);
    }
    if (!popups_.empty()) {
      // With several pop-ups open this is the one with the lowest id, not the newest.
      return *popups_.begin();
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      return None;
    }
    poll(&fd, 1, static_cast<int>(left.count()));
  }
}

void XSession::WaitForFocus(Window window, Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    Window focus = None;
    int revertTo = 0;
    // Focus changes are not among the selected events, so the server is asked repeatedly. The
    // focus must be on this very window, not on a child of it.
    XGetInputFocus(display_, &focus, &revertTo);
    if (focus == window) {
      return;
    }
    if (Clock::now() > deadline) {
      throw std::runtime_error("a window never got the input focus");
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

XSession::Point XSession::Origin(Window window) {
  int x = 0, y = 0;
  Window child = None;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y};
}

int XSession::Width(Window window) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, window, &attributes);
  return attributes.width;
}

void XSession::Click(Point at) {
  // Coordinates are relative to the root window, as Origin gives them. The last argument is a
  // delay, and CurrentTime is 0.
  XTestFakeMotionEvent(display_, -1, at.x, at.y, CurrentTime);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XFlush(display_);
}

// Modifiers are held around the key and released in reverse order; one left down would alter all
// later input.
void XSession::PressKey(unsigned code, bool shift, bool control) {
  const unsigned shiftCode = XKeysymToKeycode(display_, XK_Shift_L);
  const unsigned controlCode = XKeysymToKeycode(display_, XK_Control_L);
  if (shift)
    XTestFakeKeyEvent(display_, shiftCode, True, CurrentTime);
  if (control)
    XTestFakeKeyEvent(display_, controlCode, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (control)
    XTestFakeKeyEvent(display_, controlCode, False, CurrentTime);
  if (shift)
    XTestFakeKeyEvent(display_, shiftCode, False, CurrentTime);
  XFlush(display_);
}

void XSession::Key(std::string_view keysymName, bool control) {
  const KeySym keysym = XStringToKeysym(std::string(keysymName).c_str());
  // Shift is never pressed, so the name must be that of a key's unshifted symbol.
  PressKey(XKeysymToKeycode(display_, keysym), false, control);
}

void XSession::Type(std::string_view text) {
  for (const char c : text) {
    // Latin-1 characters have keysyms equal to their code.
    const auto keysym = static_cast<KeySym>(static_cast<unsigned char>(c));
    const ::KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0) {
      throw std::runtime_error(std::string("no key types '") + c + "'");
    }
    // Both 'a' and 'A' lie on one key whose unshifted symbol is 'a', so 'A' differs from it and
    // needs Shift.
    const bool shift = XkbKeycodeToKeysym(display_, code, 0, 0) != keysym;
    PressKey(code, shift, false);
  }
}

// Asks the program to close its window itself, so that it can end normally with its own exit
// status.
void XSession::RequestClose(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the message goes to the client that created the window.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}
