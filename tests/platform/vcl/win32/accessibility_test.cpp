// What a Windows screen reader reads from the window: every object is asked for through
// MSAA by its window, as a screen reader asks (AccessibleObjectFromWindow), never taken
// from the window's code.
// windows.h first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <oleacc.h>
#include <tlhelp32.h>
// clang-format on

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/application.h"
#include "platform/vcl/win32/native.h"
#include "tests/platform/vcl/win32/dialog_driver.h"
#include "tests/ui/window_test_kit.h"

namespace {

using namespace vcl;

// MinGW's import library holds an import stub under IID_IAccessible, not the GUID.
// STATE_SYSTEM_NORMAL, which MinGW's header lacks: no state bit set.
constexpr LONG kStateNormal = 0;

constexpr IID kIidAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// One object as a screen reader hears it; its name says which it is.
struct MsaaRow {
  LONG role;
  std::wstring name;
  std::wstring description;
  std::wstring value;
  std::wstring shortcut;
  std::wstring defaultAction;
  LONG state;
  bool operator==(const MsaaRow&) const = default;
};

void PrintTo(const MsaaRow& row, std::ostream* out) {
  *out << "role " << row.role << ' ' << testing::PrintToString(row.name) << ' '
       << testing::PrintToString(row.description) << " value " << testing::PrintToString(row.value)
       << " shortcut " << testing::PrintToString(row.shortcut) << " action "
       << testing::PrintToString(row.defaultAction) << " state " << row.state;
}

std::wstring Ascii(const std::string& text) {
  return std::wstring(text.begin(), text.end());
}

// The accessible object of a window's client area, as a screen reader gets it.
class Msaa {
 public:
  explicit Msaa(HWND window) {
    const HRESULT result =
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                   reinterpret_cast<void**>(&object_));
    EXPECT_EQ(result, S_OK);
  }
  ~Msaa() {
    if (object_ != nullptr)
      object_->Release();
  }
  Msaa(const Msaa&) = delete;
  Msaa& operator=(const Msaa&) = delete;

  MsaaRow Row() const {
    if (object_ == nullptr)
      return {-1, L"<no object>", {}, {}, {}, {}, -1};
    return {Number(&IAccessible::get_accRole),           Text(&IAccessible::get_accName),
            Text(&IAccessible::get_accDescription),      Text(&IAccessible::get_accValue),
            Text(&IAccessible::get_accKeyboardShortcut), Text(&IAccessible::get_accDefaultAction),
            Number(&IAccessible::get_accState)};
  }

  HRESULT DoDefaultAction() const { return object_->accDoDefaultAction(Self()); }

 private:
  static VARIANT Self() {
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
  }

  std::wstring Text(HRESULT (STDMETHODCALLTYPE IAccessible::*query)(VARIANT, BSTR*)) const {
    BSTR text = nullptr;
    if ((object_->*query)(Self(), &text) != S_OK || text == nullptr)
      return {};
    std::wstring copy(text, SysStringLen(text));
    SysFreeString(text);
    return copy;
  }

  LONG Number(HRESULT (STDMETHODCALLTYPE IAccessible::*query)(VARIANT, VARIANT*)) const {
    VARIANT number{};
    if ((object_->*query)(Self(), &number) != S_OK || number.vt != VT_I4)
      return -1;
    return number.lVal;
  }

  IAccessible* object_ = nullptr;
};

MsaaRow Speaker(const wchar_t* spoken, int key) {
  const std::wstring speaker = std::wstring(spoken) + L" speaker";
  const std::wstring shortcut = L"Ctrl+" + std::to_wstring(key);
  return {ROLE_SYSTEM_PUSHBUTTON,
          speaker,
          speaker + L", " + shortcut + L": no file chosen",
          L"",
          shortcut,
          L"Press",
          kStateNormal};
}

// The visible field stays empty until a choice; the screen reader hears that none is made,
// and which speaker and key choose it.
MsaaRow Field(const wchar_t* name, const wchar_t* chooser) {
  return {ROLE_SYSTEM_STATICTEXT, name, chooser, L"no file chosen", L"", L"",
          STATE_SYSTEM_READONLY};
}

