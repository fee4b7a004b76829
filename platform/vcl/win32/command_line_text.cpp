#include "platform/vcl/command_line_text.h"

#include "platform/vcl/win32/native.h"
#include "platform/vcl/win32/text.h"

namespace vcl {

namespace {

// Text read from a redirected Windows program is expected with CR LF line ends.
std::string WithCrLf(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == '\n')
      result += '\r';
    result += c;
  }
  return result;
}

}  // namespace

bool ShowCommandLineText(const std::string& title, const std::string& text) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == nullptr || output == INVALID_HANDLE_VALUE ||
      GetFileType(output) == FILE_TYPE_UNKNOWN) {
    MessageBoxW(nullptr, win32::WideFromUtf8(text).c_str(), win32::WideFromUtf8(title).c_str(),
                MB_OK | MB_ICONINFORMATION);
    return true;
  }
  const std::string lines = WithCrLf(text);
  DWORD written = 0;
  return WriteFile(output, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr) &&
         written == lines.size();
}

}  // namespace vcl
