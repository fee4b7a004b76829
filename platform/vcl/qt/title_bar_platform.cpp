#include "platform/vcl/qt/title_bar_platform.h"

#include <wayland-client.h>

#include <QtGlobal>
#include <cstring>
#include <optional>

namespace vcl {

namespace {

void NoteGlobal(void* offered, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
    *static_cast<bool*>(offered) = true;
}

void IgnoreGlobalRemoved(void*, wl_registry*, uint32_t) {}

// Whether the Wayland compositor offers to draw title bars itself (the xdg-decoration
// protocol); nothing when it cannot be reached.
std::optional<bool> CompositorDrawsTitleBars() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr)
    return std::nullopt;
  static const wl_registry_listener listener = {NoteGlobal, IgnoreGlobalRemoved};
  bool offered = false;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &offered);
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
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
