#include "platform/vcl/bevel.h"

#include <qdrawutil.h>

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
    QPainter painter(this);
    qDrawShadeLine(&painter, 0, 0, width() - 1, 0, palette(), /*sunken=*/false, 1, 0);
  }
};

TBevel::TBevel(TForm& owner) : TControl(owner, new BevelWidget(owner.Widget())) {}

}  // namespace vcl
