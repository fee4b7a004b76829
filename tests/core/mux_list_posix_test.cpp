// Failures of the list writer, each from a real situation on a POSIX system.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>

#include "core/mux_list.h"
#include "platform/rtl/exception.h"
#include "tests/core/example_list.h"
#include "tests/core/test_folder.h"

namespace mux {
namespace {

using testing::kExampleBytes;
using testing::kExamplePaths;
using testing::ReadBytes;
using testing::TestFolder;
using testing::WriteBytes;

const std::string kOldList = "/old/one.wav\r\n";

// Runs the writer, which must fail with this code and text.
void ExpectFailure(const std::string& listPath, int code, const std::string& text) {
  try {
    WriteMuxList(listPath, kExamplePaths);
    ADD_FAILURE() << "no failure raised for " << listPath;
  } catch (const rtl::EInOutError& error) {
    EXPECT_EQ(error.ErrorCode(), code);
    EXPECT_EQ(error.Message(), text);
  }
}

TEST(MuxListWriterPosix, ReadOnlyFileIsRefusedEvenForRoot) {
  TestFolder folder;
  const std::string list = folder / "list.mux";
  WriteBytes(list, kOldList);
  ::chmod(list.c_str(), 0444);
  ExpectFailure(list, 5, "Dateizugriff verweigert");
  EXPECT_EQ(ReadBytes(list), kOldList);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"list.mux"});
}

TEST(MuxListWriterPosix, FolderAsTargetIsRefused) {
  TestFolder folder;
  std::filesystem::create_directory(folder / "list.mux");
  ExpectFailure(folder / "list.mux", 5, "Dateizugriff verweigert");
  EXPECT_TRUE(std::filesystem::is_empty(folder / "list.mux"));
  EXPECT_EQ(folder.Names(), std::set<std::string>{"list.mux"});
}

TEST(MuxListWriterPosix, SocketIsNoOutputTarget) {
  TestFolder folder;
  const std::string list = folder / "list.mux";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(list.size(), sizeof(address.sun_path));
  std::strcpy(address.sun_path, list.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ExpectFailure(list, 105, "E/A-Fehler 105");
  EXPECT_EQ(folder.Names(), std::set<std::string>{"list.mux"});
  ::close(sock);
}

TEST(MuxListWriterPosix, FifoWithoutReaderFailsAtOnce) {
  TestFolder folder;
  const std::string list = folder / "list.mux";
  ASSERT_EQ(::mkfifo(list.c_str(), 0644), 0);
  const auto start = std::chrono::steady_clock::now();
  ExpectFailure(list, 233, "E/A-Fehler 233");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(folder.Names(), std::set<std::string>{"list.mux"});
}

TEST(MuxListWriterPosix, FullDeviceFailsWithDiskFull) {
  if (!std::filesystem::is_character_file("/dev/full"))
    GTEST_SKIP() << "no /dev/full";
  ExpectFailure("/dev/full", 112, "E/A-Fehler 112");
}

TEST(MuxListWriterPosix, KeepsPermissionsAndReplacesTheFileBehindALink) {
  TestFolder folder;
  std::filesystem::create_directory(folder / "real");
  const std::string real = folder / "real/list.mux";
  WriteBytes(real, kOldList);
  ::chmod(real.c_str(), 0640);
  std::filesystem::create_symlink("real/list.mux", folder / "link.mux");

  WriteMuxList(folder / "link.mux", kExamplePaths);

  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.mux"));
  EXPECT_EQ(ReadBytes(real), kExampleBytes);
  struct stat info {};
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"link.mux", "real"}));
  EXPECT_EQ(testing::NamesIn(folder / "real"), std::set<std::string>{"list.mux"});
}

