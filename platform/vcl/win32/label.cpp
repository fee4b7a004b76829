#include "platform/vcl/label.h"

#include "platform/vcl/form.h"
#include "platform/vcl/win32/native.h"
#include "platform/vcl/win32/text.h"
#include "platform/vcl/win32/win32_mapping.h"

namespace vcl {

namespace {

constexpr DWORD kAlignStyles = SS_LEFT | SS_CENTER | SS_RIGHT;

class LabelImpl : public TControl::Impl {
 public:
  explicit LabelImpl(TForm& owner)
      : Impl(owner, L"STATIC", SS_NOPREFIX | win32::StaticAlignStyle(TAlignment::taLeftJustify)) {}
};

int MeasuredWidth(HWND window, HFONT font, const std::wstring& text) {
  HDC dc = GetDC(window);
  HGDIOBJ previous = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  return size.cx;
}

}  // namespace

TLabel::TLabel(TForm& owner) : TControl(owner, std::make_unique<LabelImpl>(owner)) {}

std::string TLabel::Caption() const {
  return Native().Text;
}

void TLabel::SetCaption(const std::string& caption) {
  if (caption == Native().Text)
    return;
  Native().SetText(caption, win32::WideFromUtf8(caption));
  AdjustSize();
}

void TLabel::SetAlignment(TAlignment alignment) {
  if (alignment == alignment_)
    return;
  alignment_ = alignment;
  HWND window = Native().Handle();
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  SetWindowLongW(window, GWL_STYLE,
                 static_cast<LONG>((static_cast<DWORD>(style) & ~kAlignStyles) |
                                   win32::StaticAlignStyle(alignment)));
  InvalidateRect(window, nullptr, TRUE);
}

int TLabel::TextWidth() const {
  return MeasuredWidth(Native().Handle(), Owner().Native().Font(),
                       win32::WideFromUtf8(Native().Text));
}

// Kept only: MSAA has no relation between a label and a control, and each path field
// answers with a name of its own.
void TLabel::SetFocusControl(TControl* control) {
  focusControl_ = control;
}

}  // namespace vcl
