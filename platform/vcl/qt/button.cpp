#include "platform/vcl/button.h"

#include <QKeyEvent>
#include <QPushButton>

#include "platform/vcl/qt/qt_widgets.h"

namespace vcl {

namespace {

class ButtonWidget : public QPushButton {
 public:
  using QPushButton::QPushButton;
  // The dialog lends the default role to whichever push button has the focus; this is
  // the one it returns to.
  bool designedDefault = false;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // QPushButton presses itself on Enter whatever the modifiers; the form decides instead.
    const bool enterKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enterKey &&
        (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
      event->ignore();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

ButtonWidget* Button(const TButton& button) {
  return static_cast<ButtonWidget*>(QtWidget(button));
}

}  // namespace

TButton::TButton(TForm& owner) : TControl(owner, OwnWidget(new ButtonWidget(QtWidget(owner)))) {
  QObject::connect(Button(*this), &QPushButton::clicked, Button(*this), [this] {
    if (OnClick)
      OnClick(this);
  });
}

std::string TButton::Caption() const {
  return Button(*this)->text().toLocal8Bit().toStdString();
}

void TButton::SetCaption(const std::string& caption) {
  Button(*this)->setText(QString::fromLocal8Bit(caption));
}

bool TButton::Default() const {
  return Button(*this)->designedDefault;
}

void TButton::SetDefault(bool isDefault) {
  if (isDefault == Default())
    return;
  Button(*this)->designedDefault = isDefault;
  Button(*this)->setDefault(isDefault);
}

void TButton::Click() {
  Button(*this)->click();
}

}  // namespace vcl
