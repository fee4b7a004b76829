#pragma once

#include "platform/vcl/control.h"

namespace vcl {

// A raised rule along the top of its box: a highlight line above a shadow line.
class TBevel : public TControl {
 public:
  explicit TBevel(TForm& owner);

 private:
  class BevelWidget;
};

}  // namespace vcl
