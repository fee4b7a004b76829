#include "platform/vcl/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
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

class PathFieldAccessible : public QAccessibleWidget {
 public:
  explicit PathFieldAccessible(QWidget* field)
      : QAccessibleWidget(field, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value)
      return static_cast<const QLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* Interface(const QString&, QObject* object) {
  if (object == nullptr || !object->isWidgetType())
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

}  // namespace vcl
