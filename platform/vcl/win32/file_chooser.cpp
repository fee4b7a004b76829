#include "platform/vcl/file_chooser.h"

// windows.h first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commdlg.h>
// clang-format on

#include "platform/vcl/form.h"
#include "platform/vcl/win32/code_page_text.h"
#include "platform/vcl/win32/native.h"
#include "platform/vcl/win32/win32_mapping.h"

namespace vcl {

namespace {

constexpr std::size_t kMaxPathBytes = 259;  // a 260-byte buffer with its terminator

using FileDialogFunction = BOOL(WINAPI*)(OPENFILENAMEW*);

// COMDLG32 brings the shell's libraries and the print spooler with it: loading it when a
// chooser first runs, rather than as an import, keeps them out of the program's start.
FileDialogFunction CommonDialogFunction(const char* name) {
  static const HMODULE library = win32::LoadSystemLibrary(L"comdlg32.dll");
  return win32::LibraryFunction<FileDialogFunction>(library, name);
}

// The wide common dialogs: the narrow ones put a look-alike in place of a character the
// code page lacks and hand back the name of another file. Our conversion refuses instead.
class NativeChooser : public TFileChooser {
 public:
  std::optional<std::string> Run(TForm& owner, const TFileChooserRequest& request) override {
    const std::wstring filter = win32::FilterText(request.Filter);
    const std::wstring title = win32::WideFromUtf8(request.Title);
    const std::wstring defaultExt = win32::WideFromUtf8(request.DefaultExt);
    const std::wstring initialDir = win32::WideFromCodePage(request.InitialDir);
    wchar_t name[kMaxPathBytes + 1] = {};
    const std::wstring initialName = win32::WideFromCodePage(request.FileName);
    initialName.copy(name, kMaxPathBytes);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner.Native().Handle();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name;
    dialog.nMaxFile = kMaxPathBytes + 1;
    dialog.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
    dialog.Flags = win32::OpenFileNameFlags(request.Options);
    const FileDialogFunction run = CommonDialogFunction(
        request.Kind == TFileDialogKind::Open ? "GetOpenFileNameW" : "GetSaveFileNameW");
    // Cancelled, closed, or a path too long for the buffer: no file either way; and none
    // where the system's dialog library could not be loaded.
    if (run == nullptr || !run(&dialog))
      return std::nullopt;
    return ChosenPath(name);
  }

 private:
  // A list file holds one path per line, in at most 259 code-page bytes.
  static std::optional<std::string> ChosenPath(std::wstring_view path) {
    std::optional<std::string> bytes = win32::CodePageFromWide(path);
    if (!bytes || bytes->size() > kMaxPathBytes ||
        bytes->find_first_of("\r\n") != std::string::npos)
      return std::nullopt;
    return bytes;
  }
};

}  // namespace

TFileChooser& NativeFileChooser() {
  static NativeChooser chooser;
  return chooser;
}

}  // namespace vcl
