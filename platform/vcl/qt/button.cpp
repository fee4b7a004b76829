#include "platform/vcl/button.h"

#include <QKeyEvent>
#include <QPushButton>

#include "platform/vcl/qt/accessibility.h"
#include "platform/vcl/qt/qt_widgets.h"

namespace vcl {

namespace {

class ButtonWidget : public QPushButton {
 public:
  explicit ButtonWidget(QWidget* parent) : QPushButton(parent) {
    // A dialog lends the default role to the focused push button; the designed default
    // keeps it instead, its look and its state for assistive technology.
    setAutoDefault(false);
    SetAccessibleKind(this, TAccessibleKind::PushButton);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enterKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enterKey) {
      QPushButton::keyPressEvent(event);
      return;
    }
    // Enter presses the focused button, default or not, and only without Shift, Ctrl or
    // Alt: with them the form decides.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
      event->ignore();
      return;
    }
    click();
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
  return Button(*this)->isDefault();
}

void TButton::SetDefault(bool isDefault) {
  Button(*this)->setDefault(isDefault);
}

void TButton::Click() {
  Button(*this)->click();
}

}  // namespace vcl
