// The toolkit's floor for the wizard's start-up: a plain Qt dialog with the same controls
// in the same places, the same font and nothing else (no platform layer, no behaviour).
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "bench/bare_layout.h"

namespace {

using bench::Align;
using bench::Control;
using bench::Kind;

// Vertical centring is added in each case because setAlignment replaces both directions at once.
Qt::Alignment QtAlign(Align align) {
  switch (align) {
    case Align::Left:
      return Qt::AlignLeft | Qt::AlignVCenter;
    case Align::Centre:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// The dialog owns the returned widget and deletes it. Its geometry is still unset; main places it.
QWidget* Create(const Control& c, QDialog* parent) {
  switch (c.kind) {
    case Kind::Room:
    case Kind::Square: {
      auto* frame = new QFrame(parent);
      frame->setFrameStyle(QFrame::Box | QFrame::Plain);
      frame->setLineWidth(c.kind == Kind::Room ? 3 : 1);
      // The Room's outline runs beneath the squares, for instance at x = 24 through the one
      // spanning 8 to 40. Later siblings lie on top, so a filled square hides that stretch of
      // line.
      frame->setAutoFillBackground(c.kind == Kind::Square);
      return frame;
    }
    case Kind::Label: {
      auto* label = new QLabel(QString::fromLatin1(c.text), parent);
      label->setAlignment(QtAlign(c.align));
      return label;
    }
    case Kind::Rule: {
      auto* rule = new QFrame(parent);
      rule->setFrameStyle(QFrame::HLine | QFrame::Raised);
      return rule;
    }
    case Kind::FlatButton: {
      auto* button = new QToolButton(parent);
      // The button shows no raised frame until the pointer is over it.
      button->setAutoRaise(true);
      button->setFocusPolicy(Qt::NoFocus);
      return button;
    }
    case Kind::PathField: {
      auto* field = new QLabel(parent);
      field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      field->setFocusPolicy(Qt::NoFocus);
      return field;
    }
    case Kind::PushButton:
      return new QPushButton(QString::fromLatin1(c.text), parent);
  }
  // Reached by no row of the table. main uses the result without a check, so a new Kind needs its
  // own case above.
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Declared after app, so it is destroyed first; widgets must not outlive the application object.
  QDialog window;
  window.setWindowTitle(QStringLiteral("Bare Qt window"));
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"),
                    QStringLiteral("Liberation Sans")});
  // A size in pixels does not follow the screen's density; 11 is what 8 points come to at 96 dpi.
  font.setPixelSize(11);
  window.setFont(font);
  for (const Control& c : bench::kControls) {
    Create(c, &window)->setGeometry(c.left, c.top, c.width, c.height);
  }
  window.setFixedSize(bench::kClientWidth, bench::kClientHeight);
  // Closing the dialog or pressing Escape emits finished, which ends app.exec.
  QObject::connect(&window, &QDialog::finished, &app, &QApplication::quit);
  window.show();
  return app.exec();
}
