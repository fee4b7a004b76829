#include "platform/vcl/static_text.h"

#include <QLabel>

#include "platform/vcl/form.h"

namespace vcl {

TStaticText::TStaticText(TForm& owner) : TControl(owner, new QLabel(owner.Widget())) {
  QLabel* label = Label();
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setLineWidth(1);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setFocusPolicy(Qt::NoFocus);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
}

QLabel* TStaticText::Label() const {
  return static_cast<QLabel*>(Widget());
}

std::string TStaticText::Caption() const {
  return Label()->text().toLocal8Bit().toStdString();
}

void TStaticText::SetCaption(const std::string& caption) {
  const QString text = QString::fromLocal8Bit(caption);
  if (text == Label()->text())
    return;
  Label()->setText(text);
}

}  // namespace vcl
