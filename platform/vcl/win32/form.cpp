#include "platform/vcl/form.h"

// windows.h first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include "platform/vcl/button.h"
#include "platform/vcl/control.h"
#include "platform/vcl/win32/file_drop.h"
#include "platform/vcl/win32/native.h"
#include "platform/vcl/win32/text.h"

namespace vcl {

namespace {

// No WS_CLIPCHILDREN: it doubles the time to show the window under Wine, and clipping
// gains nothing here. The form paints only its shapes and rule, and the only child
// windows above them, the flat speaker buttons, paint those same shapes beneath their
// frame; an invalidated area reaches the children too (RDW_ALLCHILDREN), which paint
// after the form.
constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// The modal frame leaves the caption without an icon; the task bar still shows one.
// Only the form accepts dropped files (what DragAcceptFiles sets, without loading SHELL32
// at the start): a drop on a child control goes to the nearest window up its parent chain
// that accepts files, the form, with the point in the form's client pixels.
constexpr DWORD kFormExStyle =
    WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW | WS_EX_ACCEPTFILES;
constexpr int kDesignFontPoints = 8;

HFONT CreateFormFont() {
  HDC screen = GetDC(nullptr);
  const int height = -MulDiv(kDesignFontPoints, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

int TextHeightOf(HFONT font) {
  HDC screen = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(screen, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  return metrics.tmHeight;
}

const wchar_t kFormClass[] = L"VessiroMuxForm";
constexpr UINT kCreateToolTips = WM_APP + 1;

bool IsChildOf(HWND parent, HWND window) {
  return window != nullptr && IsChild(parent, window);
}

}  // namespace

TForm::Impl::Impl(TForm& form) : form_(form) {
  static const ATOM windowClass = win32::RegisterWindowClass(
      kFormClass, WindowProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  (void)windowClass;
  font_ = CreateFormFont();
  textHeight_ = TextHeightOf(font_);
  handle_ = CreateWindowExW(kFormExStyle, kFormClass, L"", kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                            0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), this);
}

TForm::Impl::~Impl() {
  DestroyWindow(handle_);
  DeleteObject(font_);
}

TForm::Impl* TForm::Impl::FromHandle(HWND handle) {
  wchar_t className[64] = {};
  if (handle == nullptr || GetClassNameW(handle, className, 64) == 0 ||
      lstrcmpW(className, kFormClass) != 0)
    return nullptr;
  return reinterpret_cast<Impl*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

LRESULT CALLBACK TForm::Impl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* impl = static_cast<Impl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl));
    impl->handle_ = window;
  }
  Impl* impl = reinterpret_cast<Impl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (impl == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  return impl->OnMessage(message, wParam, lParam);
}

LRESULT TForm::Impl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(handle_, &paint);
      PaintGraphics(dc, {0, 0}, paint.rcPaint);
      EndPaint(handle_, &paint);
      return 0;
    }
    case WM_COMMAND:
      if (TControl* control = TControl::Impl::FromHandle(reinterpret_cast<HWND>(lParam)))
        control->Native().Command(HIWORD(wParam));
      // IDOK and IDCANCEL from the dialog manager are ignored on purpose: Enter and Esc
      // are handled by DialogKey, and the close box only closes.
      return 0;
    case DM_GETDEFID:
      // Lets the dialog manager draw the right default button; it never presses it.
      if (TButton* button = DefaultButton(); button != nullptr && button->Enabled())
        return MAKELRESULT(GetDlgCtrlID(button->Native().Handle()), DC_HASDEFID);
      return 0;
    case WM_ACTIVATE:
      // Keeps the focus on the control that had it while a chooser or box was open, as a
      // dialog does; the default would put it on the form itself.
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (HWND focus = GetFocus(); IsChildOf(handle_, focus))
          focusWhileInactive_ = focus;
      } else if (focusWhileInactive_ != nullptr && IsWindow(focusWhileInactive_)) {
        SetFocus(focusWhileInactive_);
      }
      return 0;
    case WM_CLOSE:
      form_.Close();
      return 0;
    case WM_DROPFILES:
      // Read and released also while a chooser or box is open, which then ignores it.
      if (const auto drop = win32::ReadDroppedFiles(reinterpret_cast<HDROP>(wParam)))
        form_.DropFiles(*drop);
      return 0;
    case WM_SYSCOLORCHANGE:
      TellChildrenOfColorChange(wParam, lParam);
      return 0;
    case kCreateToolTips:
      CreateToolTips();
      return 0;
    case WM_GETOBJECT:
      if (LRESULT object = win32::AccessibleObjectResult(handle_, wParam, lParam))
        return object;
      break;
  }
  return DefWindowProcW(handle_, message, wParam, lParam);
}

