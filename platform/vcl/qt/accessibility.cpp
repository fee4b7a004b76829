#include "platform/vcl/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

namespace vcl {

namespace {

constexpr char kKindProperty[] = "vclAccessibleKind";
constexpr char kLeftOutProperty[] = "vclAccessibleLeftOut";
constexpr char kEmptyValueProperty[] = "vclAccessibleEmptyValue";
constexpr char kShortcutProperty[] = "vclAccessibleShortcut";

bool IsKind(const QObject* object, TAccessibleKind kind) {
  const QVariant value = object->property(kKindProperty);
  return value.isValid() && value.toInt() == int(kind);
}

// The form's own object of type T (of this file, without Qt's meta-object), or none.
template <typename T>
T* OwnObject(QWidget* form) {
  for (QObject* child : form->children()) {
    if (auto* object = dynamic_cast<T*>(child))
      return object;
  }
  return nullptr;
}

// Says an announcement while the form is active.
class FormVoice : public QObject {
 public:
  explicit FormVoice(QWidget* form) : QObject(form) {}

  // The form's own, made with its first announcement.
  static FormVoice* Of(QWidget* form) {
    FormVoice* voice = OwnObject<FormVoice>(form);
    return voice != nullptr ? voice : new FormVoice(form);
  }

  const QString& Text() const { return text_; }

  void Say(const QString& text) {
    text_ = text;
    // After the events that Qt sends for the change itself.
    QMetaObject::invokeMethod(
        this,
        [this] {
          QAccessibleEvent shown(this, QAccessible::ObjectShow);
          QAccessible::updateAccessibility(&shown);
        },
        Qt::QueuedConnection);
  }

 private:
  QString text_;
};

// The form's description, as a text of the window that is not drawn: screen readers read
// a window's texts that label nothing with the window each time it becomes active, and a
// change of such a text is never said as news. As the window's own description it would
// be: Orca 48 says a changed description of the focus's window when the change reaches it
// after the window is back, and says a description twice when it presents the window itself
// as its focus.
class WindowText : public QObject {
 public:
  WindowText(QWidget* form, const QString& text) : QObject(form), text_(text) {}

  static WindowText* Of(QWidget* form) {
    WindowText* text = OwnObject<WindowText>(form);
    return text != nullptr ? text : new WindowText(form, {});
  }

  const QString& Text() const { return text_; }

  // A changed text is a new object while a screen reader listens: a reader asks the window
  // for its children anew when it comes back, but may answer a known object's name from
  // its copy, which the change reaches only after the window's own events when the reader
  // is busy (a chooser that closes sends many).
  static void Set(QWidget* form, const QString& text) {
    WindowText* old = Of(form);
    if (old->text_ == text)
      return;
    if (!QAccessible::isActive()) {
      old->text_ = text;
      return;
    }
    QAccessibleEvent gone(old, QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&gone);
    delete old;
    auto* made = new WindowText(form, text);
    QAccessibleEvent created(made, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&created);
  }

 private:
  QString text_;
};

class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(QWidget* form) : QAccessibleWidget(form, QAccessible::Dialog) {}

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
    children << WindowText::Of(widget());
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

// The window's text: a label of the window that labels nothing, placed far off the screen,
// as the web's visually hidden texts are, so that a screen reader's review, which shows
// what is on the screen, leaves it out.
class WindowTextAccessible : public QAccessibleObject {
 public:
  explicit WindowTextAccessible(WindowText* text) : QAccessibleObject(text) {}

  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(object()->parent());
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    return state;
  }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? static_cast<const WindowText*>(object())->Text() : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return QRect(-20000, -20000, 1, 1); }
};

QAccessibleInterface* Interface(const QString&, QObject* object) {
  if (object == nullptr)
    return nullptr;
  if (auto* voice = dynamic_cast<FormVoice*>(object))
    return new AnnouncementAccessible(voice);
  if (auto* text = dynamic_cast<WindowText*>(object))
    return new WindowTextAccessible(text);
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
  WindowText::Set(form, description);
}

void Announce(QWidget* form, const QString& text) {
  // Made only once a screen reader listens: without one nothing is built or sent. A form
  // that is not active is read anew, with its text, when it comes back.
  if (QAccessible::isActive() && !text.isEmpty() && form->isActiveWindow())
    FormVoice::Of(form)->Say(text);
}

}  // namespace vcl
