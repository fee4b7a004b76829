#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/rtl/os_files.h"
#include "platform/rtl/output_file.h"

namespace rtl {

// Buffered text-file output. The first failure becomes pending and every later call
// does nothing until CheckIO() raises it; so a failure may surface on a later line than
// the one whose bytes caused it, as with any buffered output.
class TTextFile {
 public:
  // The system's file calls unless a test hands in its own.
  explicit TTextFile(std::string path, OsFiles& os = SystemFiles());

  // Opens the path for writing; an existing file is replaced on Close().
  void Rewrite();
  void Write(std::string_view text);
  // Writes text and CR LF; a character device gets each line at once.
  void WriteLn(std::string_view text);
  // Hands over the rest of the buffer, completes the file and releases it.
  void Close();
  // Raises the pending failure as EInOutError, after releasing the file.
  void CheckIO();

 private:
  static constexpr std::size_t kBufferSize = 128;

  void Flush();

  std::string path_;
  OutputFile output_;
  std::array<char, kBufferSize> buffer_{};
  std::size_t used_ = 0;
  bool open_ = false;
  int pending_ = 0;
};

}  // namespace rtl
