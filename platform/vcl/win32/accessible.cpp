#include "platform/vcl/win32/accessible.h"

// windows.h first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <oleacc.h>
// clang-format on

#include <iterator>
#include <new>
#include <optional>
#include <string_view>

#include "platform/vcl/win32/native.h"
#include "platform/vcl/win32/text.h"

namespace vcl::win32 {

namespace {

// Defined here: under IID_IAccessible MinGW's oleacc import library holds an import stub,
// whose address is no GUID, and the others would bring in a library for five constants.
constexpr IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID kIidDispatch = {0x00020400, 0x0000, 0x0000, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID kIidEnumVariant = {0x00020404, 0x0000, 0x0000, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID kIidOleWindow = {0x00000114, 0x0000, 0x0000, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID kIidAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// OLEACC, OLEAUT32 and OLE32 are loaded when a screen reader first asks, not as imports:
// the program's start stays without them, and it still starts where they are missing.
struct TAccessibilityLibrary {
  decltype(&CreateStdAccessibleObject) CreateStandard;
  decltype(&LresultFromObject) ResultFromObject;
  decltype(&SysAllocStringLen) AllocString;
  decltype(&SysFreeString) FreeString;
};

const TAccessibilityLibrary* AccessibilityLibrary() {
  static const std::optional<TAccessibilityLibrary> library =
      []() -> std::optional<TAccessibilityLibrary> {
    // A screen reader in another process calls in through COM. In a single-threaded
    // apartment its calls arrive through this thread's message loop, where the controls
    // live; without one they would run on COM's own threads, beside the window's.
    HMODULE ole = LoadSystemLibrary(L"ole32.dll");
    const auto initialize = LibraryFunction<decltype(&CoInitializeEx)>(ole, "CoInitializeEx");
    if (initialize == nullptr)
      return std::nullopt;
    const HRESULT apartment = initialize(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(apartment) && apartment != RPC_E_CHANGED_MODE)
      return std::nullopt;
    HMODULE oleacc = LoadSystemLibrary(L"oleacc.dll");
    HMODULE oleaut = LoadSystemLibrary(L"oleaut32.dll");
    TAccessibilityLibrary loaded{
        LibraryFunction<decltype(&CreateStdAccessibleObject)>(oleacc, "CreateStdAccessibleObject"),
        LibraryFunction<decltype(&LresultFromObject)>(oleacc, "LresultFromObject"),
        LibraryFunction<decltype(&SysAllocStringLen)>(oleaut, "SysAllocStringLen"),
        LibraryFunction<decltype(&SysFreeString)>(oleaut, "SysFreeString")};
    if (!loaded.CreateStandard || !loaded.ResultFromObject || !loaded.AllocString ||
        !loaded.FreeString)
      return std::nullopt;
    return loaded;
  }();
  return library ? &*library : nullptr;
}

// Set once a screen reader has asked for one of our objects, and the libraries above have
// been loaded for it: until then nobody listens, and an announcement loads nothing.
bool screenReaderAsked = false;

// UI Automation's notification event (Windows 10 1709 and later), which MinGW's headers
// lack; the provider is taken as its IUnknown.
enum : int { kNotificationKindActionCompleted = 2, kNotificationProcessingMostRecent = 3 };
struct TAutomationLibrary {
  HRESULT(WINAPI* HostProvider)(HWND, IUnknown**);
  HRESULT(WINAPI* RaiseNotification)(IUnknown*, int, int, BSTR, BSTR);
};

// Loaded from the system folder at the first announcement that a screen reader can hear;
// null where the system has no notification event (older Windows, Wine 8).
const TAutomationLibrary* AutomationLibrary() {
  static const std::optional<TAutomationLibrary> library =
      []() -> std::optional<TAutomationLibrary> {
    HMODULE automation = LoadSystemLibrary(L"uiautomationcore.dll");
    TAutomationLibrary loaded{LibraryFunction<decltype(TAutomationLibrary::HostProvider)>(
                                  automation, "UiaHostProviderFromHwnd"),
                              LibraryFunction<decltype(TAutomationLibrary::RaiseNotification)>(
                                  automation, "UiaRaiseNotificationEvent")};
    if (!loaded.HostProvider || !loaded.RaiseNotification)
      return std::nullopt;
    return loaded;
  }();
  return library ? &*library : nullptr;
}

enum class TTextKind { Program, Path };

// The program's own texts are UTF-8, a path is in the code page, as the list file holds it.
BSTR StringFrom(std::string_view text, TTextKind kind) {
  const std::wstring wide =
      kind == TTextKind::Program ? WideFromUtf8(text) : WideFromCodePage(text);
  return AccessibilityLibrary()->AllocString(wide.data(), static_cast<UINT>(wide.size()));
}

TAccessibleSource* SourceOf(HWND window) {
  // The form first: only a child window of ours carries a control in its user data.
  if (TForm::Impl* form = TForm::Impl::FromHandle(window))
    return form;
  if (TControl* control = TControl::Impl::FromHandle(window))
    return &control->Native();
  return nullptr;
}

bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Our facts about the window itself; every other question, and every question about a
// part of it, goes to the system's object.
class AccessibleWindow final : public IAccessible {
 public:
  AccessibleWindow(HWND window, IAccessible* standard) : window_(window), standard_(standard) {}
  AccessibleWindow(const AccessibleWindow&) = delete;
  AccessibleWindow& operator=(const AccessibleWindow&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr)
      return E_POINTER;
    if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, kIidDispatch) ||
        IsEqualIID(iid, kIidAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    // The list of children and the window handle are the system object's. Nothing else
    // is handed on: marshalling must never take the system's object for ours.
    if (IsEqualIID(iid, kIidEnumVariant) || IsEqualIID(iid, kIidOleWindow))
      return standard_->QueryInterface(iid, object);
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
      standard_->Release();
      delete this;
    }
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return standard_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* badArgument) override {
    return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, badArgument);
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return standard_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return Text(child, name, &TAccessibleFacts::Name, TTextKind::Program,
                &IAccessible::get_accName);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    const std::optional<TAccessibleFacts> facts = FactsAbout(child);
    if (facts && facts->PathValue.empty())
      return Text(child, value, &TAccessibleFacts::EmptyValue, TTextKind::Program,
                  &IAccessible::get_accValue);
    return Text(child, value, &TAccessibleFacts::PathValue, TTextKind::Path,
                &IAccessible::get_accValue);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return Text(child, description, &TAccessibleFacts::Description, TTextKind::Program,
                &IAccessible::get_accDescription);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    const std::optional<TAccessibleFacts> facts = FactsAbout(child);
    if (!facts || facts->Role == 0)
      return standard_->get_accRole(child, role);
    if (role == nullptr)
      return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = facts->Role;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    // Unavailable, invisible and the rest are the window's, as the system reads them.
    const HRESULT result = standard_->get_accState(child, state);
    const std::optional<TAccessibleFacts> facts = FactsAbout(child);
    if (FAILED(result) || state->vt != VT_I4 || !facts)
      return result;
    if (facts->ReadOnly)
      state->lVal |= STATE_SYSTEM_READONLY;
    if (!facts->Focusable)
      state->lVal &= ~STATE_SYSTEM_FOCUSABLE;
    if (facts->Invisible)
      state->lVal |= STATE_SYSTEM_INVISIBLE;
    return result;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return Text(child, shortcut, &TAccessibleFacts::KeyboardShortcut, TTextKind::Program,
                &IAccessible::get_accKeyboardShortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return standard_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return standard_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return Text(child, action, &TAccessibleFacts::DefaultAction, TTextKind::Program,
                &IAccessible::get_accDefaultAction);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return standard_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
    return standard_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    TAccessibleSource* source = IsSelf(child) ? SourceOf(window_) : nullptr;
    if (source != nullptr && source->DoDefaultAction())
      return S_OK;
    return standard_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  using TextQuery = decltype(&IAccessible::get_accName);

  std::optional<TAccessibleFacts> FactsAbout(const VARIANT& child) const {
    TAccessibleSource* source = IsSelf(child) ? SourceOf(window_) : nullptr;
    if (source == nullptr)
      return std::nullopt;
    return source->AccessibleFacts();
  }

  HRESULT Text(VARIANT child, BSTR* text, std::string TAccessibleFacts::*field, TTextKind kind,
               TextQuery standardQuery) {
    const std::optional<TAccessibleFacts> facts = FactsAbout(child);
    if (!facts || (*facts.*field).empty())
      return (standard_->*standardQuery)(child, text);
    if (text == nullptr)
      return E_INVALIDARG;
    *text = StringFrom(*facts.*field, kind);
    return *text != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  LONG references_ = 1;
  HWND window_;
  IAccessible* standard_;
};

}  // namespace

LRESULT AccessibleObjectResult(HWND window, WPARAM wParam, LPARAM lParam) {
  // Compared in 32 bits: the id may come without its sign extended to 64.
  if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT) || SourceOf(window) == nullptr)
    return 0;
  const TAccessibilityLibrary* library = AccessibilityLibrary();
  if (library == nullptr)
    return 0;
  screenReaderAsked = true;
  IAccessible* standard = nullptr;
  if (FAILED(library->CreateStandard(window, OBJID_CLIENT, kIidAccessible,
                                     reinterpret_cast<void**>(&standard))))
    return 0;
  auto* object = new (std::nothrow) AccessibleWindow(window, standard);
  if (object == nullptr) {
    standard->Release();
    return 0;
  }
  const LRESULT result = library->ResultFromObject(kIidAccessible, wParam, object);
  object->Release();  // the result holds its own reference
  return result;
}

namespace {

LRESULT CALLBACK AnswerFromSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR) {
  if (message == WM_GETOBJECT) {
    if (LRESULT object = AccessibleObjectResult(window, wParam, lParam))
      return object;
  } else if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, AnswerFromSubclass, 0);
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

void AnswerScreenReaders(HWND window) {
  SetWindowSubclass(window, AnswerFromSubclass, 0, 0);
}

void Announce(HWND window, const std::string& text) {
  if (!screenReaderAsked)
    return;
  const TAutomationLibrary* automation = AutomationLibrary();
  IUnknown* provider = nullptr;
  if (automation == nullptr || FAILED(automation->HostProvider(window, &provider)) ||
      provider == nullptr)
    return;
  // A newer announcement of the same activity replaces one not yet spoken.
  static constexpr wchar_t kActivity[] = L"VessiroMuxChoice";
  const TAccessibilityLibrary* library = AccessibilityLibrary();
  BSTR spoken = StringFrom(text, TTextKind::Program);
  BSTR activity = library->AllocString(kActivity, std::size(kActivity) - 1);
  automation->RaiseNotification(provider, kNotificationKindActionCompleted,
                                kNotificationProcessingMostRecent, spoken, activity);
  library->FreeString(spoken);
  library->FreeString(activity);
  provider->Release();
}

}  // namespace vcl::win32
