#!/usr/bin/env bash
# Starts the built wizard on Wayland desktops and reads back the title bar it gets.
# - Weston, which leaves title bars to the programs (its X11 backend in a private Xvfb, so that
#   xdotool can type into it and the Xvfb shows what Weston shows): with XWayland at hand the
#   wizard goes through it, and Weston's screen shows a title bar whose only box is the close
#   box; with no X server at hand it is a native Wayland client, titled and of the designed
#   fixed size. Esc closes it with status 0 each time.
# - cage, which draws title bars itself (xdg-decoration): a native Wayland client whose title
#   bar is the compositor's, even with an X server at hand.
# - Without Qt's Wayland plugin (hidden in a private mount namespace, as root only): X11.
# Usage: wayland_e2e.sh <program>
set -euo pipefail
program=$(realpath "$1")

fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in Xvfb xdotool weston Xwayland cage import convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps test)"; exit 77; }
done
platforms=$(find /usr/lib -path '*/qt6/plugins/platforms' -type d -print -quit)
[[ -n $platforms && -e $platforms/libqwayland-generic.so ]] ||
  { echo "SKIP: Qt's Wayland plugin is not installed (qt6-wayland)"; exit 77; }

work=$(mktemp -d)
xvfb_pid=
weston_pid=
cage_pid=
app_pid=
cleanup() {
  local pid
  for pid in $app_pid $cage_pid $weston_pid $xvfb_pid; do  # the client before its servers
    kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/private_x.sh"
start_private_x

# A plain white desktop without a panel, so that what changes on it is the window alone.
cat >"$work/weston.ini" <<'EOF'
[core]
xwayland=true
[shell]
background-color=0xffffffff
panel-position=none
EOF
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
weston --backend=x11-backend.so --use-pixman --config="$work/weston.ini" --idle-time=0 \
  --socket=wayland-mux --width=800 --height=600 --log="$work/weston.log" 2>"$work/weston.err" &
weston_pid=$!
wait_for 30 grep -q 'xserver listening on display :[0-9]' "$work/weston.log" ||
  fail "Weston did not start with XWayland: $(cat "$work/weston.log")"
xwayland_display=$(grep -o 'xserver listening on display :[0-9]*' "$work/weston.log" | grep -o ':[0-9]*$')
# Keys typed through XTEST go to the X window under the pointer: Weston's output. There Weston
# draws its pointer, in the corner that screenshots leave out.
xdotool mousemove 799 599
export WAYLAND_DISPLAY=wayland-mux XDG_SESSION_TYPE=wayland
unset QT_QPA_PLATFORM

# Weston's output as the Xvfb shows it, less its last row and column.
screenshot() { import -window root -crop 799x599+0+0 +repage "ppm:$1"; }

# Takes a screenshot into $1 once it differs from $2 and equals the one before it.
settled_screenshot() {
  screenshot "$work/previous.ppm"
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    sleep 0.1
    screenshot "$1"
    ! cmp -s "$1" "$2" && cmp -s "$1" "$work/previous.ppm" && return 0
    cp "$1" "$work/previous.ppm"
  done
  return 1
}

# Prints how many boxes the title bar of the window that appeared between two screenshots ($1,
# $2) shows at its right end. Its title is centred: the first row, from the top of what changed,
# with a near-black pixel in the middle third is the title's; in the rows about it, the boxes
# are the runs of columns with a near-black pixel in the right third.
title_bar_boxes() {
  local changed width height left top title_row
  changed=$(convert "$1" "$2" -compose difference -composite -threshold 0 \
    -bordercolor black -border 1 -format '%@' info:)
  [[ $changed =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no window appeared"
  width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
  left=$((BASH_REMATCH[3] - 1)) top=$((BASH_REMATCH[4] - 1))
  title_row=$(convert "$2" -crop "$((width / 3))x$height+$((left + width / 3))+$top" +repage \
    -colorspace gray -threshold 35% -negate -scale "1x$height!" -depth 8 txt:- |
    awk -F'[,:]' 'NR > 1 && !/gray\(0\)/ { print $2; exit }')
  [[ -n $title_row ]] || fail "no title in the window's top rows ($changed)"
  convert "$2" -crop "$((width / 3))x22+$((left + width - width / 3))+$((top + title_row - 6))" \
    +repage -colorspace gray -threshold 35% -negate -scale "$((width / 3))x1!" -depth 8 txt:- |
    awk -F'[,:]' 'NR > 1 { dark = !/gray\(0\)/; if (dark && !before) runs++; before = dark }
                  END { print runs + 0 }'
}

# The wizard's window, if shown, on the Xvfb itself or on Weston's XWayland.
xvfb_window() { xdotool search --onlyvisible --name '^Vessiro MUX Wizard$'; }
xwayland_window() { DISPLAY=$xwayland_display xvfb_window; }

# Waits for the wizard to end after Esc and checks its status.
close_with_esc() {
  xdotool key Escape
  local status=0
  wait_for 20 bash -c "! kill -0 $app_pid" || fail "Esc did not close the window"
  wait "$app_pid" || status=$?
  app_pid=
  [[ $status -eq 0 ]] || fail "the wizard ended with status $status"
}

# WAYLAND_DEBUG names an object interface@id up to libwayland 1.22 and interface#id from
# 1.23 on (Debian 13); the patterns below take both.
# --- Weston with XWayland: through X11, so that Weston's window manager draws the title bar.
screenshot "$work/desktop.ppm"
(cd "$work" && DISPLAY=$xwayland_display WAYLAND_DEBUG=client exec "$program") \
  2>"$work/client-xwayland.log" &
app_pid=$!
has_focus() { [[ $(DISPLAY=$xwayland_display xdotool getwindowfocus) == $(xwayland_window | head -n1) ]]; }
shown() { xwayland_window || grep -q 'wl_keyboard[@#][0-9]*\.enter(' "$work/client-xwayland.log"; }
wait_for 30 shown || fail "no window opened: $(grep -v '^\[' "$work/client-xwayland.log" | head -n 5)"
settled_screenshot "$work/window.ppm" "$work/desktop.ppm" || fail "the screen did not settle"
boxes=$(title_bar_boxes "$work/desktop.ppm" "$work/window.ppm")
[[ $boxes -eq 1 ]] ||
  fail "with XWayland at hand the title bar shows $boxes boxes at its right, not the close box alone"
! grep -q 'xdg_toplevel' "$work/client-xwayland.log" ||
  fail "with XWayland at hand the window was made through Wayland"
wait_for 20 has_focus || fail "the window on XWayland did not get the keyboard"
close_with_esc
echo "Weston, XWayland at hand: an X11 window, its title bar shows the close box alone; Esc ends it"

# --- Weston with no X server at hand: a native Wayland client. Its requests, as the Wayland
# library logs them, show the title, the fixed size (least and largest the same: the design's
# 593x233 at its text height) and the keyboard focus that Esc needs.
(cd "$work" && WAYLAND_DEBUG=client exec env -u DISPLAY "$program") 2>"$work/client.log" &
app_pid=$!
wait_for 30 grep -q 'wl_keyboard[@#][0-9]*\.enter(' "$work/client.log" ||
  fail "no Wayland window got the keyboard: $(grep -v '^\[' "$work/client.log" | head -n 5)"
grep -q 'xdg_toplevel[@#][0-9]*\.set_title("Vessiro MUX Wizard")' "$work/client.log" ||
  fail "no Wayland window titled \"Vessiro MUX Wizard\""
grep -q 'xdg_toplevel[@#][0-9]*\.set_min_size(593, 233)' "$work/client.log" ||
  fail "least size: $(grep -o 'set_min_size([^)]*)' "$work/client.log")"
grep -q 'xdg_toplevel[@#][0-9]*\.set_max_size(593, 233)' "$work/client.log" ||
  fail "largest size: $(grep -o 'set_max_size([^)]*)' "$work/client.log")"
close_with_esc
echo "Weston, no X server: a Wayland window \"Vessiro MUX Wizard\" of 593x233, least and largest; Esc ends it"

# --- cage draws title bars itself (xdg-decoration, "-d"): the wizard stays a Wayland client
# although an X server is at hand, the compositor takes the decoration (mode 2, server side),
# and what the wizard shows is its content alone, with no title bar of its own.
# cage refuses to start as root; in a user namespace of its own it is not root.
# committed_geometries <client log>: the window geometry of each commit of the toplevel's
# surface, in order. The geometry is double-buffered: only what a commit carries is shown.
# Qt 6.8 takes cage's suggested size (the whole output) at first and then its own fixed
# size, at times a frame later; the window settles at what it shows from then on.
committed_geometries() {
  local surfaces toplevel xdg_surface
  surfaces=$(grep -o 'get_xdg_surface(new id xdg_surface[@#][0-9]*, wl_surface[@#][0-9]*)' "$1" | head -n 1)
  xdg_surface=$(grep -o 'xdg_surface[@#][0-9]*' <<<"$surfaces")
  toplevel=$(grep -o 'wl_surface[@#][0-9]*' <<<"$surfaces")
  awk -v set="$xdg_surface.set_window_geometry(" -v commit="$toplevel.commit()" '
    index($0, set) { geometry = substr($0, index($0, "set_window_geometry(")) }
    index($0, commit) && geometry { print geometry }' "$1"
}
not_run=()
as_user=()
[[ $(id -u) -ne 0 ]] || as_user=(unshare --user)
if "${as_user[@]}" true 2>/dev/null; then
  mkdir -m 0700 "$work/cage-runtime"
  XDG_RUNTIME_DIR="$work/cage-runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 "${as_user[@]}" env -u WAYLAND_DISPLAY cage -d -- \
    sh -c 'echo $$ >"$1" && exec env DISPLAY="$2" WAYLAND_DEBUG=client "$3"' \
    sh "$work/cage-client.pid" "$DISPLAY" "$program" 2>"$work/client-cage.log" &
  cage_pid=$!
  geometry='xdg_surface[@#][0-9]*\.set_window_geometry('
  cage_shown() { grep -q "$geometry" "$work/client-cage.log" || xvfb_window; }
  wait_for 30 cage_shown ||
    fail "no window under cage: $(grep -v '^\[' "$work/client-cage.log" | tail -n 5)"
  ! xvfb_window >/dev/null || fail "under cage the window went through X11"
  app_pid=$(cat "$work/cage-client.pid")
  ! grep -q 'libQt6XcbQpa' "/proc/$app_pid/maps" ||
    fail "under cage the wizard loaded Qt's X11 platform, which its Wayland window does not use"
  grep -q 'zxdg_toplevel_decoration_v1[@#][0-9]*\.configure(2)' "$work/client-cage.log" ||
    fail "under cage the title bar is not the compositor's: $(grep -o 'zxdg_toplevel_decoration_v1[@#][0-9]*\.configure([0-9]*)' "$work/client-cage.log")"
  [[ $(committed_geometries "$work/client-cage.log" | tail -n 1) == "set_window_geometry(0, 0, 593, 233)" ]] ||
    fail "under cage the window is more than its content: $(committed_geometries "$work/client-cage.log" | sort -u)"
  # cage ends with the program that it runs.
  kill "$app_pid"
  wait_for 20 bash -c "! kill -0 $cage_pid" || fail "cage did not end with the wizard"
  wait "$cage_pid" || true
  app_pid= cage_pid=
  echo "cage: a Wayland window with the compositor's title bar (server side), 593x233 content alone, no X11 platform loaded"
else
  not_run+=("under cage: no user namespace to run it in")
fi

# --- Without the plugin: through X11, the same Esc closing it.
if [[ $(id -u) -ne 0 ]] || ! command -v unshare >/dev/null; then
  not_run+=("without the plugin: it needs root to hide the plugin")
else
  mkdir "$work/platforms"
  for plugin in "$platforms"/*.so; do
    [[ $plugin == */libqwayland-* ]] || cp "$plugin" "$work/platforms/"
  done
  (cd "$work" && WAYLAND_DEBUG=client exec unshare --mount --propagation private \
    sh -c 'mount --bind "$1" "$2" && exec "$3"' sh "$work/platforms" "$platforms" "$program") \
    2>"$work/client-x11.log" &
  app_pid=$!
  wait_for 30 xvfb_window ||
    fail "without the plugin no X11 window opened: $(head -n 5 "$work/client-x11.log")"
  ! grep -q 'xdg_toplevel' "$work/client-x11.log" || fail "without the plugin it spoke Wayland"
  xdotool windowfocus --sync "$(xvfb_window | head -n1)"
  close_with_esc
  echo "without Qt's Wayland plugin: an X11 window; Esc ends it"
fi
if [[ ${#not_run[@]} -gt 0 ]]; then
  echo "PASS (not run: $(IFS=';'; echo "${not_run[*]}"))"
else
  echo "PASS"
fi
