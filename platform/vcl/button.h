#pragma once

#include <functional>
#include <string>

#include "platform/vcl/control.h"

namespace vcl {

// A push button. The default button takes Enter, the cancel button Esc (through the form);
// the focused button takes Enter too. Enter acts only without Shift, Ctrl or Alt.
class TButton : public TControl {
 public:
  explicit TButton(TForm& owner);

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  bool Default() const;
  void SetDefault(bool isDefault);
  bool Cancel() const;
  void SetCancel(bool cancel);

  // Presses the button as the user would; a disabled button does nothing.
  void Click();

  std::function<void(TObject*)> OnClick;
};

}  // namespace vcl
