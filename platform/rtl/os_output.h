#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace rtl {

// What an output path turned out to be once opened.
enum class OutputKind { DiskFile, CharDevice, Pipe };

// One output target of the operating system, as text-file output needs it. Each platform
// implements it in its own source file. Every call returns 0 on success or a failure code
// (see io_error_text.h); none throws.
//
// A disk file is written to a temporary file beside it and only becomes the file at the
// path on Commit(), so a failure leaves an existing file as it was. Where a replacement is
// not possible without harm (no new file allowed in the folder, an owner or a second name
// that a new file would lose), the file is written in place. Devices and pipes are written
// directly.
class OsOutput {
 public:
  OsOutput();
  ~OsOutput();  // releases; an uncommitted temporary file is removed
  OsOutput(const OsOutput&) = delete;
  OsOutput& operator=(const OsOutput&) = delete;

  int Open(const std::string& path);
  OutputKind Kind() const;
  int Write(const char* data, std::size_t size);
  // Makes everything written so far durable and the content of the file at the path.
  int Commit();
  // Closes whatever is open; safe to call more than once and after a failure.
  void Release();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace rtl
