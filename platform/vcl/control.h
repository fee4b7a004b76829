#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/vcl/component.h"

namespace vcl {

class TForm;

// A component with a place on its form: it owns one Qt widget, a child of the form's.
class TControl : public TComponent {
 public:
  ~TControl() override;

  void SetName(const std::string& name) override;

  virtual void SetBounds(int left, int top, int width, int height);
  int Left() const { return widget_->x(); }
  int Top() const { return widget_->y(); }
  int Width() const { return widget_->width(); }
  int Height() const { return widget_->height(); }

  bool Enabled() const { return widget_->isEnabled(); }
  void SetEnabled(bool enabled);

  TForm& Owner() const { return owner_; }
  QWidget* Widget() const { return widget_; }

 protected:
  TControl(TForm& owner, QWidget* widget);

 private:
  TForm& owner_;
  // Guarded: the form's widget deletes its children when it goes first.
  QPointer<QWidget> widget_;
};

}  // namespace vcl
