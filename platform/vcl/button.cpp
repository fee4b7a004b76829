#include "platform/vcl/button.h"

#include <QKeyEvent>
#include <QPushButton>

#include "platform/vcl/form.h"

namespace vcl {

class TButton::ButtonWidget : public QPushButton {
 public:
  using QPushButton::QPushButton;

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

TButton::TButton(TForm& owner) : TControl(owner, new ButtonWidget(owner.Widget())) {
  QObject::connect(Button(), &QPushButton::clicked, Button(), [this] {
    if (OnClick)
      OnClick(this);
  });
}

QPushButton* TButton::Button() const {
  return static_cast<QPushButton*>(Widget());
}

std::string TButton::Caption() const {
  return Button()->text().toLocal8Bit().toStdString();
}

void TButton::SetCaption(const std::string& caption) {
  Button()->setText(QString::fromLocal8Bit(caption));
}

bool TButton::Default() const {
  return Button()->isDefault();
}

void TButton::SetDefault(bool isDefault) {
  Button()->setDefault(isDefault);
}

void TButton::SetCancel(bool cancel) {
  if (cancel == cancel_)
    return;
  cancel_ = cancel;
  Owner().SetCancelButton(cancel ? Button() : nullptr);
}

void TButton::Click() {
  Button()->click();
}

}  // namespace vcl
