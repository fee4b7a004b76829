#include "platform/vcl/message_box.h"

#include "platform/vcl/form.h"

namespace vcl {

namespace {
TMessageBoxRunner* installedRunner = nullptr;
}

TMessageBoxScope::TMessageBoxScope(TMessageBoxRunner& runner) : previous_(installedRunner) {
  installedRunner = &runner;
}

TMessageBoxScope::~TMessageBoxScope() {
  installedRunner = previous_;
}

TMsgDlgBtn ShowMessageBox(TForm& owner, const TMessageBoxRequest& request) {
  const TForm::TModalScope modal(owner);
  TMessageBoxRunner& runner =
      installedRunner != nullptr ? *installedRunner : NativeMessageBoxRunner();
  return runner.Run(owner, request);
}

}  // namespace vcl
