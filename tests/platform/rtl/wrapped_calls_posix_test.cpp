// The writer's system calls made to fail, where no real situation fails them on purpose:
// each interrupted by a signal (EINTR) once before it goes through, as a signal handler
// installed without SA_RESTART would make it, or one of them failing outright. The calls
// are wrapped at link time (-Wl,--wrap=NAME, see CMakeLists.txt), which reaches the runtime
// layer below its seam.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/rtl/os_files_posix.h"
#include "tests/core/test_folder.h"
#include "tests/platform/rtl/write_text.h"

namespace {

bool armed = false;  // only while the writer runs: the test's own calls go through
// Every call interrupted once, or the first call of this name failing with this error;
// with a failing name, the first such call on a file or folder of that name.
bool interruptEach = false;
std::string failingCall;
std::string failingName;
int failure = 0;
bool retrying = false;  // the call before was interrupted: this one goes through
std::map<std::string, int> interrupted;
// Or something done to the files just before the first call of this name (on a file or
// folder of that name, if one is given), as another process could do it at that moment.
std::string meddlingCall;
std::string meddlingName;
std::function<void()> meddle;

// The last part of a path, "/" for the root.
std::string LastPart(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos || slash + 1 == path.size())
    return std::string(slash == 0 ? "/" : path);
  return std::string(path.substr(slash + 1));
}

// The name of what an open descriptor holds, as its link in /proc tells it.
std::string NameOf(int fd) {
  if (!armed || (failingName.empty() && meddlingName.empty()))
    return {};
  char path[4096];
  const ssize_t length =
      ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
  return length <= 0 ? std::string()
                     : LastPart(std::string_view(path, static_cast<std::size_t>(length)));
}

// True, with errno set, when the call is to fail instead of being made.
bool Interrupt(const char* call, std::string_view name = {}) {
  if (!armed)
    return false;
  if (call == meddlingCall && (meddlingName.empty() || LastPart(name) == meddlingName)) {
    meddlingCall.clear();
    armed = false;
    meddle();
    armed = true;
  }
  if (call == failingCall && (failingName.empty() || LastPart(name) == failingName)) {
    failingCall.clear();
    failingName.clear();
    errno = failure;
    return true;
  }
  if (!interruptEach || retrying) {
    retrying = false;
    return false;
  }
  retrying = true;
  ++interrupted[call];
  errno = EINTR;
  return true;
}

}  // namespace

// The mode argument, which open and openat read only for these flags.
static mode_t ModeOf(int flags, va_list rest) {
  const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
  return creates ? static_cast<mode_t>(va_arg(rest, int)) : 0;
}

