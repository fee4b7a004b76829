#include "platform/rtl/output_file.h"

#include <string_view>
#include <utility>

#include "platform/rtl/io_error_text.h"

namespace rtl {

namespace {

// As many links in a row as the kernel follows before it reports a loop.
constexpr int kMaxLinkHops = 40;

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
  const int code = OpenPath(path, 0);
  if (code != 0)
    Release();
  return code;
}

int OutputFile::OpenPath(const std::string& path, int linkHops) {
  FileFacts facts;
  if (const int code = os_.Inspect(path, Follow::NoLink, facts); code != 0)
    return code;
  Follow follow = Follow::NoLink;
  if (facts.type == FileType::Symlink) {
    if (const int code = RefuseForeignLinks(path, facts); code != 0)
      return code;
    if (const int code = os_.Inspect(path, Follow::FinalLink, facts); code != 0)
      return code;
    if (facts.type == FileType::Missing) {
      // A link to nothing yet: the new file goes where it points.
      if (linkHops == kMaxLinkHops)
        return kPathNotFound;
      std::string target;
      if (const int code = os_.LinkTarget(path, target); code != 0)
        return code;
      return OpenPath(target, linkHops + 1);
    }
    follow = Follow::FinalLink;
  }
  switch (facts.type) {
    case FileType::Missing:
      return OpenMissing(path);
    case FileType::Directory:
      return kAccessDenied;
    case FileType::Other:
      return kFileNotOpenForOutput;  // sockets, block devices: nothing is written to them
    case FileType::Regular:
      // No write bit at all is the read-only attribute; it holds for root as well.
      if ((facts.mode & kAnyWriteBit) == 0)
        return kAccessDenied;
      break;
    default:
      break;
  }
  return OpenExisting(path, follow);
}

// Every link on the way to the file, the last one included: the system follows them all
// when the file is opened.
int OutputFile::RefuseForeignLinks(const std::string& path, const FileFacts& first) {
  std::string link = path;
  FileFacts facts = first;
  for (int hops = 0; facts.type == FileType::Symlink && hops < kMaxLinkHops; ++hops) {
    if (const int code = RefuseForeignLink(link, facts); code != 0)
      return code;
    std::string next;
    // Where the chain leaves the file system's names (a pipe's "pipe:[…]"), or cannot be
    // read, the open itself tells.
    if (os_.LinkTarget(link, next) != 0 || os_.Inspect(next, Follow::NoLink, facts) != 0)
      break;
    link = std::move(next);
  }
  return 0;
}

// The rule of protected symbolic links, applied here because the system may have it
// switched off: in a folder that everyone may write to, a link that another user planted
// must not redirect the output into a file of the writer's.
int OutputFile::RefuseForeignLink(const std::string& path, const FileFacts& link) {
  FolderFacts folder;
  if (const int code = os_.InspectFolderOf(path, folder); code != 0)
    return code;
  if (folder.sharedSticky && link.owner != os_.EffectiveUser() && link.owner != folder.owner)
    return kAccessDenied;
  return 0;
}

int OutputFile::OpenExisting(const std::string& path, Follow follow) {
  FileId id = kNoFile;
  if (const int code = os_.OpenExisting(path, follow, id); code != 0)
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
  target_ = path;
  if (follow == Follow::FinalLink) {
    // Where the opened link leads, taken from the open file: the link's text may be no
    // path at all, and replacing the target keeps the link.
    const int code = os_.WhereIs(id, target_);
    if (code == kRefused) {
      way_ = Way::InPlace;
      return 0;
    }
    if (code != 0)
      return code;
  }
  // Renaming a new file over it would cut off the file's other names.
  if (facts.links > 1) {
    way_ = Way::InPlace;
    return 0;
  }
  return StartReplace(kTemporaryMode);
}

int OutputFile::OpenMissing(const std::string& path) {
  kind_ = OutputKind::DiskFile;
  target_ = path;
  return StartReplace(kNewFileMode);
}

int OutputFile::StartReplace(unsigned mode) {
  Temporary temporary;
  const int created = os_.CreateTemporary(target_, mode, temporary);
  if (created == kRefused) {
    // The folder takes no new file beside it (or no temporary name fits the path limit).
    if (!exists_)
      return CreateTarget();
    way_ = Way::InPlace;
    return 0;
  }
  if (created != 0)
    return created;
  temporary_.Adopt(os_, temporary);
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
  if (owned != 0)
    return owned;
  return os_.SetMode(temporary_.Id(), old_.mode);
}

int OutputFile::CreateTarget() {
  FileId id = kNoFile;
  if (const int code = os_.CreateNew(target_, id); code != 0)
    return code;
  file_.Adopt(os_, id);
  createdTarget_ = true;
  way_ = Way::NewFile;
  return 0;
}

int OutputFile::Write(const char* data, std::size_t size) {
  const std::string_view bytes(data, size);
  switch (way_) {
    case Way::Direct:
    case Way::NewFile:
      return os_.Write(file_.Id(), bytes);
    case Way::Replace:
      content_.append(bytes);
      return os_.Write(temporary_.Id(), bytes);
    case Way::InPlace:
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
    case Way::NewFile:
      if (const int code = os_.Flush(file_.Id()); code != 0)
        return code;
      if (const int code = file_.Close(); code != 0)
        return code;
      createdTarget_ = false;
      return 0;
    case Way::Replace:
      return CommitReplace();
    case Way::InPlace:
      return WriteInPlace();
    case Way::None:
      break;
  }
  return kFileNotOpenForOutput;
}

int OutputFile::CommitReplace() {
  // On disk before it has a name and before it replaces the old file: a crash before the
  // rename must leave the old file, and no half-written one, at the path.
  if (const int code = os_.Flush(temporary_.Id()); code != 0)
    return code;
  if (const int code = temporary_.GiveName(target_); code != 0)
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

int OutputFile::WriteNewFile() {
  if (const int code = CreateTarget(); code != 0)
    return code;
  if (const int code = os_.Write(file_.Id(), content_); code != 0)
    return code;
  return Commit();
}

// The old content stays whole until the new one is complete on disk: only the part that
// the new content covers is overwritten before that, and it is saved to be written back.
int OutputFile::WriteInPlace() {
  if (!file_.IsOpen()) {
    // The replace needed it closed.
    FileId id = kNoFile;
    if (const int code = os_.OpenExisting(target_, Follow::NoLink, id); code != 0)
      return code;
    file_.Adopt(os_, id);
    if (const int code = os_.Lock(id); code != 0)
      return code;
  }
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
  if (const int code = os_.Allocate(id, newSize); code != 0)
    return WriteBack(saved, now.size, code);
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

int OutputFile::WriteBack(const std::string& saved, std::uint64_t oldSize, int failure) {
  // Best effort: the failure reported is the one that stopped the write.
  const FileId id = file_.Id();
  os_.WriteAt(id, 0, saved);
  os_.SetLength(id, oldSize);
  os_.Flush(id);
  return failure;
}

void OutputFile::Release() {
  temporary_.Discard();
  file_.Close();  // drops the lock
  if (createdTarget_)
    os_.Remove(target_);
  way_ = Way::None;
  kind_ = OutputKind::DiskFile;
  target_.clear();
  old_ = FileFacts{};
  exists_ = false;
  createdTarget_ = false;
  content_.clear();
}

}  // namespace rtl
