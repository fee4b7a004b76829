#include "platform/vcl/speed_button.h"

#include <qdrawutil.h>

#include <QPainter>
#include <QToolButton>

#include "platform/vcl/qt/accessibility.h"
#include "platform/vcl/qt/qt_widgets.h"

namespace vcl {

namespace {

// Draws a frame and nothing else: the style's own hover panel would fill the button and
// hide the speaker square below it.
class FlatButton : public QToolButton {
 public:
  using QToolButton::QToolButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!isDown() && !underMouse())
      return;
    QPainter painter(this);
    qDrawShadeRect(&painter, rect(), palette(), /*sunken=*/isDown());
  }
};

}  // namespace

TSpeedButton::TSpeedButton(TForm& owner)
    : TControl(owner, OwnWidget(new FlatButton(QtWidget(owner)))) {
  auto* button = static_cast<QToolButton*>(QtWidget(*this));
  button->setAutoRaise(true);  // repaints on hover
  button->setFocusPolicy(Qt::NoFocus);
  // Orca reviews a window by the objects of its tree, where a button that shows no text
  // would be a line of its own, apart from its row; each row's field names its speaker and
  // key instead.
  LeaveOutOfAccessibility(button);
  QObject::connect(button, &QToolButton::clicked, button, [this] {
    if (OnClick)
      OnClick(this);
  });
}

void TSpeedButton::Click() {
  static_cast<QToolButton*>(QtWidget(*this))->click();
}

}  // namespace vcl
