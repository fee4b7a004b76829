// The output policy against a scripted fake of the file calls: every step's failure, and
// what a success keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/rtl/exception.h"
#include "platform/rtl/text_file.h"
#include "tests/platform/rtl/fake_files.h"
#include "tests/platform/rtl/write_scenes.h"

namespace rtl::testing {
namespace {

const std::string kFolder = "/d";
const std::string kList = "/d/list.mux";
const std::string kPartner = "/d/other.mux";

// Six lines of 100 bytes: the 128-byte buffer hands them over in five writes.
const std::vector<std::string> kLines(6, std::string(98, 'n'));
const std::string kNewContent = [] {
  std::string content;
  for (const std::string& line : kLines)
    content += line + "\r\n";
  return content;
}();
// Old lists longer and shorter than the new one.
const std::string kLongOld(1000, 'o');
const std::string kShortOld = "/old/one.wav\r\n";

// Writes the lines as the list writer does; gives the code raised, or 0.
int WriteLines(FakeFiles& os, const std::string& path) {
  TTextFile file(path, os);
  try {
    file.Rewrite();
    file.CheckIO();
    for (const std::string& line : kLines) {
      file.WriteLn(line);
      file.CheckIO();
    }
    file.Close();
    file.CheckIO();
  } catch (const EInOutError& error) {
    return error.ErrorCode();
  }
  return 0;
}

// Every name of the folder with its bytes, mode, owner, group and the names it shares.
std::string Snapshot(FakeFiles& os) {
  std::string shot;
  const std::vector<std::string> names = os.NamesIn(kFolder);
  for (const std::string& name : names) {
    const auto inode = os.FileAt(kFolder + "/" + name);
    shot += name + " [" + inode->bytes + "] mode " + std::to_string(inode->mode) + " owner " +
            std::to_string(inode->owner) + ":" + std::to_string(inode->group) + " also";
    for (const std::string& other : names) {
      if (other != name && os.FileAt(kFolder + "/" + other) == inode)
        shot += " " + other;
    }
    shot += "\n";
  }
  return shot;
}

std::size_t IndexOf(const std::vector<Call>& calls, Call call) {
  return static_cast<std::size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
}

// ---- Each step's failure leaves everything as it was

const char* NameOf(Scene scene) {
  switch (scene) {
    case Scene::Replace:
      return "Replace";
    case Scene::NamedTemporary:
      return "NamedTemporary";
    case Scene::InPlaceShrinking:
      return "InPlaceShrinking";
    case Scene::InPlaceGrowing:
      return "InPlaceGrowing";
    case Scene::NewFile:
      return "NewFile";
    case Scene::NewFileWithoutTemporary:
      return "NewFileWithoutTemporary";
  }
  return "";
}

// Root replaces a set-ID file of another user; a hard-linked file is written in place,
// over a longer or a shorter old content; a new file is made, with a temporary file or, in a
// folder that takes none, directly.
void Prepare(FakeFiles& os, Scene scene) {
  os.effectiveUser = 0;
  switch (scene) {
    case Scene::NamedTemporary:
      os.unnamedTemporaries = false;
      [[fallthrough]];
    case Scene::Replace: {
      const auto old = os.AddFile(kList, kShortOld, 06775);
      old->owner = 1000;
      old->group = 100;
      break;
    }
    case Scene::InPlaceShrinking:
      os.AddHardLink(kPartner, os.AddFile(kList, kLongOld, 0664));
      break;
    case Scene::InPlaceGrowing:
      os.AddHardLink(kPartner, os.AddFile(kList, kShortOld, 0664));
      break;
    case Scene::NewFile:
      break;
    case Scene::NewFileWithoutTemporary:
      os.RefuseNewFilesIn(kFolder);
      break;
  }
}

struct FailureRow {
  Scene scene;
  Call call;
  int occurrence;
  int code;
};

void PrintTo(const FailureRow& row, std::ostream* out) {
  *out << NameOf(row.scene) << ", call " << testing::NameOf(row.call) << " #" << row.occurrence
       << " fails with " << row.code;
}

std::string RowName(const ::testing::TestParamInfo<FailureRow>& info) {
  return std::string(NameOf(info.param.scene)) + "_" + testing::NameOf(info.param.call) +
         std::to_string(info.param.occurrence);
}

class OutputFileFailure : public ::testing::TestWithParam<FailureRow> {};

TEST_P(OutputFileFailure, ReportsTheCodeAndLeavesTheFolderAsItWas) {
  const FailureRow& row = GetParam();
  FakeFiles os;
  Prepare(os, row.scene);
  const std::string before = Snapshot(os);
  os.FailOn(row.call, row.occurrence, row.code);

  EXPECT_EQ(WriteLines(os, kList), row.code);

  EXPECT_EQ(Snapshot(os), before);
  EXPECT_EQ(os.OpenFiles(), 0);
  if (const auto old = os.FileAt(kList)) {
    EXPECT_EQ(old->flushed, old->bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, OutputFileFailure,
    ::testing::Values(FailureRow{Scene::Replace, Call::Resolve, 1, 3},
                      FailureRow{Scene::Replace, Call::OpenExisting, 1, 5},
                      FailureRow{Scene::Replace, Call::Lock, 1, 32},
                      FailureRow{Scene::Replace, Call::CreateTemporary, 1, 112},
                      // An I/O error is a failure, not a reason to write in place.
                      FailureRow{Scene::Replace, Call::SetOwner, 1, 1117},
                      FailureRow{Scene::Replace, Call::SetMode, 1, 31},
                      FailureRow{Scene::Replace, Call::Write, 1, 112},
                      FailureRow{Scene::Replace, Call::Write, 4, 112},
                      FailureRow{Scene::Replace, Call::Flush, 1, 1117},
                      FailureRow{Scene::Replace, Call::Name, 1, 5},
                      FailureRow{Scene::Replace, Call::Close, 1, 1117},
                      FailureRow{Scene::Replace, Call::Replace, 1, 5},
                      FailureRow{Scene::NamedTemporary, Call::Write, 4, 112},
                      FailureRow{Scene::NamedTemporary, Call::Flush, 1, 1117},
                      FailureRow{Scene::NamedTemporary, Call::Close, 1, 1117},
                      FailureRow{Scene::NamedTemporary, Call::Replace, 1, 5},
                      FailureRow{Scene::InPlaceShrinking, Call::OpenExisting, 1, 32},
                      FailureRow{Scene::InPlaceShrinking, Call::ReadAt, 1, 1117},
                      FailureRow{Scene::InPlaceShrinking, Call::Allocate, 1, 112},
                      FailureRow{Scene::InPlaceShrinking, Call::WriteAt, 1, 112},
                      FailureRow{Scene::InPlaceShrinking, Call::Flush, 1, 1117},
                      FailureRow{Scene::InPlaceShrinking, Call::SetLength, 1, 5},
                      FailureRow{Scene::InPlaceGrowing, Call::Allocate, 1, 112},
                      FailureRow{Scene::InPlaceGrowing, Call::WriteAt, 1, 112},
                      FailureRow{Scene::InPlaceGrowing, Call::Flush, 1, 1117},
                      FailureRow{Scene::NewFile, Call::CreateTemporary, 1, 5},
                      FailureRow{Scene::NewFile, Call::Write, 4, 112},
                      FailureRow{Scene::NewFile, Call::Flush, 1, 1117},
                      FailureRow{Scene::NewFile, Call::Name, 1, 5},
                      FailureRow{Scene::NewFile, Call::Replace, 1, 5},
                      FailureRow{Scene::NewFileWithoutTemporary, Call::CreateNew, 1, 5},
                      FailureRow{Scene::NewFileWithoutTemporary, Call::Write, 1, 112},
                      FailureRow{Scene::NewFileWithoutTemporary, Call::Flush, 1, 1117},
                      FailureRow{Scene::NewFileWithoutTemporary, Call::Close, 1, 1117}),
    RowName);

// ---- Writing in place holds its locks before it changes anything

// A way into writing in place, and which lock is taken on the file that is then written.
struct InPlaceRoute {
  const char* name;
  void (*prepare)(FakeFiles& os);
  int lock;
};

void PrintTo(const InPlaceRoute& route, std::ostream* out) {
  *out << route.name;
}

// The calls from the last opening of a file before the first write in place, to that write.
std::string FromTheOpenToTheFirstWrite(const std::vector<Call>& calls) {
  std::string part;
  for (const Call call : calls) {
    if (call == Call::OpenExisting)
      part.clear();
    part += std::string(part.empty() ? "" : " ") + testing::NameOf(call);
    if (call == Call::WriteAt)
      break;
  }
  return part;
}

// Locked right after the open: the bytes saved for writing back are read under the lock too.
class OutputFileInPlaceLock : public ::testing::TestWithParam<InPlaceRoute> {};

TEST_P(OutputFileInPlaceLock, IsTakenRightAfterTheOpenAndAFailureLeavesTheOldList) {
  {
    FakeFiles os;
    GetParam().prepare(os);
    ASSERT_EQ(WriteLines(os, kList), 0);
    const std::string part = FromTheOpenToTheFirstWrite(os.Calls());
    EXPECT_EQ(part.rfind("OpenExisting Lock ", 0), 0u) << part;
    EXPECT_EQ(part.substr(part.rfind(' ') + 1), "WriteAt") << part;
  }
  FakeFiles os;
  GetParam().prepare(os);
  const std::string before = Snapshot(os);
  os.FailOn(Call::Lock, GetParam().lock, 32);
  EXPECT_EQ(WriteLines(os, kList), 32);
  EXPECT_EQ(Snapshot(os), before);
  EXPECT_EQ(os.OpenFiles(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, OutputFileInPlaceLock,
    ::testing::Values(
        InPlaceRoute{"HardLinked", [](FakeFiles& os) { Prepare(os, Scene::InPlaceShrinking); }, 1},
        InPlaceRoute{"AnotherOwnersFile",
                     [](FakeFiles& os) { os.AddFile(kList, kLongOld, 0666)->owner = 2000; }, 1},
        InPlaceRoute{"FolderThatTakesNoNewFile",
                     [](FakeFiles& os) {
                       os.RefuseNewFilesIn(kFolder);
                       os.AddFile(kList, kShortOld);
                     },
                     1},
        // As on Windows, which lets go of the file to replace it: opened and locked again.
        InPlaceRoute{"RefusedReplace",
                     [](FakeFiles& os) {
                       Prepare(os, Scene::Replace);
                       os.replaceLetsGoOfTheFile = true;
                       os.FailOn(Call::Replace, 1, kRefused);
                     },
                     2}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- A failure while the saved bytes are put back

struct Failure {
  Call call;
  int occurrence;
  int code;
};

// The write in place fails, and then a call that puts the old list back fails as well.
struct DoubleFault {
  Scene scene;
  Failure first;
  Failure second;
  std::string left;  // what the file holds then
};

void PrintTo(const DoubleFault& row, std::ostream* out) {
  *out << NameOf(row.scene) << ", " << testing::NameOf(row.first.call) << " #"
       << row.first.occurrence << " then " << testing::NameOf(row.second.call) << " #"
       << row.second.occurrence;
}

std::string DoubleFaultName(const ::testing::TestParamInfo<DoubleFault>& info) {
  const DoubleFault& row = info.param;
  return std::string(NameOf(row.scene)) + "_" + testing::NameOf(row.first.call) +
         std::to_string(row.first.occurrence) + "_" + testing::NameOf(row.second.call) +
         std::to_string(row.second.occurrence);
}

// The old list is no longer whole: the second failure is the one reported. The file holds
// the new list's start over the old one, or old bytes put back over that, but never the old
// list followed by the new one's tail. A failing WriteAt writes half its bytes.
class OutputFileWriteBack : public ::testing::TestWithParam<DoubleFault> {};

TEST_P(OutputFileWriteBack, ReportsTheWriteBacksOwnFailureAndLeavesNoStrayTail) {
  const DoubleFault& row = GetParam();
  FakeFiles os;
  Prepare(os, row.scene);
  os.FailOn(row.first.call, row.first.occurrence, row.first.code);
  os.FailOn(row.second.call, row.second.occurrence, row.second.code);
  EXPECT_EQ(WriteLines(os, kList), row.second.code);
  EXPECT_EQ(os.FileAt(kList)->bytes, row.left);
  EXPECT_EQ(os.OpenFiles(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, OutputFileWriteBack,
    ::testing::Values(
        // Half the new list, then half the saved bytes, over the same 300 bytes.
        DoubleFault{
            Scene::InPlaceShrinking, {Call::WriteAt, 1, 112}, {Call::WriteAt, 2, 1117}, kLongOld},
        DoubleFault{
            Scene::InPlaceShrinking, {Call::WriteAt, 1, 112}, {Call::Flush, 1, 1117}, kLongOld},
        // The cut to the new length fails; half the saved bytes go back over the new list.
        DoubleFault{Scene::InPlaceShrinking,
                    {Call::SetLength, 1, 5},
                    {Call::WriteAt, 2, 1117},
                    std::string(300, 'o') + kNewContent.substr(300) + std::string(400, 'o')},
        // The write stops halfway, past the old length; the cut back fails.
        DoubleFault{Scene::InPlaceGrowing,
                    {Call::WriteAt, 1, 112},
                    {Call::SetLength, 1, 1117},
                    kNewContent.substr(0, 300)},
        // The flush fails, then the cut back to the old length: the new list stays whole.
        DoubleFault{
            Scene::InPlaceGrowing, {Call::Flush, 1, 1117}, {Call::SetLength, 1, 5}, kNewContent},
        // Cut back to the old 14 bytes, then half of them go back.
        DoubleFault{Scene::InPlaceGrowing,
                    {Call::Flush, 1, 1117},
                    {Call::WriteAt, 2, 112},
                    kShortOld.substr(0, 7) + kNewContent.substr(7, 7)}),
    DoubleFaultName);

// ---- What a success keeps

// By root, and by the file's owner, whose every write and change of owner clears the
// set-ID bits: the mode is set after both.
TEST(OutputFileSuccess, AReplacementKeepsSetIdBitsOwnerAndGroup) {
  for (const unsigned writer : {0u, 1000u}) {
    SCOPED_TRACE(writer);
    FakeFiles os;
    Prepare(os, Scene::Replace);
    os.effectiveUser = writer;
    ASSERT_EQ(WriteLines(os, kList), 0);
    const auto written = os.FileAt(kList);
    EXPECT_EQ(written->bytes, kNewContent);
    EXPECT_EQ(written->flushed, kNewContent);
    EXPECT_EQ(written->mode, 06775u);
    EXPECT_EQ(written->owner, 1000u);
    EXPECT_EQ(written->group, 100u);
    EXPECT_EQ(os.NamesIn(kFolder), std::vector<std::string>{"list.mux"});
    // Named only once complete and on disk.
    EXPECT_LT(IndexOf(os.Calls(), Call::Flush), IndexOf(os.Calls(), Call::Name));
    EXPECT_EQ(os.OpenFiles(), 0);
  }
}

// The same file keeps its content, its names and its owner: it is written in place.
void ExpectWrittenInPlace(FakeFiles& os, const FakeFiles::InodePtr& old,
                          const std::vector<std::string>& names) {
  EXPECT_EQ(os.FileAt(kList), old);
  EXPECT_EQ(old->bytes, kNewContent);
  EXPECT_EQ(old->flushed, kNewContent);
  EXPECT_EQ(os.NamesIn(kFolder), names);
  EXPECT_EQ(os.OpenFiles(), 0);
}

TEST(OutputFileSuccess, HardLinkedFileIsWrittenInPlaceOverALongerOrShorterContent) {
  for (const Scene scene : {Scene::InPlaceShrinking, Scene::InPlaceGrowing}) {
    SCOPED_TRACE(NameOf(scene));
    FakeFiles os;
    Prepare(os, scene);
    const auto old = os.FileAt(kList);
    ASSERT_EQ(WriteLines(os, kList), 0);
    ExpectWrittenInPlace(os, old, {"list.mux", "other.mux"});
    EXPECT_EQ(os.FileAt(kPartner), old);
    EXPECT_EQ(std::count(os.Calls().begin(), os.Calls().end(), Call::CreateTemporary), 0);
  }
}

TEST(OutputFileSuccess, FileOfAnotherOwnerIsWrittenInPlace) {
  FakeFiles os;
  const auto old = os.AddFile(kList, std::string(300, 'o'), 0666);
  old->owner = 2000;
  ASSERT_EQ(WriteLines(os, kList), 0);
  ExpectWrittenInPlace(os, old, {"list.mux"});
  EXPECT_EQ(old->owner, 2000u);
}

TEST(OutputFileSuccess, FolderThatTakesNoNewFileGetsTheFileInPlaceOrCreatedDirectly) {
  FakeFiles os;
  os.RefuseNewFilesIn(kFolder);
  const auto old = os.AddFile(kList, "old", 0644);
  ASSERT_EQ(WriteLines(os, kList), 0);
  ExpectWrittenInPlace(os, old, {"list.mux"});

  ASSERT_EQ(WriteLines(os, "/d/new.mux"), 0);
  EXPECT_EQ(os.FileAt("/d/new.mux")->flushed, kNewContent);
}

TEST(OutputFileSuccess, ARefusedReplaceWritesTheFileInPlaceAndLeavesNoTemporary) {
  for (const Scene scene : {Scene::Replace, Scene::NamedTemporary}) {
    SCOPED_TRACE(NameOf(scene));
    FakeFiles os;
    Prepare(os, scene);
    const auto old = os.FileAt(kList);
    os.FailOn(Call::Replace, 1, kRefused);  // a mount point, another file system
    ASSERT_EQ(WriteLines(os, kList), 0);
    ExpectWrittenInPlace(os, old, {"list.mux"});
    EXPECT_EQ(old->mode, 06775u);
  }
}

TEST(OutputFileSuccess, ANewFileIsCreatedDirectlyWhenItsReplaceIsRefused) {
  FakeFiles os;
  os.FailOn(Call::Replace, 1, kRefused);
  ASSERT_EQ(WriteLines(os, kList), 0);
  EXPECT_EQ(os.FileAt(kList)->flushed, kNewContent);
  EXPECT_EQ(os.NamesIn(kFolder), std::vector<std::string>{"list.mux"});
}

// Once cut to the new length, the old content cannot come back: the new one, already on
// disk, stands.
TEST(OutputFileSuccess, AFailingFlushAfterTheCutKeepsTheNewContent) {
  FakeFiles os;
  Prepare(os, Scene::InPlaceShrinking);
  os.FailOn(Call::Flush, 2, 1117);
  ASSERT_EQ(WriteLines(os, kList), 0);
  EXPECT_EQ(os.FileAt(kList)->bytes, kNewContent);
  EXPECT_EQ(os.FileAt(kList)->flushed.substr(0, kNewContent.size()), kNewContent);
}

TEST(OutputFileSuccess, NulInThePathIsRefusedBeforeAnyCall) {
  FakeFiles os;
  os.AddFile(kList, "old", 0644);
  EXPECT_EQ(WriteLines(os, kList + std::string("\0x", 2)), 123);
  EXPECT_TRUE(os.Calls().empty());
  EXPECT_EQ(os.FileAt(kList)->bytes, "old");
}

TEST(OutputFileKinds, FolderIsRefusedAndADeviceWrittenLineByLine) {
  FakeFiles os;
  os.AddDirectory(kList);
  EXPECT_EQ(WriteLines(os, kList), 5);

  const auto device = os.AddFile("/dev/tty9", {}, 0666);
  device->type = FileType::CharDevice;
  ASSERT_EQ(WriteLines(os, "/dev/tty9"), 0);
  EXPECT_EQ(device->bytes, kNewContent);
  EXPECT_EQ(std::count(os.Calls().begin(), os.Calls().end(), Call::Write), 6);
  EXPECT_EQ(std::count(os.Calls().begin(), os.Calls().end(), Call::Flush), 0);
}

}  // namespace
}  // namespace rtl::testing
