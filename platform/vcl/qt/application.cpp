#include "platform/vcl/application.h"

#include <dlfcn.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/vcl/form.h"
#include "platform/vcl/qt/qt_widgets.h"
#include "platform/vcl/qt/startup_thread.h"
#include "platform/vcl/qt/title_bar_platform.h"

namespace vcl {

namespace {

const char* programName = "";
// The platform that the program chose for Qt, if any.
const char* chosenPlatform = nullptr;
// What Qt said while it started, joined into one line.
std::string startupMessages;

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

// Qt's X11 platform library and the X libraries under it, loaded now rather than by Qt a
// moment later, so that this is done before the startup thread runs: beside another running
// thread of the process, loading and relocating libraries is slower (each page it changes
// interrupts that thread's core), about 1 ms here. Kept loaded, as Qt keeps its platform.
void LoadX11Platform() {
  dlopen("libQt6XcbQpa.so.6", RTLD_LAZY | RTLD_LOCAL);
}

[[noreturn]] void ExitWithoutPlatform() {
  QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty())
    platform = chosenPlatform;
  const std::string name = platform.isEmpty() ? "default" : "\"" + platform.toStdString() + "\"";
  if (startupMessages.find("Could not find the Qt platform plugin") != std::string::npos) {
    std::fprintf(stderr,
                 "%s: Qt's %s platform plugin is not installed (for Wayland install qt6-wayland; "
                 "for X11 unset QT_QPA_PLATFORM or set it to xcb); Qt says: %s\n",
                 programName, name.c_str(), startupMessages.c_str());
  } else {
    std::fprintf(stderr,
                 "%s: cannot open the display through Qt's %s platform plugin (check DISPLAY or "
                 "WAYLAND_DISPLAY, or choose another platform with QT_QPA_PLATFORM=xcb or "
                 "wayland); Qt says: %s\n",
                 programName, name.c_str(), startupMessages.c_str());
  }
  std::_Exit(1);
}

// While Qt starts, its messages are held back and kept: a failed platform plugin ends in
// qFatal, which would dump core after several lines; the user gets one line instead, with
// Qt's reason in it.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg)
    return;
  const QString line = message.simplified();
  if (!startupMessages.empty())
    startupMessages += " ";
  startupMessages += line.toLocal8Bit().toStdString();
  if (type == QtFatalMsg)
    ExitWithoutPlatform();
}

}  // namespace

class TApplication::Impl {
 public:
  int argc = 1;
  char* argv[4] = {nullptr, nullptr, nullptr, nullptr};
  std::unique_ptr<QApplication> app;
  // Made before the application object, and done before it goes.
  std::unique_ptr<StartupThread> startup;
};

TApplication::TApplication(int /*argc*/, char** argv) : impl_(std::make_unique<Impl>()) {
  impl_->argv[0] = argv[0];
  const char* slash = std::strrchr(argv[0], '/');
  programName = slash != nullptr ? slash + 1 : argv[0];
  // Where no Wayland compositor is named and the user names X11 or no platform, Qt takes X11.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if ((platform.isEmpty() || platform.startsWith("xcb")) && !EnvSet("WAYLAND_DISPLAY")) {
    if (!EnvSet("DISPLAY"))
      ExitWithoutDisplay();
    LoadX11Platform();
  }
  impl_->startup = std::make_unique<StartupThread>();
  chosenPlatform = PlatformForTitleBar();
  if (chosenPlatform != nullptr) {
    impl_->argv[impl_->argc++] = const_cast<char*>("-platform");
    impl_->argv[impl_->argc++] = const_cast<char*>(chosenPlatform);
  }
  const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
  impl_->app = std::make_unique<QApplication>(impl_->argc, impl_->argv);
  qInstallMessageHandler(previous);
  impl_->startup->WaitForFonts();
  Application = this;
}

TApplication::~TApplication() {
  // The form's widgets must go before Qt's application object.
  mainForm_.reset();
  Application = nullptr;
  // Qt 6.4's Wayland plugin can hang for good while it stops its two event threads at exit
  // (one leaves with a read prepared, for which the other then waits). On Wayland Qt's
  // application object is kept to the end of the process, whose end closes the connection.
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    [[maybe_unused]] static Impl* const keptToTheEnd = impl_.release();
  }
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
