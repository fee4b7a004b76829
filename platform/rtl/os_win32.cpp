// The runtime layer's calls into Win32. Failure codes are Win32's own error codes.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/rtl/current_folder.h"
#include "platform/rtl/full_path.h"
#include "platform/rtl/io_error_text.h"
#include "platform/rtl/os_output.h"

namespace rtl {

// ---- Full-path expansion

namespace {

// A path that names its own drive or root; anything else hangs off a folder.
bool IsRooted(std::string_view path) {
  if (path.empty())
    return false;
  if (path.front() == '\\' || path.front() == '/')
    return true;
  return path.size() >= 2 && path[1] == ':';
}

}  // namespace

std::optional<std::string> FullPathName(std::string_view path) {
  // The API takes a C string: an embedded NUL would silently cut the path short.
  if (path.empty() || path.find('\0') != std::string_view::npos)
    return std::nullopt;
  const std::string text(path);
  // MAX_PATH holds kMaxPathLength characters and the terminator; a longer result comes
  // back as the size it would need, which is at least MAX_PATH.
  std::vector<char> buffer(MAX_PATH);
  const DWORD length = ::GetFullPathNameA(text.c_str(), MAX_PATH, buffer.data(), nullptr);
  if (length == 0 || length > kMaxPathLength)
    return std::nullopt;
  return std::string(buffer.data(), length);
}

std::optional<std::string> FullPathName(std::string_view path, std::string_view base) {
  if (path.empty() || IsRooted(path))
    return FullPathName(path);
  std::string joined(base);
  if (!joined.empty() && joined.back() != '\\' && joined.back() != '/')
    joined += '\\';
  joined += path;
  return FullPathName(joined);
}

// ---- Output

namespace {

// Closes a handle that is open; reports the failure of the close.
int CloseOnce(HANDLE& handle) {
  if (handle == INVALID_HANDLE_VALUE)
    return 0;
  const BOOL closed = ::CloseHandle(handle);
  handle = INVALID_HANDLE_VALUE;
  return closed ? 0 : static_cast<int>(::GetLastError());
}

// A write that took no bytes yet reported no error: the runtime's own "disk write error".
constexpr int kNothingWritten = 101;

int LastError() {
  return static_cast<int>(::GetLastError());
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
  char name[24];
  std::snprintf(name, sizeof name, "~mux%08lx.tmp", tag & 0xFFFFFFFFul);
  return name;
}

}  // namespace

struct OsOutput::State {
  // The file at the path while it is written: held open without write sharing, so no
  // second writer can interleave. It is the output itself unless a temporary file is used.
  HANDLE target = INVALID_HANDLE_VALUE;
  HANDLE temporary = INVALID_HANDLE_VALUE;
  std::string path;
  std::string temporaryPath;
  // The target did not exist before this output created it: a failure removes it again.
  bool createdTarget = false;
  OutputKind kind = OutputKind::DiskFile;