extern "C" {
int __real_open(const char* path, int flags, ...);
int __real_openat(int folder, const char* path, int flags, ...);
int __real_fcntl(int fd, int command, ...);
int __real_fstat(int fd, struct stat* info);
int __real_fstatat(int folder, const char* path, struct stat* info, int flags);
int __real_fstatfs(int fd, struct statfs* info);
ssize_t __real_readlinkat(int folder, const char* path, char* buffer, size_t size);
int __real_flock(int fd, int operation);
int __real_fchown(int fd, uid_t owner, gid_t group);
int __real_fchmod(int fd, mode_t mode);
ssize_t __real_write(int fd, const void* data, size_t size);
ssize_t __real_pwrite(int fd, const void* data, size_t size, off_t offset);
ssize_t __real_pread(int fd, void* data, size_t size, off_t offset);
int __real_fallocate(int fd, int mode, off_t offset, off_t size);
int __real_ftruncate(int fd, off_t size);
int __real_fsync(int fd);
int __real_linkat(int from, const char* fromPath, int to, const char* toPath, int flags);
int __real_renameat(int from, const char* fromPath, int to, const char* toPath);

int __wrap_open(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = ModeOf(flags, rest);
  va_end(rest);
  return Interrupt("open", path) ? -1 : __real_open(path, flags, mode);
}
int __wrap_openat(int folder, const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = ModeOf(flags, rest);
  va_end(rest);
  return Interrupt("openat", path) ? -1 : __real_openat(folder, path, flags, mode);
}
int __wrap_fcntl(int fd, int command, ...) {
  va_list rest;
  va_start(rest, command);
  void* argument = va_arg(rest, void*);
  va_end(rest);
  return Interrupt("fcntl") ? -1 : __real_fcntl(fd, command, argument);
}
int __wrap_fstat(int fd, struct stat* info) {
  return Interrupt("fstat", NameOf(fd)) ? -1 : __real_fstat(fd, info);
}
int __wrap_fstatat(int folder, const char* path, struct stat* info, int flags) {
  return Interrupt("fstatat", path) ? -1 : __real_fstatat(folder, path, info, flags);
}
int __wrap_fstatfs(int fd, struct statfs* info) {
  return Interrupt("fstatfs", NameOf(fd)) ? -1 : __real_fstatfs(fd, info);
}
ssize_t __wrap_readlinkat(int folder, const char* path, char* buffer, size_t size) {
  return Interrupt("readlinkat", path) ? -1 : __real_readlinkat(folder, path, buffer, size);
}
int __wrap_flock(int fd, int operation) {
  return Interrupt("flock") ? -1 : __real_flock(fd, operation);
}
int __wrap_fchown(int fd, uid_t owner, gid_t group) {
  return Interrupt("fchown") ? -1 : __real_fchown(fd, owner, group);
}
int __wrap_fchmod(int fd, mode_t mode) {
  return Interrupt("fchmod") ? -1 : __real_fchmod(fd, mode);
}
ssize_t __wrap_write(int fd, const void* data, size_t size) {
  return Interrupt("write") ? -1 : __real_write(fd, data, size);
}
ssize_t __wrap_pwrite(int fd, const void* data, size_t size, off_t offset) {
  return Interrupt("pwrite") ? -1 : __real_pwrite(fd, data, size, offset);
}
ssize_t __wrap_pread(int fd, void* data, size_t size, off_t offset) {
  return Interrupt("pread") ? -1 : __real_pread(fd, data, size, offset);
}
int __wrap_fallocate(int fd, int mode, off_t offset, off_t size) {
  return Interrupt("fallocate") ? -1 : __real_fallocate(fd, mode, offset, size);
}
int __wrap_ftruncate(int fd, off_t size) {
  return Interrupt("ftruncate") ? -1 : __real_ftruncate(fd, size);
}
int __wrap_fsync(int fd) {
  return Interrupt("fsync") ? -1 : __real_fsync(fd);
}
int __wrap_linkat(int from, const char* fromPath, int to, const char* toPath, int flags) {
  return Interrupt("linkat") ? -1 : __real_linkat(from, fromPath, to, toPath, flags);
}
int __wrap_renameat(int from, const char* fromPath, int to, const char* toPath) {
  return Interrupt("renameat") ? -1 : __real_renameat(from, fromPath, to, toPath);
}
}

namespace rtl {
namespace {

namespace fs = std::filesystem;
using mux::testing::ReadBytes;
using mux::testing::TestFolder;
using mux::testing::WriteBytes;

const std::string& kNew = testing::kThreeLines;

// Writes kNew with the calls failing as set up; gives the failure code, or 0, and the
// failure's text where asked.
int WriteArmed(const std::string& path, bool unnamedTemporaries = true,
               std::string* failureText = nullptr) {
  PosixFiles files(unnamedTemporaries);
  armed = true;
  retrying = false;
  const int code = testing::WriteText(files, path, kNew, failureText);
  armed = false;
  return code;
}

int WriteInterrupted(const std::string& path, bool unnamedTemporaries = true) {
  interruptEach = true;
  const int code = WriteArmed(path, unnamedTemporaries);
  interruptEach = false;
  return code;
}

TEST(InterruptedCalls, AreRepeatedInEveryWayOfWritingTheList) {
  interrupted.clear();
  TestFolder folder;
  const std::string list = folder / "list.mux";

  // New, through a link in its folder, then replaced.
  fs::create_directory(folder / "real");
  fs::create_directory_symlink(folder / "real", folder / "via");
  EXPECT_EQ(WriteInterrupted(folder / "via/list.mux"), 0);
  EXPECT_EQ(ReadBytes(folder / "real/list.mux"), kNew);
  WriteBytes(list, std::string(300, 'o'));
  EXPECT_EQ(WriteInterrupted(list), 0);
  EXPECT_EQ(ReadBytes(list), kNew);
  // With a named temporary file.
  WriteBytes(list, "old");
  EXPECT_EQ(WriteInterrupted(list, false), 0);
  EXPECT_EQ(ReadBytes(list), kNew);
  // In place, over a longer and a shorter list.
  fs::create_hard_link(list, folder / "partner.mux");
  for (const std::string& old : {std::string(300, 'o'), std::string("old")}) {
    WriteBytes(list, old);
    EXPECT_EQ(WriteInterrupted(list), 0);
    EXPECT_EQ(ReadBytes(folder / "partner.mux"), kNew);
  }
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"list.mux", "partner.mux", "real", "via"}));

  for (const char* call :
       {"open", "openat", "fcntl", "fstat", "fstatat", "fstatfs", "readlinkat", "flock", "fchmod",
        "write", "pwrite", "pread", "fallocate", "ftruncate", "fsync", "linkat", "renameat"})
    EXPECT_GT(interrupted[call], 0) << call << " was never interrupted";
}

