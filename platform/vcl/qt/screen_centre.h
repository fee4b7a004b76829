#pragma once

class QWidget;

namespace vcl {

// Places a fixed-size top-level widget in the middle of its screen each time it is shown.
void CentreOnScreenWhenShown(QWidget* widget);

}  // namespace vcl
