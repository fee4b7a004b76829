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
  const QFontMetrics metrics(Label(*this)->font());
  const int width = metrics.horizontalAdvance(Label(*this)->text());
  const int height = metrics.height();
  const int left = alignment_ == TAlignment::taRightJustify ? Left() + Width() - width : Left();
  TControl::SetBounds(left, Top(), width, height);
}

}  // namespace vcl
