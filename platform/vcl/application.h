#pragma once

#include <memory>

namespace vcl {

class TForm;

// The program's application object: owns the backend's application state and the main
// form, and runs the event loop until the main form closes. Command-line arguments are not
// looked at.
class TApplication {
 public:
  class Impl;  // defined by each backend
  // When the platform cannot start (no display, no usable platform plugin), prints one line
  // to stderr with the reason and how to mend it, and ends the process with status 1.
  TApplication(int argc, char** argv);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  void Initialize() {}

  template <class T>
  T* CreateForm() {
    auto form = std::make_unique<T>();
    T* raw = form.get();
    SetMainForm(std::move(form));
    return raw;
  }

  // Shows the main form and runs the loop; returns the exit status once it has closed.
  int Run();
  // Handles the events that are waiting, then returns.
  void ProcessMessages();

 private:
  void SetMainForm(std::unique_ptr<TForm> form);

  std::unique_ptr<Impl> impl_;
  // Declared after the backend's state, so the form goes first.
  std::unique_ptr<TForm> mainForm_;
};

// The one application object while it lives, else null.
extern TApplication* Application;

}  // namespace vcl