// Looking at the opened file, and opening it again for reading, can fail for other reasons
// than a lack of permission: such a failure is reported as what it is.
TEST(FailingCalls, AFailingFstatOrReopenIsReportedWithItsOwnCode) {
  struct Row {
    const char* call;
    int error;
    int code;
  };
  for (const Row& row : {Row{"fstat", EIO, 1117}, Row{"open", EIO, 1117}, Row{"open", ENOSPC, 112},
                         Row{"open", EMFILE, 4}}) {
    SCOPED_TRACE(std::string(row.call) + " " + std::to_string(row.error));
    TestFolder folder;
    const std::string list = folder / "list.mux";
    WriteBytes(list, "old");
    failingCall = row.call;
    failure = row.error;
    EXPECT_EQ(WriteArmed(list), row.code);
    EXPECT_TRUE(failingCall.empty()) << "never called";
    EXPECT_EQ(ReadBytes(list), "old");
    EXPECT_EQ(folder.Names(), std::set<std::string>{"list.mux"});
  }
}

// The walk of the path fails where one of its calls fails, each with that failure's own
// code: looking at a part, at the folder that holds a link and at its file system, reading
// the link, opening a folder inside the one before it, the walk's start and a link of /proc
// that only the system can follow. The path goes through folders and a relative link ("hold/via"
// leads to "../real"); the one through /proc names an open descriptor of the list.
TEST(FailingCalls, EachCallOfThePathWalkIsReportedWithItsOwnCode) {
  struct Row {
    const char* call;
    const char* name;  // the part, or the folder, the call is made on
    int error;
    int code;
    const char* text;
    bool throughProc;
  };
  for (const Row& row : {
           Row{"openat", "/", EMFILE, 4, "Zu viele geöffnete Dateien", false},
           Row{"fstatat", "hold", EIO, 1117, "E/A-Fehler 1117", false},
           Row{"openat", "hold", ENFILE, 4, "Zu viele geöffnete Dateien", false},
           Row{"fstatat", "via", ENOMEM, 31, "E/A-Fehler 31", false},
           Row{"fstat", "hold", EIO, 1117, "E/A-Fehler 1117", false},
           Row{"fstatfs", "hold", EIO, 1117, "E/A-Fehler 1117", false},
           Row{"readlinkat", "via", EIO, 1117, "E/A-Fehler 1117", false},
           Row{"openat", "..", EMFILE, 4, "Zu viele geöffnete Dateien", false},
           Row{"openat", "real", ENOMEM, 31, "E/A-Fehler 31", false},
           Row{"fstatat", "list.mux", EIO, 1117, "E/A-Fehler 1117", false},
           Row{"fstat", "proc", EIO, 1117, "E/A-Fehler 1117", true},
           Row{"openat", "self", EMFILE, 4, "Zu viele geöffnete Dateien", true},
           Row{"fstatfs", "fd", ENOMEM, 31, "E/A-Fehler 31", true},
       }) {
    SCOPED_TRACE(std::string(row.call) + " on " + row.name +
                 " failing: " + std::strerror(row.error));
    TestFolder folder;
    fs::create_directory(folder / "hold");
    fs::create_directories(folder / "real/inner");
    fs::create_directory_symlink("../real", folder / "hold/via");
    const std::string list = folder / "real/inner/list.mux";
    WriteBytes(list, "old");
    const int opened = ::open(list.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(opened, 0);
    failingCall = row.call;
    failingName = row.name;
    failure = row.error;
    std::string text;
    EXPECT_EQ(WriteArmed(row.throughProc ? "/proc/self/fd/" + std::to_string(opened)
                                         : folder / "hold/via/inner/list.mux",
                         true, &text),
              row.code);
    EXPECT_EQ(text, row.text);
    EXPECT_TRUE(failingCall.empty()) << "never called";
    ::close(opened);
    EXPECT_EQ(ReadBytes(list), "old");
    EXPECT_EQ(mux::testing::NamesIn(folder / "real/inner"), std::set<std::string>{"list.mux"});
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"hold", "real"}));
  }
}

