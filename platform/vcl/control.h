#pragma once

#include <memory>
#include <string>

#include "platform/vcl/component.h"

namespace vcl {

class TForm;

// A component with a place on its form. It owns one native object of the backend (Impl:
// a Qt widget, a window handle...), made by the concrete class's constructor as a child of
// the form's, and released with the control.
class TControl : public TComponent {
 public:
  class Impl;  // defined by each backend
  ~TControl() override;

  void SetName(const std::string& name) override;

  // Place and size in the form's client pixels.
  virtual void SetBounds(int left, int top, int width, int height);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;

  bool Enabled() const;
  void SetEnabled(bool enabled);
  // Whether the control takes the focus (by Tab or a click).
  bool TabStop() const;

  // The tooltip; empty shows none. SetHint takes a program text, SetPathHint a path
  // (text.h); Hint() gives the bytes as they were set.
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  void SetPathHint(const std::string& path);
  // What assistive technology reads out for the control.
  const std::string& AccessibleName() const { return accessibleName_; }
  void SetAccessibleName(const std::string& name);
  const std::string& AccessibleDescription() const { return accessibleDescription_; }
  void SetAccessibleDescription(const std::string& description);
  // The key that reaches the control, as assistive technology announces it ("Ctrl+1").
  const std::string& AccessibleShortcut() const { return accessibleShortcut_; }
  void SetAccessibleShortcut(const std::string& shortcut);
  // Left out of what assistive technology reads, as a part of a drawing that says nothing
  // the named controls do not (the diagram's letters).
  bool AccessibleHidden() const { return accessibleHidden_; }
  void SetAccessibleHidden(bool hidden);

  TForm& Owner() const { return owner_; }
  Impl& Native() const { return *impl_; }

 protected:
  TControl(TForm& owner, std::unique_ptr<Impl> impl);

 private:
  TForm& owner_;
  std::unique_ptr<Impl> impl_;
  std::string hint_;
  std::string accessibleName_;
  std::string accessibleDescription_;
  std::string accessibleShortcut_;
  bool accessibleHidden_ = false;
};

}  // namespace vcl
