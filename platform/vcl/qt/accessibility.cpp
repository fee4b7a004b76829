#include "platform/vcl/qt/accessibility.h"

#include <QAbstractButton>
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

bool IsKind(const QObject* object, TAccessibleKind kind) {
  const QVariant value = object->property(kKindProperty);
  return value.isValid() && value.toInt() == int(kind);
}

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
          !IsKind(object, TAccessibleKind::Drawing))
        children << object;
    }
    return children;
  }
};

// Read as one line of text, as a screen reader's review reads a read-only field; each
// character stands where the widget's font would draw it from the left, cut at its edge.
class LineAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  LineAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface)
      return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }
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

 protected:
  virtual QString Line() const = 0;
};

// The path, or while there is none the field's description (what stands in its place).
class PathFieldAccessible : public LineAccessible {
 public:
  explicit PathFieldAccessible(QWidget* field) : LineAccessible(field, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value)
      return Label()->text();
    return LineAccessible::text(t);
  }

 protected:
  QString Line() const override {
    const QString path = Label()->text();
    return path.isEmpty() ? Label()->accessibleDescription() : path;
  }

 private:
  const QLabel* Label() const { return static_cast<const QLabel*>(widget()); }
};

// A button that never takes the focus, so its description (its state and key) would never
// be heard: review reads the description as its text.
class DescribedButtonAccessible : public LineAccessible {
 public:
  explicit DescribedButtonAccessible(QWidget* button)
      : LineAccessible(button, QAccessible::Button) {}

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction() && widget()->isEnabled())
      static_cast<QAbstractButton*>(widget())->click();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 protected:
  QString Line() const override { return widget()->accessibleDescription(); }
};

// The text waits until its form is the active window again: a chooser that has just
// closed gives the focus back after its caller has gone on, and the screen reader then
// reads the whole window, which would cut the words short.
class Announcement : public QObject {
 public:
  explicit Announcement(QWidget* form) : QObject(form) { form->installEventFilter(this); }

  const QString& Text() const { return text_; }

  void Say(const QString& text) {
    text_ = text;
    pending_ = true;
    if (static_cast<QWidget*>(parent())->isActiveWindow())
      SayLater();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && pending_)
      SayLater();
    return false;
  }

 private:
  // After the events that the activation itself sends, the focus among them.
  void SayLater() {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (!pending_)
            return;
          pending_ = false;
          QAccessibleEvent shown(this, QAccessible::ObjectShow);
          QAccessible::updateAccessibility(&shown);
        },
        Qt::QueuedConnection);
  }

  QString text_;
  bool pending_ = false;
};

// Says its text once each time it is shown: the one way to a screen reader's ear, on this
// Qt, that does not move the focus (Orca speaks a notification that shows).
class AnnouncementAccessible : public QAccessibleObject {
 public:
  explicit AnnouncementAccessible(Announcement* announcement) : QAccessibleObject(announcement) {}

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
    return t == QAccessible::Name ? static_cast<const Announcement*>(object())->Text() : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
};

QAccessibleInterface* Interface(const QString&, QObject* object) {
  if (object == nullptr)
    return nullptr;
  if (auto* announcement = dynamic_cast<Announcement*>(object))
    return new AnnouncementAccessible(announcement);
  if (!object->isWidgetType())
    return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (IsKind(object, TAccessibleKind::Form))
    return new FormAccessible(widget);
  if (IsKind(object, TAccessibleKind::TextAsValue) && qobject_cast<QLabel*>(widget) != nullptr)
    return new PathFieldAccessible(widget);
  if (IsKind(object, TAccessibleKind::DescribedButton) &&
      qobject_cast<QAbstractButton*>(widget) != nullptr)
    return new DescribedButtonAccessible(widget);
  return nullptr;
}

}  // namespace

void SetAccessibleKind(QWidget* widget, TAccessibleKind kind) {
  // Installed before any widget of ours is asked for: Qt keeps the first answer.
  static const bool installed = (QAccessible::installFactory(Interface), true);
  (void)installed;
  widget->setProperty(kKindProperty, int(kind));
}

void Announce(QWidget* form, const QString& text) {
  // Made only once a screen reader listens: without one nothing is built or sent.
  if (!QAccessible::isActive() || text.isEmpty())
    return;
  Announcement* announcement = nullptr;
  for (QObject* child : form->children()) {
    if ((announcement = dynamic_cast<Announcement*>(child)) != nullptr)
      break;
  }
  if (announcement == nullptr)
    announcement = new Announcement(form);
  announcement->Say(text);
}

}  // namespace vcl
