#pragma once

#include <functional>

#include "platform/vcl/control.h"

namespace vcl {

// A flat button that draws nothing at rest, so what lies below shows through; a raised
// frame while the mouse is over it, a sunken one while pressed. It never takes focus.
class TSpeedButton : public TControl {
 public:
  explicit TSpeedButton(TForm& owner);

  // Presses the button as a mouse click would.
  void Click();

  std::function<void(TObject*)> OnClick;
};

}  // namespace vcl
