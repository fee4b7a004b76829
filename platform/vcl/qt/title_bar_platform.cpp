#include "platform/vcl/qt/title_bar_platform.h"

#include <dlfcn.h>
#include <wayland-client-protocol.h>

#include <QtGlobal>
#include <cstring>
#include <optional>

namespace vcl {

namespace {

// libwayland-client, opened only where there is a compositor to ask: linked, it would be
// loaded and relocated at every start, with libffi, also on X11 where it is never used.
// The protocol's inline helpers would link it, so the registry is made by hand as they do.
class WaylandClient {
 public:
  WaylandClient() : library_(dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL)) {
    loaded_ =
        library_ != nullptr && Load(connect, "wl_display_connect") &&
        Load(roundtrip, "wl_display_roundtrip") && Load(disconnect, "wl_display_disconnect") &&
        Load(marshalConstructor, "wl_proxy_marshal_constructor") &&
        Load(addListener, "wl_proxy_add_listener") && Load(destroy, "wl_proxy_destroy") &&
        (registryInterface =
             static_cast<const wl_interface*>(dlsym(library_, "wl_registry_interface"))) != nullptr;
  }
  ~WaylandClient() {
    if (library_ != nullptr)
      dlclose(library_);
  }
  WaylandClient(const WaylandClient&) = delete;
  WaylandClient& operator=(const WaylandClient&) = delete;

  explicit operator bool() const { return loaded_; }

  decltype(&wl_display_connect) connect = nullptr;
  decltype(&wl_display_roundtrip) roundtrip = nullptr;
  decltype(&wl_display_disconnect) disconnect = nullptr;
  decltype(&wl_proxy_marshal_constructor) marshalConstructor = nullptr;
  decltype(&wl_proxy_add_listener) addListener = nullptr;
  decltype(&wl_proxy_destroy) destroy = nullptr;
  const wl_interface* registryInterface = nullptr;

 private:
  template <class Function>
  bool Load(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(library_, name));
    return function != nullptr;
  }

  void* library_;
  bool loaded_ = false;
};

void NoteGlobal(void* offered, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
    *static_cast<bool*>(offered) = true;
}

void IgnoreGlobalRemoved(void*, wl_registry*, uint32_t) {}

// Whether the Wayland compositor offers to draw title bars itself (the xdg-decoration
// protocol); nothing when it cannot be reached.
std::optional<bool> CompositorDrawsTitleBars() {
  const WaylandClient wayland;
  if (!wayland)
    return std::nullopt;
  wl_display* display = wayland.connect(nullptr);
  if (display == nullptr)
    return std::nullopt;
  static const wl_registry_listener listener = {NoteGlobal, IgnoreGlobalRemoved};
  bool offered = false;
  bool answered = false;
  wl_proxy* registry =
      wayland.marshalConstructor(reinterpret_cast<wl_proxy*>(display), WL_DISPLAY_GET_REGISTRY,
                                 wayland.registryInterface, nullptr);
  if (registry != nullptr) {
    wayland.addListener(
        registry, reinterpret_cast<void (**)(void)>(const_cast<wl_registry_listener*>(&listener)),
        &offered);
    answered = wayland.roundtrip(display) >= 0;
    wayland.destroy(registry);
  }
  wayland.disconnect(display);
  if (!answered)
    return std::nullopt;
  return offered;
}

}  // namespace

const char* PlatformForTitleBar() {
  // A connection handed over in WAYLAND_SOCKET can be taken once only: it is left to Qt.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
      qEnvironmentVariableIsSet("WAYLAND_SOCKET") || qEnvironmentVariableIsEmpty("DISPLAY")) {
    return nullptr;
  }
  if (CompositorDrawsTitleBars().value_or(true))
    return nullptr;
  // The title bar that Qt 6.4 draws itself on Wayland has minimise and maximise boxes
  // whatever the window's flags; through XWayland the compositor's window manager draws it
  // and honours them. Wayland is the fallback in case the X server cannot be reached.
  return "xcb;wayland";
}

}  // namespace vcl