// Links are walked as the system walks them: relative to their folder, a link to nothing
// leading to the new list, and no further than the system's limit of 40 links.
TEST(MuxListWriterPosix, FollowsLinksToNothingAndStopsAtTheLinkLimit) {
  TestFolder folder;
  std::filesystem::create_directory(folder / "real");
  std::filesystem::create_symlink("real/new.mux", folder / "dangling.mux");
  WriteMuxList(folder / "dangling.mux", kExamplePaths);
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling.mux"));
  EXPECT_EQ(ReadBytes(folder / "real/new.mux"), kExampleBytes);

  std::filesystem::create_symlink("loop-b", folder / "loop-a");
  std::filesystem::create_symlink("loop-a", folder / "loop-b");
  ExpectFailure(folder / "loop-a", 3, "Ungültiger Dateiname");
  // A chain of exactly 40 links is followed; 41 are not.
  for (int n = 1; n <= 41; ++n)
    std::filesystem::create_symlink(n == 1 ? "real/new.mux" : "chain" + std::to_string(n - 1),
                                    folder / ("chain" + std::to_string(n)));
  WriteMuxList(folder / "chain40", kExamplePaths);
  ExpectFailure(folder / "chain41", 3, "Ungültiger Dateiname");
  EXPECT_EQ(testing::NamesIn(folder / "real"), std::set<std::string>{"new.mux"});
}

// Another process holding the list file locked, until the test lets it go.
class LockHolder {
 public:
  enum Kind { Flock, Fcntl };

  LockHolder(const std::string& path, Kind kind) {
    int locked[2], release[2];
    if (::pipe(locked) != 0 || ::pipe(release) != 0)
      throw std::runtime_error("pipe");
    child_ = ::fork();
    if (child_ == 0) {
      ::close(locked[0]);
      ::close(release[1]);
      const int fd = ::open(path.c_str(), O_RDWR);
      struct flock range {};
      range.l_type = F_WRLCK;
      const bool ok = kind == Flock ? ::flock(fd, LOCK_EX) == 0 : ::fcntl(fd, F_SETLK, &range) == 0;
      char byte = ok ? 'y' : 'n';
      [[maybe_unused]] ssize_t ignored = ::write(locked[1], &byte, 1);
      ignored = ::read(release[0], &byte, 1);
      ::_exit(0);
    }
    ::close(locked[1]);
    ::close(release[0]);
    char byte = 0;
    held_ = ::read(locked[0], &byte, 1) == 1 && byte == 'y';
    ::close(locked[0]);
    release_ = release[1];
  }
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool Held() const { return held_; }
  void Release() {
    if (child_ <= 0)
      return;
    ::close(release_);
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
  }

 private:
  pid_t child_ = -1;
  int release_ = -1;
  bool held_ = false;
};

class MuxListWriterLocked : public ::testing::TestWithParam<LockHolder::Kind> {};

TEST_P(MuxListWriterLocked, FailsWithSharingViolationAndSucceedsOnceReleased) {
  TestFolder folder;
  const std::string list = folder / "list.mux";
  WriteBytes(list, kOldList);
  LockHolder other(list, GetParam());
  ASSERT_TRUE(other.Held());

  ExpectFailure(list, 32, "E/A-Fehler 32");
  EXPECT_EQ(ReadBytes(list), kOldList);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"list.mux"});

  other.Release();
  WriteMuxList(list, kExamplePaths);
  EXPECT_EQ(ReadBytes(list), kExampleBytes);
}

INSTANTIATE_TEST_SUITE_P(Locks, MuxListWriterLocked,
                         ::testing::Values(LockHolder::Flock, LockHolder::Fcntl),
                         [](const auto& row) {
                           return row.param == LockHolder::Flock ? "Flock" : "Fcntl";
                         });

