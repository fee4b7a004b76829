#include "platform/vcl/form.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <algorithm>

#include "platform/vcl/control.h"
#include "platform/vcl/screen_centre.h"

namespace vcl {

namespace {

constexpr int kDesignTextHeight = 13;
constexpr int kDesignFontPixels = 11;  // 8 points at 96 dots per inch
constexpr double kDesignDpi = 96.0;

bool HasShiftCtrlAlt(const QKeyEvent* event) {
  return (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
}

QFont FormFont() {
  QFont font;
  // The design's font where it exists, else a common sans face at the same pixel size.
  // DejaVu Sans comes first: at 11 pixels its text height is the design's 13, so at
  // 96 dots per inch the window keeps its designed size.
  font.setFamilies({"MS Sans Serif", "DejaVu Sans", "Liberation Sans"});
  double dpi = kDesignDpi;
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    dpi = screen->logicalDotsPerInchY();
  font.setPixelSize(std::max(1, qRound(kDesignFontPixels * dpi / kDesignDpi)));
  return font;
}

}  // namespace

class TForm::FormWidget : public QDialog {
 public:
  FormWidget()
      : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {}

  QPointer<QAbstractButton> cancelButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enterKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if ((enterKey || event->key() == Qt::Key_Escape) && HasShiftCtrlAlt(event)) {
      event->ignore();
      return;
    }
    if (event->key() == Qt::Key_Escape) {
      // Esc presses the cancel button, as a click would; without one it does nothing.
      if (cancelButton && cancelButton->isEnabled())
        cancelButton->click();
      return;
    }
    QDialog::keyPressEvent(event);
  }
};

TForm::TForm() : widget_(std::make_unique<FormWidget>()) {
  widget_->setFont(FormFont());
  textHeight_ = QFontMetrics(widget_->font()).height();
  QPalette palette = widget_->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  widget_->setPalette(palette);
  widget_->setAutoFillBackground(true);
  widget_->setSizeGripEnabled(false);
  CentreOnScreenWhenShown(widget_.get());
}

TForm::~TForm() {
  components_.clear();
}

QDialog* TForm::Widget() const {
  return widget_.get();
}

void TForm::SetName(const std::string& name) {
  TComponent::SetName(name);
  widget_->setObjectName(QString::fromStdString(name));
}

void TForm::SetCaption(const std::string& caption) {
  widget_->setWindowTitle(QString::fromLocal8Bit(caption));
}

void TForm::SetClientSize(int width, int height) {
  widget_->setFixedSize(width, height);
}

int TForm::Scale(int designPixels) const {
  // Rounded to nearest, the way a design is scaled to another density.
  return (designPixels * textHeight_ + kDesignTextHeight / 2) / kDesignTextHeight;
}

void TForm::SetActiveControl(TControl* control) {
  control->Widget()->setFocus();
}

void TForm::SetCancelButton(QAbstractButton* button) {
  widget_->cancelButton = button;
}

void TForm::Show() {
  widget_->show();
}

void TForm::Close() {
  widget_->close();
}

TComponent* TForm::FindComponent(std::string_view name) const {
  for (const auto& component : components_) {
    if (component->Name() == name)
      return component.get();
  }
  return nullptr;
}

}  // namespace vcl
