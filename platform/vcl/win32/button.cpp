#include "platform/vcl/button.h"

#include "platform/vcl/form.h"
#include "platform/vcl/win32/native.h"
#include "platform/vcl/win32/text.h"

namespace vcl {

namespace {

class ButtonImpl : public TControl::Impl {
 public:
  // The system's BUTTON; our object adds the shortcut and the description to its own.
  explicit ButtonImpl(TForm& owner) : Impl(owner, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP) {
    win32::AnswerScreenReaders(Handle());
  }

  // As Windows' own object says it: Wine's calls a BUTTON a client with no action.
  win32::TAccessibleFacts AccessibleFacts() const override { return PushButtonFacts(); }
  bool DoDefaultAction() override { return PostPress(BM_CLICK); }

  void Command(WORD notification) override {
    if (notification == BN_CLICKED)
      static_cast<TButton&>(Control()).Click();
  }

  bool isDefault = false;
};

ButtonImpl& NativeButton(const TButton& button) {
  return static_cast<ButtonImpl&>(button.Native());
}

}  // namespace

TButton::TButton(TForm& owner) : TControl(owner, std::make_unique<ButtonImpl>(owner)) {}

std::string TButton::Caption() const {
  return Native().Text;
}

void TButton::SetCaption(const std::string& caption) {
  Native().SetText(caption, win32::WideFromUtf8(caption));
}

bool TButton::Default() const {
  return NativeButton(*this).isDefault;
}

void TButton::SetDefault(bool isDefault) {
  if (isDefault == Default())
    return;
  NativeButton(*this).isDefault = isDefault;
  // The thick frame only; which button Enter presses is the form's rule.
  SendMessageW(Native().Handle(), BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::Click() {
  if (Enabled() && OnClick)
    OnClick(this);
}

}  // namespace vcl
