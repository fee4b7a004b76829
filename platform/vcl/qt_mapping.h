#pragma once

#include <QColor>
#include <QFileDialog>
#include <QPalette>
#include <QStringList>
#include <string_view>

#include "platform/vcl/file_options.h"
#include "platform/vcl/graphics.h"

// Every translation from the layer's vocabulary to Qt's lives here, in one place.
namespace vcl {

Qt::Alignment QtAlignment(TAlignment alignment);

QColor QtColor(TColor color, const QPalette& palette);

// "description|pattern|description|pattern..." to Qt's name filters. Patterns separated
// by ';' become Qt's space-separated list; the description is shown as it stands.
QStringList QtNameFilters(std::string_view filter);

enum class TFileDialogKind { Open, Save };

struct TQtFileDialogSettings {
  QFileDialog::AcceptMode acceptMode;
  QFileDialog::FileMode fileMode;
  QFileDialog::Options options;
  bool sizeGripEnabled;
  bool pathMustExist;  // Qt's dialog does not check the folder of a typed name itself
  bool changeDir;      // move the current folder to the chosen file's folder
};

TQtFileDialogSettings QtFileDialogSettings(TFileDialogKind kind, const TOpenOptions& options);

}  // namespace vcl
