// The parts of TButton that every backend shares.
#include "platform/vcl/button.h"

#include "platform/vcl/form.h"

namespace vcl {

bool TButton::Cancel() const {
  return Owner().CancelButton() == this;
}

void TButton::SetCancel(bool cancel) {
  if (cancel == Cancel())
    return;
  Owner().SetCancelButton(cancel ? this : nullptr);
}

}  // namespace vcl
