#include "platform/vcl/bevel.h"

#include "platform/vcl/form.h"
#include "platform/vcl/win32/native.h"

namespace vcl {

namespace {

class BevelImpl : public TControl::Impl {
 public:
  void Paint(HDC dc) const override {
    // A raised rule along the top: the highlight line, then the shadow line below it.
    RECT line{Bounds.left, Bounds.top, Bounds.right, Bounds.top + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    OffsetRect(&line, 0, 1);
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
  }
};

}  // namespace

TBevel::TBevel(TForm& owner) : TControl(owner, std::make_unique<BevelImpl>()) {}

}  // namespace vcl