// The speakers, the path fields, "Save as:" and the form, before any choice.
std::vector<MsaaRow> TableBeforeAChoice() {
  return {
      Speaker(L"Left front", 1),
      Speaker(L"Center front", 2),
      Speaker(L"Right front", 3),
      Speaker(L"Left surround", 4),
      Speaker(L"Right surround", 5),
      Speaker(L"Low frequency effects", 6),
      Field(L"Left front file", L"Left front speaker, Ctrl+1"),
      Field(L"Center front file", L"Center front speaker, Ctrl+2"),
      Field(L"Right front file", L"Right front speaker, Ctrl+3"),
      Field(L"Left surround file", L"Left surround speaker, Ctrl+4"),
      Field(L"Right surround file", L"Right surround speaker, Ctrl+5"),
      Field(L"Low frequency effects file", L"Low frequency effects speaker, Ctrl+6"),
      Field(L"List file", L"Save as, Ctrl+S"),
      {ROLE_SYSTEM_PUSHBUTTON, L"Save as:", L"Ctrl+S: choose where the list file is saved", L"",
       L"Ctrl+S", L"Press", STATE_SYSTEM_FOCUSABLE},
      {ROLE_SYSTEM_CLIENT, L"Vessiro MUX Wizard",
       L"Ctrl+1 to Ctrl+6 choose the files of the six speakers, Ctrl+S the list file; Tab "
       L"moves between Save as, Cancel and OK, Enter presses the focused button, Esc cancels.",
       L"", L"", L"", STATE_SYSTEM_FOCUSABLE},
  };
}

// The windows of the table's rows, in its order.
const char* const kTableWindows[] = {"sbtLF",  "sbtCF", "sbtRF", "sbtLS",     "sbtRS",
                                     "sbtLFE", "stLF",  "stCF",  "stRF",      "stLS",
                                     "stRS",   "stLFE", "stMux", "btnSaveAs", "fmMain"};

class ScreenReader : public ShownWizardTest {
 protected:
  TControl& Find(const std::string& name) const {
    return dynamic_cast<TControl&>(*form_->FindComponent(name));
  }
  HWND Handle(const std::string& name) const {
    if (name == "fmMain")
      return form_->Native().Handle();
    return Find(name).Native().Handle();
  }

  std::vector<MsaaRow> ReadTable() const {
    std::vector<MsaaRow> rows;
    for (const char* window : kTableWindows)
      rows.push_back(Msaa(Handle(window)).Row());
    return rows;
  }
};

TEST_F(ScreenReader, HearsTheSpeakersTheFieldsAndTheWayThroughBeforeAndAfterAChoice) {
  std::vector<MsaaRow> expected = TableBeforeAChoice();
  EXPECT_EQ(ReadTable(), expected);
  // The diagram's letters are passed over: the speakers and their rows say the same.
  for (const char* letter : {"Label6", "Label7", "Label8", "Label9", "Label10", "Label11"})
    EXPECT_EQ(Msaa(Handle(letter)).Row().state & STATE_SYSTEM_INVISIBLE, STATE_SYSTEM_INVISIBLE)
        << letter;

  // The default action opens the chooser, once the screen reader has its answer.
  const std::string wav = folder_.MakeFile("take.wav");
  chooser_.Answer(wav);
  EXPECT_EQ(Msaa(Handle("sbtLF")).DoDefaultAction(), S_OK);
  EXPECT_TRUE(chooser_.runs.empty()) << "the screen reader waited for the chooser";
  Application->ProcessMessages();
  ASSERT_EQ(chooser_.runs.size(), 1u);
  EXPECT_EQ(chooser_.runs[0].Title, "Select WAV file for Left Front channel");

  // The window, which a screen reader reads anew when it comes back, tells the choice.
  expected[0].description = L"Left front speaker, Ctrl+1: " + Ascii(wav);
  expected[6].value = Ascii(wav);
  expected[14].description = L"Left front file: " + Ascii(wav);
  EXPECT_EQ(ReadTable(), expected);

  // "Save as:" is pressed the same way, which focuses it as a click does, and its field
  // then reads the list's path.
  const std::string list = folder_.Path("out.mux");
  chooser_.Answer(list);
  EXPECT_EQ(Msaa(Handle("btnSaveAs")).DoDefaultAction(), S_OK);
  Application->ProcessMessages();
  ASSERT_EQ(chooser_.runs.size(), 2u);
  EXPECT_EQ(chooser_.runs[1].Title, "Vessiro MUX list file");
  expected[12].value = Ascii(list);
  expected[13].state |= STATE_SYSTEM_FOCUSED;
  expected[14].description = L"List file: " + Ascii(list);
  EXPECT_EQ(ReadTable(), expected);
}

