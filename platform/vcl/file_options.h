#pragma once

#include <set>

namespace vcl {

enum class TOpenOption {
  ofHideReadOnly,     // no read-only check box
  ofPathMustExist,    // a typed folder must exist
  ofFileMustExist,    // the chosen file must exist
  ofEnableSizing,     // the chooser can be resized
  ofNoChangeDir,      // leave the process's current folder as it was
  ofOverwritePrompt,  // ask before an existing file is chosen for saving
};

using TOpenOptions = std::set<TOpenOption>;

enum class TFileDialogKind { Open, Save };

}  // namespace vcl
