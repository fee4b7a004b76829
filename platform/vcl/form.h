#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/component.h"
#include "platform/vcl/file_drop.h"
#include "platform/vcl/keyboard.h"

namespace vcl {

class TControl;
class TButton;

// A fixed-size dialog window without minimize or maximize box, centred on the screen when
// shown. It owns its components; closing it ends its life on screen (and the program's
// event loop when it is the main form). Enter presses the focused push button, else the
// default one; Esc presses the cancel button; both only without Shift, Ctrl or Alt.
class TForm : public TComponent {
 public:
  class Impl;  // defined by each backend
  TForm();
  ~TForm() override;

  void SetName(const std::string& name) override;
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  // What assistive technology reads out, after the caption, when the form opens and each
  // time it becomes the active window again.
  const std::string& AccessibleDescription() const { return accessibleDescription_; }
  void SetAccessibleDescription(const std::string& description);
  // Tells assistive technology of a change outside the focused control (a program text),
  // without moving the focus: a screen reader says it once. One made while another window
  // is active (a chooser, a file manager) is best also in the description, which is read
  // when the form comes back; where a screen reader reads that, a backend says no more.
  void Announce(const std::string& text);

  // The area inside the frame, in screen pixels; the form cannot be resized.
  void SetClientSize(int width, int height);
  int ClientWidth() const;
  int ClientHeight() const;
  // The height of a line of the form's font: 13 pixels on the design's screen.
  int TextHeight() const;
  // Design pixels to screen pixels, by the ratio of TextHeight() to 13.
  int Scale(int designPixels) const;

  TControl* ActiveControl() const;
  void SetActiveControl(TControl* control);
  // The controls that Tab visits, in Tab order, whether enabled now or not.
  std::vector<TControl*> TabOrder() const;

  // The push button that Esc presses; set through TButton::SetCancel.
  TButton* CancelButton() const { return cancelButton_; }
  void SetCancelButton(TButton* button);

  // Delivers a key as if the user typed it while the form is active: to the active control
  // first, then to the form (Tab, Enter, Esc, shortcuts).
  void SendKey(TKey key, TShiftState shift = ssNone);

  // A key with Ctrl or Alt that no control used; return true when it was used. It is not
  // called while one of the form's choosers or boxes is open.
  std::function<bool(TKey key, TShiftState shift)> OnShortCut;
  // For backends: offers a key to OnShortCut unless a chooser or box is open.
  bool ShortCut(TKey key, TShiftState shift);

  // Files dropped on the form. It is not called while one of the form's choosers or boxes
  // is open.
  std::function<void(const TFileDrop& drop)> OnDropFiles;
  // For backends: whether a drop would be passed on now, to tell the user while dragging.
  bool TakesDrops() const;
  // For backends: passes a drop to OnDropFiles unless a chooser or box is open; returns
  // whether it was passed.
  bool DropFiles(const TFileDrop& drop);

  // Marks a chooser or box open over the form for the scope's life.
  class TModalScope {
   public:
    explicit TModalScope(TForm& form) : form_(form) { ++form_.modalDepth_; }
    ~TModalScope() { --form_.modalDepth_; }
    TModalScope(const TModalScope&) = delete;
    TModalScope& operator=(const TModalScope&) = delete;

   private:
    TForm& form_;
  };
  bool ModalOpen() const { return modalDepth_ > 0; }

  void Show();
  void Close();
  bool Visible() const;

  template <class T>
  T* InsertComponent(std::unique_ptr<T> component) {
    T* raw = component.get();
    components_.push_back(std::move(component));
    return raw;
  }
  TComponent* FindComponent(std::string_view name) const;
  // The owned components in the order they were inserted.
  int ComponentCount() const { return int(components_.size()); }
  TComponent* Components(int index) const { return components_.at(std::size_t(index)).get(); }

  Impl& Native() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  // Declared after the native form so that components go first and release their own.
  std::vector<std::unique_ptr<TComponent>> components_;
  TButton* cancelButton_ = nullptr;
  std::string accessibleDescription_;
  int modalDepth_ = 0;
};

}  // namespace vcl
