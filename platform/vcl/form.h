#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/component.h"

class QAbstractButton;

namespace vcl {

class TControl;

// A fixed-size dialog window: it owns its components, and closing it ends its life on
// screen. Built on QDialog because Qt gives default and cancel buttons to dialogs only.
class TForm : public TComponent {
 public:
  TForm();
  ~TForm() override;

  QDialog* Widget() const;

  void SetName(const std::string& name) override;
  void SetCaption(const std::string& caption);
  // Fixes the size of the area inside the frame, in screen pixels.
  void SetClientSize(int width, int height);
  // Design pixels (a font 13 pixels high) to screen pixels, by the font's actual height.
  int Scale(int designPixels) const;

  void SetActiveControl(TControl* control);
  void SetCancelButton(QAbstractButton* button);

  void Show();
  void Close();

  template <class T>
  T* InsertComponent(std::unique_ptr<T> component) {
    T* raw = component.get();
    components_.push_back(std::move(component));
    return raw;
  }
  TComponent* FindComponent(std::string_view name) const;

 private:
  class FormWidget;
  std::unique_ptr<FormWidget> widget_;
  int textHeight_ = 13;
  // Declared after the widget so that components go first and delete their own widgets.
  std::vector<std::unique_ptr<TComponent>> components_;
};

}  // namespace vcl
