#pragma once

#include <string>

#include "platform/vcl/component.h"
#include "platform/vcl/file_chooser.h"
#include "platform/vcl/file_options.h"

namespace vcl {

class TForm;

// A modal file chooser's settings. Execute runs it through the installed TFileChooser.
class TFileDialog : public TComponent {
 public:
  std::string Title;
  std::string Filter;      // "description|pattern", pairs separated by '|'
  std::string DefaultExt;  // appended to a name typed without an extension
  std::string FileName;    // the name box at opening; the accepted path afterwards
  std::string InitialDir;  // empty: the current folder
  TOpenOptions Options;

  // Runs the chooser; true when a file was accepted, whose full path is then in FileName.
  // Unless ofNoChangeDir is set, the current folder moves to the chosen file's folder.
  bool Execute();

 protected:
  TFileDialog(TForm& owner, TFileDialogKind kind) : owner_(owner), kind_(kind) {}

 private:
  TForm& owner_;
  TFileDialogKind kind_;
};

}  // namespace vcl
