#include "tests/platform/rtl/fake_files.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/rtl/io_error_text.h"

namespace rtl::testing {

namespace {

constexpr std::array<const char*, 16> kCallNames{
    "Resolve",   "OpenExisting", "CreateNew", "Lock",    "CreateTemporary", "Name",
    "SetOwner",  "SetMode",      "Write",     "WriteAt", "ReadAt",          "Allocate",
    "SetLength", "Flush",        "Close",     "Replace"};

constexpr unsigned kSetIdBits = 06000;

}  // namespace

const char* NameOf(Call call) {
  return kCallNames.at(static_cast<std::size_t>(call));
}

FakeFiles::InodePtr FakeFiles::AddFile(const std::string& path, const std::string& bytes,
                                       unsigned mode) {
  auto inode = std::make_shared<Inode>();
  inode->bytes = inode->flushed = bytes;
  inode->mode = mode;
  AddHardLink(path, inode);
  return inode;
}

void FakeFiles::AddHardLink(const std::string& path, const InodePtr& inode) {
  entries_[path] = inode;
}

void FakeFiles::AddDirectory(const std::string& path) {
  auto inode = std::make_shared<Inode>();
  inode->type = FileType::Directory;
  entries_[path] = inode;
}

void FakeFiles::RefuseNewFilesIn(const std::string& folder) {
  refusingFolders_.push_back(folder);
}

void FakeFiles::FailOn(Call call, int occurrence, int code) {
  failures_[call][occurrence] = code;
}

std::vector<std::string> FakeFiles::NamesIn(const std::string& folder) const {
  std::vector<std::string> names;
  for (const auto& entry : entries_) {
    if (FolderOf(entry.first) == folder)
      names.push_back(entry.first.substr(folder.size() + 1));
  }
  return names;
}

FakeFiles::InodePtr FakeFiles::FileAt(const std::string& path) const {
  const auto found = entries_.find(path);
  return found == entries_.end() ? nullptr : found->second;
}

int FakeFiles::Scripted(Call call) {
  calls_.push_back(call);
  const int occurrence = ++counts_[call];
  const auto script = failures_.find(call);
  if (script == failures_.end())
    return 0;
  const auto code = script->second.find(occurrence);
  return code == script->second.end() ? 0 : code->second;
}

std::string FakeFiles::PathOf(const Place& place) const {
  return folders_.at(place.folder) + "/" + place.name;
}

void FakeFiles::Describe(const Inode& inode, FileFacts& facts) const {
  facts.type = inode.type;
  facts.mode = inode.mode;
  facts.owner = inode.owner;
  facts.group = inode.group;
  facts.size = inode.bytes.size();
  facts.links =
      static_cast<unsigned>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return entry.second.get() == &inode;
      }));
}

std::string FakeFiles::FolderOf(const std::string& path) {
  return path.substr(0, path.rfind('/'));
}

int FakeFiles::Resolve(const std::string& path, Place& place) {
  if (const int code = Scripted(Call::Resolve); code != 0)
    return code;
  const FileId folder = nextId_++;
  folders_[folder] = FolderOf(path);
  place = Place{folder, path.substr(path.rfind('/') + 1)};
  return 0;
}

int FakeFiles::Inspect(const Place& place, FileFacts& facts) {
  facts = FileFacts{};
  if (const auto found = entries_.find(PathOf(place)); found != entries_.end())
    Describe(*found->second, facts);
  return 0;
}

int FakeFiles::OpenExisting(const Place& place, FileId& id) {
  if (const int code = Scripted(Call::OpenExisting); code != 0)
    return code;
  const auto found = entries_.find(PathOf(place));
  if (found == entries_.end())
    return kPathNotFound;
  if (effectiveUser != 0 && (found->second->mode & 0222) == 0)
    return kAccessDenied;
  id = nextId_++;
  open_[id] = Open{found->second, 0};
  return 0;
}

int FakeFiles::CreateNew(const Place& place, FileId& id) {
  if (const int code = Scripted(Call::CreateNew); code != 0)
    return code;
  if (entries_.count(PathOf(place)) != 0)
    return kGeneralFailure;
  const InodePtr inode = AddFile(PathOf(place), {}, 0666);
  inode->owner = effectiveUser;
  id = nextId_++;
  open_[id] = Open{inode, 0};
  return 0;
}

int FakeFiles::Facts(FileId id, FileFacts& facts) {
  Describe(*open_.at(id).inode, facts);
  return 0;
}

int FakeFiles::Lock(FileId) {
  return Scripted(Call::Lock);
}

