#pragma once

#include <string>
#include <vector>

namespace vcl {

class TForm;

enum class TMsgDlgType { mtError, mtWarning, mtInformation };
enum class TMsgDlgBtn { mbOK };

// What one message box shows. The first button is both the default and the cancel button.
struct TMessageBoxRequest {
  std::string Title;
  std::string Text;
  TMsgDlgType Type = TMsgDlgType::mtError;
  std::vector<TMsgDlgBtn> Buttons;
};

// The seam behind every message box: shows one modal box over `owner`, centred on the
// screen, its text word-wrapped to at most half the screen's width, and returns the button
// that closed it. The backend's own box is the default; a test installs its own.
class TMessageBoxRunner {
 public:
  virtual ~TMessageBoxRunner() = default;
  virtual TMsgDlgBtn Run(TForm& owner, const TMessageBoxRequest& request) = 0;
};

// The backend's box: the platform's own message box.
TMessageBoxRunner& NativeMessageBoxRunner();

// Puts `runner` behind every message box while the scope lives.
class TMessageBoxScope {
 public:
  explicit TMessageBoxScope(TMessageBoxRunner& runner);
  ~TMessageBoxScope();
  TMessageBoxScope(const TMessageBoxScope&) = delete;
  TMessageBoxScope& operator=(const TMessageBoxScope&) = delete;

 private:
  TMessageBoxRunner* previous_;
};

// Shows a box through the installed runner while the form counts as covered by a modal.
TMsgDlgBtn ShowMessageBox(TForm& owner, const TMessageBoxRequest& request);

}  // namespace vcl
