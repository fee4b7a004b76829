#include "platform/vcl/shape.h"

#include <QPainter>

#include "platform/vcl/qt/accessibility.h"
#include "platform/vcl/qt/qt_mapping.h"
#include "platform/vcl/qt/qt_widgets.h"

namespace vcl {

namespace {

class ShapeWidget : public QWidget {
 public:
  ShapeWidget(QWidget* parent, const TShape& shape) : QWidget(parent), shape_(shape) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    LeaveOutOfAccessibility(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const TPen& pen = shape_.Pen();
    const TBrush& brush = shape_.Brush();
    // The whole pen stays inside the bounds: a 3-pixel outline covers pixels 0 to 2.
    const QRect outline(pen.Width / 2, pen.Width / 2, width() - pen.Width, height() - pen.Width);
    QPen qtPen(QtColor(pen.Color, palette()), pen.Width);
    qtPen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(qtPen);
    if (brush.Style == TBrushStyle::bsSolid) {
      painter.setBrush(QtColor(brush.Color, palette()));
    }
    painter.drawRect(outline);
  }

 private:
  const TShape& shape_;
};

}  // namespace

TShape::TShape(TForm& owner)
    : TControl(owner, OwnWidget(new ShapeWidget(QtWidget(owner), *this))) {}

void TShape::SetPen(const TPen& pen) {
  if (pen == pen_)
    return;
  pen_ = pen;
  QtWidget(*this)->update();
}

void TShape::SetBrush(const TBrush& brush) {
  if (brush == brush_)
    return;
  brush_ = brush;
  QtWidget(*this)->update();
}

}  // namespace vcl
