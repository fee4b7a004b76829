#include "platform/vcl/command_line_text.h"

#include <cstdio>

namespace vcl {

bool ShowCommandLineText(const std::string& /*title*/, const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && written;
}

}  // namespace vcl
