#include "platform/vcl/file_chooser.h"

// windows.h first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commdlg.h>
// clang-format on

#include <string>

#include "platform/vcl/form.h"
#include "platform/vcl/message_box.h"
#include "platform/vcl/path_refusal.h"
#include "platform/vcl/win32/native.h"
#include "platform/vcl/win32/text.h"
#include "platform/vcl/win32/win32_mapping.h"

namespace vcl {

namespace {

using FileDialogFunction = BOOL(WINAPI*)(OPENFILENAMEW*);

// COMDLG32 brings the shell's libraries and the print spooler with it: loading it when a
// chooser first runs, rather than as an import, keeps them out of the program's start.
FileDialogFunction CommonDialogFunction(const char* name) {
  static const HMODULE library = win32::LoadSystemLibrary(L"comdlg32.dll");
  return win32::LibraryFunction<FileDialogFunction>(library, name);
}

// Room for any path the dialog can hand back, so that a path too long for the list file
// comes back to be refused with its reason instead of failing like a cancel.
constexpr DWORD kNameBufferLength = 32768;

// The folder of a full path; a drive's root keeps its backslash ("C:" alone would mean
// the drive's current folder).
std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos)
    return {};
  return path.substr(0, slash == 2 && path[1] == L':' ? 3 : slash);
}

std::wstring FinalNameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The wide common dialogs: the narrow ones put a look-alike in place of a character the
// code page lacks and hand back the name of another file. Our conversion refuses instead.
class NativeChooser : public TFileChooser {
 public:
  std::optional<std::string> Run(TForm& owner, const TFileChooserRequest& request) override {
    std::wstring folder = win32::WideFromCodePage(request.InitialDir);
    std::wstring name = win32::WideFromCodePage(request.FileName);
    for (;;) {
      const std::optional<std::wstring> picked = RunDialog(owner, request, folder, name);
      if (!picked)
        return std::nullopt;
      std::optional<std::string> bytes = win32::CodePageFromWide(*picked);
      const std::optional<std::string> reason = PathRefusal(bytes, win32::CodePageName());
      if (!reason)
        return bytes;
      // The system's own dialog stays as it is (a hook would turn it into the old one):
      // the reason in a box, then the dialog again in the picked file's folder.
      NativeMessageBoxRunner().Run(
          owner, {request.Title, *reason, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK}});
      folder = FolderOf(*picked);
      name = FinalNameOf(win32::WideFromCodePage(request.FileName));
    }
  }

 private:
  // One run of the system's dialog: the picked path, or nothing when it was cancelled or
  // closed, or when the system's dialog library could not be loaded.
  static std::optional<std::wstring> RunDialog(TForm& owner, const TFileChooserRequest& request,
                                               const std::wstring& folder,
                                               const std::wstring& initialName) {
    const std::wstring filter = win32::FilterText(request.Filter);
    const std::wstring title = win32::WideFromUtf8(request.Title);
    const std::wstring defaultExt = win32::WideFromUtf8(request.DefaultExt);
    std::wstring name(kNameBufferLength, L'\0');
    initialName.copy(name.data(), kNameBufferLength - 1);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner.Native().Handle();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = kNameBufferLength;
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
    dialog.Flags = win32::OpenFileNameFlags(request.Options);
    const FileDialogFunction run = CommonDialogFunction(
        request.Kind == TFileDialogKind::Open ? "GetOpenFileNameW" : "GetSaveFileNameW");
    if (run == nullptr || !run(&dialog))
      return std::nullopt;
    return std::wstring(name.c_str());
  }
};

}  // namespace

TFileChooser& NativeFileChooser() {
  static NativeChooser chooser;
  return chooser;
}

}  // namespace vcl
