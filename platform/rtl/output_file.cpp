#include "platform/rtl/output_file.h"

#include <string_view>
#include <utility>

#include "platform/rtl/io_error_text.h"

namespace rtl {

namespace {

constexpr unsigned kNewFileMode = 0666;    // the system's file-creation mask applies
constexpr unsigned kTemporaryMode = 0600;  // until the existing file's mode is copied
constexpr unsigned kAnyWriteBit = 0222;

}  // namespace

OutputFile::OutputFile(OsFiles& os) : os_(os) {}

OutputFile::~OutputFile() {
  Release();
}

int OutputFile::Open(const std::string& path) {
  Release();
  // Cut at a NUL, the path would name another file.
  if (path.find('\0') != std::string::npos)
    return kInvalidName;
  const int code = OpenPath(path);
  if (code != 0)
    Release();
  return code;
}

int OutputFile::OpenPath(const std::string& path) {
  if (const int code = os_.Resolve(path, target_); code != 0)
    return code;
  folder_.Adopt(os_, target_.folder);
  FileFacts facts;
  if (const int code = os_.Inspect(target_, facts); code != 0)
    return code;
  switch (facts.type) {
    case FileType::Missing:
      return OpenMissing();
    case FileType::Directory:
      return kAccessDenied;
    case FileType::Other:
      return kFileNotOpenForOutput;  // sockets, block devices: nothing is written to them
    case FileType::Regular:
    case FileType::Symlink:
      // No write bit at all is the read-only attribute; it holds for root as well.
      if ((facts.mode & kAnyWriteBit) == 0)
        return kAccessDenied;
      break;
    default:
      break;
  }
  return OpenExisting(facts.type == FileType::Symlink);
}

int OutputFile::OpenExisting(bool throughLink) {
  FileId id = kNoFile;
  if (const int code = os_.OpenExisting(target_, id); code != 0)
    return code;
  file_.Adopt(os_, id);
  // What was opened decides, not what the path showed before.
  FileFacts facts;
  if (const int code = os_.Facts(id, facts); code != 0)
    return code;
  switch (facts.type) {
    case FileType::CharDevice:
      kind_ = OutputKind::CharDevice;
      way_ = Way::Direct;
      return 0;
    case FileType::Pipe:
      kind_ = OutputKind::Pipe;
      way_ = Way::Direct;
      return 0;
    case FileType::Regular:
      break;
    default:
      return kFileNotOpenForOutput;
  }
  kind_ = OutputKind::DiskFile;
  exists_ = true;
  old_ = facts;
  if (const int code = os_.Lock(id); code != 0)
    return code;
  // Renaming a new file over it would cut off the file's other names, or replace a link
  // that the system follows itself with a plain file.
  if (facts.links > 1 || throughLink) {
    way_ = Way::InPlace;
    return 0;
  }
  return StartReplace(kTemporaryMode);
}

int OutputFile::OpenMissing() {
  kind_ = OutputKind::DiskFile;
  return StartReplace(kNewFileMode);
}

int OutputFile::StartReplace(unsigned mode) {
  Temporary temporary;
  const int created = os_.CreateTemporary(target_, mode, temporary);
  if (created == kRefused) {
    // The folder takes no new file beside it, or the file is only reached through a link
    // that names no folder.
    way_ = exists_ ? Way::InPlace : Way::NewFile;
    return 0;
  }
  if (created != 0)
    return created;
  temporary_.Adopt(os_, temporary, target_);
  way_ = Way::Replace;
  if (!exists_)
    return 0;
  // Owner first: changing it clears the set-user-ID and set-group-ID bits.
  const int owned = os_.SetOwner(temporary_.Id(), old_.owner, old_.group);
  if (owned == kRefused) {
    // A replacement would take the file away from its owner and group.
    temporary_.Discard();
    way_ = Way::InPlace;
    return 0;
  }
  return owned;
}

int OutputFile::Write(const char* data, std::size_t size) {
  const std::string_view bytes(data, size);
  switch (way_) {
    case Way::Direct:
      return os_.Write(file_.Id(), bytes);
    case Way::Replace:
      content_.append(bytes);
      return os_.Write(temporary_.Id(), bytes);
    case Way::InPlace:
    case Way::NewFile:
      // Nothing reaches the file before the whole content is known.
      content_.append(bytes);
      return 0;
    case Way::None:
      break;
  }
  return kFileNotOpenForOutput;
}

int OutputFile::Commit() {
  switch (way_) {
    case Way::Direct:
      return 0;
    case Way::Replace:
      return CommitReplace();
    case Way::InPlace:
      return WriteInPlace();
    case Way::NewFile:
      return WriteNewFile();
    case Way::None:
      break;
  }
  return kFileNotOpenForOutput;
}

int OutputFile::CommitReplace() {
  // After the last write: a write by a user without the privilege to keep them clears the
  // set-user-ID and set-group-ID bits.
  if (exists_) {
    if (const int code = os_.SetMode(temporary_.Id(), old_.mode); code != 0)
      return code;
  }
  // On disk before it has a name and before it replaces the old file: a crash before the
  // rename must leave the old file, and no half-written one, at the path.
  if (const int code = os_.Flush(temporary_.Id()); code != 0)
    return code;
  if (const int code = temporary_.GiveName(); code != 0)
    return code;
  if (const int code = temporary_.Close(); code != 0)
    return code;
  const int replaced = os_.Replace(temporary_.Name(), target_, file_.IdSlot());
  if (replaced == 0) {
    temporary_.Committed();
    return 0;
  }
  temporary_.Discard();
  if (replaced != kRefused)
    return replaced;
  // A mount point, another file system or a reader in the way of the replace: the file
  // itself can still be written.
  return exists_ ? WriteInPlace() : WriteNewFile();
}

// Without a temporary file, made in one go from the complete content: a crash can leave
// the new file empty only between its creation and the write.
int OutputFile::WriteNewFile() {
  FileId id = kNoFile;
  if (const int code = os_.CreateNew(target_, id); code != 0)
    return code;
  file_.Adopt(os_, id);
  createdTarget_ = true;
  if (const int code = os_.Write(id, content_); code != 0)
    return code;
  if (const int code = os_.Flush(id); code != 0)
    return code;
  if (const int code = file_.Close(); code != 0)
    return code;
  createdTarget_ = false;
  return 0;
}

// The old content stays whole until the new one is complete on disk: only the part that
// the new content covers is overwritten before that, and it is saved to be written back.
int OutputFile::WriteInPlace() {
  if (const int code = Reopen(); code != 0)
    return code;
  const FileId id = file_.Id();
  FileFacts now;
  if (const int code = os_.Facts(id, now); code != 0)
    return code;
  const std::uint64_t newSize = content_.size();
  std::string saved;
  const std::size_t covered =
      now.size < newSize ? static_cast<std::size_t>(now.size) : content_.size();
  if (const int code = os_.ReadAt(id, 0, covered, saved); code != 0)
    return code;
  // Reserved without lengthening the file: a crash before the write leaves the old list.
  if (const int code = os_.Allocate(id, newSize); code != 0)
    return code;
  if (const int code = os_.WriteAt(id, 0, content_); code != 0)
    return WriteBack(saved, now.size, code);
  if (const int code = os_.Flush(id); code != 0)
    return WriteBack(saved, now.size, code);
  if (newSize < now.size) {
    if (const int code = os_.SetLength(id, newSize); code != 0)
      return WriteBack(saved, now.size, code);
    // The new content is on disk already and the old tail cannot come back (only what the
    // new content covers was saved): a failure here changes nothing to report.
    os_.Flush(id);
  }
  return 0;
}

// The replace needed the file closed: opened again by its place, still locked out.
int OutputFile::Reopen() {
  if (file_.IsOpen())
    return 0;
  FileId id = kNoFile;
  if (const int code = os_.OpenExisting(target_, id); code != 0)
    return code;
  file_.Adopt(os_, id);
  return os_.Lock(id);
}

int OutputFile::WriteBack(const std::string& saved, std::uint64_t oldSize, int failure) {
  const FileId id = file_.Id();
  // Cut before writing the old bytes back: whatever fails then, the file never holds the
  // old list followed by the new one's tail. Only a longer list can have lengthened it.
  if (content_.size() > oldSize) {
    if (const int code = os_.SetLength(id, oldSize); code != 0)
      return code;
  }
  if (const int code = os_.WriteAt(id, 0, saved); code != 0)
    return code;
  if (const int code = os_.Flush(id); code != 0)
    return code;
  // The old list is whole again: the failure that stopped the write is the one to tell.
  return failure;
}

void OutputFile::Release() {
  temporary_.Discard();
  file_.Close();  // drops the lock
  if (createdTarget_)
    os_.Remove(target_);
  folder_.Close();
  way_ = Way::None;
  kind_ = OutputKind::DiskFile;
  target_ = Place{};
  old_ = FileFacts{};
  exists_ = false;
  createdTarget_ = false;
  content_.clear();
}

}  // namespace rtl
