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
#include <optional>
#include <ostream>
#include <stdexcept>
#include <tuple>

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

// A list of one name is replaced; one of two names is written in place.
TEST_P(MuxListWriterLocked, FailsWithSharingViolationAndSucceedsOnceReleased) {
  for (const bool secondName : {false, true}) {
    SCOPED_TRACE(secondName ? "two names" : "one name");
    TestFolder folder;
    const std::string list = folder / "list.mux";
    WriteBytes(list, kOldList);
    std::set<std::string> names{"list.mux"};
    if (secondName) {
      std::filesystem::create_hard_link(list, folder / "other.mux");
      names.insert("other.mux");
    }
    LockHolder other(list, GetParam());
    ASSERT_TRUE(other.Held());

    ExpectFailure(list, 32, "E/A-Fehler 32");
    EXPECT_EQ(ReadBytes(list), kOldList);
    EXPECT_EQ(folder.Names(), names);

    other.Release();
    WriteMuxList(list, kExamplePaths);
    EXPECT_EQ(ReadBytes(list), kExampleBytes);
    if (secondName) {
      EXPECT_EQ(ReadBytes(folder / "other.mux"), kExampleBytes);
    }
  }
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

// A user of this system, by number.
struct User {
  uid_t uid;
  gid_t gid;
};

std::optional<User> UserNamed(const char* name) {
  const passwd* entry = ::getpwnam(name);
  if (entry == nullptr)
    return std::nullopt;
  return User{entry->pw_uid, entry->pw_gid};
}

// What arrives through a pipe until its writing end is closed; the reading end is closed.
std::string ReadToTheEnd(int fd) {
  std::string received;
  char chunk[256];
  ssize_t n = 0;
  while ((n = ::read(fd, chunk, sizeof chunk)) > 0)
    received.append(chunk, static_cast<std::size_t>(n));
  ::close(fd);
  return received;
}

// What the writer gave: 0 and no text when the list was written.
struct Outcome {
  int code = 0;
  std::string text;
};

// Writes the list in a child process, as this user when one is given, else as the current
// user, under the usual file-creation mask 022.
Outcome WriteAs(const std::optional<User>& user, const std::string& list) {
  int ends[2];
  if (::pipe(ends) != 0)
    throw std::runtime_error("pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    ::umask(022);
    std::string told = "0 ";
    if (user &&
        (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0)) {
      told = "-1 could not become the user";
    } else {
      try {
        WriteMuxList(list, kExamplePaths);
      } catch (const rtl::EInOutError& error) {
        told = std::to_string(error.ErrorCode()) + " " + error.Message();
      } catch (const rtl::Exception& error) {
        told = "-2 " + error.Message();
      }
    }
    [[maybe_unused]] const ssize_t ignored = ::write(ends[1], told.data(), told.size());
    ::_exit(0);
  }
  ::close(ends[1]);
  const std::string told = ReadToTheEnd(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  const std::size_t space = told.find(' ');
  if (!WIFEXITED(status) || space == std::string::npos)
    return Outcome{-3, "the writer's process ended abnormally"};
  return Outcome{std::stoi(told.substr(0, space)), told.substr(space + 1)};
}

// Writes the list as the unprivileged user "nobody" when running as root, else as the
// current user; gives the failure code, or 0 when written.
int WriteAsAnotherUser(const std::string& list) {
  const passwd* nobody = AnotherUserForRoot();
  return WriteAs(nobody ? UserNamed("nobody") : std::nullopt, list).code;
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
  const Outcome outcome = WriteAs(UserNamed("nobody"), list);
  EXPECT_EQ(outcome.code, 5);
  EXPECT_EQ(outcome.text, "Dateizugriff verweigert");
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

// A link in a folder that everyone may write to and that has the sticky bit (as /tmp) is
// followed only when it belongs to the writer or to the folder's owner: otherwise another
// user could plant it there to send the writer's list over any file the writer may write,
// whether the link is the list's last part or one of its folders. The system's own
// protection may be switched off, so the writer holds the rule itself. Every user is a real
// one: root, "nobody" and "daemon".
struct LinkPlace {
  const char* name;
  const char* link;     // in the shared folder
  const char* target;   // in the writer's own folder
  const char* list;     // the path written, in the shared folder
  const char* written;  // the file in the writer's folder that a followed link leads to
};

struct LinkOwners {
  const char* name;
  mode_t folderMode;
  const char* folderOwner;
  const char* linkOwner;
  const char* writer;
  bool followed;
};

void PrintTo(const LinkPlace& place, std::ostream* out) {
  *out << place.name;
}

void PrintTo(const LinkOwners& owners, std::ostream* out) {
  *out << owners.name;
}

const LinkPlace kLinkPlaces[] = {
    {"TheListItself", "list.mux", "kept.mux", "list.mux", "kept.mux"},
    {"AFolderOfAnExistingList", "via", "", "via/kept.mux", "kept.mux"},
    {"AFolderOfANewList", "via", "", "via/new.mux", "new.mux"},
};

const LinkOwners kLinkOwners[] = {
    {"RootsStickyFolder_LinkOfNobody_RootWrites", 01777, "root", "nobody", "root", false},
    {"RootsStickyFolder_LinkOfRoot_RootWrites", 01777, "root", "root", "root", true},
    {"NobodysStickyFolder_LinkOfNobody_RootWrites", 01777, "nobody", "nobody", "root", true},
    {"NobodysStickyFolder_LinkOfDaemon_RootWrites", 01777, "nobody", "daemon", "root", false},
    {"RootsStickyFolder_LinkOfNobody_NobodyWrites", 01777, "root", "nobody", "nobody", true},
    {"RootsStickyFolder_LinkOfDaemon_NobodyWrites", 01777, "root", "daemon", "nobody", false},
    // The rule needs both marks of a shared folder.
    {"RootsSharedFolderWithoutStickyBit_LinkOfNobody_RootWrites", 0777, "root", "nobody", "root",
     true},
    {"RootsStickyFolderOnlyRootWrites_LinkOfNobody_RootWrites", 01755, "root", "nobody", "root",
     true},
};

class MuxListWriterLinkInASharedFolder
    : public ::testing::TestWithParam<std::tuple<LinkPlace, LinkOwners>> {};

TEST_P(MuxListWriterLinkInASharedFolder, IsFollowedOnlyWhenItIsTheWritersOrTheFolderOwners) {
  const auto& [place, owners] = GetParam();
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root, to give the folder and the link to other users";
  const auto folderOwner = UserNamed(owners.folderOwner);
  const auto linkOwner = UserNamed(owners.linkOwner);
  const auto writer = UserNamed(owners.writer);
  if (!folderOwner || !linkOwner || !writer)
    GTEST_SKIP() << "needs the users root, nobody and daemon";
  TestFolder folder;
  ::chmod(folder.Path().c_str(), 0755);
  const std::string shared = folder / "shared";
  const std::string own = folder / "own";  // the writer's own folder, with its list
  std::filesystem::create_directory(shared);
  std::filesystem::create_directory(own);
  ASSERT_EQ(::chown(shared.c_str(), folderOwner->uid, folderOwner->gid), 0);
  ASSERT_EQ(::chmod(shared.c_str(), owners.folderMode), 0);
  ASSERT_EQ(::chown(own.c_str(), writer->uid, writer->gid), 0);
  ASSERT_EQ(::chmod(own.c_str(), 0755), 0);
  const std::string kept = own + "/kept.mux";
  WriteBytes(kept, kOldList);
  ASSERT_EQ(::chown(kept.c_str(), writer->uid, writer->gid), 0);
  const std::string link = shared + "/" + place.link;
  std::filesystem::create_symlink(own + "/" + place.target, link);
  ASSERT_EQ(::lchown(link.c_str(), linkOwner->uid, linkOwner->gid), 0);

  const Outcome outcome = WriteAs(writer, shared + "/" + place.list);

  if (owners.followed) {
    EXPECT_EQ(outcome.code, 0) << outcome.text;
    EXPECT_EQ(ReadBytes(own + "/" + place.written), kExampleBytes);
    EXPECT_EQ(testing::NamesIn(own), (std::set<std::string>{"kept.mux", place.written}));
  } else {
    EXPECT_EQ(outcome.code, 5);
    EXPECT_EQ(outcome.text, "Dateizugriff verweigert");
    EXPECT_EQ(ReadBytes(kept), kOldList);
    EXPECT_EQ(testing::NamesIn(own), std::set<std::string>{"kept.mux"});
  }
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(testing::NamesIn(shared), std::set<std::string>{place.link});
}

INSTANTIATE_TEST_SUITE_P(PlacesAndUsers, MuxListWriterLinkInASharedFolder,
                         ::testing::Combine(::testing::ValuesIn(kLinkPlaces),
                                            ::testing::ValuesIn(kLinkOwners)),
                         [](const auto& row) {
                           return std::string(std::get<0>(row.param).name) + "_" +
                                  std::get<1>(row.param).name;
                         });

// The temporary file's name is short and made in the opened folder, so a list path of the
// system's limit, which leaves no room for a longer name beside it, is written like any
// other.
TEST(MuxListWriterPosix, AListPathOf4095BytesIsWrittenNewAndAgain) {
  TestFolder folder;
  std::string path = folder.Path().string();
  const std::string name = "/list.mux";
  while (4095 - path.size() - name.size() - 1 > 255)
    path += "/" + std::string(200, 'd');
  path += "/" + std::string(4095 - path.size() - name.size() - 1, 'e');
  std::filesystem::create_directories(path);
  const std::string list = path + name;
  ASSERT_EQ(list.size(), 4095u);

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

// A process's open file, reached through its link in /proc, has no folder to put a
// temporary file beside it: it is written in place, also once its name is gone (the link's
// text then names no file).
TEST(MuxListWriterPosix, AnOpenFileReachedThroughProcIsWrittenInPlace) {
  TestFolder folder;
  const std::string list = folder / "list.mux";
  WriteBytes(list, std::string(300, 'o'));
  const int fd = ::open(list.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct stat before {};
  ASSERT_EQ(::fstat(fd, &before), 0);
  const std::string viaProc = "/proc/self/fd/" + std::to_string(fd);

  WriteMuxList(viaProc, kExamplePaths);
  EXPECT_EQ(ReadBytes(list), kExampleBytes);
  struct stat after {};
  ASSERT_EQ(::stat(list.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"list.mux"});

  ASSERT_EQ(::unlink(list.c_str()), 0);
  ASSERT_EQ(::pwrite(fd, kOldList.data(), kOldList.size(), 0),
            static_cast<ssize_t>(kOldList.size()));
  WriteMuxList(viaProc, kExamplePaths);
  std::string written(200, '\0');
  const ssize_t length = ::pread(fd, written.data(), written.size(), 0);
  written.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  EXPECT_EQ(written, kExampleBytes);
  EXPECT_TRUE(folder.Names().empty());
  ::close(fd);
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
  const std::string received = ReadToTheEnd(ends[0]);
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
