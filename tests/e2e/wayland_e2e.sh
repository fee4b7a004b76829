#!/usr/bin/env bash
# Starts the built wizard on a Wayland desktop: Weston in a private Xvfb (its X11 backend, so
# that xdotool can type into it). With Qt's Wayland plugin the program is a native Wayland
# client, titled and of the designed fixed size; without the plugin (hidden in a private
# mount namespace, as root only) it runs through X11. Esc closes it with status 0 each time.
# Usage: wayland_e2e.sh <program>
set -euo pipefail
program=$(realpath "$1")

fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in Xvfb xdotool weston; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps test)"; exit 77; }
done
platforms=$(find /usr/lib -path '*/qt6/plugins/platforms' -type d -print -quit)
[[ -n $platforms && -e $platforms/libqwayland-generic.so ]] ||
  { echo "SKIP: Qt's Wayland plugin is not installed (qt6-wayland)"; exit 77; }

work=$(mktemp -d)
xvfb_pid=
weston_pid=
app_pid=
cleanup() {
  local pid
  for pid in $app_pid $weston_pid $xvfb_pid; do  # the client before its servers
    kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/private_x.sh"
start_private_x

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
weston --backend=x11-backend.so --use-pixman --no-config --idle-time=0 --socket=wayland-mux \
  --width=800 --height=600 --log="$work/weston.log" 2>"$work/weston.err" &
weston_pid=$!
wait_for 30 test -S "$XDG_RUNTIME_DIR/wayland-mux" || fail "Weston did not start: $(cat "$work/weston.log")"
# Keys typed through XTEST go to the X window under the pointer: Weston's output.
xdotool mousemove 100 100

# A Wayland desktop with an X server beside it, as XWayland gives; Qt chooses by itself.
export WAYLAND_DISPLAY=wayland-mux XDG_SESSION_TYPE=wayland
unset QT_QPA_PLATFORM

# Waits for the wizard to end after Esc and checks its status.
close_with_esc() {
  xdotool key Escape
  local status=0
  wait_for 20 bash -c "! kill -0 $app_pid" || fail "Esc did not close the window"
  wait "$app_pid" || status=$?
  app_pid=
  [[ $status -eq 0 ]] || fail "the wizard ended with status $status"
}

# --- With the plugin: a native Wayland client. Its requests, as the Wayland library logs
# them, show the title, the fixed size (least and largest the same: the design's 593x233 at
# its text height) and the keyboard focus that Esc needs.
(cd "$work" && WAYLAND_DEBUG=client exec "$program") 2>"$work/client.log" &
app_pid=$!
wait_for 30 grep -q 'wl_keyboard@[0-9]*\.enter(' "$work/client.log" ||
  fail "no Wayland window got the keyboard: $(grep -v '^\[' "$work/client.log" | head -n 5)"
grep -q 'xdg_toplevel@[0-9]*\.set_title("Vessiro MUX Wizard")' "$work/client.log" ||
  fail "no Wayland window titled \"Vessiro MUX Wizard\""
grep -q 'xdg_toplevel@[0-9]*\.set_min_size(593, 233)' "$work/client.log" ||
  fail "least size: $(grep -o 'set_min_size([^)]*)' "$work/client.log")"
grep -q 'xdg_toplevel@[0-9]*\.set_max_size(593, 233)' "$work/client.log" ||
  fail "largest size: $(grep -o 'set_max_size([^)]*)' "$work/client.log")"
! xdotool search --name '^Vessiro MUX Wizard$' >/dev/null || fail "the window went through X11"
close_with_esc

# --- Without the plugin: through X11, the same Esc closing it.
if [[ $(id -u) -ne 0 ]] || ! command -v unshare >/dev/null; then
  echo "PASS (without the plugin: not run, it needs root to hide the plugin)"
  exit 0
fi
mkdir "$work/platforms"
for plugin in "$platforms"/*.so; do
  [[ $plugin == */libqwayland-* ]] || cp "$plugin" "$work/platforms/"
done
(cd "$work" && WAYLAND_DEBUG=client exec unshare --mount --propagation private \
  sh -c 'mount --bind "$1" "$2" && exec "$3"' sh "$work/platforms" "$platforms" "$program") \
  2>"$work/client-x11.log" &
app_pid=$!
wait_for 30 xdotool search --onlyvisible --name '^Vessiro MUX Wizard$' ||
  fail "without the plugin no X11 window opened: $(head -n 5 "$work/client-x11.log")"
! grep -q 'xdg_toplevel' "$work/client-x11.log" || fail "without the plugin it spoke Wayland"
xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^Vessiro MUX Wizard$' | head -n1)"
close_with_esc
echo "PASS"
