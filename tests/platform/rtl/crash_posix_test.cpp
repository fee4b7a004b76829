// What a crash of the writer at each of its file calls leaves behind, on the real system:
// the writer runs in a child that is killed just before its n-th call, for every n; also
// after a write in place that stopped short.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <utility>

#include "platform/rtl/io_error_text.h"
#include "platform/rtl/os_files_posix.h"
#include "tests/core/test_folder.h"
#include "tests/platform/rtl/write_scenes.h"
#include "tests/platform/rtl/write_text.h"

namespace rtl {
namespace {

namespace fs = std::filesystem;

using testing::Scene;

// A write in place that stops halfway with a full disk, before the crash.
enum class Fault { None, ShortWriteInPlace };

// The system's calls, with the process killed just before the n-th one.
class CrashingFiles final : public OsFiles {
 public:
  CrashingFiles(int crashAt, Scene scene, Fault fault)
      : system_(scene != Scene::NamedTemporary),
        crashAt_(crashAt),
        withoutTemporaries_(scene == Scene::NewFileWithoutTemporary),
        shortWrite_(fault == Fault::ShortWriteInPlace) {}

  int Resolve(const std::string& p, Place& x) override { return Step(), system_.Resolve(p, x); }
  int Inspect(const Place& p, FileFacts& x) override { return Step(), system_.Inspect(p, x); }
  int OpenExisting(const Place& p, FileId& id) override {
    return Step(), system_.OpenExisting(p, id);
  }
  int CreateNew(const Place& p, FileId& id) override { return Step(), system_.CreateNew(p, id); }
  int Facts(FileId id, FileFacts& x) override { return Step(), system_.Facts(id, x); }
  int Lock(FileId id) override { return Step(), system_.Lock(id); }
  int CreateTemporary(const Place& t, unsigned m, Temporary& x) override {
    Step();
    return withoutTemporaries_ ? kRefused : system_.CreateTemporary(t, m, x);
  }
  int Name(Temporary& x, const Place& t) override { return Step(), system_.Name(x, t); }
  int SetOwner(FileId id, unsigned o, unsigned g) override {
    return Step(), system_.SetOwner(id, o, g);
  }
  int SetMode(FileId id, unsigned m) override { return Step(), system_.SetMode(id, m); }
  int Write(FileId id, std::string_view d) override { return Step(), system_.Write(id, d); }
  int WriteAt(FileId id, std::uint64_t o, std::string_view d) override {
    Step();
    if (!std::exchange(shortWrite_, false))
      return system_.WriteAt(id, o, d);
    system_.WriteAt(id, o, d.substr(0, d.size() / 2));
    return kDiskFull;
  }
  int ReadAt(FileId id, std::uint64_t o, std::size_t s, std::string& d) override {
    return Step(), system_.ReadAt(id, o, s, d);
  }
  int Allocate(FileId id, std::uint64_t s) override { return Step(), system_.Allocate(id, s); }
  int SetLength(FileId id, std::uint64_t s) override { return Step(), system_.SetLength(id, s); }
  int Flush(FileId id) override { return Step(), system_.Flush(id); }
  int Close(FileId id) override { return Step(), system_.Close(id); }
  int Replace(const std::string& t, const Place& p, FileId& e) override {
    return Step(), system_.Replace(t, p, e);
  }
  int Remove(const Place& p) override { return Step(), system_.Remove(p); }

 private:
  void Step() {
    if (++calls_ == crashAt_)
      ::kill(::getpid(), SIGKILL);
  }

