#include "platform/vcl/qt_mapping.h"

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
      !has(TOpenOption::ofNoChangeDir),
  };
}

}  // namespace vcl
