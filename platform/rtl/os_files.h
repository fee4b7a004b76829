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

// Where a file is: its folder, opened once, and its name there, so that no later call walks
// the path again. Without an opened folder (kNoFile) the name is the whole path, for a
// system that has no calls relative to a folder. An empty name: `folder` is the file itself,
// reached through a link that only the system can follow (a process's open file).
struct Place {
  FileId folder = kNoFile;
  std::string name;
};

// A temporary file beside a target, its name relative to the target's folder. An empty
// name: it has none yet (see Name).
struct Temporary {
  FileId id = kNoFile;
  std::string name;
};

// The file calls under the output policy (output_file.h), and nothing else: no decisions.
// One implementation per operating system; tests script a fake. Every call returns 0 on
// success, kRefused as described, or a failure code (io_error_text.h); none throws. An
// interrupted system call is repeated, never reported.
class OsFiles {
 public:
  virtual ~OsFiles() = default;

  // Opens the folder of the path and finds its last part there, following every symbolic
  // link on the way as the system would, the last one included. A link in a folder that
  // everyone may write to and that has the sticky bit is followed only when it belongs to
  // the writing user or to the folder's owner: kAccessDenied otherwise, whatever the
  // system's own setting for such links. The place's folder is the caller's to close.
  virtual int Resolve(const std::string& path, Place& place) = 0;
  // FileType::Missing with 0 when nothing is there. FileType::Symlink: a link that the
  // system follows itself when the file is opened (never after Resolve on POSIX).
  virtual int Inspect(const Place& place, FileFacts& facts) = 0;

  // Opens an existing file for writing (and reading where permitted), without following a
  // link at its name and without waiting for a reader or a carrier. kRefused is never
  // returned.
  virtual int OpenExisting(const Place& place, FileId& id) = 0;
  // Creates a file that must not exist yet.
  virtual int CreateNew(const Place& place, FileId& id) = 0;
  virtual int Facts(FileId id, FileFacts& facts) = 0;
  // Keeps every other writer out until the file is closed.
  virtual int Lock(FileId id) = 0;

  // A new, empty file in the target's folder that a crash does not leave behind where the
  // system allows that: with no name, or deleted when closed. kRefused: the folder takes
  // no new file there.
  virtual int CreateTemporary(const Place& target, unsigned mode, Temporary& temporary) = 0;
  // Makes the temporary stay, under a name beside the target.
  virtual int Name(Temporary& temporary, const Place& target) = 0;
  // kRefused: the owner cannot be given away.
  virtual int SetOwner(FileId id, unsigned owner, unsigned group) = 0;
  virtual int SetMode(FileId id, unsigned mode) = 0;

  virtual int Write(FileId id, std::string_view data) = 0;
  virtual int WriteAt(FileId id, std::uint64_t offset, std::string_view data) = 0;
  virtual int ReadAt(FileId id, std::uint64_t offset, std::size_t size, std::string& data) = 0;
  // Reserves disk space for the first `size` bytes without changing the file's length.
  virtual int Allocate(FileId id, std::uint64_t size) = 0;
  virtual int SetLength(FileId id, std::uint64_t size) = 0;
  // Makes the file's content and length durable.
  virtual int Flush(FileId id) = 0;
  virtual int Close(FileId id) = 0;

  // Makes the named temporary the file at the target, durably. `existing`, the target's
  // open file, may be closed first where the system cannot replace an open file.
  // kRefused: the target cannot be replaced (a mount point, another file system, a reader).
  virtual int Replace(const std::string& temporary, const Place& target, FileId& existing) = 0;
  virtual int Remove(const Place& place) = 0;
};

// The running system's calls.
OsFiles& SystemFiles();

}  // namespace rtl
