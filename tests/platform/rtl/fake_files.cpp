#include "tests/platform/rtl/fake_files.h"

#include <algorithm>
#include <array>

#include "platform/rtl/io_error_text.h"

namespace rtl::testing {

namespace {

constexpr std::array<const char*, 15> kCallNames{
    "OpenExisting", "CreateNew", "Lock",  "CreateTemporary", "Name",
    "SetOwner",     "SetMode",   "Write", "WriteAt",         "ReadAt",
    "Allocate",     "SetLength", "Flush", "Close",           "Replace"};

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
  entries_[path] = Entry{inode, {}, 0};
}

void FakeFiles::AddSymlink(const std::string& path, const std::string& target, unsigned owner) {
  entries_[path] = Entry{nullptr, target, owner};
}

void FakeFiles::AddDirectory(const std::string& path) {
  auto inode = std::make_shared<Inode>();
  inode->type = FileType::Directory;
  entries_[path] = Entry{inode, {}, 0};
}

void FakeFiles::MakeSharedSticky(const std::string& folder, unsigned owner) {
  sharedFolders_[folder] = FolderFacts{true, owner};
}

void FakeFiles::RefuseNewFilesIn(const std::string& folder) {
  refusingFolders_.push_back(folder);
}

void FakeFiles::FailOn(Call call, int occurrence, int code) {
  failures_[call][occurrence] = code;
}

std::vector<std::string> FakeFiles::NamesIn(const std::string& folder) const {
  std::vector<std::string> names;
  for (const auto& [path, entry] : entries_) {
    if (FolderOf(path) != folder)
      continue;
    const std::string name = path.substr(folder.size() + 1);
    names.push_back(entry.inode ? name : name + " -> " + entry.link);
  }
  return names;
}

FakeFiles::InodePtr FakeFiles::FileAt(const std::string& path) const {
  const auto found = entries_.find(Resolve(path));
  return found == entries_.end() ? nullptr : found->second.inode;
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

std::string FakeFiles::Resolve(const std::string& path) const {
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {
    const auto found = entries_.find(at);
    if (found == entries_.end() || found->second.inode)
      return at;
    at = found->second.link;
  }
  return {};
}

void FakeFiles::Describe(const Inode& inode, FileFacts& facts) const {
  facts.type = inode.type;
  facts.mode = inode.mode;
  facts.owner = inode.owner;
  facts.group = inode.group;
  facts.size = inode.bytes.size();
  facts.links =
      static_cast<unsigned>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return entry.second.inode.get() == &inode;
      }));
}

std::string FakeFiles::FolderOf(const std::string& path) {
  return path.substr(0, path.rfind('/'));
}

int FakeFiles::Inspect(const std::string& path, Follow follow, FileFacts& facts) {
  facts = FileFacts{};
  const auto found = entries_.find(follow == Follow::FinalLink ? Resolve(path) : path);
  if (found == entries_.end())
    return 0;
  if (!found->second.inode) {
    facts.type = FileType::Symlink;
    facts.owner = found->second.linkOwner;
    return 0;
  }
  Describe(*found->second.inode, facts);
  return 0;
}

int FakeFiles::InspectFolderOf(const std::string& path, FolderFacts& facts) {
  const auto found = sharedFolders_.find(FolderOf(path));
  facts = found == sharedFolders_.end() ? FolderFacts{} : found->second;
  return 0;
}

int FakeFiles::LinkTarget(const std::string& path, std::string& target) {
  const auto found = entries_.find(path);
  if (found == entries_.end() || found->second.inode)
    return kGeneralFailure;
  target = found->second.link;
  return 0;
}

int FakeFiles::OpenExisting(const std::string& path, Follow follow, FileId& id) {
  if (const int code = Scripted(Call::OpenExisting); code != 0)
    return code;
  const std::string resolved = follow == Follow::FinalLink ? Resolve(path) : path;
  const auto found = entries_.find(resolved);
  if (found == entries_.end() || !found->second.inode)
    return kPathNotFound;
  if (effectiveUser != 0 && (found->second.inode->mode & 0222) == 0)
    return kAccessDenied;
  id = nextId_++;
  open_[id] = Open{found->second.inode, resolved, 0};
  return 0;
}

int FakeFiles::CreateNew(const std::string& path, FileId& id) {
  if (const int code = Scripted(Call::CreateNew); code != 0)
    return code;
  if (entries_.count(path) != 0)
    return kGeneralFailure;
  const InodePtr inode = AddFile(path, {}, 0666);
  inode->owner = effectiveUser;
  id = nextId_++;
  open_[id] = Open{inode, path, 0};
  return 0;
}

int FakeFiles::Facts(FileId id, FileFacts& facts) {
  Describe(*open_.at(id).inode, facts);
  return 0;
}

int FakeFiles::WhereIs(FileId id, std::string& path) {
  path = open_.at(id).path;
  return 0;
}

int FakeFiles::Lock(FileId) {
  return Scripted(Call::Lock);
}

int FakeFiles::CreateTemporary(const std::string& target, unsigned mode, Temporary& temporary) {
  if (const int code = Scripted(Call::CreateTemporary); code != 0)
    return code;
  const std::string folder = FolderOf(target);
  if (std::find(refusingFolders_.begin(), refusingFolders_.end(), folder) != refusingFolders_.end())
    return kRefused;
  auto inode = std::make_shared<Inode>();
  inode->mode = mode;
  inode->owner = effectiveUser;
  temporary.id = nextId_++;
  open_[temporary.id] = Open{inode, {}, 0};
  temporary.name.clear();
  if (!unnamedTemporaries)
    return Name(temporary, target);
  return 0;
}

int FakeFiles::Name(Temporary& temporary, const std::string& target) {
  if (!temporary.name.empty())
    return 0;
  if (const int code = Scripted(Call::Name); code != 0)
    return code;
  temporary.name = FolderOf(target) + "/.tmp" + std::to_string(nextTemporary_++);
  AddHardLink(temporary.name, open_.at(temporary.id).inode);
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
  file.inode->bytes.replace(static_cast<std::size_t>(file.position), data.size(), data);
  file.position += data.size();
  return 0;
}

int FakeFiles::WriteAt(FileId id, std::uint64_t offset, std::string_view data) {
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

int FakeFiles::Allocate(FileId id, std::uint64_t size) {
  if (const int code = Scripted(Call::Allocate); code != 0)
    return code;
  std::string& bytes = open_.at(id).inode->bytes;
  if (bytes.size() < size)
    bytes.resize(static_cast<std::size_t>(size));
  return 0;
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

// The file is closed even when the close reports a failure, as on POSIX.
int FakeFiles::Close(FileId id) {
  open_.erase(id);
  return Scripted(Call::Close);
}

int FakeFiles::Replace(const std::string& temporary, const std::string& target, FileId&) {
  if (const int code = Scripted(Call::Replace); code != 0)
    return code;
  entries_[target] = entries_.at(temporary);
  entries_.erase(temporary);
  return 0;
}

int FakeFiles::Remove(const std::string& path) {
  return entries_.erase(path) == 1 ? 0 : kPathNotFound;
}

}  // namespace rtl::testing
