#include "platform/vcl/control.h"

#include "platform/vcl/qt/accessibility.h"
#include "platform/vcl/qt/qt_widgets.h"

namespace vcl {

TControl::TControl(TForm& owner, std::unique_ptr<Impl> impl)
    : owner_(owner), impl_(std::move(impl)) {}

TControl::~TControl() {
  delete impl_->widget.data();
}

void TControl::SetName(const std::string& name) {
  TComponent::SetName(name);
  impl_->widget->setObjectName(QString::fromStdString(name));
}

void TControl::SetBounds(int left, int top, int width, int height) {
  impl_->widget->setGeometry(left, top, width, height);
}

int TControl::Left() const {
  return impl_->widget->x();
}
int TControl::Top() const {
  return impl_->widget->y();
}
int TControl::Width() const {
  return impl_->widget->width();
}
int TControl::Height() const {
  return impl_->widget->height();
}

bool TControl::Enabled() const {
  return impl_->widget->isEnabled();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == impl_->widget->isEnabled())
    return;
  impl_->widget->setEnabled(enabled);
}

bool TControl::TabStop() const {
  return (impl_->widget->focusPolicy() & Qt::TabFocus) != 0;
}

void TControl::SetHint(const std::string& hint) {
  if (hint == hint_)
    return;
  hint_ = hint;
  impl_->widget->setToolTip(QString::fromLocal8Bit(hint));
}

// Paths on Linux are the same bytes as the program's texts.
void TControl::SetPathHint(const std::string& path) {
  SetHint(path);
}

void TControl::SetAccessibleName(const std::string& name) {
  if (name == accessibleName_)
    return;
  accessibleName_ = name;
  impl_->widget->setAccessibleName(QString::fromLocal8Bit(name));
}

void TControl::SetAccessibleDescription(const std::string& description) {
  if (description == accessibleDescription_)
    return;
  accessibleDescription_ = description;
  impl_->widget->setAccessibleDescription(QString::fromLocal8Bit(description));
}

void TControl::SetAccessibleShortcut(const std::string& shortcut) {
  accessibleShortcut_ = shortcut;
  vcl::SetAccessibleShortcut(impl_->widget, QString::fromLocal8Bit(shortcut));
}

void TControl::SetAccessibleHidden(bool hidden) {
  if (hidden == accessibleHidden_)
    return;
  accessibleHidden_ = hidden;
  LeaveOutOfAccessibility(impl_->widget, hidden);
}

}  // namespace vcl
