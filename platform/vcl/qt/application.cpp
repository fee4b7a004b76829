#include "platform/vcl/application.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/vcl/form.h"
#include "platform/vcl/qt/qt_widgets.h"

namespace vcl {

namespace {

const char* programName = "";

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

[[noreturn]] void ExitWithoutDisplay() {
  std::fprintf(stderr,
               "%s: cannot open a display (no X11 or Wayland display to connect to; set DISPLAY "
               "or start it on a desktop)\n",
               programName);
  std::_Exit(1);
}

// While Qt starts, its messages are held back: a failed platform plugin ends in qFatal,
// which would dump core after several lines that say little to a user.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString&) {
  if (type == QtFatalMsg)
    ExitWithoutDisplay();
}

}  // namespace

class TApplication::Impl {
 public:
  int argc = 1;
  char* argv[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> app;
};

TApplication::TApplication(int /*argc*/, char** argv) : impl_(std::make_unique<Impl>()) {
  impl_->argv[0] = argv[0];
  const char* slash = std::strrchr(argv[0], '/');
  programName = slash != nullptr ? slash + 1 : argv[0];
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if ((platform.isEmpty() || platform.startsWith("xcb")) && !EnvSet("DISPLAY") &&
      !EnvSet("WAYLAND_DISPLAY")) {
    ExitWithoutDisplay();
  }
  const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
  impl_->app = std::make_unique<QApplication>(impl_->argc, impl_->argv);
  qInstallMessageHandler(previous);
  Application = this;
}

TApplication::~TApplication() {
  // The form's widgets must go before Qt's application object.
  mainForm_.reset();
  Application = nullptr;
}

void TApplication::SetMainForm(std::unique_ptr<TForm> form) {
  mainForm_ = std::move(form);
  QObject::connect(QtWidget(*mainForm_), &QDialog::finished, impl_->app.get(),
                   &QCoreApplication::quit);
}

int TApplication::Run() {
  mainForm_->Show();
  return impl_->app->exec();
}

void TApplication::ProcessMessages() {
  QCoreApplication::processEvents();
}

}  // namespace vcl
