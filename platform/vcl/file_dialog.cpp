#include "platform/vcl/file_dialog.h"

#include <filesystem>
#include <system_error>

#include "platform/vcl/form.h"

namespace vcl {

namespace {
TFileChooser* installedChooser = nullptr;

TFileChooser& CurrentChooser() {
  return installedChooser != nullptr ? *installedChooser : NativeFileChooser();
}
}  // namespace

TFileChooserScope::TFileChooserScope(TFileChooser& chooser) : previous_(installedChooser) {
  installedChooser = &chooser;
}

TFileChooserScope::~TFileChooserScope() {
  installedChooser = previous_;
}

bool TFileDialog::Execute() {
  std::optional<std::string> chosen;
  {
    const TForm::TModalScope modal(owner_);
    chosen = CurrentChooser().Run(
        owner_, {kind_, Title, Filter, DefaultExt, FileName, InitialDir, Options});
  }
  if (!chosen)
    return false;
  FileName = *chosen;
  if (!Options.contains(TOpenOption::ofNoChangeDir)) {
    // Not restoring the folder is the platform's way: the next chooser opens where the last
    // one ended. A failure here changes nothing the user relies on.
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::path(FileName).parent_path(), ignored);
  }
  return true;
}

}  // namespace vcl
