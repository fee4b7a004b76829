#include "platform/vcl/bevel.h"

#include <QPainter>

#include "platform/vcl/qt/accessibility.h"
#include "platform/vcl/qt/qt_widgets.h"

namespace vcl {

namespace {

class BevelWidget : public QWidget {
 public:
  explicit BevelWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    LeaveOutOfAccessibility(this);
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

}  // namespace

TBevel::TBevel(TForm& owner) : TControl(owner, OwnWidget(new BevelWidget(QtWidget(owner)))) {}

}  // namespace vcl
