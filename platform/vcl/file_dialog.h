#pragma once

#include <memory>
#include <string>

#include "platform/vcl/component.h"
#include "platform/vcl/file_options.h"
#include "platform/vcl/qt_mapping.h"

namespace vcl {

class TForm;

// A modal file chooser on Qt's own widget-based dialog (never the desktop's native one, so
// every setting holds everywhere). Qt's dialog is made for each Execute, not before.
class TFileDialog : public TComponent {
 public:
  ~TFileDialog() override;

  std::string Title;
  std::string Filter;      // "description|pattern", pairs separated by '|'
  std::string DefaultExt;  // appended to a name typed without an extension
  std::string FileName;    // the name box at opening; the accepted path afterwards
  std::string InitialDir;  // empty: the current folder
  TOpenOptions Options;

  // Runs the chooser; true when a file was accepted, whose full path is then in FileName.
  // A choice whose path cannot be carried exactly is refused like a cancel.
  bool Execute();

 protected:
  TFileDialog(TForm& owner, TFileDialogKind kind);

 private:
  class DialogWidget;
  std::unique_ptr<DialogWidget> MakeDialog() const;

  TForm& owner_;
  TFileDialogKind kind_;
};

}  // namespace vcl
