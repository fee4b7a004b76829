#include "platform/vcl/application.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/vcl/form.h"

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

TApplication::TApplication(int /*argc*/, char** argv) {
  argv_[0] = argv[0];
  const char* slash = std::strrchr(argv[0], '/');
  programName = slash != nullptr ? slash + 1 : argv[0];
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if ((platform.isEmpty() || platform.startsWith("xcb")) && !EnvSet("DISPLAY") &&
      !EnvSet("WAYLAND_DISPLAY")) {
    ExitWithoutDisplay();
  }
  const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
  app_ = std::make_unique<QApplication>(argc_, argv_);
  qInstallMessageHandler(previous);
}

TApplication::~TApplication() {
  // The form's widgets must go before Qt's application object.
  mainForm_.reset();
}

void TApplication::SetMainForm(std::unique_ptr<TForm> form) {
  mainForm_ = std::move(form);
  QObject::connect(mainForm_->Widget(), &QDialog::finished, app_.get(), &QCoreApplication::quit);
}

int TApplication::Run() {
  mainForm_->Show();
  return app_->exec();
}

}  // namespace vcl
