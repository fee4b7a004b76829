#include "platform/vcl/bevel.h"

#include <QPainter>

#include "platform/vcl/form.h"

namespace vcl {

class TBevel::BevelWidget : public QWidget {
 public:
  explicit BevelWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // A raised rule along the top: the highlight line, then the shadow line below it.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 1, width() - 1, 1);
  }
};

TBevel::TBevel(TForm& owner) : TControl(owner, new BevelWidget(owner.Widget())) {}

}  // namespace vcl
