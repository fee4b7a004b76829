#include <QFontMetrics>
#include <QWidget>

#include "platform/vcl/qt/qt_widgets.h"
#include "tests/ui/window_test_kit.h"

int CaptionWidth(const vcl::TForm& form, const std::string& text) {
  return QFontMetrics(vcl::QtWidget(form)->font()).horizontalAdvance(QString::fromUtf8(text));
}
