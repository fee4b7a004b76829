# Sourced by the Windows check's rounds that show the program on an X server: a private
# Xvfb with Wine's X11 driver, and what drives and reads the window as a user would.
# Needs the Wine prefix prepared (wine_prefix.sh, sourced before) and a `fail` function.

mux_xvfb_pid=

# Starts the X server (its files in the folder given) and points Wine's programs at it.
mux_x11_start() {
  exec 3>"$1/display"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 >"$1/xvfb.log" 2>&1 &
  mux_xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do
    [[ -s "$1/display" ]] && break
    sleep 0.1
  done
  export DISPLAY=:$(head -n 1 "$1/display")
  mux_wine_use_driver x11 || fail "Wine did not start again with its X11 driver"
}

# Ends the X server and leaves the prefix as the other tests expect it.
mux_x11_stop() {
  if [[ -n $mux_xvfb_pid ]]; then kill "$mux_xvfb_pid" 2>/dev/null || true; fi
  mux_xvfb_pid=
  if ! mux_wine_use_driver null; then
    echo "Wine did not start again with its null driver (see $WINEPREFIX.log)" >&2
    return 1
  fi
}

# Waits for a top-level window with exactly this title and prints its id.
window_named() {
  local id
  id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
  [[ -n $id ]] || fail "no window \"$1\" appeared"
  echo "$id"
}

# Types into the focused control of the window and presses Enter.
type_and_enter() {
  timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true
  xdotool key --delay 20 End shift+Home
  xdotool type --delay 20 "$2"
  xdotool key Return
}

gone_after() {
  for _ in $(seq 100); do
    xdotool search --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "window \"$1\" did not close"
}

# Sets client_x and client_y, the screen place of the wizard's 593 x 233 client area.
# Wine draws the frame itself (no window manager): the client area sits inside it.
find_client_area() {
  local X Y WIDTH HEIGHT SCREEN WINDOW frame
  eval "$(xdotool getwindowgeometry --shell "$1")"
  frame=$(((WIDTH - 593) / 2))
  client_x=$((X + frame))
  client_y=$((Y + HEIGHT - 233 - frame))
}

# A click at client pixels.
click() { xdotool mousemove "$((client_x + $1))" "$((client_y + $2))" click 1; }

# The colour of one pixel of the client area, as the X server shows it: "#RRGGBB".
pixel() {
  import -window root -crop "1x1+$((client_x + $1))+$((client_y + $2))" -depth 8 txt:- 2>/dev/null |
    grep -o '#[0-9A-F]\{6\}' | head -n 1
}
