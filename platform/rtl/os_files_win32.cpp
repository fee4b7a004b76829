// The runtime layer's file calls into Win32, under the output policy. Failure codes are
// Win32's own error codes. Full-path expansion is in full_path_win32.cpp.
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "platform/rtl/io_error_text.h"
#include "platform/rtl/os_files.h"

namespace rtl {

namespace {

// A write that took no bytes yet reported no error: the runtime's own "disk write error".
constexpr int kNothingWritten = 101;

int LastError() {
  return static_cast<int>(::GetLastError());
}

HANDLE HandleOf(FileId id) {
  return reinterpret_cast<HANDLE>(id);
}

FileId IdOf(HANDLE handle) {
  return reinterpret_cast<FileId>(handle);
}

std::string FolderOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator != std::string::npos)
    return path.substr(0, separator + 1);
  // "D:name" lies in the current folder of drive D:.
  if (path.size() >= 2 && path[1] == ':')
    return path.substr(0, 2);
  return {};
}

// A short name, so that the temporary file's path stays within the path limit wherever
// the list path itself nearly reaches it.
std::string TemporaryName(unsigned attempt) {
  const unsigned long tag =
      (::GetCurrentProcessId() << 12) ^ ::GetTickCount() ^ (attempt * 0x9E3779B1ul);
  // Eight hex digits written by hand: the printf family would link MinGW's whole
  // formatter, floating point included, into the program.
  std::string name = "~mux00000000.tmp";
  static constexpr char kHexDigits[] = "0123456789abcdef";
  for (unsigned digit = 0; digit < 8; ++digit)
    name[4 + digit] = kHexDigits[(tag >> (28 - 4 * digit)) & 0xFu];
  return name;
}

// Devices and pipes ("\\.\pipe\x"): asking for their attributes may already connect.
bool IsDeviceNamespace(const std::string& path) {
  return path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0;
}

unsigned ModeOf(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444u : 0666u;
}

