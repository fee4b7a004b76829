#pragma once

#include <string>

#include "platform/rtl/exception.h"
#include "platform/rtl/os_files.h"
#include "platform/rtl/text_file.h"

namespace rtl::testing {

// Three lines of a list, shorter than the old lists the tests start from, and longer.
inline const std::string kThreeLines = "/audio/L.wav\r\n/audio/C.wav\r\n/audio/R.wav\r\n";

// Writes the text to the path through these file calls, as the list writer does; gives the
// failure code raised, or 0, and the failure's text where asked.
inline int WriteText(OsFiles& os, const std::string& path, const std::string& text,
                     std::string* failureText = nullptr) {
  TTextFile file(path, os);
  try {
    file.Rewrite();
    file.CheckIO();
    file.Write(text);
    file.Close();
    file.CheckIO();
  } catch (const EInOutError& error) {
    if (failureText != nullptr)
      *failureText = error.Message();
    return error.ErrorCode();
  }
  return 0;
}

}  // namespace rtl::testing