// A tiny file system that the test mounts; it needs root.
class TinyDisk {
 public:
  TinyDisk() {
    if (::geteuid() != 0)
      return;
    mounted_ = ::mount("tmpfs", folder_.Path().c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~TinyDisk() {
    if (mounted_)
      ::umount2(folder_.Path().c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  TestFolder& Folder() { return folder_; }

 private:
  TestFolder folder_;
  bool mounted_ = false;
};

TEST(MuxListWriterPosix, FullDiskKeepsTheOldListIntact) {
  TinyDisk disk;
  if (!disk.Mounted())
    GTEST_SKIP() << "mounting a tmpfs needs root";
  TestFolder& folder = disk.Folder();
  const std::string list = folder / "list.mux";
  WriteBytes(list, kOldList);
  {
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  ExpectFailure(list, 112, "E/A-Fehler 112");
  EXPECT_EQ(ReadBytes(list), kOldList);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"filler", "list.mux"}));

  std::filesystem::remove(folder / "filler");
  WriteMuxList(list, kExamplePaths);
  EXPECT_EQ(ReadBytes(list), kExampleBytes);
}

// The unprivileged user "nobody", when running as root; else none.
const passwd* AnotherUserForRoot() {
  return ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
}

// Writes the list as the unprivileged user "nobody" when running as root, else as the
// current user, under the usual file-creation mask 022; gives the child's exit status (0:
// written, else the failure code's low byte).
int WriteAsAnotherUser(const std::string& list) {
  const passwd* nobody = AnotherUserForRoot();
  const pid_t child = ::fork();
  if (child == 0) {
    ::umask(022);
    if (nobody != nullptr && (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                              ::setuid(nobody->pw_uid) != 0))
      ::_exit(2);
    try {
      WriteMuxList(list, kExamplePaths);
    } catch (const rtl::EInOutError& error) {
      ::_exit(error.ErrorCode() & 0xFF);
    } catch (const rtl::Exception&) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Where replacing the file would fail, or would hand it to the writer, the list is written
// in place, as a writable file allows: a folder that takes no new file, a sticky folder, a
// shared folder whose file belongs to someone else. Root may do all of that, so then an
// unprivileged child writes.
class MuxListWriterInPlace : public ::testing::TestWithParam<mode_t> {};

TEST_P(MuxListWriterInPlace, KeepsTheFileItsOwnerAndNoStrayFile) {
  const mode_t folderMode = GetParam();
  if (::geteuid() != 0 && folderMode != 0555)
    GTEST_SKIP() << "needs root, to give the file to another user";
  if (::geteuid() == 0 && ::getpwnam("nobody") == nullptr)
    GTEST_SKIP() << "no unprivileged user to write as";
  TestFolder folder;
  const std::string list = folder / "list.mux";
  WriteBytes(list, kOldList);
  ::chmod(list.c_str(), 0666);
  ::chmod(folder.Path().c_str(), folderMode);
  struct stat before {};
  ASSERT_EQ(::stat(list.c_str(), &before), 0);

  ASSERT_EQ(WriteAsAnotherUser(list), 0);

  EXPECT_EQ(ReadBytes(list), kExampleBytes);
  struct stat after {};
  ASSERT_EQ(::stat(list.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"list.mux"});
}

INSTANTIATE_TEST_SUITE_P(Folders, MuxListWriterInPlace, ::testing::Values(0555, 01777, 0777),
                         [](const auto& row) {
                           return row.param == 0555    ? "TakesNoNewFile"
                                  : row.param == 01777 ? "Sticky"
                                                       : "SharedFileOfAnotherUser";
                         });

// Writing in place must first save what it overwrites; a file this user may write but not
// read cannot give that, so it stays as it was.
TEST(MuxListWriterPosix, AWriteOnlyFileThatMustBeWrittenInPlaceIsRefusedUntouched) {
  if (AnotherUserForRoot() == nullptr)
    GTEST_SKIP() << "needs root and the user nobody, to act for another user";
  TestFolder folder;
  const std::string list = folder / "list.mux";
  WriteBytes(list, kOldList);
  ::chmod(list.c_str(), 0622);
  ::chmod(folder.Path().c_str(), 0777);
  EXPECT_EQ(WriteAsAnotherUser(list), 5);
  EXPECT_EQ(ReadBytes(list), kOldList);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"list.mux"});
}

TEST(MuxListWriterPosix, KeepsEveryNameOfAHardLinkedList) {
  TestFolder folder;
  WriteBytes(folder / "list.mux", kOldList);
  std::filesystem::create_hard_link(folder / "list.mux", folder / "other-name.mux");
  WriteMuxList(folder / "list.mux", kExamplePaths);
  EXPECT_EQ(ReadBytes(folder / "list.mux"), kExampleBytes);
  EXPECT_EQ(ReadBytes(folder / "other-name.mux"), kExampleBytes);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"list.mux", "other-name.mux"}));
}

// Root writing through a link that another user planted in a shared sticky folder would
// overwrite or create a file of root's choosing, whether the link is the list's last part or
// one of its folders; the system's own protection may be switched off.
struct PlantedLinkRow {
  const char* name;
  const char* link;    // in the shared folder
  const char* target;  // in root's folder
  const char* list;    // the path written, in the shared folder
};

void PrintTo(const PlantedLinkRow& row, std::ostream* out) {
  *out << row.name;
}

