#pragma once

#include "platform/rtl/os_files.h"

namespace rtl {

// The file calls of a POSIX system (Linux for the unnamed temporary files).
class PosixFiles final : public OsFiles {
 public:
  // Without unnamed temporaries, every temporary file gets its name when created, as on a
  // file system that has no unnamed files.
  explicit PosixFiles(bool unnamedTemporaries = true) : unnamedTemporaries_(unnamedTemporaries) {}

  int Resolve(const std::string& path, Place& place) override;
  int Inspect(const Place& place, FileFacts& facts) override;
  int OpenExisting(const Place& place, FileId& id) override;
  int CreateNew(const Place& place, FileId& id) override;
  int Facts(FileId id, FileFacts& facts) override;
  int Lock(FileId id) override;
  int CreateTemporary(const Place& target, unsigned mode, Temporary& temporary) override;
  int Name(Temporary& temporary, const Place& target) override;
  int SetOwner(FileId id, unsigned owner, unsigned group) override;
  int SetMode(FileId id, unsigned mode) override;
  int Write(FileId id, std::string_view data) override;
  int WriteAt(FileId id, std::uint64_t offset, std::string_view data) override;
  int ReadAt(FileId id, std::uint64_t offset, std::size_t size, std::string& data) override;
  int Allocate(FileId id, std::uint64_t size) override;
  int SetLength(FileId id, std::uint64_t size) override;
  int Flush(FileId id) override;
  int Close(FileId id) override;
  int Replace(const std::string& temporary, const Place& target, FileId& existing) override;
  int Remove(const Place& place) override;

 private:
  bool unnamedTemporaries_;
};

}  // namespace rtl