int FakeFiles::CreateTemporary(const Place& target, unsigned mode, Temporary& temporary) {
  if (const int code = Scripted(Call::CreateTemporary); code != 0)
    return code;
  const std::string& folder = folders_.at(target.folder);
  if (std::find(refusingFolders_.begin(), refusingFolders_.end(), folder) != refusingFolders_.end())
    return kRefused;
  auto inode = std::make_shared<Inode>();
  inode->mode = mode;
  inode->owner = effectiveUser;
  temporary.id = nextId_++;
  open_[temporary.id] = Open{inode, 0};
  temporary.name.clear();
  if (!unnamedTemporaries)
    return Name(temporary, target);
  return 0;
}

int FakeFiles::Name(Temporary& temporary, const Place& target) {
  if (!temporary.name.empty())
    return 0;
  if (const int code = Scripted(Call::Name); code != 0)
    return code;
  temporary.name = ".tmp" + std::to_string(nextTemporary_++);
  AddHardLink(PathOf(Place{target.folder, temporary.name}), open_.at(temporary.id).inode);
  return 0;
}

int FakeFiles::SetOwner(FileId id, unsigned owner, unsigned group) {
  if (const int code = Scripted(Call::SetOwner); code != 0)
    return code;
  if (effectiveUser != 0 && owner != effectiveUser)
    return kRefused;
  Inode& inode = *open_.at(id).inode;
  inode.owner = owner;
  inode.group = group;
  inode.mode &= ~kSetIdBits;  // as Linux does on every change of owner
  return 0;
}

// As Linux does on every write by a user without the privilege to keep them.
void FakeFiles::ClearSetIdBitsOfAWriter(Inode& inode) const {
  if (effectiveUser != 0)
    inode.mode &= ~kSetIdBits;
}

int FakeFiles::SetMode(FileId id, unsigned mode) {
  if (const int code = Scripted(Call::SetMode); code != 0)
    return code;
  open_.at(id).inode->mode = mode;
  return 0;
}

int FakeFiles::Write(FileId id, std::string_view data) {
  if (const int code = Scripted(Call::Write); code != 0)
    return code;
  Open& file = open_.at(id);
  ClearSetIdBitsOfAWriter(*file.inode);
  file.inode->bytes.replace(static_cast<std::size_t>(file.position), data.size(), data);
  file.position += data.size();
  return 0;
}

int FakeFiles::WriteAt(FileId id, std::uint64_t offset, std::string_view data) {
  ClearSetIdBitsOfAWriter(*open_.at(id).inode);
  std::string& bytes = open_.at(id).inode->bytes;
  const int code = Scripted(Call::WriteAt);
  if (code != 0)
    data = data.substr(0, data.size() / 2);
  const auto at = static_cast<std::size_t>(offset);
  if (bytes.size() < at + data.size())
    bytes.resize(at + data.size());
  bytes.replace(at, data.size(), data);
  return code;
}

int FakeFiles::ReadAt(FileId id, std::uint64_t offset, std::size_t size, std::string& data) {
  if (const int code = Scripted(Call::ReadAt); code != 0)
    return code;
  data = open_.at(id).inode->bytes.substr(static_cast<std::size_t>(offset), size);
  return 0;
}

// Reserves space only: the length stays.
int FakeFiles::Allocate(FileId, std::uint64_t) {
  return Scripted(Call::Allocate);
}

int FakeFiles::SetLength(FileId id, std::uint64_t size) {
  if (const int code = Scripted(Call::SetLength); code != 0)
    return code;
  open_.at(id).inode->bytes.resize(static_cast<std::size_t>(size));
  return 0;
}

int FakeFiles::Flush(FileId id) {
  if (const int code = Scripted(Call::Flush); code != 0)
    return code;
  Inode& inode = *open_.at(id).inode;
  inode.flushed = inode.bytes;
  return 0;
}

// The file is closed even when the close reports a failure, as on POSIX. A folder's close
// is no step of the writer's.
int FakeFiles::Close(FileId id) {
  if (folders_.erase(id) == 1)
    return 0;
  open_.erase(id);
  return Scripted(Call::Close);
}

int FakeFiles::Replace(const std::string& temporary, const Place& target, FileId& existing) {
  if (replaceLetsGoOfTheFile && existing != kNoFile)
    open_.erase(std::exchange(existing, kNoFile));
  if (const int code = Scripted(Call::Replace); code != 0)
    return code;
  const std::string from = PathOf(Place{target.folder, temporary});
  entries_[PathOf(target)] = entries_.at(from);
  entries_.erase(from);
  return 0;
}

int FakeFiles::Remove(const Place& place) {
  return entries_.erase(PathOf(place)) == 1 ? 0 : kPathNotFound;
}

}  // namespace rtl::testing
