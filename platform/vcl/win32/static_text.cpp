#include "platform/vcl/static_text.h"

#include "platform/vcl/form.h"
#include "platform/vcl/win32/code_page_text.h"
#include "platform/vcl/win32/native.h"

namespace vcl {

namespace {

// One line from the left, cut off at the right edge; '&' is shown as it is, since a path
// may hold one.
class StaticTextImpl : public TControl::Impl {
 public:
  explicit StaticTextImpl(TForm& owner)
      : Impl(owner, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_SUNKEN) {}
};

}  // namespace

TStaticText::TStaticText(TForm& owner) : TControl(owner, std::make_unique<StaticTextImpl>(owner)) {}

std::string TStaticText::Caption() const {
  return Native().Text;
}

void TStaticText::SetCaption(const std::string& caption) {
  Native().SetText(caption, win32::WideFromUtf8(caption));
}

void TStaticText::SetPathCaption(const std::string& path) {
  Native().SetText(path, win32::WideFromCodePage(path));
}

}  // namespace vcl