// The events a screen reader listens to, as the system hands them to a hook.
std::vector<std::pair<DWORD, HWND>> events;

void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                     DWORD) {
  if (object == OBJID_CLIENT && child == CHILDID_SELF)
    events.emplace_back(event, window);
}

TEST_F(ScreenReader, IsToldWhenAChoiceChangesASpeakerItsFieldAndTheWindow) {
  events.clear();
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, Record,
                      GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  chooser_.Answer(folder_.MakeFile("take.wav"));
  EXPECT_EQ(Msaa(Handle("sbtCF")).DoDefaultAction(), S_OK);
  Application->ProcessMessages();
  UnhookWinEvent(hook);
  const std::vector<std::pair<DWORD, HWND>> expected = {
      {EVENT_OBJECT_VALUECHANGE, Handle("stCF")},
      {EVENT_OBJECT_DESCRIPTIONCHANGE, Handle("sbtCF")},
      {EVENT_OBJECT_DESCRIPTIONCHANGE, Handle("fmMain")},
  };
  EXPECT_EQ(events, expected);
}

// A drop may come while the window is active, which is then not read anew: it is also
// announced, through UI Automation, loaded for it once a screen reader has asked.
TEST_F(ScreenReader, HearsADropInTheWindowAndHasItAnnounced) {
  EXPECT_EQ(Msaa(Handle("fmMain")).Row().name, L"Vessiro MUX Wizard");
  const std::string take = folder_.MakeFile("take.wav");
  DropFiles(*form_, form_->Scale(24), form_->Scale(40), {take});
  EXPECT_EQ(Msaa(Handle("fmMain")).Row().description, L"Left front file: " + Ascii(take));
  EXPECT_NE(GetModuleHandleW(L"uiautomationcore.dll"), nullptr) << "the drop was not announced";
}

TEST_F(ScreenReader, HearsADisabledSpeakerAsUnavailableAndCannotPressIt) {
  Find("sbtRS").SetEnabled(false);
  const Msaa speaker(Handle("sbtRS"));
  EXPECT_EQ(speaker.Row().state, STATE_SYSTEM_UNAVAILABLE);
  EXPECT_NE(speaker.DoDefaultAction(), S_OK);
  Application->ProcessMessages();
  EXPECT_TRUE(chooser_.runs.empty());
}

// The program itself, read from this process as a screen reader reads it: every call
// crosses into the program through COM.
class ScreenReaderInAnotherProcess : public testing::Test {
 protected:
  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::wstring command = L"\"" + Program() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &program_));
    form_ = WaitForWindow(L"VessiroMuxForm", nullptr);
    ASSERT_NE(form_, nullptr) << "the program showed no window";
  }

  void TearDown() override {
    CoUninitialize();
    if (program_.hProcess == nullptr)
      return;
    if (form_ != nullptr)
      PostMessageW(form_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(program_.hProcess, 30000) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the program did not end when closed";
      TerminateProcess(program_.hProcess, 1);
    }
    CloseHandle(program_.hThread);
    CloseHandle(program_.hProcess);
  }

  // ctest names the program in the build machine's spelling; Wine shows / as drive Z:.
  static std::wstring Program() {
    std::string path = MUX_WIZARD_PROGRAM;
    if (path.starts_with('/'))
      path = "Z:" + path;
    for (char& c : path)
      c = c == '/' ? '\\' : c;
    return Ascii(path);
  }

  // A top-level window of the program's by class or caption, once it is shown.
  HWND WaitForWindow(const wchar_t* windowClass, const wchar_t* caption) const {
    // Up to 30 s: a program's start is slow where Wine runs under an emulator.
    for (int i = 0; i < 600; ++i) {
      HWND window = FindWindowW(windowClass, caption);
      DWORD process = 0;
      if (window != nullptr && GetWindowThreadProcessId(window, &process) &&
          process == program_.dwProcessId && IsWindowVisible(window))
        return window;
      Sleep(50);
    }
    return nullptr;
  }

  // Clicks a speaker with the mouse, found by its window as the program names it, types
  // `name` into the chooser it opens, and returns once the program has taken the file.
  void Choose(const wchar_t* speaker, const wchar_t* title, const wchar_t* name) const {
    HWND button = FindWindowExW(form_, nullptr, L"VessiroMuxSpeedButton", speaker);
    ASSERT_NE(button, nullptr) << "no speaker " << testing::PrintToString(speaker);
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    HWND chooser = WaitForWindow(nullptr, title);
    ASSERT_NE(chooser, nullptr) << "the click opened no chooser";
    DialogDriver::TypeNameAndAccept(chooser, name);
    for (int i = 0; i < 600 && IsWindow(chooser); ++i)
      Sleep(50);
    ASSERT_FALSE(IsWindow(chooser)) << "the chooser did not take the name";
    // Answered once the click's handler has returned: nothing else runs on that thread.
    ASSERT_NE(SendMessageTimeoutW(form_, WM_NULL, 0, 0, SMTO_NORMAL, 30000, nullptr), 0);
  }

  // Whether the program has loaded the system library `name`.
  bool Loads(const wchar_t* name) const {
    HANDLE modules = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, program_.dwProcessId);
    if (modules == INVALID_HANDLE_VALUE) {
      ADD_FAILURE() << "the program's modules cannot be listed";
      return false;
    }
    MODULEENTRY32W module{};
    module.dwSize = sizeof(module);
    bool found = false;
    for (BOOL more = Module32FirstW(modules, &module); more && !found;
         more = Module32NextW(modules, &module))
      found = lstrcmpiW(module.szModule, name) == 0;
    CloseHandle(modules);
    return found;
  }

  // The form's child that a screen reader hears by `name`.
  HWND ChildNamed(const std::wstring& name) const {
    for (HWND child = GetWindow(form_, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (Msaa(child).Row().name == name)
        return child;
    }
    return nullptr;
  }

  TestFolder folder_;  // the program's current folder, where its chooser opens
  PROCESS_INFORMATION program_{};
  HWND form_ = nullptr;
};

