#pragma once

#include <QApplication>
#include <memory>

namespace vcl {

class TForm;

// The program's application object: owns Qt's application and the main form, and runs
// the event loop until the main form closes. Command-line arguments are not looked at.
class TApplication {
 public:
  // Without a display to connect to, prints one line to stderr and ends the process with
  // status 1: Qt would abort with a core dump instead.
  TApplication(int argc, char** argv);
  ~TApplication();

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

 private:
  void SetMainForm(std::unique_ptr<TForm> form);

  int argc_ = 1;
  char* argv_[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<TForm> mainForm_;
};

}  // namespace vcl
