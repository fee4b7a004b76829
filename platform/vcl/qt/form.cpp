#include "platform/vcl/form.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>

#include "platform/vcl/button.h"
#include "platform/vcl/control.h"
#include "platform/vcl/qt/accessibility.h"
#include "platform/vcl/qt/file_drop.h"
#include "platform/vcl/qt/qt_mapping.h"
#include "platform/vcl/qt/qt_widgets.h"
#include "platform/vcl/qt/screen_centre.h"

namespace vcl {

namespace {

constexpr int kDesignFontPixels = 11;  // 8 points at 96 dots per inch
constexpr double kDesignDpi = 96.0;

bool HasShiftCtrlAlt(const QKeyEvent* event) {
  return (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
}

QFont FormFont() {
  QFont font;
  // The design's font where it exists, else a common sans face at the same pixel size.
  // DejaVu Sans comes first: at 11 pixels its text height is the design's 13, so at
  // 96 dots per inch the window keeps its designed size. A family that is not installed
  // stays out of the list: at its head Qt would ask fontconfig for its substitutes first,
  // some 3 % of the start's work, only to take the next family in the list all the same.
  QStringList families = {"DejaVu Sans", "Liberation Sans"};
  if (QFontDatabase::families().contains("MS Sans Serif", Qt::CaseInsensitive))
    families.prepend("MS Sans Serif");
  font.setFamilies(families);
  double dpi = kDesignDpi;
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    dpi = screen->logicalDotsPerInchY();
  font.setPixelSize(std::max(1, qRound(kDesignFontPixels * dpi / kDesignDpi)));
  return font;
}

}  // namespace

class TForm::Impl : public QDialog {
 public:
  explicit Impl(TForm& form)
      : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                             // Tells Wayland's decorations too that the size is fixed.
                             Qt::MSWindowsFixedSizeDialogHint),
        form_(form) {}

  int textHeight = 13;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enterKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if ((enterKey || event->key() == Qt::Key_Escape) && HasShiftCtrlAlt(event)) {
      event->ignore();
      return;
    }
    if (event->key() == Qt::Key_Escape) {
      // Esc presses the cancel button, as a click would; without one it does nothing.
      if (TButton* cancel = form_.CancelButton())
        cancel->Click();
      return;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
      const TKey key = KeyFromQt(event->key());
      if (key != 0 && form_.ShortCut(key, ShiftFromQt(event->modifiers())))
        return;
    }
    QDialog::keyPressEvent(event);
  }

  // Asked again on every move: a chooser or box may have opened since the drag came in.
  void dragEnterEvent(QDragEnterEvent* event) override { AcceptWhenTaken(event); }
  void dragMoveEvent(QDragMoveEvent* event) override { AcceptWhenTaken(event); }

  void dropEvent(QDropEvent* event) override {
    if (!AcceptWhenTaken(event))
      return;
    // Handed on once the drop has returned: the file manager waits for its answer, and a
    // message box about the files would keep it waiting.
    QMetaObject::invokeMethod(
        this,
        [this, drop = FileDropOf(*event->mimeData(), event->position().toPoint())] {
          form_.DropFiles(drop);
        },
        Qt::QueuedConnection);
  }

 private:
  bool AcceptWhenTaken(QDropEvent* event) {
    if (!form_.TakesDrops() || !HasLocalFile(*event->mimeData())) {
      event->ignore();
      return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
  }

  TForm& form_;
};

QDialog* QtWidget(const TForm& form) {
  return &form.Native();
}

TControl* ControlOf(const TForm& form, const QWidget* widget) {
  for (int i = 0; i < form.ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(form.Components(i));
    if (control != nullptr && QtWidget(*control) == widget)
      return control;
  }
  return nullptr;
}

TForm::TForm() : impl_(std::make_unique<Impl>(*this)) {
  impl_->setFont(FormFont());
  impl_->textHeight = QFontMetrics(impl_->font()).height();
  QPalette palette = impl_->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  impl_->setPalette(palette);
  impl_->setAutoFillBackground(true);
  impl_->setSizeGripEnabled(false);
  impl_->setAcceptDrops(true);
  CentreOnScreenWhenShown(impl_.get());
  SetAccessibleKind(impl_.get(), TAccessibleKind::Form);
}

TForm::~TForm() {
  components_.clear();
}

void TForm::SetName(const std::string& name) {
  TComponent::SetName(name);
  impl_->setObjectName(QString::fromStdString(name));
}

std::string TForm::Caption() const {
  return impl_->windowTitle().toLocal8Bit().toStdString();
}

void TForm::SetCaption(const std::string& caption) {
  impl_->setWindowTitle(QString::fromLocal8Bit(caption));
}

void TForm::SetAccessibleDescription(const std::string& description) {
  if (description == accessibleDescription_)
    return;
  accessibleDescription_ = description;
  SetFormDescription(impl_.get(), QString::fromLocal8Bit(description));
}

void TForm::Announce(const std::string& text) {
  vcl::Announce(impl_.get(), QString::fromLocal8Bit(text));
}

void TForm::SetClientSize(int width, int height) {
  impl_->setFixedSize(width, height);
}

int TForm::ClientWidth() const {
  return impl_->width();
}

int TForm::ClientHeight() const {
  return impl_->height();
}

int TForm::TextHeight() const {
  return impl_->textHeight;
}

TControl* TForm::ActiveControl() const {
  // The dialog's focus child, kept even while another window is active.
  return ControlOf(*this, impl_->focusWidget());
}

void TForm::SetActiveControl(TControl* control) {
  QtWidget(*control)->setFocus();
}

std::vector<TControl*> TForm::TabOrder() const {
  std::vector<TControl*> order;
  for (QWidget* w = impl_->nextInFocusChain(); w != impl_.get(); w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) == 0)
      continue;
    if (TControl* control = ControlOf(*this, w))
      order.push_back(control);
  }
  return order;
}

void TForm::SendKey(TKey key, TShiftState shift) {
  QWidget* target = impl_->focusWidget() != nullptr ? impl_->focusWidget() : impl_.get();
  const Qt::Key qtKey = QtKey(key, shift);
  const Qt::KeyboardModifiers modifiers = QtModifiers(shift);
  const QString text = (shift & (ssCtrl | ssAlt)) ? QString() : QtKeyText(key);
  // Sent, not posted: Qt then tries shortcuts first and passes an unused key to the parent.
  QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
  QApplication::sendEvent(target, &release);
}

void TForm::Show() {
  impl_->show();
}

void TForm::Close() {
  impl_->close();
}

bool TForm::Visible() const {
  return impl_->isVisible();
}

}  // namespace vcl
