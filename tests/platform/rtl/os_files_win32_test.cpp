// The Win32 file calls of the runtime layer, through the list writer that stands on it.
// What reads the same on every platform (bytes, line breaks, code 3, retry) is in
// tests/core/mux_list_test.cpp, which runs here too.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/mux_list.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/full_path.h"
#include "platform/rtl/os_files.h"
#include "platform/rtl/output_file.h"
#include "tests/core/test_folder.h"

namespace rtl {
namespace {

namespace fs = std::filesystem;

const mux::ChannelPaths kExample{"C:\\mix\\L.wav",  "C:\\mix\\C.wav",  "C:\\mix\\R.wav",
                                 "C:\\mix\\Ls.wav", "C:\\mix\\Rs.wav", "C:\\mix\\Lfe.wav"};
const std::string kExampleBytes =
    "C:\\mix\\L.wav\r\nC:\\mix\\C.wav\r\nC:\\mix\\R.wav\r\n"
    "C:\\mix\\Ls.wav\r\nC:\\mix\\Rs.wav\r\nC:\\mix\\Lfe.wav\r\n";
const std::string kOldList = "an older list that must survive every failed write\r\n";

using mux::testing::ReadBytes;
using mux::testing::WriteBytes;

class Win32Output : public ::testing::Test {
 protected:
  // A read-only file would keep the folder from being removed.
  void TearDown() override { ::SetFileAttributesA(list_.c_str(), FILE_ATTRIBUTE_NORMAL); }

  // The write fails with the code and text given, and leaves the folder as it was.
  void ExpectFailure(const std::string& listPath, int code, const std::string& text) {
    const std::set<std::string> before = folder_.Names();
    try {
      mux::WriteMuxList(listPath, kExample);
      ADD_FAILURE() << "no failure for " << listPath;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode(), code);
      EXPECT_EQ(e.Message(), text);
    }
    EXPECT_EQ(folder_.Names(), before);
  }

