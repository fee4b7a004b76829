#pragma once

class QString;
class QWidget;

namespace vcl {

// How a widget appears to assistive technology, where Qt's own choice does not fit.
enum class TAccessibleKind {
  Form,             // lists its children without the hidden drawings
  Drawing,          // left out of the tree: it says nothing that the text does not
  TextAsValue,      // a path field: named by its row, its text read as its value and as text
  DescribedButton,  // a button without focus: its description read as its text in review
};

void SetAccessibleKind(QWidget* widget, TAccessibleKind kind);

// Has a screen reader say the text once, without moving the focus; does nothing while no
// assistive technology listens.
void Announce(QWidget* form, const QString& text);

}  // namespace vcl
