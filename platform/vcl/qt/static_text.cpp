#include "platform/vcl/static_text.h"

#include <QLabel>

#include "platform/vcl/qt/accessibility.h"
#include "platform/vcl/qt/qt_widgets.h"

namespace vcl {

namespace {

QLabel* Label(const TStaticText& field) {
  return static_cast<QLabel*>(QtWidget(field));
}

}  // namespace

TStaticText::TStaticText(TForm& owner) : TControl(owner, OwnWidget(new QLabel(QtWidget(owner)))) {
  QLabel* label = Label(*this);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setLineWidth(1);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setFocusPolicy(Qt::NoFocus);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  SetAccessibleKind(label, TAccessibleKind::TextAsValue);
}

std::string TStaticText::Caption() const {
  return Label(*this)->text().toLocal8Bit().toStdString();
}

void TStaticText::SetCaption(const std::string& caption) {
  const QString text = QString::fromLocal8Bit(caption);
  if (text == Label(*this)->text())
    return;
  Label(*this)->setText(text);
}

// Paths on Linux are the same bytes as the program's texts.
void TStaticText::SetPathCaption(const std::string& path) {
  SetCaption(path);
}

void TStaticText::SetAccessibleEmptyValue(const std::string& text) {
  if (text == accessibleEmptyValue_)
    return;
  accessibleEmptyValue_ = text;
  vcl::SetAccessibleEmptyValue(Label(*this), QString::fromLocal8Bit(text));
}

}  // namespace vcl
