#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/os_files.h"

namespace rtl::testing {

// The calls of the seam, to name one that is to fail.
enum class Call {
  Resolve,
  OpenExisting,
  CreateNew,
  Lock,
  CreateTemporary,
  Name,
  SetOwner,
  SetMode,
  Write,
  WriteAt,
  ReadAt,
  Allocate,
  SetLength,
  Flush,
  Close,
  Replace,
};

const char* NameOf(Call call);

// A file system in memory behind the seam, in POSIX terms, whose calls a test makes fail on
// purpose: the n-th call of a kind returns a code instead of doing its work (a failing
// WriteAt first writes half its bytes, as a full disk would). It tells apart what is
// written from what is flushed, and counts open files.
class FakeFiles final : public OsFiles {
 public:
  struct Inode {
    FileType type = FileType::Regular;
    std::string bytes;
    std::string flushed;  // what a crash would leave
    unsigned mode = 0644;
    unsigned owner = 1000;
    unsigned group = 1000;
  };
  using InodePtr = std::shared_ptr<Inode>;

  // A file of this content at the path (its folders need not be made).
  InodePtr AddFile(const std::string& path, const std::string& bytes, unsigned mode = 0644);
  void AddHardLink(const std::string& path, const InodePtr& inode);
  void AddDirectory(const std::string& path);
  void RefuseNewFilesIn(const std::string& folder);

  void FailOn(Call call, int occurrence, int code);

  std::vector<std::string> NamesIn(const std::string& folder) const;
  InodePtr FileAt(const std::string& path) const;
  // Files and folders.
  int OpenFiles() const { return static_cast<int>(open_.size() + folders_.size()); }
  // Every call made, in order, by kind.
  const std::vector<Call>& Calls() const { return calls_; }

  unsigned effectiveUser = 1000;
  bool unnamedTemporaries = true;
  // Replace closes the existing file first, as Windows must, also when it then refuses.
  bool replaceLetsGoOfTheFile = false;

  // Links are the real system's matter (the crash and real-system tests): none here.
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
  struct Open {
    InodePtr inode;
    std::uint64_t position = 0;
  };

  // The code the n-th call of this kind is to fail with, or 0.
  int Scripted(Call call);
  std::string PathOf(const Place& place) const;
  void ClearSetIdBitsOfAWriter(Inode& inode) const;
  void Describe(const Inode& inode, FileFacts& facts) const;
  static std::string FolderOf(const std::string& path);

  std::map<std::string, InodePtr> entries_;  // files and folders by path
  std::map<FileId, std::string> folders_;    // opened folders
  std::vector<std::string> refusingFolders_;
  std::map<FileId, Open> open_;
  FileId nextId_ = 3;
  int nextTemporary_ = 1;
  std::map<Call, std::map<int, int>> failures_;  // call → occurrence → code
  std::map<Call, int> counts_;
  std::vector<Call> calls_;
};

}  // namespace rtl::testing
