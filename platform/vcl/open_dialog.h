#pragma once

#include "platform/vcl/file_dialog.h"

namespace vcl {

// Chooses one existing file to read.
class TOpenDialog : public TFileDialog {
 public:
  explicit TOpenDialog(TForm& owner) : TFileDialog(owner, TFileDialogKind::Open) {}
};

}  // namespace vcl