  PosixFiles system_;
  int crashAt_;
  bool withoutTemporaries_;  // as in a folder that takes no temporary file
  bool shortWrite_;          // the first write in place stops short
  int calls_ = 0;
};

const std::string& kNew = testing::kThreeLines;
// Longer than the new list, and shorter.
const std::string kLongOld = std::string(300, 'o');
const std::string kShortOld = "/old/one.wav\r\n";

// Writes kNew in a child killed before its n-th call; true when the child was killed.
// Without a short write the child that lives succeeds, else it fails with a full disk.
bool CrashedWriting(const fs::path& list, int crashAt, Scene scene, Fault fault) {
  const pid_t child = ::fork();
  if (child == 0) {
    CrashingFiles files(crashAt, scene, fault);
    const int expected = fault == Fault::ShortWriteInPlace ? kDiskFull : 0;
    ::_exit(testing::WriteText(files, list.string(), kNew) == expected ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) {
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  return WIFSIGNALED(status);
}

struct Measured {
  int crashes = 0;
  int leftovers = 0;    // crashes that left a temporary file
  int mixed = 0;        // crashes that left the new content with the old tail
  int started = 0;      // crashes that left the new content's start over the old content
  int empty = 0;        // crashes that left an empty list where there was none
  int interrupted = 0;  // crashes that left anything else
};

bool IsNew(Scene scene) {
  return scene == Scene::NewFile || scene == Scene::NewFileWithoutTemporary;
}

// The list before the write.
std::string OldOf(Scene scene) {
  if (IsNew(scene))
    return "(none)";
  return scene == Scene::InPlaceGrowing ? kShortOld : kLongOld;
}

// Nothing removes a temporary file that a crash left, and the next write does not depend on
// it.
void ExpectTheNextWriteToLeaveTheLeftover(const fs::path& list, const std::string& leftover,
                                          Scene scene) {
  const fs::path kept = list.parent_path() / leftover;
  const std::string bytes = mux::testing::ReadBytes(kept);
  PosixFiles files(scene != Scene::NamedTemporary);
  EXPECT_EQ(testing::WriteText(files, list.string(), kNew), 0);
  EXPECT_EQ(mux::testing::ReadBytes(list), kNew);
  EXPECT_TRUE(fs::exists(kept)) << leftover;
  EXPECT_EQ(mux::testing::ReadBytes(kept), bytes) << leftover;
}

// The first `size` bytes of kNew written over the old content, for some size.
bool IsTheNewStartOver(const std::string& old, const std::string& content) {
  for (std::size_t size = 1; size < kNew.size(); ++size) {
    if (content == kNew.substr(0, size) + (size < old.size() ? old.substr(size) : ""))
      return true;
  }
  return false;
}

Measured Measure(Scene scene, Fault fault = Fault::None) {
  Measured measured;
  for (int crashAt = 1;; ++crashAt) {
    const mux::testing::TestFolder folder;
    const fs::path list = folder / "list.mux";
    std::set<std::string> names{"list.mux"};
    const std::string before = OldOf(scene);
    if (!IsNew(scene))
      std::ofstream(list, std::ios::binary) << before;
    if (scene == Scene::InPlaceShrinking || scene == Scene::InPlaceGrowing) {
      fs::create_hard_link(list, folder / "partner.mux");
      names.insert("partner.mux");
    }
    const bool crashed = CrashedWriting(list, crashAt, scene, fault);
    const std::string content = fs::exists(list) ? mux::testing::ReadBytes(list) : "(none)";
    const std::set<std::string> left = folder.Names();
    if (!crashed) {
      EXPECT_EQ(content, fault == Fault::ShortWriteInPlace ? before : kNew);
      break;
    }
    ++measured.crashes;
    std::set<std::string> extra;
    for (const std::string& name : left) {
      if (names.count(name) == 0)
        extra.insert(name);
    }
    if (!extra.empty()) {
      ++measured.leftovers;
      EXPECT_EQ(extra.size(), 1u);
      EXPECT_EQ(extra.begin()->rfind(".vessiro-mux-", 0), 0u) << *extra.begin();
    }
    if (!extra.empty())
      ExpectTheNextWriteToLeaveTheLeftover(list, *extra.begin(), scene);
    if (before.size() > kNew.size() && content == kNew + before.substr(kNew.size()))
      ++measured.mixed;
    else if (IsNew(scene) && content.empty())
      ++measured.empty;
    else if (!IsNew(scene) && content != before && IsTheNewStartOver(before, content))
      ++measured.started;
    else if (content != before && content != kNew)
      ++measured.interrupted;
  }
  return measured;
}

void Report(const char* scene, const Measured& m) {
  std::cout << scene << ": " << m.crashes << " crash points, " << m.leftovers
            << " leave a temporary file, " << m.mixed
            << " leave the new content with the old tail, " << m.started
            << " leave the new content's start over the old, " << m.empty
            << " leave an empty list, " << m.interrupted << " leave anything else\n";
}

// Each row of list-file.md's crash table: how many points a crash can hit, and what a crash
// at any of them can leave.

TEST(CrashPosix, ReplacingLeavesTheOldOrTheNewFileAndATemporaryOnlyBetweenNameAndRename) {
  const Measured m = Measure(Scene::Replace);
  Report("replace", m);
  EXPECT_EQ(m.crashes, 15);
  // Killed after the name is given, before the temporary is closed or renamed.
  EXPECT_EQ(m.leftovers, 2);
  EXPECT_EQ(m.mixed + m.started + m.empty + m.interrupted, 0);
}

TEST(CrashPosix, ANamedTemporaryCanBeLeftFromItsCreationToTheRename) {
  const Measured m = Measure(Scene::NamedTemporary);
  Report("replace, named temporary", m);
  EXPECT_EQ(m.crashes, 15);
  EXPECT_EQ(m.leftovers, 7);
  EXPECT_EQ(m.mixed + m.started + m.empty + m.interrupted, 0);
}

// Only between the write and the cut, and only over a longer old list.
TEST(CrashPosix, WritingInPlaceCanLeaveTheNewContentWithTheOldTail) {
  const Measured shrinking = Measure(Scene::InPlaceShrinking);
  Report("in place, shorter new list", shrinking);
  EXPECT_EQ(shrinking.crashes, 14);
  EXPECT_EQ(shrinking.mixed, 2);
  EXPECT_EQ(shrinking.leftovers + shrinking.started + shrinking.interrupted, 0);

  const Measured growing = Measure(Scene::InPlaceGrowing);
  Report("in place, longer new list", growing);
  EXPECT_EQ(growing.crashes, 12);
  EXPECT_EQ(growing.leftovers + growing.mixed + growing.started + growing.interrupted, 0);
}

// Until the old bytes are back; a lengthened file is cut back first, so that no crash finds
// the old list followed by the new one's tail.
TEST(CrashPosix, AfterAShortWriteInPlaceACrashCanLeaveTheNewContentsStartOverTheOld) {
  const Measured shrinking = Measure(Scene::InPlaceShrinking, Fault::ShortWriteInPlace);
  Report("in place, shorter new list, short write", shrinking);
  EXPECT_EQ(shrinking.crashes, 13);
  // After the short write, before the old bytes are written back.
  EXPECT_EQ(shrinking.started, 1);
  EXPECT_EQ(shrinking.leftovers + shrinking.mixed + shrinking.interrupted, 0);

  const Measured growing = Measure(Scene::InPlaceGrowing, Fault::ShortWriteInPlace);
  Report("in place, longer new list, short write", growing);
  EXPECT_EQ(growing.crashes, 14);
  // After the short write, and after the cut back to the old length.
  EXPECT_EQ(growing.started, 2);
  EXPECT_EQ(growing.leftovers + growing.mixed + growing.interrupted, 0);
}

TEST(CrashPosix, ANewFileAppearsOnlyComplete) {
  const Measured m = Measure(Scene::NewFile);
  Report("new file", m);
  EXPECT_EQ(m.crashes, 9);
  EXPECT_EQ(m.leftovers, 2);
  EXPECT_EQ(m.mixed + m.started + m.empty + m.interrupted, 0);
}

// Made directly, in one go once the list is complete: empty only before its one write.
TEST(CrashPosix, ANewFileWithoutATemporaryCanOnlyBeLeftEmptyJustAfterItsCreation) {
  const Measured m = Measure(Scene::NewFileWithoutTemporary);
  Report("new file without a temporary", m);
  EXPECT_EQ(m.crashes, 8);
  EXPECT_EQ(m.empty, 1);
  EXPECT_EQ(m.leftovers + m.mixed + m.interrupted, 0);
}

}  // namespace
}  // namespace rtl
