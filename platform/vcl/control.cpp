#include "platform/vcl/control.h"

namespace vcl {

TControl::TControl(TForm& owner, QWidget* widget) : owner_(owner), widget_(widget) {}

TControl::~TControl() {
  delete widget_.data();
}

void TControl::SetName(const std::string& name) {
  TComponent::SetName(name);
  widget_->setObjectName(QString::fromStdString(name));
}

void TControl::SetBounds(int left, int top, int width, int height) {
  widget_->setGeometry(left, top, width, height);
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == widget_->isEnabled())
    return;
  widget_->setEnabled(enabled);
}

}  // namespace vcl
