#pragma once

#include "platform/rtl/os_files.h"

namespace rtl {

// The file calls of a POSIX system (Linux for the unnamed temporary files).
class PosixFiles final : public OsFiles {
 public:
  // Without unnamed temporaries, every temporary file gets its name when created, as on a
  // file system that has no unnamed files.
  explicit PosixFiles(bool unnamedTemporaries = true) : unnamedTemporaries_(unnamedTemporaries) {}

  int Inspect(const std::string& path, Follow follow, FileFacts& facts) override;
  int InspectFolderOf(const std::string& path, FolderFacts& facts) override;
  unsigned EffectiveUser() override;
  int LinkTarget(const std::string& path, std::string& target) override;
  int OpenExisting(const std::string& path, Follow follow, FileId& id) override;
  int CreateNew(const std::string& path, FileId& id) override;
  int Facts(FileId id, FileFacts& facts) override;
  int WhereIs(FileId id, std::string& path) override;
  int Lock(FileId id) override;
  int CreateTemporary(const std::string& target, unsigned mode, Temporary& temporary) override;
  int Name(Temporary& temporary, const std::string& target) override;
  int SetOwner(FileId id, unsigned owner, unsigned group) override;
  int SetMode(FileId id, unsigned mode) override;
  int Write(FileId id, std::string_view data) override;
  int WriteAt(FileId id, std::uint64_t offset, std::string_view data) override;
  int ReadAt(FileId id, std::uint64_t offset, std::size_t size, std::string& data) override;
  int Allocate(FileId id, std::uint64_t size) override;
  int SetLength(FileId id, std::uint64_t size) override;
  int Flush(FileId id) override;
  int Close(FileId id) override;
  int Replace(const std::string& temporary, const std::string& target, FileId& existing) override;
  int Remove(const std::string& path) override;

 private:
  bool unnamedTemporaries_;
};

}  // namespace rtl
