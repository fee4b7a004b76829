#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/vcl/control.h"
#include "platform/vcl/form.h"

// Private to the Qt backend (and its tests): the Qt objects behind the neutral classes.
namespace vcl {

class TControl::Impl {
 public:
  explicit Impl(QWidget* native) : widget(native) {}
  // Guarded: the form's widget deletes its children when it goes first.
  QPointer<QWidget> widget;
};

inline std::unique_ptr<TControl::Impl> OwnWidget(QWidget* widget) {
  return std::make_unique<TControl::Impl>(widget);
}

inline QWidget* QtWidget(const TControl& control) {
  return control.Native().widget;
}

// The form's dialog window, parent of its controls' widgets.
QDialog* QtWidget(const TForm& form);

// The control whose widget this is, or null.
TControl* ControlOf(const TForm& form, const QWidget* widget);

}  // namespace vcl
