#include "platform/vcl/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace vcl {

namespace {

constexpr char kKindProperty[] = "vclAccessibleKind";
constexpr char kLeftOutProperty[] = "vclAccessibleLeftOut";
constexpr char kEmptyValueProperty[] = "vclAccessibleEmptyValue";
constexpr char kShortcutProperty[] = "vclAccessibleShortcut";
constexpr char kDescriptionProperty[] = "vclFormDescription";

bool IsKind(const QObject* object, TAccessibleKind kind) {
  const QVariant value = object->property(kKindProperty);
  return value.isValid() && value.toInt() == int(kind);
}

// Says what the form tells assistive technology of on its own: an announcement while the
// form is active, and that its description changed, at moments when a screen reader cannot
// take that for news. A reader reads the description anew with the window each time it
// becomes active, so a change made while the window is away (after a chooser) is never told
// as it happens: told then, it may reach the reader after the window is back, and Orca 48,
// which says a changed description of the focus's window, would say the choice twice.
// The reader's copy is told to be stale once another window of ours has taken the
// activation (the chooser, a box), so that it comes after that window's own events; after
// an announcement also when any other window has.
class FormVoice : public QObject {
 public:
  explicit FormVoice(QWidget* form) : QObject(form), form_(form) {
    form->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &FormVoice::FocusMoved);
  }

  // The form's own, made when a screen reader first asks about the form or is told.
  static FormVoice* Of(QWidget* form) {
    for (QObject* child : form->children()) {
      if (auto* voice = dynamic_cast<FormVoice*>(child))
        return voice;
    }
    return new FormVoice(form);
  }

  const QString& Text() const { return text_; }

  void Say(const QString& text) {
    text_ = text;
    announced_ = true;
    // After the events that Qt sends for the change itself.
    QMetaObject::invokeMethod(
        this,
        [this] {
          QAccessibleEvent shown(this, QAccessible::ObjectShow);
          QAccessible::updateAccessibility(&shown);
        },
        Qt::QueuedConnection);
  }

  void TellDescriptionChanged() {
    announced_ = false;
    QAccessibleEvent changed(form_, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowDeactivate)
      leaving_ = true;
    return false;
  }

 private:
  void FocusMoved(QWindow* window) {
    if (!leaving_ || !QAccessible::isActive())
      return;
    if (window != nullptr && window == form_->windowHandle()) {
      leaving_ = false;
      return;
    }
    if (window == nullptr && !announced_)
      return;
    leaving_ = false;
    // After the events that Qt sends for the window that takes the activation.
    QMetaObject::invokeMethod(
        this, [this] { TellDescriptionChanged(); }, Qt::QueuedConnection);
  }

  QWidget* form_;
  QString text_;
  bool leaving_ = false;
  bool announced_ = false;  // said while the reader may hold a copy of the description
};

class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(QWidget* form) : QAccessibleWidget(form, QAccessible::Dialog) {
    FormVoice::Of(form);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description)
      return widget()->property(kDescriptionProperty).toString();
    return QAccessibleWidget::text(t);
  }

  int childCount() const override { return int(Children().size()); }

  QAccessibleInterface* child(int index) const override {
    const QList<QObject*> children = Children();
    if (index < 0 || index >= children.size())
      return nullptr;
    return QAccessible::queryAccessibleInterface(children[index]);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr ? int(Children().indexOf(child->object())) : -1;
  }

 private:
  QList<QObject*> Children() const {
    QList<QObject*> children;
    for (QObject* object : widget()->children()) {
      if (object->isWidgetType() && !static_cast<QWidget*>(object)->isWindow() &&
          !object->property(kLeftOutProperty).toBool())
        children << object;
    }
    return children;
  }
};

// A path field, read as one line of text as a screen reader's review reads a read-only
// field: the path, or while there is none what stands in its place. Each character stands
// where the field's font would draw it from the left, cut at its edge.
class PathFieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit PathFieldAccessible(QWidget* field)
      : QAccessibleWidget(field, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface)
      return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value)
      return Label()->text();
    return QAccessibleWidget::text(t);
  }
  QString text(int startOffset, int endOffset) const override {
    return Line().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return int(Line().size()); }

  QRect characterRect(int offset) const override {
    const QString line = Line();
    if (offset < 0 || offset >= line.size())
      return {};
    const QRect area = widget()->contentsRect();
    const QFontMetrics metrics(widget()->font());
    const QRect character(area.left() + metrics.horizontalAdvance(line.left(offset)), area.top(),
                          metrics.horizontalAdvance(line.at(offset)), area.height());
    const QRect visible = character.intersected(area);
    return QRect(widget()->mapToGlobal(visible.topLeft()), visible.size());
  }

  int offsetAtPoint(const QPoint& point) const override {
    const int x = widget()->mapFromGlobal(point).x() - widget()->contentsRect().left();
    const QString line = Line();
    const QFontMetrics metrics(widget()->font());
    for (int i = 0; i < line.size(); ++i) {
      if (metrics.horizontalAdvance(line.left(i + 1)) > x)
        return i;
    }
    return -1;
  }

  // Nothing to select, no caret, no styles: the text is only read.
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    return {};
  }

 private:
  const QLabel* Label() const { return static_cast<const QLabel*>(widget()); }
  QString Line() const {
    const QString path = Label()->text();
    return path.isEmpty() ? widget()->property(kEmptyValueProperty).toString() : path;
  }
};

