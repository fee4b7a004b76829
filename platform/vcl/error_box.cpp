#include "platform/vcl/error_box.h"

#include "platform/vcl/message_box.h"

namespace vcl {

void ShowErrorBox(TForm& owner, const std::string& title, const std::string& text) {
  ShowMessageBox(owner, {title, text, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}});
}

}  // namespace vcl
