#include "platform/vcl/file_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <filesystem>
#include <system_error>

#include "platform/vcl/chosen_path.h"
#include "platform/vcl/form.h"

namespace vcl {

// Qt's dialog with the checks that it leaves to the caller.
class TFileDialog::DialogWidget : public QFileDialog {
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

namespace {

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

}  // namespace

TFileDialog::TFileDialog(TForm& owner, TFileDialogKind kind) : owner_(owner), kind_(kind) {}

TFileDialog::~TFileDialog() = default;

std::unique_ptr<TFileDialog::DialogWidget> TFileDialog::MakeDialog() const {
  KeepDialogStateToThisRun();
  auto dialog = std::make_unique<DialogWidget>(owner_.Widget());
  dialog->setObjectName(QString::fromStdString(Name()));
  const TQtFileDialogSettings settings = QtFileDialogSettings(kind_, Options);
  dialog->setOptions(settings.options);
  dialog->setAcceptMode(settings.acceptMode);
  dialog->setFileMode(settings.fileMode);
  dialog->setSizeGripEnabled(settings.sizeGripEnabled);
  dialog->layout()->setSizeConstraint(settings.sizeGripEnabled ? QLayout::SetDefaultConstraint
                                                               : QLayout::SetFixedSize);
  dialog->pathMustExist = settings.pathMustExist;
  dialog->setWindowTitle(QString::fromLocal8Bit(Title));
  dialog->setNameFilters(QtNameFilters(Filter));
  dialog->setDefaultSuffix(QString::fromLocal8Bit(DefaultExt));
  // "." and other relative folders are taken from the current folder of this moment.
  dialog->setDirectory(QDir(QString::fromLocal8Bit(InitialDir)).absolutePath());
  if (!FileName.empty())
    dialog->selectFile(QFile::decodeName(QByteArray::fromStdString(FileName)));
  return dialog;
}

bool TFileDialog::Execute() {
  std::unique_ptr<DialogWidget> dialog = MakeDialog();
  const bool accepted = dialog->exec() == QDialog::Accepted;
  const QStringList files = dialog->selectedFiles();
  // A new dialog for every run, as the settings may change in between. Tearing one down
  // closes its file-system watcher, which takes the kernel some milliseconds: that happens
  // once the chooser has gone, not when the program ends after OK.
  dialog.release()->deleteLater();
  if (!accepted || files.isEmpty())
    return false;
  const auto mustName = kind_ == TFileDialogKind::Open ? TChosenPathMustName::ExistingFile
                                                       : TChosenPathMustName::FileInExistingFolder;
  const auto bytes = ChosenPathBytes(files.first(), mustName);
  if (!bytes)
    return false;
  FileName = *bytes;
  if (QtFileDialogSettings(kind_, Options).changeDir) {
    // Not restoring the folder is the platform's way: the next chooser opens where the last
    // one ended. A failure here changes nothing the user relies on.
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::path(FileName).parent_path(), ignored);
  }
  return true;
}

}  // namespace vcl