class MuxListWriterPlantedLink : public ::testing::TestWithParam<PlantedLinkRow> {};

TEST_P(MuxListWriterPlantedLink, IsRefusedAndNothingIsTouched) {
  const PlantedLinkRow& row = GetParam();
  const passwd* nobody = AnotherUserForRoot();
  if (nobody == nullptr)
    GTEST_SKIP() << "needs root and the user nobody, to act for another user";
  TestFolder folder;
  const std::string shared = folder / "shared";
  const std::string roots = folder / "roots";
  std::filesystem::create_directory(shared);
  std::filesystem::create_directory(roots);
  ::chmod(shared.c_str(), 01777);
  WriteBytes(roots + "/kept.mux", kOldList);
  const std::string link = shared + "/" + row.link;
  std::filesystem::create_symlink(roots + "/" + row.target, link);
  ASSERT_EQ(::lchown(link.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  const std::string list = shared + "/" + row.list;

  ExpectFailure(list, 5, "Dateizugriff verweigert");
  EXPECT_EQ(ReadBytes(roots + "/kept.mux"), kOldList);
  EXPECT_EQ(testing::NamesIn(roots), std::set<std::string>{"kept.mux"});
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(testing::NamesIn(shared), std::set<std::string>{row.link});

  // Root's own link there is followed.
  ASSERT_EQ(::lchown(link.c_str(), 0, 0), 0);
  WriteMuxList(list, kExamplePaths);
  EXPECT_EQ(ReadBytes(list), kExampleBytes);
  EXPECT_EQ(testing::NamesIn(shared), std::set<std::string>{row.link});
}

INSTANTIATE_TEST_SUITE_P(
    Places, MuxListWriterPlantedLink,
    ::testing::Values(PlantedLinkRow{"TheListItself", "list.mux", "kept.mux", "list.mux"},
                      PlantedLinkRow{"AFolderOfAnExistingList", "evil", "", "evil/kept.mux"},
                      PlantedLinkRow{"AFolderOfANewList", "evil", "", "evil/new.mux"}),
    [](const auto& row) { return std::string(row.param.name); });

// The temporary file's name is short and made in the opened folder, so a list path that
// leaves no room for a longer name beside it is written like any other.
TEST(MuxListWriterPosix, AListPathOf4092BytesIsWrittenNewAndAgain) {
  TestFolder folder;
  std::string path = folder.Path().string();
  const std::string name = "/list.mux";
  while (4092 - path.size() - name.size() - 1 > 255)
    path += "/" + std::string(200, 'd');
  path += "/" + std::string(4092 - path.size() - name.size() - 1, 'e');
  std::filesystem::create_directories(path);
  const std::string list = path + name;
  ASSERT_EQ(list.size(), 4092u);

  WriteMuxList(list, kExamplePaths);
  EXPECT_EQ(ReadBytes(list), kExampleBytes);
  WriteBytes(list, kOldList);
  WriteMuxList(list, kExamplePaths);
  EXPECT_EQ(ReadBytes(list), kExampleBytes);
  EXPECT_EQ(testing::NamesIn(path), std::set<std::string>{"list.mux"});
}

// What only an unprivileged user meets: run as one even where the tests run as root.

TEST(MuxListWriterUnprivileged, ANewListGetsTheModeThatTheCreationMaskLeaves) {
  TestFolder folder;
  ::chmod(folder.Path().c_str(), 0777);
  const std::string list = folder / "list.mux";
  ASSERT_EQ(WriteAsAnotherUser(list), 0);
  struct stat info {};
  ASSERT_EQ(::stat(list.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
  EXPECT_EQ(ReadBytes(list), kExampleBytes);
}

TEST(MuxListWriterUnprivileged, AFolderTheUserMayNotWriteRefusesANewListWith5) {
  TestFolder folder;
  ::chmod(folder.Path().c_str(), 0555);
  EXPECT_EQ(WriteAsAnotherUser(folder / "list.mux"), 5);
  EXPECT_TRUE(folder.Names().empty());
}

TEST(MuxListWriterUnprivileged, AFileWhereAFolderShouldBeFailsWith3) {
  TestFolder folder;
  WriteBytes(folder / "file.mux", kOldList);
  ::chmod(folder.Path().c_str(), 0777);
  EXPECT_EQ(WriteAsAnotherUser(folder / "file.mux/list.mux"), 3);
  EXPECT_EQ(ReadBytes(folder / "file.mux"), kOldList);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"file.mux"});
}

// Without the privilege to keep them, the set-ID bits survive only when the owner is given
// before the mode: a change of owner clears them.
TEST(MuxListWriterUnprivileged, ReplacingKeepsTheUsersOwnSetIdBits) {
  TestFolder folder;
  ::chmod(folder.Path().c_str(), 0777);
  const std::string list = folder / "list.mux";
  WriteBytes(list, kOldList);
  if (const passwd* nobody = AnotherUserForRoot()) {
    ASSERT_EQ(::chown(list.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  }
  ASSERT_EQ(::chmod(list.c_str(), 06775), 0);
  struct stat before {};
  ASSERT_EQ(::stat(list.c_str(), &before), 0);

  ASSERT_EQ(WriteAsAnotherUser(list), 0);

  struct stat after {};
  ASSERT_EQ(::stat(list.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not written in place
  EXPECT_EQ(after.st_mode & 07777, 06775u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(ReadBytes(list), kExampleBytes);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"list.mux"});
}

// Unmounts the path however the test ends, so that its folder can be removed.
struct Unmounting {
  std::string path;
  ~Unmounting() { ::umount2(path.c_str(), MNT_DETACH); }
};

// Containers bind-mount single files; the rename over a mount point is refused, writing
// into it is not.
TEST(MuxListWriterPosix, ABindMountedListFileIsWrittenInPlace) {
  TestFolder folder;
  const std::string source = folder / "source.mux";
  const std::string list = folder / "list.mux";
  WriteBytes(source, std::string(500, 'o'));
  WriteBytes(list, kOldList);
  if (::geteuid() != 0 || ::mount(source.c_str(), list.c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "a bind mount needs root and a system that allows it";
  {
    const Unmounting mounted{list};
    EXPECT_NO_THROW(WriteMuxList(list, kExamplePaths));
    EXPECT_EQ(ReadBytes(list), kExampleBytes);
  }
  EXPECT_EQ(ReadBytes(source), kExampleBytes);
  EXPECT_EQ(ReadBytes(list), kOldList);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"list.mux", "source.mux"}));
}

// Runs the writer in a child whose standard output is a pipe; gives what arrived.
std::string WrittenIntoAPipe(const std::string& listPath) {
  int ends[2];
  if (::pipe(ends) != 0)
    throw std::runtime_error("pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(ends[1], STDOUT_FILENO);
    ::close(ends[0]);
    ::close(ends[1]);
    try {
      WriteMuxList(listPath, kExamplePaths);
    } catch (const rtl::Exception&) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string received;
  char chunk[256];
  ssize_t n = 0;
  while ((n = ::read(ends[0], chunk, sizeof chunk)) > 0)
    received.append(chunk, static_cast<std::size_t>(n));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << listPath;
  return received;
}

TEST(MuxListWriterPosix, StandardOutputLeadingToAPipeGetsTheSixLines) {
  for (const char* path : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
    if (!std::filesystem::exists(path))
      continue;
    EXPECT_EQ(WrittenIntoAPipe(path), kExampleBytes) << path;
  }
}

// Replacing as root hands the new file to the old one's owner before its mode is set:
// the other way round the system would clear the set-ID bits.
TEST(MuxListWriterPosix, KeepsSetIdBitsOwnerAndGroupOfAnotherUsersFile) {
  const passwd* nobody = AnotherUserForRoot();
  if (nobody == nullptr)
    GTEST_SKIP() << "needs root and the user nobody, to act for another user";
  TestFolder folder;
  const std::string list = folder / "list.mux";
  WriteBytes(list, kOldList);
  ASSERT_EQ(::chown(list.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  ASSERT_EQ(::chmod(list.c_str(), 06775), 0);

  WriteMuxList(list, kExamplePaths);

  struct stat info {};
  ASSERT_EQ(::stat(list.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 06775u);
  EXPECT_EQ(info.st_uid, nobody->pw_uid);
  EXPECT_EQ(info.st_gid, nobody->pw_gid);
  EXPECT_EQ(ReadBytes(list), kExampleBytes);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"list.mux"});
}

}  // namespace
}  // namespace mux
