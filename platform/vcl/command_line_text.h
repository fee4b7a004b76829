#pragma once

#include <string>

namespace vcl {

// Hands a command-line answer (help, version) to the user: on standard output, where a
// terminal or a script reads it. A Windows program without one (started from Explorer, or
// from a console, which a windowed program does not share) shows it in a message box titled
// `title` instead. False when the text could not be written.
bool ShowCommandLineText(const std::string& title, const std::string& text);

}  // namespace vcl
