#pragma once

#include <string>

#include "platform/vcl/control.h"

class QLabel;

namespace vcl {

// One line of text in a sunken frame, shown from the left and cut off at the right
// edge (no ellipsis). It cannot be typed into and takes no focus.
class TStaticText : public TControl {
 public:
  explicit TStaticText(TForm& owner);

  std::string Caption() const;
  void SetCaption(const std::string& caption);

 private:
  QLabel* Label() const;
};

}  // namespace vcl
