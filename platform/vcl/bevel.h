#pragma once

#include "platform/vcl/control.h"

namespace vcl {

// A raised rule along the top of its box: a highlight line above a shadow line. A drawing
// only, hidden from assistive technology.
class TBevel : public TControl {
 public:
  explicit TBevel(TForm& owner);
};

}  // namespace vcl
