#pragma once

class QString;
class QWidget;

namespace vcl {

// How a widget appears to assistive technology, where Qt's own choice does not fit.
enum class TAccessibleKind {
  Form,         // lists its children without those left out
  TextAsValue,  // a path field: named by its row, its text read as its value and as text
};

void SetAccessibleKind(QWidget* widget, TAccessibleKind kind);

// Leaves a widget out of its form's accessibility tree: a drawing, or a part of one.
void LeaveOutOfAccessibility(QWidget* widget, bool leftOut = true);

// What a path field reads while its text is empty.
void SetAccessibleEmptyValue(QWidget* field, const QString& text);

// Has a screen reader say the text once, without moving the focus, while the form is the
// active window; does nothing while no assistive technology listens.
void Announce(QWidget* form, const QString& text);

}  // namespace vcl
