#include "platform/vcl/speed_button.h"

#include <QToolButton>

#include "platform/vcl/form.h"

namespace vcl {

TSpeedButton::TSpeedButton(TForm& owner) : TControl(owner, new QToolButton(owner.Widget())) {
  auto* button = static_cast<QToolButton*>(Widget());
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  QObject::connect(button, &QToolButton::clicked, button, [this] {
    if (OnClick)
      OnClick(this);
  });
}

}  // namespace vcl