bool IsTableRow(const MsaaRow& row) {
  return row.name.ends_with(L" speaker") || row.name.ends_with(L" file") || row.name == L"Save as:";
}

TEST_F(ScreenReaderInAnotherProcess, HearsTheTableAndPressesASpeaker) {
  // The form's children in the order a screen reader walks them, the labels, Cancel and OK
  // (the system's own) left out.
  std::vector<MsaaRow> rows;
  HWND leftFront = nullptr;
  for (HWND child = GetWindow(form_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    MsaaRow row = Msaa(child).Row();
    if (row.name == L"Left front speaker")
      leftFront = child;
    if (IsTableRow(row))
      rows.push_back(std::move(row));
  }
  rows.push_back(Msaa(form_).Row());
  EXPECT_EQ(rows, TableBeforeAChoice());

  ASSERT_NE(leftFront, nullptr);
  EXPECT_EQ(Msaa(leftFront).DoDefaultAction(), S_OK);
  HWND chooser = WaitForWindow(nullptr, L"Select WAV file for Left Front channel");
  ASSERT_NE(chooser, nullptr) << "the default action opened no chooser";
  PostMessageW(chooser, WM_CLOSE, 0, 0);
}

// What loads when: the libraries that answer a screen reader once one asks, and nothing to
// announce a chooser's choice, which the window that comes back tells by its description.
TEST_F(ScreenReaderInAnotherProcess, HearsAChoiceInTheWindowThatComesBack) {
  folder_.MakeFile("first.wav");
  folder_.MakeFile("second.wav");
  Choose(L"Left front speaker", L"Select WAV file for Left Front channel", L"first.wav");
  EXPECT_FALSE(Loads(L"oleacc.dll")) << "loaded before a screen reader asked";
  EXPECT_FALSE(Loads(L"uiautomationcore.dll")) << "loaded before a screen reader asked";

  HWND field = ChildNamed(L"Left front file");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(Msaa(field).Row().value, Ascii(folder_.Path("first.wav")));
  EXPECT_TRUE(Loads(L"oleacc.dll"));
  EXPECT_FALSE(Loads(L"uiautomationcore.dll")) << "loaded with nothing to announce";

  Choose(L"Left front speaker", L"Select WAV file for Left Front channel", L"second.wav");
  EXPECT_EQ(Msaa(form_).Row().description,
            L"Left front file: " + Ascii(folder_.Path("second.wav")));
  EXPECT_FALSE(Loads(L"uiautomationcore.dll")) << "announced beside the window's own reading";
  EXPECT_EQ(Msaa(field).Row().value, Ascii(folder_.Path("second.wav")));
  EXPECT_EQ(Msaa(ChildNamed(L"Center front file")).Row().value, L"no file chosen");
}

}  // namespace
