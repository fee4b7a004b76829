#pragma once

#include <utility>

#include "platform/rtl/os_files.h"

namespace rtl {

// An open file of the system, closed when it goes out of scope.
class OpenFile {
 public:
  OpenFile() = default;
  ~OpenFile() { Close(); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  void Adopt(OsFiles& os, FileId id) {
    Close();
    os_ = &os;
    id_ = id;
  }
  bool IsOpen() const { return id_ != kNoFile; }
  FileId Id() const { return id_; }
  // For a call that may close the file itself; it then leaves kNoFile here.
  FileId& IdSlot() { return id_; }
  // Reports the failure of the close: a network file system may only tell about a lost
  // write there.
  int Close() {
    if (id_ == kNoFile)
      return 0;
    return os_->Close(std::exchange(id_, kNoFile));
  }

 private:
  OsFiles* os_ = nullptr;
  FileId id_ = kNoFile;
};

}  // namespace rtl