std::uint64_t Join(DWORD high, DWORD low) {
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

DWORD ChunkOf(std::size_t size) {
  return static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
}

// Reading and writing at an offset; a synchronous handle moves its file pointer too.
int WriteAll(HANDLE file, std::string_view data, const std::uint64_t* offset) {
  std::uint64_t position = offset != nullptr ? *offset : 0;
  while (!data.empty()) {
    DWORD written = 0;
    OVERLAPPED at = At(position);
    if (!::WriteFile(file, data.data(), ChunkOf(data.size()), &written,
                     offset != nullptr ? &at : nullptr))
      return LastError();
    if (written == 0)
      return kNothingWritten;
    data.remove_prefix(written);
    position += written;
  }
  return 0;
}

class Win32Files final : public OsFiles {
 public:
  // No calls relative to a folder here: the place is the whole path, and the system
  // follows links itself.
  int Resolve(const std::string& path, Place& place) override {
    place = Place{kNoFile, path};
    return 0;
  }

  int Inspect(const Place& place, FileFacts& facts) override {
    const std::string& path = place.name;
    facts = FileFacts{};
    if (IsDeviceNamespace(path)) {
      // Present; the open file tells what it is.
      facts.type = FileType::Regular;
      facts.mode = 0666;
      return 0;
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
      if (::GetLastError() == ERROR_FILE_NOT_FOUND)
        return 0;
      // A device name such as "NUL" has no attributes, and a path that cannot be opened
      // is best told by the open itself.
      facts.type = FileType::Regular;
      facts.mode = 0666;
      return 0;
    }
    DWORD attributes = data.dwFileAttributes;
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // A link to nothing: where it points is not read here.
    if (link) {
      if (const int code = TargetAttributes(path, attributes); code != 0)
        return code == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : code;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      facts.type = FileType::Directory;
    else
      facts.type = link ? FileType::Symlink : FileType::Regular;
    facts.mode = ModeOf(attributes);
    facts.size = Join(data.nFileSizeHigh, data.nFileSizeLow);
    return 0;
  }

  int OpenExisting(const Place& place, FileId& id) override {
    return OpenForWriting(place.name, OPEN_EXISTING, id);
  }

  int CreateNew(const Place& place, FileId& id) override {
    return OpenForWriting(place.name, CREATE_NEW, id);
  }

  int Facts(FileId id, FileFacts& facts) override {
    facts = FileFacts{};
    switch (::GetFileType(HandleOf(id))) {
      case FILE_TYPE_CHAR:
        facts.type = FileType::CharDevice;
        return 0;
      case FILE_TYPE_PIPE:
        facts.type = FileType::Pipe;
        return 0;
      case FILE_TYPE_DISK:
        break;
      default:
        facts.type = FileType::Other;
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(HandleOf(id), &info))
      return LastError();
    facts.type = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileType::Directory
                                                                         : FileType::Regular;
    facts.mode = ModeOf(info.dwFileAttributes);
    facts.links = info.nNumberOfLinks;
    facts.size = Join(info.nFileSizeHigh, info.nFileSizeLow);
    return 0;
  }

  // The open without write sharing is the lock.
  int Lock(FileId) override { return 0; }

  int CreateTemporary(const Place& target, unsigned, Temporary& temporary) override {
    const std::string folder = FolderOf(target.name);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      std::string candidate = folder + TemporaryName(attempt);
      const HANDLE file = ::CreateFileA(candidate.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file != INVALID_HANDLE_VALUE) {
        // Deleted when its handle closes, so that a crash leaves nothing; Name() keeps it.
        MarkForDeletion(file, true);
        temporary = Temporary{IdOf(file), std::move(candidate)};
        return 0;
      }
      const DWORD error = ::GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
        break;
    }
    // Its path would pass the length limit, or the folder takes no new file.
    return kRefused;
  }

  // Named from the start, but only kept from here on.
  int Name(Temporary& temporary, const Place&) override {
    return MarkForDeletion(HandleOf(temporary.id), false) ? 0 : LastError();
  }
  // The replace carries owner, attributes and access rules over.
  int SetOwner(FileId, unsigned, unsigned) override { return 0; }
  int SetMode(FileId, unsigned) override { return 0; }

  int Write(FileId id, std::string_view data) override {
    return WriteAll(HandleOf(id), data, nullptr);
  }

  int WriteAt(FileId id, std::uint64_t offset, std::string_view data) override {
    return WriteAll(HandleOf(id), data, &offset);
  }

  // Through a second handle that asks for reading only: the first one, the lock, may lack
  // read access, and it shares reading with everyone.
  int ReadAt(FileId id, std::uint64_t offset, std::size_t size, std::string& data) override {
    const auto known = paths_.find(id);
    if (known == paths_.end())
      return ERROR_INVALID_HANDLE;
    const HANDLE reader =
        ::CreateFileA(known->second.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (reader == INVALID_HANDLE_VALUE)
      return LastError();
    data.assign(size, '\0');
    std::size_t got = 0;
    int code = 0;
    while (got < size) {
      DWORD n = 0;
      OVERLAPPED at = At(offset + got);
      if (!::ReadFile(reader, data.data() + got, ChunkOf(size - got), &n, &at)) {
        if (::GetLastError() != ERROR_HANDLE_EOF)
          code = LastError();
        break;
      }
      if (n == 0)
        break;
      got += n;
    }
    ::CloseHandle(reader);
    data.resize(got);
    return code;
  }

  // Reserves without moving the end of the file. Never below the end: a smaller allocation
  // would cut the file.
  int Allocate(FileId id, std::uint64_t size) override {
    LARGE_INTEGER current{};
    if (!::GetFileSizeEx(HandleOf(id), &current))
      return LastError();
    if (static_cast<std::uint64_t>(current.QuadPart) >= size)
      return 0;
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
    if (::SetFileInformationByHandle(HandleOf(id), FileAllocationInfo, &allocation,
                                     sizeof allocation))
      return 0;
    // A file system that cannot reserve space: the write itself reports a full disk.
    const DWORD error = ::GetLastError();
    return error == ERROR_DISK_FULL ? static_cast<int>(error) : 0;
  }

  int SetLength(FileId id, std::uint64_t size) override {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(size);
    if (!::SetFilePointerEx(HandleOf(id), position, nullptr, FILE_BEGIN) ||
        !::SetEndOfFile(HandleOf(id)))
      return LastError();
    return 0;
  }

  int Flush(FileId id) override { return ::FlushFileBuffers(HandleOf(id)) ? 0 : LastError(); }

  int Close(FileId id) override {
    paths_.erase(id);
    return ::CloseHandle(HandleOf(id)) ? 0 : LastError();
  }

  int Replace(const std::string& temporary, const Place& place, FileId& existing) override {
    const std::string& target = place.name;
    const bool exists = existing != kNoFile;
    // The old file must be let go before it can be replaced.
    if (exists)
      Close(std::exchange(existing, kNoFile));
    // Asked first, so that a refusal finds both files as they were (a failed replace may
    // leave a backup copy of its own behind).
    if (exists && !IsDeletable(target))
      return kRefused;
    const BOOL replaced = exists
                              ? ::ReplaceFileA(target.c_str(), temporary.c_str(), nullptr,
                                               REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                              : ::MoveFileExA(temporary.c_str(), target.c_str(),
                                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (replaced)
      return 0;
    switch (const DWORD error = ::GetLastError()) {
      // A reader without delete sharing blocks the replace, not writing in place.
      case ERROR_ACCESS_DENIED:
      case ERROR_SHARING_VIOLATION:
      case ERROR_UNABLE_TO_REMOVE_REPLACED:
        return kRefused;
      default:
        return static_cast<int>(error);
    }
  }

  int Remove(const Place& place) override {
    return ::DeleteFileA(place.name.c_str()) ? 0 : LastError();
  }

 private:
  // Write sharing denied: that is the lock, for as long as the file is open. Reading stays
  // shared, so readers see the old file meanwhile.
  int OpenForWriting(const std::string& path, DWORD disposition, FileId& id) {
    const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      return LastError();
    id = IdOf(file);
    paths_[id] = path;
    return 0;
  }

  static bool MarkForDeletion(HANDLE file, bool deleted) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                        sizeof disposition) != FALSE;
  }

  // Whether the file can be replaced: a reader without delete sharing prevents that.
  static bool IsDeletable(const std::string& path) {
    const HANDLE file =
        ::CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      return false;
    ::CloseHandle(file);
    return true;
  }

  // The attributes of the file that a reparse point leads to.
  static int TargetAttributes(const std::string& path, DWORD& attributes) {
    const HANDLE file =
        ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      return LastError();
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL known = ::GetFileInformationByHandle(file, &info);
    const int code = known ? 0 : LastError();
    ::CloseHandle(file);
    attributes = info.dwFileAttributes;
    return code;
  }

  // The path each open file was opened by, for a second handle that reads.
  std::map<FileId, std::string> paths_;
};

}  // namespace

OsFiles& SystemFiles() {
  static Win32Files files;
  return files;
}

}  // namespace rtl