  HANDLE Output() const { return temporary != INVALID_HANDLE_VALUE ? temporary : target; }
  int CommitInPlace();
};

OsOutput::OsOutput() : state_(std::make_unique<State>()) {}
OsOutput::~OsOutput() {
  Release();
}

namespace {

HANDLE OpenForWriting(const std::string& path, DWORD disposition) {
  return ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE OpenForReading(const std::string& path) {
  return ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

int WriteAll(HANDLE output, const char* data, std::size_t size) {
  while (size > 0) {
    DWORD written = 0;
    if (!::WriteFile(output, data, static_cast<DWORD>(size), &written, nullptr))
      return LastError();
    if (written == 0)
      return kNothingWritten;
    data += written;
    size -= written;
  }
  return 0;
}

// Makes the target's content the source's bytes, writing over it from the start.
int CopyOver(HANDLE source, HANDLE target) {
  if (::SetFilePointer(target, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
    return LastError();
  char buffer[4096];
  DWORD got = 0;
  do {
    if (!::ReadFile(source, buffer, sizeof buffer, &got, nullptr))
      return LastError();
    if (const int code = WriteAll(target, buffer, got); code != 0)
      return code;
  } while (got > 0);
  if (!::SetEndOfFile(target) || !::FlushFileBuffers(target))
    return LastError();
  return 0;
}

}  // namespace

int OsOutput::Open(const std::string& path) {
  Release();
  State& s = *state_;
  // A NUL would cut the C string short and name another file; CR, LF and the other
  // control characters the system refuses itself (123).
  if (path.find('\0') != std::string::npos)
    return kInvalidName;
  s.path = path;
  s.kind = OutputKind::DiskFile;

  // Opening the existing file first finds a read-only file (5) or another program's
  // handle that denies write sharing (32) before anything is created.
  s.target = OpenForWriting(path, OPEN_EXISTING);
  if (s.target == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND)
      return static_cast<int>(error);
  } else {
    switch (::GetFileType(s.target)) {
      case FILE_TYPE_DISK:
        break;
      case FILE_TYPE_CHAR:
        s.kind = OutputKind::CharDevice;
        return 0;
      case FILE_TYPE_PIPE:
        s.kind = OutputKind::Pipe;
        return 0;
      default:
        Release();
        return kFileNotOpenForOutput;
    }
  }

  const std::string folder = FolderOf(path);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = folder + TemporaryName(attempt);
    s.temporary = OpenForWriting(candidate, CREATE_NEW);
    if (s.temporary != INVALID_HANDLE_VALUE) {
      s.temporaryPath = candidate;
      return 0;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
      break;
  }

  // No temporary file beside the list (its path would pass the length limit, or the folder
  // allows no new file): the list itself is written, truncated first if it exists.
  if (s.target != INVALID_HANDLE_VALUE) {
    if (::SetFilePointer(s.target, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !::SetEndOfFile(s.target)) {
      const int code = LastError();
      Release();
      return code;
    }
    return 0;
  }
  s.target = OpenForWriting(path, CREATE_NEW);
  if (s.target == INVALID_HANDLE_VALUE)
    return LastError();
  s.createdTarget = true;
  return 0;
}

OutputKind OsOutput::Kind() const {
  return state_->kind;
}

int OsOutput::Write(const char* data, std::size_t size) {
  return WriteAll(state_->Output(), data, size);
}

int OsOutput::Commit() {
  State& s = *state_;
  // On disk before it replaces the old list: a crash in between must not leave a file
  // whose content never arrived.
  if (s.kind == OutputKind::DiskFile && !::FlushFileBuffers(s.Output()))
    return LastError();
  if (s.temporary == INVALID_HANDLE_VALUE) {
    const int code = CloseOnce(s.target);
    if (code == 0)
      s.createdTarget = false;
    return code;
  }

  if (const int code = CloseOnce(s.temporary); code != 0)
    return code;
  // The old file must be let go before it can be replaced.
  CloseOnce(s.target);
  // Write-through: the call returns only once the new file is the one on disk, so a
  // crash afterwards cannot bring the old list back.
  if (!::MoveFileExA(s.temporaryPath.c_str(), s.path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const int error = LastError();
    // A reader without delete sharing blocks the replace, not writing in place.
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)
      return error;
    if (const int code = s.CommitInPlace(); code != 0)
      return code;
    ::DeleteFileA(s.temporaryPath.c_str());
  }
  s.temporaryPath.clear();
  return 0;
}

// Writes the closed temporary file's bytes over the list, opened again as at the start
// since the replace needed it closed.
int OsOutput::State::CommitInPlace() {
  target = OpenForWriting(path, OPEN_EXISTING);
  if (target == INVALID_HANDLE_VALUE)
    return LastError();
  temporary = OpenForReading(temporaryPath);
  if (temporary == INVALID_HANDLE_VALUE)
    return LastError();
  const int code = CopyOver(temporary, target);
  CloseOnce(temporary);
  const int closed = CloseOnce(target);
  return code != 0 ? code : closed;
}

void OsOutput::Release() {
  State& s = *state_;
  CloseOnce(s.temporary);
  CloseOnce(s.target);
  if (!s.temporaryPath.empty())
    ::DeleteFileA(s.temporaryPath.c_str());
  s.temporaryPath.clear();
  if (s.createdTarget)
    ::DeleteFileA(s.path.c_str());
  s.createdTarget = false;
}

// ---- Current folder

bool ChangeToFolderOf(const std::string& path) {
  const std::size_t end = path.find_last_of("\\/");
  if (end == std::string::npos)
    return false;
  std::string folder = path.substr(0, end);
  // "C:" alone would mean the drive's own current folder, not its root.
  if (folder.empty() || folder.back() == ':')
    folder += '\\';
  return ::SetCurrentDirectoryA(folder.c_str()) != FALSE;
}

}  // namespace rtl
