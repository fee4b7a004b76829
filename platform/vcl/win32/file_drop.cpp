#include "platform/vcl/win32/file_drop.h"

// windows.h first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <string>

#include "platform/vcl/win32/native.h"
#include "platform/vcl/win32/text.h"

namespace vcl::win32 {

namespace {

// SHELL32 as an import would load the shell's libraries at every start; a drop is rare,
// so it is loaded when the first one arrives.
struct Shell {
  decltype(&DragQueryFileW) QueryFile;
  decltype(&DragQueryPoint) QueryPoint;
  decltype(&DragFinish) Finish;
};

const Shell& ShellFunctions() {
  static const Shell shell = [] {
    HMODULE library = LoadSystemLibrary(L"shell32.dll");
    return Shell{LibraryFunction<decltype(&DragQueryFileW)>(library, "DragQueryFileW"),
                 LibraryFunction<decltype(&DragQueryPoint)>(library, "DragQueryPoint"),
                 LibraryFunction<decltype(&DragFinish)>(library, "DragFinish")};
  }();
  return shell;
}

// The system allocated the drop for us; it is ours to release once read.
class DropHandle {
 public:
  DropHandle(HDROP drop, const Shell& shell) : drop_(drop), shell_(shell) {}
  ~DropHandle() { shell_.Finish(drop_); }
  DropHandle(const DropHandle&) = delete;
  DropHandle& operator=(const DropHandle&) = delete;

  std::wstring FileName(UINT index) const {
    const UINT length = shell_.QueryFile(drop_, index, nullptr, 0);
    std::wstring name(static_cast<std::size_t>(length) + 1, L'\0');
    name.resize(shell_.QueryFile(drop_, index, name.data(), length + 1));
    return name;
  }
  UINT FileCount() const { return shell_.QueryFile(drop_, 0xFFFFFFFF, nullptr, 0); }
  POINT Point() const {
    POINT point{};
    shell_.QueryPoint(drop_, &point);
    return point;
  }

 private:
  HDROP drop_;
  const Shell& shell_;
};

TDroppedFile DroppedFile(const std::wstring& name) {
  TDroppedFile file;
  file.Name = Utf8FromWide(name);
  file.Path = CodePageFromWide(name);
  return file;
}

}  // namespace

std::optional<TFileDrop> ReadDroppedFiles(HDROP drop) {
  const Shell& shell = ShellFunctions();
  if (shell.QueryFile == nullptr || shell.QueryPoint == nullptr || shell.Finish == nullptr)
    return std::nullopt;
  TFileDrop result;
  const DropHandle handle(drop, shell);
  const POINT point = handle.Point();
  result.X = point.x;
  result.Y = point.y;
  result.Encoding = CodePageName();
  for (UINT i = 0, count = handle.FileCount(); i < count; ++i)
    result.Files.push_back(DroppedFile(handle.FileName(i)));
  return result;
}

}  // namespace vcl::win32
