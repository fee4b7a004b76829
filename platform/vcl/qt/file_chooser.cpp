#include "platform/vcl/file_chooser.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "platform/vcl/path_refusal.h"
#include "platform/vcl/qt/chosen_path.h"
#include "platform/vcl/qt/qt_mapping.h"
#include "platform/vcl/qt/qt_widgets.h"

namespace vcl {

namespace {

// Qt's dialog with the checks that it leaves to the caller.
class DialogWidget : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  bool pathMustExist = false;

  void accept() override {
    const QStringList files = selectedFiles();
    if (!files.isEmpty()) {
      const QFileInfo chosen(files.first());
      // A pattern typed into the name box is no file name.
      if (chosen.fileName().contains(u'*') || chosen.fileName().contains(u'?'))
        return;
      if (pathMustExist && !chosen.isDir() && !chosen.dir().exists()) {
        QMessageBox::warning(this, windowTitle(),
                             tr("%1\nPath not found.\nPlease verify the correct path was given.")
                                 .arg(QDir::toNativeSeparators(chosen.path())));
        return;
      }
      // Refused here, while the dialog is still open, so the user can pick another file.
      if (!chosen.isDir()) {
        if (const std::optional<std::string> reason =
                PathRefusal(PickedPathBytes(files.first()), {})) {
          QMessageBox::warning(this, windowTitle(), QString::fromUtf8(*reason));
          return;
        }
      }
    }
    QFileDialog::accept();
  }

  void done(int result) override {
    // The name box's completion list can outlive the dialog on X11 and swallow the next
    // click on the form; it goes with the dialog.
    for (auto* nameBox : findChildren<QLineEdit*>()) {
      if (nameBox->completer() != nullptr && nameBox->completer()->popup() != nullptr)
        nameBox->completer()->popup()->hide();
    }
    QFileDialog::done(result);
  }
};

// Qt's dialog keeps its history in the user's settings, shared by every Qt program. The
// wizard keeps no state between runs, so Qt's user settings go to a private folder that is
// removed when the program ends: nothing is read from earlier runs, nothing is left behind.
void KeepDialogStateToThisRun() {
  static QTemporaryDir privateSettings;
  static const bool redirected = [] {
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(format, QSettings::UserScope, privateSettings.path());
    return true;
  }();
  (void)redirected;
}

class QtFileChooser : public TFileChooser {
 public:
  std::optional<std::string> Run(TForm& owner, const TFileChooserRequest& request) override {
    std::unique_ptr<DialogWidget> dialog = MakeDialog(owner, request);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    const QStringList files = dialog->selectedFiles();
    // A new dialog for every run, as the settings may change in between. Tearing one down
    // closes its file-system watcher, which takes the kernel some milliseconds: that
    // happens once the chooser has gone, not when the program ends after OK.
    dialog.release()->deleteLater();
    if (!accepted || files.isEmpty())
      return std::nullopt;
    return ChosenPathBytes(files.first(), request.Kind == TFileDialogKind::Open
                                              ? TChosenPathMustName::ExistingFile
                                              : TChosenPathMustName::FileInExistingFolder);
  }

 private:
  static std::unique_ptr<DialogWidget> MakeDialog(TForm& owner,
                                                  const TFileChooserRequest& request) {
    KeepDialogStateToThisRun();
    auto dialog = std::make_unique<DialogWidget>(QtWidget(owner));
    const TQtFileDialogSettings settings = QtFileDialogSettings(request.Kind, request.Options);
    dialog->setOptions(settings.options);
    dialog->setAcceptMode(settings.acceptMode);
    dialog->setFileMode(settings.fileMode);
    dialog->setSizeGripEnabled(settings.sizeGripEnabled);
    dialog->layout()->setSizeConstraint(settings.sizeGripEnabled ? QLayout::SetDefaultConstraint
                                                                 : QLayout::SetFixedSize);
    dialog->pathMustExist = settings.pathMustExist;
    dialog->setWindowTitle(QString::fromLocal8Bit(request.Title));
    dialog->setNameFilters(QtNameFilters(request.Filter));
    dialog->setDefaultSuffix(QString::fromLocal8Bit(request.DefaultExt));
    // "." and other relative folders are taken from the current folder of this moment.
    dialog->setDirectory(QDir(QString::fromLocal8Bit(request.InitialDir)).absolutePath());
    if (!request.FileName.empty())
      dialog->selectFile(QFile::decodeName(QByteArray::fromStdString(request.FileName)));
    return dialog;
  }
};

}  // namespace

TFileChooser& NativeFileChooser() {
  static QtFileChooser chooser;
  return chooser;
}

}  // namespace vcl
