#include "platform/vcl/label.h"

#include <QFontMetrics>
#include <QLabel>

#include "platform/vcl/form.h"
#include "platform/vcl/qt_mapping.h"

namespace vcl {

TLabel::TLabel(TForm& owner) : TControl(owner, new QLabel(owner.Widget())) {
  Label()->setTextFormat(Qt::PlainText);
  Label()->setAlignment(QtAlignment(alignment_));
}

QLabel* TLabel::Label() const {
  return static_cast<QLabel*>(Widget());
}

std::string TLabel::Caption() const {
  return Label()->text().toLocal8Bit().toStdString();
}

void TLabel::SetCaption(const std::string& caption) {
  const QString text = QString::fromLocal8Bit(caption);
  if (text == Label()->text())
    return;
  Label()->setText(text);
  AdjustSize();
}

void TLabel::SetAlignment(TAlignment alignment) {
  if (alignment == alignment_)
    return;
  alignment_ = alignment;
  Label()->setAlignment(QtAlignment(alignment));
}

void TLabel::SetAutoSize(bool autoSize) {
  if (autoSize == autoSize_)
    return;
  autoSize_ = autoSize;
  AdjustSize();
}

void TLabel::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!autoSize_)
    return;
  const QFontMetrics metrics(Label()->font());
  const int width = metrics.horizontalAdvance(Label()->text());
  const int height = metrics.height();
  const int left = alignment_ == TAlignment::taRightJustify ? Left() + Width() - width : Left();
  TControl::SetBounds(left, Top(), width, height);
}

}  // namespace vcl