// On Linux the temporary file has no name while it is written; on a file system without
// unnamed files (which says so in one of three ways) it has one from the start. Either way
// only the list is left.
TEST(TemporaryFile, HasNoNameWhileWrittenWhereTheFileSystemAllowsIt) {
  for (const int unsupported : {0, EOPNOTSUPP, EISDIR, EINVAL}) {
    SCOPED_TRACE(unsupported == 0 ? "unnamed files" : std::strerror(unsupported));
    TestFolder folder;
    const std::string list = folder / "list.mux";
    WriteBytes(list, "old");
    if (unsupported != 0) {
      failingCall = "openat";
      failingName = ".";
      failure = unsupported;
    }
    std::set<std::string> whileWritten;
    meddlingCall = "write";
    meddle = [&] { whileWritten = folder.Names(); };
    EXPECT_EQ(WriteArmed(list), 0);
    EXPECT_TRUE(meddlingCall.empty()) << "never written";
    EXPECT_TRUE(failingCall.empty()) << "no unnamed file asked for";
    if (unsupported == 0) {
      EXPECT_EQ(whileWritten, std::set<std::string>{"list.mux"});
    } else {
      ASSERT_EQ(whileWritten.size(), 2u);
      const std::string temporary = *whileWritten.begin();
      EXPECT_EQ(temporary.rfind(".vessiro-mux-", 0), 0u) << temporary;
      EXPECT_EQ(temporary.substr(temporary.size() - 4), ".tmp");
    }
    EXPECT_EQ(ReadBytes(list), kNew);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"list.mux"});
  }
}

// Once the walk has opened the list's folder, every later call names the file by that
// folder: a folder swapped meanwhile for a link to another one does not take the list
// there, whether it replaces an existing list, writes one in place or makes a new one.
TEST(SwappedFolder, TheListStillGoesIntoTheFolderTheWalkOpened) {
  for (const std::string way : {"replaced", "in place", "new"}) {
    SCOPED_TRACE(way);
    TestFolder folder;
    fs::create_directory(folder / "real");
    fs::create_directory(folder / "elsewhere");
    if (way != "new")
      WriteBytes(folder / "real/list.mux", std::string(300, 'o'));
    if (way == "in place")
      fs::create_hard_link(folder / "real/list.mux", folder / "real/partner.mux");
    meddlingCall = "fstatat";
    meddlingName = "list.mux";
    meddle = [&] {
      fs::rename(folder / "real", folder / "moved");
      fs::create_directory_symlink(folder / "elsewhere", folder / "real");
    };
    EXPECT_EQ(WriteArmed(folder / "real/list.mux"), 0);
    EXPECT_TRUE(meddlingCall.empty()) << "never swapped";
    meddlingName.clear();
    EXPECT_EQ(ReadBytes(folder / "moved/list.mux"), kNew);
    if (way == "in place") {
      EXPECT_EQ(ReadBytes(folder / "moved/partner.mux"), kNew);
    }
    EXPECT_TRUE(mux::testing::NamesIn(folder / "elsewhere").empty());
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"elsewhere", "moved", "real"}));
  }
}

// A folder is opened inside the one before it and never through a link: one swapped for a
// link between the walk's look at it and its opening is not followed, so the links check
// cannot be passed by; the path then names no folder.
TEST(SwappedFolder, AFolderSwappedForALinkJustBeforeItIsOpenedIsNotFollowed) {
  TestFolder folder;
  fs::create_directory(folder / "real");
  fs::create_directory(folder / "elsewhere");
  meddlingCall = "openat";
  meddlingName = "real";
  meddle = [&] {
    fs::rename(folder / "real", folder / "moved");
    fs::create_directory_symlink(folder / "elsewhere", folder / "real");
  };
  std::string text;
  EXPECT_EQ(WriteArmed(folder / "real/list.mux", true, &text), 3);
  EXPECT_EQ(text, "Ungültiger Dateiname");
  EXPECT_TRUE(meddlingCall.empty()) << "never swapped";
  meddlingName.clear();
  EXPECT_TRUE(mux::testing::NamesIn(folder / "moved").empty());
  EXPECT_TRUE(mux::testing::NamesIn(folder / "elsewhere").empty());
}

}  // namespace
}  // namespace rtl
