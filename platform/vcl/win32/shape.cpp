#include "platform/vcl/shape.h"

#include "platform/vcl/form.h"
#include "platform/vcl/win32/native.h"
#include "platform/vcl/win32/win32_mapping.h"

namespace vcl {

namespace {

class ShapeImpl : public TControl::Impl {
 public:
  explicit ShapeImpl(const TShape& shape) : shape_(shape) {}

  void Paint(HDC dc) const override {
    const TPen& pen = shape_.Pen();
    const TBrush& brush = shape_.Brush();
    // An inside-frame pen keeps the whole outline within the bounds: a 3-pixel one
    // covers pixels 0 to 2.
    HPEN gdiPen = CreatePen(PS_INSIDEFRAME, pen.Width, win32::ColorRef(pen.Color));
    HBRUSH gdiBrush = brush.Style == TBrushStyle::bsSolid
                          ? CreateSolidBrush(win32::ColorRef(brush.Color))
                          : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, gdiPen);
    HGDIOBJ oldBrush = SelectObject(dc, gdiBrush);
    Rectangle(dc, Bounds.left, Bounds.top, Bounds.right, Bounds.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(gdiPen);
    if (brush.Style == TBrushStyle::bsSolid)
      DeleteObject(gdiBrush);
  }

 private:
  const TShape& shape_;
};

}  // namespace

TShape::TShape(TForm& owner) : TControl(owner, std::make_unique<ShapeImpl>(*this)) {}

void TShape::SetPen(const TPen& pen) {
  if (pen == pen_)
    return;
  pen_ = pen;
  Owner().Native().Invalidate(Native().Bounds);
}

void TShape::SetBrush(const TBrush& brush) {
  if (brush == brush_)
    return;
  brush_ = brush;
  Owner().Native().Invalidate(Native().Bounds);
}

}  // namespace vcl
