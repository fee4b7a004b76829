// The parts of TLabel that every backend shares: the auto-size rule.
#include "platform/vcl/label.h"

#include "platform/vcl/form.h"

namespace vcl {

void TLabel::SetAutoSize(bool autoSize) {
  if (autoSize == autoSize_)
    return;
  autoSize_ = autoSize;
  AdjustSize();
}

void TLabel::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!autoSize_)
    return;
  const int width = TextWidth();
  // A right-aligned label grows and shrinks to the left: its right edge is the design's.
  const int left = alignment_ == TAlignment::taRightJustify ? Left() + Width() - width : Left();
  TControl::SetBounds(left, Top(), width, Owner().TextHeight());
}

}  // namespace vcl
