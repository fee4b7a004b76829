#pragma once

#include <string>

#include "platform/vcl/control.h"

namespace vcl {

// One line of text in a sunken frame, shown from the left and cut off at the right edge
// (no ellipsis). It cannot be typed into and takes no focus; assistive technology reads
// its text as its value and text, and while it is empty, its accessible empty value.
class TStaticText : public TControl {
 public:
  explicit TStaticText(TForm& owner);

  // The text as it was set; SetCaption takes a program text, SetPathCaption a path
  // (text.h).
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  void SetPathCaption(const std::string& path);
  // What assistive technology reads in place of an empty caption (a program text); the
  // screen shows nothing.
  const std::string& AccessibleEmptyValue() const { return accessibleEmptyValue_; }
  void SetAccessibleEmptyValue(const std::string& text);

 private:
  std::string accessibleEmptyValue_;
};

}  // namespace vcl
