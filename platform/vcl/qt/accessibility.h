#pragma once

class QString;
class QWidget;

namespace vcl {

// How a widget appears to assistive technology, where Qt's own choice does not fit.
enum class TAccessibleKind {
  Form,         // lists its children without those left out
  TextAsValue,  // a path field: named by its row, its text read as its value and as text
  PushButton,   // its designed shortcut as its key binding, its designed default as its state
};

void SetAccessibleKind(QWidget* widget, TAccessibleKind kind);

// Leaves a widget out of its form's accessibility tree: a drawing, or a part of one.
void LeaveOutOfAccessibility(QWidget* widget, bool leftOut = true);

// The key that presses a push button, as the form's shortcut rule gives it ("Ctrl+S"): told
// to assistive technology, never bound to the button.
void SetAccessibleShortcut(QWidget* button, const QString& shortcut);

// What a path field reads while its text is empty.
void SetAccessibleEmptyValue(QWidget* field, const QString& text);

// What a form's description reads: a text of the window that is not drawn, which a screen
// reader reads with the window each time it becomes active.
void SetFormDescription(QWidget* form, const QString& description);

// Has a screen reader say the text once, without moving the focus, while the form is the
// active window (while it is not, its description is read when it comes back); does nothing
// while no assistive technology listens.
void Announce(QWidget* form, const QString& text);

}  // namespace vcl
