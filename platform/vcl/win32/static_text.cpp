#include "platform/vcl/static_text.h"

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

// One line from the left, cut off at the right edge; '&' is shown as it is, since a path
// may hold one. The system's STATIC, which names itself by its text; our own object answers
// screen readers with the row's name and the path as the value, or that none is chosen.
class StaticTextImpl : public TControl::Impl {
 public:
  explicit StaticTextImpl(TForm& owner)
      : Impl(owner, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_SUNKEN) {
    win32::AnswerScreenReaders(Handle());
  }

  win32::TAccessibleFacts AccessibleFacts() const override {
    win32::TAccessibleFacts facts = Impl::AccessibleFacts();
    // The system's object would answer "client" for a STATIC.
    facts.Role = ROLE_SYSTEM_STATICTEXT;
    facts.PathValue = Text;
    facts.EmptyValue = static_cast<const TStaticText&>(Control()).AccessibleEmptyValue();
    facts.ReadOnly = true;
    return facts;
  }
};

}  // namespace

TStaticText::TStaticText(TForm& owner) : TControl(owner, std::make_unique<StaticTextImpl>(owner)) {}

std::string TStaticText::Caption() const {
  return Native().Text;
}

void TStaticText::SetCaption(const std::string& caption) {
  if (caption == Native().Text)
    return;
  Native().SetText(caption, win32::WideFromUtf8(caption));
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, Native().Handle(), OBJID_CLIENT, CHILDID_SELF);
}

void TStaticText::SetPathCaption(const std::string& path) {
  if (path == Native().Text)
    return;
  Native().SetText(path, win32::WideFromCodePage(path));
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, Native().Handle(), OBJID_CLIENT, CHILDID_SELF);
}

// Read afresh at every question, and set before a screen reader could have asked.
void TStaticText::SetAccessibleEmptyValue(const std::string& text) {
  accessibleEmptyValue_ = text;
}

}  // namespace vcl
