#pragma once

#include <string>
#include <utility>

#include "platform/rtl/open_file.h"
#include "platform/rtl/os_files.h"

namespace rtl {

// A temporary file beside the target: closed and its name removed when it goes out of scope,
// unless it has become the target.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile() { Discard(); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // `target` is the file it is to become; its folder must stay open meanwhile.
  void Adopt(OsFiles& os, const Temporary& temporary, const Place& target) {
    Discard();
    os_ = &os;
    file_.Adopt(os, temporary.id);
    name_ = temporary.name;
    target_ = target;
  }
  bool Exists() const { return file_.IsOpen() || !name_.empty(); }
  FileId Id() const { return file_.Id(); }
  const std::string& Name() const { return name_; }
  int GiveName() {
    Temporary named{file_.Id(), name_};
    const int code = os_->Name(named, target_);
    name_ = named.name;
    return code;
  }
  int Close() { return file_.Close(); }
  // It is the target now: nothing to remove.
  void Committed() { name_.clear(); }
  void Discard() {
    file_.Close();
    if (!name_.empty())
      os_->Remove(Place{target_.folder, std::exchange(name_, {})});
  }

 private:
  OsFiles* os_ = nullptr;
  OpenFile file_;
  std::string name_;
  Place target_;
};

}  // namespace rtl