  mux::testing::TestFolder folder_;
  const std::string list_ = folder_ / "list.mux";
};

TEST_F(Win32Output, WritesTheExampleByteForByteOverALongerFile) {
  WriteBytes(list_, std::string(500, 'o'));
  mux::WriteMuxList(list_, kExample);
  EXPECT_EQ(ReadBytes(list_), kExampleBytes);
  EXPECT_EQ(fs::file_size(list_), 88u);
  EXPECT_EQ(folder_.Names(), std::set<std::string>{"list.mux"});
}

TEST_F(Win32Output, ReadOnlyFileFailsWith5AndStaysIntact) {
  WriteBytes(list_, kOldList);
  ASSERT_TRUE(::SetFileAttributesA(list_.c_str(), FILE_ATTRIBUTE_READONLY));
  const HANDLE probe =
      ::CreateFileA(list_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    ::CloseHandle(probe);
    GTEST_SKIP() << "the read-only attribute is not enforced here (Wine run as root)";
  }
  ExpectFailure(list_, 5, "Dateizugriff verweigert");
  EXPECT_EQ(ReadBytes(list_), kOldList);

  ASSERT_TRUE(::SetFileAttributesA(list_.c_str(), FILE_ATTRIBUTE_NORMAL));
  mux::WriteMuxList(list_, kExample);
  EXPECT_EQ(ReadBytes(list_), kExampleBytes);
}

TEST_F(Win32Output, FileHeldWithoutWriteSharingFailsWith32AndARetrySucceeds) {
  WriteBytes(list_, kOldList);
  const HANDLE other = ::CreateFileA(list_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  ExpectFailure(list_, 32, "E/A-Fehler 32");
  ::CloseHandle(other);
  EXPECT_EQ(ReadBytes(list_), kOldList);

  mux::WriteMuxList(list_, kExample);
  EXPECT_EQ(ReadBytes(list_), kExampleBytes);
}

TEST_F(Win32Output, ListPathWithALineBreakOrNulFailsWith123) {
  ExpectFailure(list_ + "\r.mux", 123, "E/A-Fehler 123");
  ExpectFailure(folder_ / "a\nb.mux", 123, "E/A-Fehler 123");
  // Cut at the NUL, the path would name list.mux.
  ExpectFailure(list_ + std::string("\0.old", 5), 123, "E/A-Fehler 123");
}

TEST_F(Win32Output, FolderAsTargetFailsWith5) {
  fs::create_directory(folder_.Path() / "sub");
  ExpectFailure(folder_ / "sub", 5, "Dateizugriff verweigert");
}

TEST_F(Win32Output, HoldsTheListAgainstASecondWriterUntilCommitted) {
  WriteBytes(list_, kOldList);
  OutputFile first;
  ASSERT_EQ(first.Open(list_), 0);
  EXPECT_EQ(first.Kind(), OutputKind::DiskFile);
  ASSERT_EQ(first.Write("new\r\n", 5), 0);

  OutputFile second;
  EXPECT_EQ(second.Open(list_), 32);
  EXPECT_EQ(ReadBytes(list_), kOldList);  // readers still see the old list meanwhile

  ASSERT_EQ(first.Commit(), 0);
  first.Release();
  EXPECT_EQ(ReadBytes(list_), "new\r\n");
  EXPECT_EQ(folder_.Names(), std::set<std::string>{"list.mux"});
}

TEST_F(Win32Output, AReaderWithoutDeleteSharingDoesNotBlockTheWrite) {
  WriteBytes(list_, std::string(500, 'o'));
  // Such a reader keeps the list from being replaced, but not from being written.
  const HANDLE reader =
      ::CreateFileA(list_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  mux::WriteMuxList(list_, kExample);

  std::string seen(1000, '\0');
  DWORD size = 0;
  EXPECT_TRUE(::ReadFile(reader, seen.data(), static_cast<DWORD>(seen.size()), &size, nullptr));
  seen.resize(size);
  ::CloseHandle(reader);
  EXPECT_EQ(seen, kExampleBytes);
  EXPECT_EQ(ReadBytes(list_), kExampleBytes);
  EXPECT_EQ(folder_.Names(), std::set<std::string>{"list.mux"});
}

// A list path of exactly the longest length whose file name is shorter than a temporary
// file's name: the temporary file would not fit beside it, so the list itself is written.
TEST_F(Win32Output, ListPathAtTheLengthLimitIsWrittenWhetherNewOrExisting) {
  const std::string name = "list.mux";
  std::string folder = folder_.Path().string();
  const std::size_t folderLength = kMaxPathLength - 1 - name.size();
  while (folderLength - folder.size() > 60)
    folder += "\\" + std::string(50, 'd');
  folder += "\\" + std::string(folderLength - folder.size() - 1, 'e');
  fs::create_directories(folder);
  const std::string list = folder + "\\" + name;
  ASSERT_EQ(list.size(), kMaxPathLength);
  const std::string temporary = folder + "\\~mux00000000.tmp";
  ASSERT_EQ(::CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
            INVALID_HANDLE_VALUE);

  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "existing list" : "new list");
    if (existing)
      WriteBytes(list, std::string(500, 'o'));
    mux::WriteMuxList(list, kExample);
    EXPECT_EQ(ReadBytes(list), kExampleBytes);
    EXPECT_EQ(mux::testing::NamesIn(folder), std::set<std::string>{name});
    fs::remove(list);
  }

  // A new list that is never committed does not stay behind.
  {
    OutputFile output;
    ASSERT_EQ(output.Open(list), 0);
    ASSERT_EQ(output.Write("half", 4), 0);
  }
  EXPECT_EQ(mux::testing::NamesIn(folder), std::set<std::string>{});
}

TEST_F(Win32Output, ReleaseWithoutCommitKeepsTheOldFileAndRemovesTheTemporary) {
  WriteBytes(list_, kOldList);
  {
    OutputFile output;
    ASSERT_EQ(output.Open(list_), 0);
    ASSERT_EQ(output.Write("half", 4), 0);
  }
  EXPECT_EQ(ReadBytes(list_), kOldList);
  EXPECT_EQ(folder_.Names(), std::set<std::string>{"list.mux"});
}

bool RunningUnderWine() {
  const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The access rules of a file, as text.
std::string AccessRulesOf(const std::string& path) {
  DWORD size = 0;
  ::GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
  std::string descriptor(size, '\0');
  char* text = nullptr;
  if (!::GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size,
                          &size) ||
      !::ConvertSecurityDescriptorToStringSecurityDescriptorA(
          descriptor.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
    return "(unreadable)";
  std::string rules(text);
  ::LocalFree(text);
  return rules;
}

// Replacing the list takes over the old file's attributes and access rules, as the system's
// replace does.
TEST_F(Win32Output, AReplacedListKeepsItsAttributesAndAccessRules) {
  if (RunningUnderWine())
    GTEST_SKIP() << "Wine's ReplaceFile does not keep the replaced file's attributes";
  WriteBytes(list_, kOldList);
  ASSERT_TRUE(::SetFileAttributesA(list_.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  // Everything for the administrators, reading for everyone, and no rule from the folder.
  PSECURITY_DESCRIPTOR own = nullptr;
  ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorA(
      "D:P(A;;FA;;;BA)(A;;FR;;;WD)", SDDL_REVISION_1, &own, nullptr));
  ASSERT_TRUE(::SetFileSecurityA(list_.c_str(), DACL_SECURITY_INFORMATION, own));
  ::LocalFree(own);
  const std::string rules = AccessRulesOf(list_);
  ASSERT_NE(rules, "(unreadable)");

  mux::WriteMuxList(list_, kExample);

  EXPECT_EQ(ReadBytes(list_), kExampleBytes);
  EXPECT_EQ(::GetFileAttributesA(list_.c_str()),
            DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE});
  EXPECT_EQ(AccessRulesOf(list_), rules);
  EXPECT_EQ(folder_.Names(), std::set<std::string>{"list.mux"});
}

bool IsReparsePoint(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Replacing would cut off the other name, or turn the link into a plain file.
TEST_F(Win32Output, HardLinkedListIsWrittenInPlaceUnderEveryName) {
  WriteBytes(list_, std::string(500, 'o'));
  const std::string partner = folder_ / "partner.mux";
  if (!::CreateHardLinkA(partner.c_str(), list_.c_str(), nullptr))
    GTEST_SKIP() << "no hard links here";
  mux::WriteMuxList(list_, kExample);
  EXPECT_EQ(ReadBytes(list_), kExampleBytes);
  EXPECT_EQ(ReadBytes(partner), kExampleBytes);
  EXPECT_EQ(folder_.Names(), (std::set<std::string>{"list.mux", "partner.mux"}));
}

TEST_F(Win32Output, SymbolicLinkStaysALinkToTheWrittenList) {
  fs::create_directory(folder_.Path() / "real");
  const std::string real = folder_ / "real\\list.mux";
  WriteBytes(real, std::string(500, 'o'));
  // Wine reports success without making the link.
  if (!::CreateSymbolicLinkA(list_.c_str(), real.c_str(), 0) || !IsReparsePoint(list_))
    GTEST_SKIP() << "no symbolic links here";
  mux::WriteMuxList(list_, kExample);
  EXPECT_EQ(ReadBytes(real), kExampleBytes);
  EXPECT_TRUE(IsReparsePoint(list_));
  EXPECT_EQ(folder_.Names(), (std::set<std::string>{"list.mux", "real"}));
}

// A crash closes every handle of the process: that alone must remove a temporary file that
// has not been kept yet.
TEST_F(Win32Output, ATemporaryFileGoesWithItsHandleUntilItIsKept) {
  OsFiles& os = SystemFiles();
  const Place list{kNoFile, list_};
  for (const bool kept : {false, true}) {
    Temporary temporary;
    ASSERT_EQ(os.CreateTemporary(list, 0, temporary), 0);
    const std::string name = fs::path(temporary.name).filename().string();
    EXPECT_EQ(name.rfind("~mux", 0), 0u) << name;
    EXPECT_EQ(fs::path(name).extension(), ".tmp") << name;
    ASSERT_EQ(os.Write(temporary.id, "half"), 0);
    if (kept) {
      ASSERT_EQ(os.Name(temporary, list), 0);
    }
    ASSERT_EQ(os.Close(temporary.id), 0);
    EXPECT_EQ(fs::exists(temporary.name), kept);
    if (kept) {
      EXPECT_EQ(ReadBytes(temporary.name), "half");
    }
    fs::remove(temporary.name);
  }
}

TEST_F(Win32Output, WritesACharacterDeviceDirectly) {
  OutputFile output;
  ASSERT_EQ(output.Open("NUL"), 0);
  EXPECT_EQ(output.Kind(), OutputKind::CharDevice);
  output.Release();
  mux::WriteMuxList("NUL", kExample);
  EXPECT_EQ(folder_.Names(), std::set<std::string>{});
}

TEST_F(Win32Output, WritesAPipeDirectly) {
  const std::string name = "\\\\.\\pipe\\mux-test-" + std::to_string(::GetCurrentProcessId());
  const HANDLE server = ::CreateNamedPipeA(name.c_str(), PIPE_ACCESS_INBOUND,
                                           PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  {
    OutputFile output;
    ASSERT_EQ(output.Open(name), 0);
    EXPECT_EQ(output.Kind(), OutputKind::Pipe);
    ASSERT_EQ(output.Write(kExampleBytes.data(), kExampleBytes.size()), 0);
    ASSERT_EQ(output.Commit(), 0);
  }
  // The writer has closed its end: read until the pipe reports that.
  std::string received;
  char chunk[256];
  DWORD size = 0;
  while (::ReadFile(server, chunk, sizeof chunk, &size, nullptr))
    received.append(chunk, size);
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
  EXPECT_EQ(received, kExampleBytes);
  ::CloseHandle(server);
}

}  // namespace
}  // namespace rtl