win32::TAccessibleFacts TForm::Impl::AccessibleFacts() const {
  win32::TAccessibleFacts facts;
  facts.Description = form_.AccessibleDescription();
  return facts;
}

void TForm::Impl::PaintGraphics(HDC dc, POINT origin, const RECT& area) const {
  POINT previous;
  SetViewportOrgEx(dc, origin.x, origin.y, &previous);
  for (int i = 0; i < form_.ComponentCount(); ++i) {
    const auto* control = dynamic_cast<const TControl*>(form_.Components(i));
    RECT overlap;
    if (control != nullptr && control->Native().Handle() == nullptr &&
        IntersectRect(&overlap, &control->Native().Bounds, &area))
      control->Native().Paint(dc);
  }
  SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}

void TForm::Impl::Invalidate(const RECT& area) const {
  RedrawWindow(handle_, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// A new colour scheme, high contrast say. The system repaints every window after it, and
// what this layer draws takes the system's colours when painted; but the common controls
// (push buttons, static texts) only hear of it from their parent.
void TForm::Impl::TellChildrenOfColorChange(WPARAM wParam, LPARAM lParam) const {
  for (HWND child = GetWindow(handle_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT))
    SendMessageW(child, WM_SYSCOLORCHANGE, wParam, lParam);
}

void TForm::Impl::FocusChild(HWND child) {
  if (GetActiveWindow() == handle_)
    SetFocus(child);
  else
    focusWhileInactive_ = child;
}

HWND TForm::Impl::FocusedChild() const {
  HWND focus = GetFocus();
  return IsChildOf(handle_, focus) ? focus : focusWhileInactive_;
}

void TForm::Impl::SetToolTip(HWND child, const std::wstring& hint) {
  if (auto known = hints_.find(child); known != hints_.end() && known->second == hint)
    return;
  hints_[child] = hint;
  if (toolTip_ != nullptr)
    ApplyToolTip(child, hint);
}

void TForm::Impl::CreateToolTipsLater() {
  PostMessageW(handle_, kCreateToolTips, 0, 0);
}

void TForm::Impl::CreateToolTips() {
  if (toolTip_ != nullptr)
    return;
  toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, handle_, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  for (const auto& [child, hint] : hints_)
    ApplyToolTip(child, hint);
}

void TForm::Impl::ApplyToolTip(HWND child, const std::wstring& hint) const {
  std::wstring text = hint;  // the tool's text pointer is not const
  TTTOOLINFOW tool{};
  // The size that the common controls of every version take.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = handle_;
  tool.uId = reinterpret_cast<UINT_PTR>(child);
  tool.lpszText = text.data();
  SendMessageW(toolTip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  if (!text.empty())
    SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

TButton* TForm::Impl::DefaultButton() const {
  for (int i = 0; i < form_.ComponentCount(); ++i) {
    if (auto* button = dynamic_cast<TButton*>(form_.Components(i)); button && button->Default())
      return button;
  }
  return nullptr;
}

bool TForm::Impl::PreTranslate(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
    return false;
  const auto key = static_cast<TKey>(message.wParam);
  const TShiftState shift = win32::KeyboardShiftState();
  if (key == vkReturn || key == vkEscape) {
    DialogKey(key, shift);
    return true;
  }
  return (shift & (ssCtrl | ssAlt)) != 0 && form_.ShortCut(key, shift);
}

void TForm::Impl::DialogKey(TKey key, TShiftState shift) {
  // The dialog manager would act on Enter and Esc whatever the modifiers, press a
  // disabled default button and keep pressing the default after a click moved the focus;
  // our rules are kept here instead, and it never sees these two keys.
  if (shift != ssNone)
    return;
  TButton* button = nullptr;
  if (key == vkEscape) {
    button = form_.CancelButton();
  } else if (key == vkReturn) {
    button = dynamic_cast<TButton*>(form_.ActiveControl());
    if (button == nullptr)
      button = DefaultButton();
  }
  if (button != nullptr)
    button->Click();
}

TForm::TForm() : impl_(std::make_unique<Impl>(*this)) {}

TForm::~TForm() {
  components_.clear();
}

void TForm::SetName(const std::string& name) {
  TComponent::SetName(name);
}

std::string TForm::Caption() const {
  const int length = GetWindowTextLengthW(impl_->Handle());
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(impl_->Handle(), text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return win32::Utf8FromWide(text);
}

void TForm::SetCaption(const std::string& caption) {
  SetWindowTextW(impl_->Handle(), win32::WideFromUtf8(caption).c_str());
}

void TForm::SetAccessibleDescription(const std::string& description) {
  if (description == accessibleDescription_)
    return;
  accessibleDescription_ = description;
  NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, impl_->Handle(), OBJID_CLIENT, CHILDID_SELF);
}

void TForm::Announce(const std::string& text) {
  // From the focused control, a child window, rather than the form: for a popup window
  // such as the form, the system's documentation asks for a provider of its own with the
  // window pattern before Narrator speaks its notifications.
  HWND focus = impl_->FocusedChild();
  win32::Announce(focus != nullptr ? focus : impl_->Handle(), text);
}

void TForm::SetClientSize(int width, int height) {
  RECT frame{0, 0, width, height};
  AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
  SetWindowPos(impl_->Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TForm::ClientWidth() const {
  RECT client;
  GetClientRect(impl_->Handle(), &client);
  return client.right;
}

int TForm::ClientHeight() const {
  RECT client;
  GetClientRect(impl_->Handle(), &client);
  return client.bottom;
}

int TForm::TextHeight() const {
  return impl_->TextHeight();
}

TControl* TForm::ActiveControl() const {
  return TControl::Impl::FromHandle(impl_->FocusedChild());
}

void TForm::SetActiveControl(TControl* control) {
  impl_->FocusChild(control->Native().Handle());
}

std::vector<TControl*> TForm::TabOrder() const {
  // The dialog manager's order: the child windows that take Tab, in their z-order.
  std::vector<TControl*> order;
  for (HWND child = GetWindow(impl_->Handle(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (TControl* control = TControl::Impl::FromHandle(child); control && control->TabStop())
      order.push_back(control);
  }
  return order;
}

void TForm::SendKey(TKey key, TShiftState shift) {
  if (key == vkReturn || key == vkEscape) {
    impl_->DialogKey(key, shift);
    return;
  }
  if (key == vkTab && (shift & (ssCtrl | ssAlt)) == 0) {
    HWND next = GetNextDlgTabItem(impl_->Handle(), impl_->FocusedChild(), (shift & ssShift) != 0);
    if (next != nullptr)
      impl_->FocusChild(next);
    return;
  }
  if ((shift & (ssCtrl | ssAlt)) != 0 && ShortCut(key, shift))
    return;
  if (HWND focus = GetFocus(); IsChildOf(impl_->Handle(), focus)) {
    SendMessageW(focus, WM_KEYDOWN, key, 0);
    SendMessageW(focus, WM_KEYUP, key, 0);
  }
}

void TForm::Show() {
  RECT frame;
  GetWindowRect(impl_->Handle(), &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(impl_->Handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // Activation focuses the control chosen while the form was hidden (WM_ACTIVATE).
  ShowWindow(impl_->Handle(), SW_SHOW);
  SetForegroundWindow(impl_->Handle());
  UpdateWindow(impl_->Handle());
  impl_->CreateToolTipsLater();
}

void TForm::Close() {
  ShowWindow(impl_->Handle(), SW_HIDE);
  if (impl_->EndsLoop)
    PostQuitMessage(0);
}

bool TForm::Visible() const {
  return IsWindowVisible(impl_->Handle()) != FALSE;
}

}  // namespace vcl
