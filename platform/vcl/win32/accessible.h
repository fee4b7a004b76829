#pragma once

// What screen readers learn about our windows through MSAA: each window of ours that says
// more than the system's own object answers WM_GETOBJECT with an object that adds its
// facts and leaves everything else to the system's object.
#include <windows.h>

#include <string>

namespace vcl::win32 {

// An empty text or a zero role keeps the system's answer.
struct TAccessibleFacts {
  LONG Role = 0;  // ROLE_SYSTEM_*
  // The program's own texts, UTF-8.
  std::string Name;
  std::string Description;
  std::string KeyboardShortcut;
  std::string DefaultAction;
  // A path, in code-page bytes as the list holds it; while it is empty, EmptyValue, a
  // program text, is read in its place.
  std::string PathValue;
  std::string EmptyValue;
  bool ReadOnly = false;
  // The system calls every enabled window focusable, also one that never takes the focus.
  bool Focusable = true;
  // A part of a drawing that screen readers pass over.
  bool Invisible = false;
};

// The native side of a control or of the form, asked afresh at every question: a screen
// reader may keep the object after the window is gone.
class TAccessibleSource {
 public:
  virtual TAccessibleFacts AccessibleFacts() const = 0;
  // Starts the default action and returns at once, since a screen reader waits for the
  // answer; false where there is none.
  virtual bool DoDefaultAction() { return false; }

 protected:
  ~TAccessibleSource() = default;
};

// The answer to WM_GETOBJECT for `window`, one of the form's or the form itself: our
// object for the client area, 0 (the system's own) for any other part, and also where
// the system's accessibility libraries are missing.
LRESULT AccessibleObjectResult(HWND window, WPARAM wParam, LPARAM lParam);

// Lets a window of the system's own class (a STATIC, a BUTTON) answer WM_GETOBJECT with
// our object, through a subclass of its window procedure.
void AnswerScreenReaders(HWND window);

// Tells a screen reader `text` (UTF-8) without moving the focus, as a UI Automation
// notification from `window`, where the system has them; nothing before a screen reader
// has asked for an object of ours. Screen readers that read MSAA only learn of a change
// from the value and description events of the controls that changed.
void Announce(HWND window, const std::string& text);

}  // namespace vcl::win32
