// The toolkit's floor for the wizard's start-up: a plain Qt dialog with the same controls
// in the same places, the same font and nothing else (no platform layer, no behaviour).
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

enum class Kind { Room, Square, Label, Rule, FlatButton, PathField, PushButton };

struct Control {
  Kind kind;
  int left, top, width, height;
  const char* text;
  Qt::Alignment align;
};

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// The wizard's layout, in its creation order.
constexpr Control kControls[] = {
    {Kind::Room, 24, 40, 129, 129, "", kLeft},
    {Kind::Square, 8, 24, 33, 33, "", kLeft},
    {Kind::Square, 72, 24, 33, 33, "", kLeft},
    {Kind::Square, 136, 24, 33, 33, "", kLeft},
    {Kind::Square, 8, 152, 33, 33, "", kLeft},
    {Kind::Square, 136, 152, 33, 33, "", kLeft},
    {Kind::Square, 72, 88, 33, 33, "", kLeft},
    {Kind::Label, 212, 16, 45, 13, "Left front:", kRight},
    {Kind::Label, 199, 40, 58, 13, "Center front:", kRight},
    {Kind::Label, 205, 64, 52, 13, "Right front:", kRight},
    {Kind::Label, 192, 88, 65, 13, "Left surround:", kRight},
    {Kind::Label, 185, 112, 72, 13, "Right surround:", kRight},
    {Kind::Label, 235, 136, 22, 13, "LFE:", kRight},
    {Kind::Rule, 184, 160, 401, 9, "", kLeft},
    {Kind::FlatButton, 8, 24, 33, 33, "", kLeft},
    {Kind::FlatButton, 72, 24, 33, 33, "", kLeft},
    {Kind::FlatButton, 136, 24, 33, 33, "", kLeft},
    {Kind::FlatButton, 8, 152, 33, 33, "", kLeft},
    {Kind::FlatButton, 136, 152, 33, 33, "", kLeft},
    {Kind::FlatButton, 72, 88, 33, 33, "", kLeft},
    {Kind::Label, 8, 8, 33, 13, "LF", kLeft},
    {Kind::Label, 72, 8, 33, 13, "CF", kCentre},
    {Kind::Label, 136, 8, 33, 13, "RF", kRight},
    {Kind::Label, 8, 188, 33, 13, "LS", kLeft},
    {Kind::Label, 136, 188, 33, 13, "RS", kRight},
    {Kind::Label, 72, 124, 33, 13, "LFE", kCentre},
    {Kind::PathField, 264, 16, 321, 17, "", kLeft},
    {Kind::PathField, 264, 40, 321, 17, "", kLeft},
    {Kind::PathField, 264, 64, 321, 17, "", kLeft},
    {Kind::PathField, 264, 88, 321, 17, "", kLeft},
    {Kind::PathField, 264, 112, 321, 17, "", kLeft},
    {Kind::PathField, 264, 136, 321, 17, "", kLeft},
    {Kind::PathField, 264, 168, 321, 17, "", kLeft},
    {Kind::PushButton, 184, 168, 73, 17, "Save as:", kLeft},
    {Kind::PushButton, 520, 200, 65, 25, "Cancel", kLeft},
    {Kind::PushButton, 448, 200, 65, 25, "OK", kLeft},
};

QWidget* Create(const Control& c, QDialog* parent) {
  switch (c.kind) {
    case Kind::Room:
    case Kind::Square: {
      auto* frame = new QFrame(parent);
      frame->setFrameStyle(QFrame::Box | QFrame::Plain);
      frame->setLineWidth(c.kind == Kind::Room ? 3 : 1);
      frame->setAutoFillBackground(c.kind == Kind::Square);
      return frame;
    }
    case Kind::Label: {
      auto* label = new QLabel(QString::fromLatin1(c.text), parent);
      label->setAlignment(c.align);
      return label;
    }
    case Kind::Rule: {
      auto* rule = new QFrame(parent);
      rule->setFrameStyle(QFrame::HLine | QFrame::Raised);
      return rule;
    }
    case Kind::FlatButton: {
      auto* button = new QToolButton(parent);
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
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog window;
  window.setWindowTitle(QStringLiteral("Bare Qt window"));
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"),
                    QStringLiteral("Liberation Sans")});
  font.setPixelSize(11);
  window.setFont(font);
  for (const Control& c : kControls) {
    Create(c, &window)->setGeometry(c.left, c.top, c.width, c.height);
  }
  window.setFixedSize(593, 233);
  QObject::connect(&window, &QDialog::finished, &app, &QApplication::quit);
  window.show();
  return app.exec();
}
