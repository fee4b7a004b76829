#include "platform/vcl/control.h"

// windows.h first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <oleacc.h>
// clang-format on

#include "platform/vcl/form.h"
#include "platform/vcl/win32/native.h"
#include "platform/vcl/win32/text.h"

namespace vcl {

namespace {
// Above IDOK, IDCANCEL and their kin, so that no dialog-manager command names a control.
int nextControlId = 1000;
}  // namespace

TControl::Impl::Impl(TForm& owner, const wchar_t* windowClass, DWORD style) {
  const auto id = static_cast<INT_PTR>(nextControlId++);
  handle_ = CreateWindowExW(0, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                            owner.Native().Handle(), reinterpret_cast<HMENU>(id),
                            GetModuleHandleW(nullptr), nullptr);
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(owner.Native().Font()), FALSE);
}

TControl::Impl::~Impl() {
  if (handle_ != nullptr)
    DestroyWindow(handle_);
}

void TControl::Impl::SetText(const std::string& given, const std::wstring& shown) {
  Text = given;
  SetWindowTextW(handle_, shown.c_str());
}

void TControl::Impl::Attach(TControl& control) {
  control_ = &control;
  if (handle_ != nullptr)
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

win32::TAccessibleFacts TControl::Impl::AccessibleFacts() const {
  win32::TAccessibleFacts facts;
  facts.Name = control_->AccessibleName();
  facts.Description = control_->AccessibleDescription();
  facts.KeyboardShortcut = control_->AccessibleShortcut();
  facts.Focusable = control_->TabStop();
  facts.Invisible = control_->AccessibleHidden();
  return facts;
}

win32::TAccessibleFacts TControl::Impl::PushButtonFacts() const {
  win32::TAccessibleFacts facts = Impl::AccessibleFacts();
  facts.Role = ROLE_SYSTEM_PUSHBUTTON;
  facts.DefaultAction = "Press";
  return facts;
}

bool TControl::Impl::PostPress(UINT press) const {
  return control_->Enabled() && PostMessageW(handle_, press, 0, 0);
}

TControl* TControl::Impl::FromHandle(HWND handle) {
  if (handle == nullptr)
    return nullptr;
  auto* impl = reinterpret_cast<Impl*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
  // Only our own child windows carry one; the form's children are all ours.
  return impl != nullptr && impl->handle_ == handle ? impl->control_ : nullptr;
}

TControl::TControl(TForm& owner, std::unique_ptr<Impl> impl)
    : owner_(owner), impl_(std::move(impl)) {
  impl_->Attach(*this);
}

TControl::~TControl() = default;

void TControl::SetName(const std::string& name) {
  TComponent::SetName(name);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  const RECT old = impl_->Bounds;
  impl_->Bounds = {left, top, left + width, top + height};
  if (impl_->Handle() != nullptr) {
    MoveWindow(impl_->Handle(), left, top, width, height, TRUE);
    return;
  }
  owner_.Native().Invalidate(old);
  owner_.Native().Invalidate(impl_->Bounds);
}

int TControl::Left() const {
  return impl_->Bounds.left;
}

int TControl::Top() const {
  return impl_->Bounds.top;
}

int TControl::Width() const {
  return impl_->Bounds.right - impl_->Bounds.left;
}

int TControl::Height() const {
  return impl_->Bounds.bottom - impl_->Bounds.top;
}

bool TControl::Enabled() const {
  return impl_->Enabled;
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == impl_->Enabled)
    return;
  impl_->Enabled = enabled;
  if (impl_->Handle() != nullptr)
    EnableWindow(impl_->Handle(), enabled);
  else
    owner_.Native().Invalidate(impl_->Bounds);
}

bool TControl::TabStop() const {
  return impl_->Handle() != nullptr &&
         (GetWindowLongW(impl_->Handle(), GWL_STYLE) & WS_TABSTOP) != 0;
}

void TControl::SetHint(const std::string& hint) {
  hint_ = hint;
  if (impl_->Handle() != nullptr)
    owner_.Native().SetToolTip(impl_->Handle(), win32::WideFromUtf8(hint));
}

void TControl::SetPathHint(const std::string& path) {
  hint_ = path;
  if (impl_->Handle() != nullptr)
    owner_.Native().SetToolTip(impl_->Handle(), win32::WideFromCodePage(path));
}

void TControl::SetAccessibleName(const std::string& name) {
  if (name == accessibleName_)
    return;
  accessibleName_ = name;
  impl_->Name(name);
  if (impl_->Handle() != nullptr)
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, impl_->Handle(), OBJID_CLIENT, CHILDID_SELF);
}

void TControl::SetAccessibleDescription(const std::string& description) {
  if (description == accessibleDescription_)
    return;
  accessibleDescription_ = description;
  // A screen reader that shows the control learns of its new state.
  if (impl_->Handle() != nullptr)
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, impl_->Handle(), OBJID_CLIENT, CHILDID_SELF);
}

void TControl::SetAccessibleShortcut(const std::string& shortcut) {
  accessibleShortcut_ = shortcut;
}

void TControl::SetAccessibleHidden(bool hidden) {
  accessibleHidden_ = hidden;
  // The system's own controls (a label's STATIC) then answer with our object, which adds
  // that screen readers pass the window over.
  if (hidden && impl_->Handle() != nullptr)
    win32::AnswerScreenReaders(impl_->Handle());
}

}  // namespace vcl
