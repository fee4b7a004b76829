#pragma once

// The native side of the layer's classes on Win32: what each TForm, TControl and
// TApplication owns. Private to this backend.
#include <windows.h>

#include <map>
#include <string>

#include "platform/vcl/application.h"
#include "platform/vcl/control.h"
#include "platform/vcl/form.h"
#include "platform/vcl/win32/accessible.h"

namespace vcl {

class TButton;

// A windowed control owns one child window of its form's; a graphic one (a shape, the
// rule) has none and is painted by the form, in creation order, like the design's
// graphic controls.
class TControl::Impl : public win32::TAccessibleSource {
 public:
  virtual ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // Called by TControl's constructor, once the control exists.
  void Attach(TControl& control);
  TControl& Control() const { return *control_; }
  HWND Handle() const { return handle_; }

  RECT Bounds{};
  bool Enabled = true;
  std::string Text;  // the caption as given, so that it reads back byte for byte

  // Shows `shown` as the window's text and keeps `given`, the caption it was made from.
  void SetText(const std::string& given, const std::wstring& shown);

  // A graphic control draws itself on the form's device context, in client pixels.
  virtual void Paint(HDC) const {}
  // A notification that the child window sent to the form (WM_COMMAND).
  virtual void Command(WORD) {}
  // Screen readers name a window by its text; a control that shows no text of its own
  // carries its accessible name there.
  virtual void Name(const std::string&) {}
  // The control's accessible name, description and shortcut; a kind of control adds to them.
  win32::TAccessibleFacts AccessibleFacts() const override;

  // The control whose child window `handle` is, or null.
  static TControl* FromHandle(HWND handle);

 protected:
  Impl() = default;
  // Creates the child window of `owner`'s window, with the form's font.
  Impl(TForm& owner, const wchar_t* windowClass, DWORD style);

  // A control that a click presses: a push button whose default action is "Press".
  win32::TAccessibleFacts PushButtonFacts() const;
  // The default action: `press` posted to the window, not run here, since a click may open
  // a chooser and the screen reader must not wait for it to close.
  bool PostPress(UINT press) const;

 private:
  TControl* control_ = nullptr;
  HWND handle_ = nullptr;
};

class TForm::Impl : public win32::TAccessibleSource {
 public:
  explicit Impl(TForm& form);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  HWND Handle() const { return handle_; }
  HFONT Font() const { return font_; }
  int TextHeight() const { return textHeight_; }

  // Paints every graphic control whose bounds meet `area` (client pixels) on `dc`, whose
  // origin lies at `origin` in the form's client area.
  void PaintGraphics(HDC dc, POINT origin, const RECT& area) const;
  // Repaints an area of the client, the child windows over it included.
  void Invalidate(const RECT& area) const;

  // Shows `hint` as the tooltip of the child window `child`; an empty one removes it.
  // The tooltip control is made once the form has been shown: no hint is needed before
  // the first paint, and making it costs the start a noticeable time.
  void SetToolTip(HWND child, const std::wstring& hint);
  void CreateToolTipsLater();
  HWND ToolTip() const { return toolTip_; }

  // Enter and Esc by our rules, and Ctrl/Alt shortcuts, before the dialog manager sees
  // them. True when the message was used up.
  bool PreTranslate(const MSG& message);
  // Enter presses the focused push button, else the default one, Esc the cancel button;
  // only without Shift, Ctrl or Alt, and only an enabled button.
  void DialogKey(TKey key, TShiftState shift);

  // Focuses a child window now when the form is active, else when it becomes active.
  void FocusChild(HWND child);
  // The child that has the focus, or would have it once the form is active again.
  HWND FocusedChild() const;

  // The form's description; the system's object names it by its caption.
  win32::TAccessibleFacts AccessibleFacts() const override;

  // Closing the main form ends the event loop.
  bool EndsLoop = false;

  static Impl* FromHandle(HWND handle);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  TButton* DefaultButton() const;
  void CreateToolTips();
  void ApplyToolTip(HWND child, const std::wstring& hint) const;
  void TellChildrenOfColorChange(WPARAM wParam, LPARAM lParam) const;

  TForm& form_;
  HWND handle_ = nullptr;
  HWND toolTip_ = nullptr;
  std::map<HWND, std::wstring> hints_;
  HFONT font_ = nullptr;
  int textHeight_ = 13;
  // Where the focus was when another window (a chooser, a box) took it.
  HWND focusWhileInactive_ = nullptr;
};

namespace win32 {

// The modifier keys held now.
TShiftState KeyboardShiftState();

// The layer's message dispatch: our key rules and the dialog manager first.
void DispatchMessageOf(MSG& message);

// Registers one of the layer's own window classes: arrow cursor and no icon (Wine would
// draw a class icon in a modal frame's caption; the program file and its shortcut still
// show the program's icon). A null background leaves all painting to the window.
ATOM RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background);

// Loads a DLL from the system folder, so that no other folder is searched; null where it
// is missing.
HMODULE LoadSystemLibrary(const wchar_t* fileName);

// A function of a loaded library, or null (also when the library is).
template <class Function>
Function LibraryFunction(HMODULE library, const char* name) {
  if (library == nullptr)
    return nullptr;
  // Through void (*)(): GetProcAddress's own type says nothing about the function's.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

}  // namespace win32

}  // namespace vcl
