#include "platform/vcl/qt/qt_mapping.h"

#include <QString>

namespace vcl {

Qt::Alignment QtAlignment(TAlignment alignment) {
  switch (alignment) {
    case TAlignment::taLeftJustify:
      return Qt::AlignLeft | Qt::AlignTop;
    case TAlignment::taRightJustify:
      return Qt::AlignRight | Qt::AlignTop;
    case TAlignment::taCenter:
      return Qt::AlignHCenter | Qt::AlignTop;
  }
  return Qt::AlignLeft | Qt::AlignTop;
}

QColor QtColor(TColor color, const QPalette& palette) {
  switch (color) {
    case TColor::clBlack:
      return Qt::black;
    case TColor::clWhite:
      return Qt::white;
    case TColor::clBtnFace:
      return palette.color(QPalette::Button);
    case TColor::clWindowText:
      return palette.color(QPalette::WindowText);
  }
  return Qt::black;
}

Qt::Key QtKey(TKey key, TShiftState shift) {
  switch (key) {
    case vkTab:
      return (shift & ssShift) ? Qt::Key_Backtab : Qt::Key_Tab;
    case vkReturn:
      return Qt::Key_Return;
    case vkEscape:
      return Qt::Key_Escape;
    default:
      // Digits and capital letters share their codes with Qt's keys.
      return Qt::Key(key);
  }
}

Qt::KeyboardModifiers QtModifiers(TShiftState shift) {
  Qt::KeyboardModifiers modifiers;
  modifiers.setFlag(Qt::ShiftModifier, (shift & ssShift) != 0);
  modifiers.setFlag(Qt::ControlModifier, (shift & ssCtrl) != 0);
  modifiers.setFlag(Qt::AltModifier, (shift & ssAlt) != 0);
  return modifiers;
}

QString QtKeyText(TKey key) {
  switch (key) {
    case vkTab:
      return QStringLiteral("\t");
    case vkReturn:
      return QStringLiteral("\r");
    case vkEscape:
      return QString(QChar(0x1B));
    default:
      return QString(QChar(key));
  }
}

TKey KeyFromQt(int key) {
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
    return TKey(key);
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return vkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vkReturn;
    case Qt::Key_Escape:
      return vkEscape;
    default:
      return 0;
  }
}

TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers) {
  TShiftState shift = ssNone;
  if (modifiers & Qt::ShiftModifier)
    shift |= ssShift;
  if (modifiers & Qt::ControlModifier)
    shift |= ssCtrl;
  if (modifiers & Qt::AltModifier)
    shift |= ssAlt;
  return shift;
}

QMessageBox::Icon QtMessageIcon(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtError:
      return QMessageBox::Critical;
    case TMsgDlgType::mtWarning:
      return QMessageBox::Warning;
    case TMsgDlgType::mtInformation:
      return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

QStringList QtNameFilters(std::string_view filter) {
  const QStringList parts =
      QString::fromLocal8Bit(filter.data(), qsizetype(filter.size())).split(u'|');
  QStringList result;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(u';', u' ');
    // Qt takes the patterns from the last parentheses and, with HideNameFilterDetails,
    // shows what precedes them: exactly the description.
    result << QStringLiteral("%1 (%2)").arg(parts[i], patterns.trimmed());
  }
  return result;
}

TQtFileDialogSettings QtFileDialogSettings(TFileDialogKind kind, const TOpenOptions& options) {
  auto has = [&](TOpenOption o) { return options.contains(o); };
  QFileDialog::Options qtOptions =
      QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails;
  // Qt's widget dialog has no read-only check box, so ofHideReadOnly needs nothing.
  if (!has(TOpenOption::ofOverwritePrompt))
    qtOptions |= QFileDialog::DontConfirmOverwrite;
  return {
      kind == TFileDialogKind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave,
      has(TOpenOption::ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile,
      qtOptions,
      has(TOpenOption::ofEnableSizing),
      has(TOpenOption::ofPathMustExist) || has(TOpenOption::ofFileMustExist),
  };
}

}  // namespace vcl
