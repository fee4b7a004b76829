#pragma once

#include <string>

namespace vcl {

class TForm;

// The modal error box: the error icon, the text word-wrapped, one "OK" button that takes
// both Enter and Esc, centred on the screen. Returns when the box is closed.
void ShowErrorBox(TForm& owner, const std::string& title, const std::string& text);

}  // namespace vcl
