#pragma once

#include <string>

#include "platform/vcl/control.h"
#include "platform/vcl/graphics.h"

namespace vcl {

// One line of text on the form's background; it takes no focus.
class TLabel : public TControl {
 public:
  explicit TLabel(TForm& owner);

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  // An auto-sized label is as large as its text; a right-aligned one keeps its right edge.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);

  // Places the label; an auto-sized one then fits its text again.
  void SetBounds(int left, int top, int width, int height) override;

  // The control that the label names: assistive technology hears the label as that
  // control's label, and no longer as a text of its own.
  TControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TControl* control);

 private:
  void AdjustSize();
  // The caption's width in the form's font, in pixels; each backend measures it.
  int TextWidth() const;

  TAlignment alignment_ = TAlignment::taLeftJustify;
  bool autoSize_ = true;
  TControl* focusControl_ = nullptr;
};

}  // namespace vcl
