#pragma once

#include <cstddef>
#include <string>

#include "platform/rtl/open_file.h"
#include "platform/rtl/os_files.h"
#include "platform/rtl/temporary_file.h"

namespace rtl {

// What an output path turned out to be once opened.
enum class OutputKind { DiskFile, CharDevice, Pipe };

// How one output path is written, the same on every system: a failure leaves an existing
// file exactly as it was and nothing behind.
//
// The path is resolved once (OsFiles::Resolve); every later call names the file by its
// opened folder. Devices and pipes are written directly. A disk file is written to a
// temporary file beside it, which only becomes the file at the path on Commit(). Where a
// replacement would do harm or is refused (a second name, an owner that a new file could
// not keep, a folder that takes no new file, a mount point), the existing file is written in
// place on Commit(), from the complete content, with the part it overwrites saved and
// written back on failure. Every call returns 0 or a failure code; none throws.
class OutputFile {
 public:
  explicit OutputFile(OsFiles& os = SystemFiles());
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  int Open(const std::string& path);
  OutputKind Kind() const { return kind_; }
  int Write(const char* data, std::size_t size);
  // Makes everything written so far durable and the content of the file at the path.
  int Commit();
  // Closes whatever is open; safe to call more than once and after a failure.
  void Release();

 private:
  enum class Way { None, Direct, Replace, InPlace, NewFile };

  int OpenPath(const std::string& path);
  int OpenExisting(bool throughLink);
  int OpenMissing();
  int StartReplace(unsigned mode);
  int CommitReplace();
  int WriteInPlace();
  int Reopen();
  int WriteBack(const std::string& saved, std::uint64_t oldSize, int failure);
  int WriteNewFile();

  OsFiles& os_;
  Way way_ = Way::None;
  OutputKind kind_ = OutputKind::DiskFile;
  OpenFile folder_;  // the target's folder, open until Release()
  Place target_;     // the file that Commit() completes, links resolved
  FileFacts old_;    // of the existing file, when there is one
  bool exists_ = false;
  bool createdTarget_ = false;  // a failure removes it again
  OpenFile file_;               // the file at the path; locked while a disk file is written
  TemporaryFile temporary_;
  std::string content_;  // everything written, for writing in place
};

}  // namespace rtl
