#pragma once

#include <optional>
#include <string>

#include "platform/vcl/file_options.h"

namespace vcl {

class TForm;

// What one run of a file chooser is asked to show and check.
struct TFileChooserRequest {
  TFileDialogKind Kind = TFileDialogKind::Open;
  std::string Title;
  std::string Filter;      // "description|pattern", pairs separated by '|'
  std::string DefaultExt;  // appended to a name typed without an extension
  std::string FileName;    // the name box at opening
  std::string InitialDir;  // empty: the current folder
  TOpenOptions Options;
};

// The seam behind every TFileDialog: runs one modal chooser over `owner` and returns the
// accepted file's full path, or nothing when the user cancelled. A file that the list
// file cannot name (PathRefusal) is not accepted: the chooser shows the reason and lets
// the user pick again in the same folder. The backend's own chooser is the default; a
// test installs its own with a scope.
class TFileChooser {
 public:
  virtual ~TFileChooser() = default;
  virtual std::optional<std::string> Run(TForm& owner, const TFileChooserRequest& request) = 0;
};

// The backend's chooser: the platform's own file dialog.
TFileChooser& NativeFileChooser();

// Puts `chooser` behind every TFileDialog while the scope lives.
class TFileChooserScope {
 public:
  explicit TFileChooserScope(TFileChooser& chooser);
  ~TFileChooserScope();
  TFileChooserScope(const TFileChooserScope&) = delete;
  TFileChooserScope& operator=(const TFileChooserScope&) = delete;

 private:
  TFileChooser* previous_;
};

}  // namespace vcl