// A push button as Qt's own presents it, but for its key binding: Qt's own reads that from
// a real shortcut of the button, which would press it past the form's shortcut rule. The
// binding is in AT-SPI's form, "<mnemonic>;<full path>;<accelerator>", the accelerator in
// GTK's key syntax ("<Control>s"), as screen readers parse it.
class PushButtonAccessible : public QAccessibleWidget {
 public:
  explicit PushButtonAccessible(QWidget* button) : QAccessibleWidget(button, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
      return Button()->text();
    return QAccessibleWidget::text(t);
  }

  // The default state follows the button's own, which is also what its style draws.
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = Button()->isDown();
    state.defaultButton = Button()->isDefault();
    return state;
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (widget()->isEnabled())
      names.prepend(pressAction());
    return names;
  }
  void doAction(const QString& action) override {
    if (action == pressAction() && widget()->isEnabled())
      Button()->click();
    else
      QAccessibleWidget::doAction(action);
  }
  QStringList keyBindingsForAction(const QString& action) const override {
    const QString accelerator = Accelerator();
    if (action != pressAction() || accelerator.isEmpty())
      return QAccessibleWidget::keyBindingsForAction(action);
    return {QString(), QString(), accelerator};
  }

 private:
  QPushButton* Button() const { return static_cast<QPushButton*>(widget()); }

  QString Accelerator() const {
    const QKeySequence sequence(widget()->property(kShortcutProperty).toString(),
                                QKeySequence::PortableText);
    if (sequence.isEmpty())
      return {};
    const QKeyCombination key = sequence[0];
    QString gtk;
    if (key.keyboardModifiers() & Qt::ControlModifier)
      gtk += "<Control>";
    if (key.keyboardModifiers() & Qt::AltModifier)
      gtk += "<Alt>";
    if (key.keyboardModifiers() & Qt::ShiftModifier)
      gtk += "<Shift>";
    return gtk + QKeySequence(key.key()).toString(QKeySequence::PortableText).toLower();
  }
};

// Says its text once each time it is shown: the one way to a screen reader's ear, on this
// Qt, that does not move the focus (Orca speaks a notification that shows).
class AnnouncementAccessible : public QAccessibleObject {
 public:
  explicit AnnouncementAccessible(FormVoice* voice) : QAccessibleObject(voice) {}

  // Hung under the application, not the form: Orca says a new object's ancestors first,
  // and the form's would read the whole window out again before the text.
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(qApp);
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? static_cast<const FormVoice*>(object())->Text() : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
};

QAccessibleInterface* Interface(const QString&, QObject* object) {
  if (object == nullptr)
    return nullptr;
  if (auto* voice = dynamic_cast<FormVoice*>(object))
    return new AnnouncementAccessible(voice);
  if (!object->isWidgetType())
    return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (IsKind(object, TAccessibleKind::Form))
    return new FormAccessible(widget);
  if (IsKind(object, TAccessibleKind::TextAsValue) && qobject_cast<QLabel*>(widget) != nullptr)
    return new PathFieldAccessible(widget);
  if (IsKind(object, TAccessibleKind::PushButton) && qobject_cast<QPushButton*>(widget) != nullptr)
    return new PushButtonAccessible(widget);
  return nullptr;
}

}  // namespace

void SetAccessibleKind(QWidget* widget, TAccessibleKind kind) {
  // Installed before any widget of ours is asked for: Qt keeps the first answer.
  static const bool installed = (QAccessible::installFactory(Interface), true);
  (void)installed;
  widget->setProperty(kKindProperty, int(kind));
}

void LeaveOutOfAccessibility(QWidget* widget, bool leftOut) {
  widget->setProperty(kLeftOutProperty, leftOut);
}

void SetAccessibleShortcut(QWidget* button, const QString& shortcut) {
  button->setProperty(kShortcutProperty, shortcut);
}

void SetAccessibleEmptyValue(QWidget* field, const QString& text) {
  field->setProperty(kEmptyValueProperty, text);
}

void SetFormDescription(QWidget* form, const QString& description) {
  form->setProperty(kDescriptionProperty, description);
}

void Announce(QWidget* form, const QString& text) {
  // Made only once a screen reader listens: without one nothing is built or sent. A form
  // that is not active is read anew by the screen reader when it comes back; the reader's
  // copy of its description is told to be stale now, while the reader's focus is elsewhere.
  if (!QAccessible::isActive() || text.isEmpty())
    return;
  if (form->isActiveWindow())
    FormVoice::Of(form)->Say(text);
  else
    FormVoice::Of(form)->TellDescriptionChanged();
}

}  // namespace vcl
