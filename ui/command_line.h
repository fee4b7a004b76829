#pragma once

#include <optional>
#include <string>

// The usual command-line answers of a desktop program: --help and --version (and "/?",
// which Windows users type for help) print a text instead of opening the window. Every
// other argument is ignored, as before: the window itself takes none.
std::optional<std::string> CommandLineAnswer(int argc, char** argv);
