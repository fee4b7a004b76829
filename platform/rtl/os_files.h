#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

// An open file of the operating system (a descriptor, a handle).
using FileId = std::intptr_t;
inline constexpr FileId kNoFile = -1;

// Returned by a call below when this system does not allow that way here, though another
// way may work: the output then writes the existing file in place. Never shown to a user.
inline constexpr int kRefused = -1;

enum class FileType { Missing, Regular, Directory, Symlink, CharDevice, Pipe, Other };

// What the system tells about a file. A platform without one of these reports the value
// that lets everything pass (write bits set, a single link, the caller's own user).
struct FileFacts {
  FileType type = FileType::Missing;
  unsigned mode = 0;  // permission bits, set-ID and sticky bits
  unsigned owner = 0;
  unsigned group = 0;
  unsigned links = 1;
  std::uint64_t size = 0;
};

// The folder that holds a path, as far as it matters for following a link there.
struct FolderFacts {
  bool sharedSticky = false;  // world-writable with the sticky bit, as /tmp
  unsigned owner = 0;
};

// A temporary file beside a target. An empty name: it has none yet (see Name).
struct Temporary {
  FileId id = kNoFile;
  std::string name;
};

enum class Follow { FinalLink, NoLink };

// The file calls under the output policy (output_file.h), and nothing else: no decisions.
// One implementation per operating system; tests script a fake. Every call returns 0 on
// success, kRefused as described, or a failure code (io_error_text.h); none throws.
class OsFiles {
 public:
  virtual ~OsFiles() = default;

  // The path itself; FileType::Missing with 0 when nothing is there.
  virtual int Inspect(const std::string& path, Follow follow, FileFacts& facts) = 0;
  virtual int InspectFolderOf(const std::string& path, FolderFacts& facts) = 0;
  virtual unsigned EffectiveUser() = 0;
  // Where a symbolic link points, joined to its folder when relative.
  virtual int LinkTarget(const std::string& path, std::string& target) = 0;

  // Opens an existing file for writing (and reading where permitted), without waiting for
  // a reader or a carrier. kRefused is never returned.
  virtual int OpenExisting(const std::string& path, Follow follow, FileId& id) = 0;
  // Creates a file that must not exist yet.
  virtual int CreateNew(const std::string& path, FileId& id) = 0;
  virtual int Facts(FileId id, FileFacts& facts) = 0;
  // The path that an open disk file has; kRefused where the system cannot tell.
  virtual int WhereIs(FileId id, std::string& path) = 0;
  // Keeps every other writer out until the file is closed.
  virtual int Lock(FileId id) = 0;

  // A new, empty file in the target's folder that a crash does not leave behind where the
  // system allows that: with no name, or deleted when closed. kRefused: the folder takes
  // no new file there.
  virtual int CreateTemporary(const std::string& target, unsigned mode, Temporary& temporary) = 0;
  // Makes the temporary stay, under a name beside the target.
  virtual int Name(Temporary& temporary, const std::string& target) = 0;
  // kRefused: the owner cannot be given away.
  virtual int SetOwner(FileId id, unsigned owner, unsigned group) = 0;
  virtual int SetMode(FileId id, unsigned mode) = 0;

  virtual int Write(FileId id, std::string_view data) = 0;
  virtual int WriteAt(FileId id, std::uint64_t offset, std::string_view data) = 0;
  virtual int ReadAt(FileId id, std::uint64_t offset, std::size_t size, std::string& data) = 0;
  // Reserves disk space for the first `size` bytes; the file may grow to that size.
  virtual int Allocate(FileId id, std::uint64_t size) = 0;
  virtual int SetLength(FileId id, std::uint64_t size) = 0;
  // Makes the file's content and length durable.
  virtual int Flush(FileId id) = 0;
  virtual int Close(FileId id) = 0;

  // Makes the named temporary the file at the target, durably. `existing`, the target's
  // open file, may be closed first where the system cannot replace an open file.
  // kRefused: the target cannot be replaced (a mount point, another file system, a reader).
  virtual int Replace(const std::string& temporary, const std::string& target,
                      FileId& existing) = 0;
  virtual int Remove(const std::string& path) = 0;
};

// The running system's calls.
OsFiles& SystemFiles();

}  // namespace rtl
