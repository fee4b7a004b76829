#pragma once

#include "platform/vcl/control.h"
#include "platform/vcl/graphics.h"

namespace vcl {

// A rectangle drawn with a pen and filled with a brush. A drawing only: it takes no input
// and is hidden from assistive technology.
class TShape : public TControl {
 public:
  explicit TShape(TForm& owner);

  const TPen& Pen() const { return pen_; }
  void SetPen(const TPen& pen);
  const TBrush& Brush() const { return brush_; }
  void SetBrush(const TBrush& brush);

 private:
  TPen pen_;
  TBrush brush_;
};

}  // namespace vcl
