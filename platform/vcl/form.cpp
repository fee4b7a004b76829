// The parts of TForm that every backend shares; the rest lives in the backend's form.cpp.
#include "platform/vcl/form.h"

#include "platform/vcl/button.h"

namespace vcl {

namespace {
constexpr int kDesignTextHeight = 13;
}

int TForm::Scale(int designPixels) const {
  // Rounded to nearest, the way a design is scaled to another density.
  return (designPixels * TextHeight() + kDesignTextHeight / 2) / kDesignTextHeight;
}

void TForm::SetCancelButton(TButton* button) {
  cancelButton_ = button;
}

bool TForm::ShortCut(TKey key, TShiftState shift) {
  // A test's chooser or box runs without a native modal window that would hold keys back,
  // so the rule is kept here for every backend and every seam.
  if (ModalOpen() || !OnShortCut)
    return false;
  return OnShortCut(key, shift);
}

bool TForm::TakesDrops() const {
  return !ModalOpen() && OnDropFiles;
}

bool TForm::DropFiles(const TFileDrop& drop) {
  if (!TakesDrops())
    return false;
  OnDropFiles(drop);
  return true;
}

TComponent* TForm::FindComponent(std::string_view name) const {
  for (const auto& component : components_) {
    if (component->Name() == name)
      return component.get();
  }
  return nullptr;
}

}  // namespace vcl
