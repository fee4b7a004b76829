#include "platform/vcl/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace vcl {

namespace {

constexpr char kKindProperty[] = "vclAccessibleKind";
constexpr char kLeftOutProperty[] = "vclAccessibleLeftOut";
constexpr char kEmptyValueProperty[] = "vclAccessibleEmptyValue";

bool IsKind(const QObject* object, TAccessibleKind kind) {
  const QVariant value = object->property(kKindProperty);
  return value.isValid() && value.toInt() == int(kind);
}

// Says what the form tells assistive technology of on its own: an announcement while the
// form is active, and that its description may have changed each time it loses the
// activation. A screen reader reads the description with the window when it comes back;
// a cached copy would be the one from before the change when the window comes back before
// the change's own event has reached the reader, as it can after a chooser.
class FormVoice : public QObject {
 public:
  explicit FormVoice(QWidget* form) : QObject(form) { form->installEventFilter(this); }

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
    // After the events that Qt sends for the change itself.
    QMetaObject::invokeMethod(
        this,
        [this] {
          QAccessibleEvent shown(this, QAccessible::ObjectShow);
          QAccessible::updateAccessibility(&shown);
        },
        Qt::QueuedConnection);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowDeactivate && QAccessible::isActive()) {
      QAccessibleEvent changed(watched, QAccessible::DescriptionChanged);
      QAccessible::updateAccessibility(&changed);
    }
    return false;
  }

 private:
  QString text_;
};

class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(QWidget* form) : QAccessibleWidget(form, QAccessible::Dialog) {
    FormVoice::Of(form);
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

void SetAccessibleEmptyValue(QWidget* field, const QString& text) {
  field->setProperty(kEmptyValueProperty, text);
}

void Announce(QWidget* form, const QString& text) {
  // Made only once a screen reader listens: without one nothing is built or sent. A form
  // that is not active is read anew by the screen reader when it comes back.
  if (!QAccessible::isActive() || text.isEmpty() || !form->isActiveWindow())
    return;
  FormVoice::Of(form)->Say(text);
}

}  // namespace vcl
