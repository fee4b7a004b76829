#include "ui/command_line.h"

#include <string_view>

namespace {

constexpr const char* kHelp =
    "Usage: vessiro-mux-wizard [--help | --version]\n"
    "\n"
    "Opens the Vessiro MUX Wizard window: click each of the six speakers of the 5.1\n"
    "diagram to choose that channel's WAV file, choose where the .mux list is saved\n"
    "and press OK. The window takes no arguments.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

std::optional<std::string> CommandLineAnswer(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--version")
      return std::string("vessiro-mux-wizard ") + MUX_VERSION + "\n";
    if (argument == "--help" || argument == "/?")
      return kHelp;
  }
  return std::nullopt;
}
