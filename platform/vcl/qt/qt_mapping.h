#pragma once

#include <QColor>
#include <QFileDialog>
#include <QMessageBox>
#include <QPalette>
#include <QStringList>
#include <string_view>

#include "platform/vcl/file_options.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/keyboard.h"
#include "platform/vcl/message_box.h"

// Every translation between the layer's vocabulary and Qt's lives here, in one place.
namespace vcl {

Qt::Alignment QtAlignment(TAlignment alignment);

QColor QtColor(TColor color, const QPalette& palette);

// Keys: Shift+Tab is Qt's Backtab. KeyFromQt gives 0 for a key without a code here.
Qt::Key QtKey(TKey key, TShiftState shift);
Qt::KeyboardModifiers QtModifiers(TShiftState shift);
QString QtKeyText(TKey key);
TKey KeyFromQt(int key);
TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers);

QMessageBox::Icon QtMessageIcon(TMsgDlgType type);

// "description|pattern|description|pattern..." to Qt's name filters. Patterns separated
// by ';' become Qt's space-separated list; the description is shown as it stands.
QStringList QtNameFilters(std::string_view filter);

struct TQtFileDialogSettings {
  QFileDialog::AcceptMode acceptMode;
  QFileDialog::FileMode fileMode;
  QFileDialog::Options options;
  bool sizeGripEnabled;
  bool pathMustExist;  // Qt's dialog does not check the folder of a typed name itself
};

TQtFileDialogSettings QtFileDialogSettings(TFileDialogKind kind, const TOpenOptions& options);

}  // namespace vcl
