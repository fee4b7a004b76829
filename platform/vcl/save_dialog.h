#pragma once

#include "platform/vcl/file_dialog.h"

namespace vcl {

// Chooses one file to write, existing or not.
class TSaveDialog : public TFileDialog {
 public:
  explicit TSaveDialog(TForm& owner) : TFileDialog(owner, TFileDialogKind::Save) {}
};

}  // namespace vcl
