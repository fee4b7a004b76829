# Sourced by tests/windows/run: a Wine prefix for tests that show windows without a
# display. Needs WINEPREFIX (a fresh folder) and the Wine launcher in MUX_WINE.
#
# Wine's output goes to files, never to a pipe: its background processes keep a pipe
# open and whatever reads it would wait for ever.

# "MS Sans Serif" is a bitmap font (Wine skips the .ttf of the same name); Marlett draws
# the caption's close box.
mux_wine_fonts=(/usr/share/wine/fonts/sserife.fon /usr/share/wine/fonts/marlett.ttf)

# Creates the prefix with the null graphics driver, the window font and X11 windows that
# need no window manager, then starts one persistent wineserver for all the tests.
mux_wine_prefix_create() {
  local log=$WINEPREFIX.log
  mkdir -p "$WINEPREFIX"
  # Without a display the prefix's first boot cannot load the X11 driver; it needs none.
  # Limited like the later boots (see mux_wine_server_start); about 35 s under qemu.
  (unset DISPLAY WAYLAND_DISPLAY; timeout 180 "$MUX_WINE" wineboot --init) </dev/null >"$log" 2>&1 ||
    return 1
  mux_wine_reg 'HKCU\Software\Wine\Drivers' Graphics null
  # Without a window manager Wine waits 2 s for every managed window that closes.
  mux_wine_reg 'HKCU\Software\Wine\X11 Driver' Managed N
  # Without them Wine draws "MS Sans Serif" with another face 12 pixels high and the
  # window shrinks.
  cp "${mux_wine_fonts[@]}" "$WINEPREFIX/drive_c/windows/Fonts/"
  # The registry is read when the server starts: let this one end with it written out.
  wineserver -w
  mux_wine_server_start
}

# Switches the graphics driver (null or x11) for the programs started after it.
mux_wine_use_driver() {
  mux_wine_reg 'HKCU\Software\Wine\Drivers' Graphics "$1"
  wineserver -k
  wineserver -w
  mux_wine_server_start
}

# One server for the whole run: each program then starts in about 0.1 s instead of 2.5 s.
# wineboot starts the prefix's background services now, with their output in the log: the
# first test program would start them otherwise, and they would keep its output pipe open.
# A limit, so that a hang fails the round instead of holding the machine.
mux_wine_server_start() {
  wineserver -p </dev/null >/dev/null 2>&1
  timeout 120 "$MUX_WINE" wineboot </dev/null >>"$WINEPREFIX.log" 2>&1
}

mux_wine_reg() {
  "$MUX_WINE" reg add "$1" /v "$2" /d "$3" /f </dev/null >>"$WINEPREFIX.log" 2>&1
}
