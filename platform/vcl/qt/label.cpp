#include "platform/vcl/label.h"

#include <QFontMetrics>
#include <QLabel>

#include "platform/vcl/qt/qt_mapping.h"
#include "platform/vcl/qt/qt_widgets.h"

namespace vcl {

namespace {

QLabel* Label(const TLabel& label) {
  return static_cast<QLabel*>(QtWidget(label));
}

}  // namespace

TLabel::TLabel(TForm& owner) : TControl(owner, OwnWidget(new QLabel(QtWidget(owner)))) {
  Label(*this)->setTextFormat(Qt::PlainText);
  Label(*this)->setAlignment(QtAlignment(alignment_));
}

std::string TLabel::Caption() const {
  return Label(*this)->text().toLocal8Bit().toStdString();
}

void TLabel::SetCaption(const std::string& caption) {
  const QString text = QString::fromLocal8Bit(caption);
  if (text == Label(*this)->text())
    return;
  Label(*this)->setText(text);
  AdjustSize();
}

void TLabel::SetAlignment(TAlignment alignment) {
  if (alignment == alignment_)
    return;
  alignment_ = alignment;
  Label(*this)->setAlignment(QtAlignment(alignment));
}

int TLabel::TextWidth() const {
  return QFontMetrics(Label(*this)->font()).horizontalAdvance(Label(*this)->text());
}

// Qt tells a screen reader which label names a widget by the label's buddy.
void TLabel::SetFocusControl(TControl* control) {
  if (control == focusControl_)
    return;
  focusControl_ = control;
  Label(*this)->setBuddy(control != nullptr ? QtWidget(*control) : nullptr);
}

}  // namespace vcl
