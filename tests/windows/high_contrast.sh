#!/usr/bin/env bash
# The window under high-contrast schemes, read back from a private X server: the program
# starts with one scheme's colours in the registry, a channel is chosen, and then the
# colours are switched twice while it runs, as the system does: SetSysColors, which sends
# WM_SYSCOLORCHANGE to every window and repaints them. Wine keeps the system colours per
# process, so set_sys_colors makes that call inside the program, through a window hook.
# In every scheme the room's lines, the squares' outlines, a chosen square and the texts
# take the window-text colour; an empty square, the background and the fields the button
# face.
# Called by tests/windows/run with the Wine prefix prepared (wine_prefix.sh), its server
# running and MUX_WINE set.
#   high_contrast.sh <vessiro-mux-wizard.exe> <set_sys_colors.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
set_sys_colors=$2
# shellcheck source=wine_prefix.sh
source "$here/wine_prefix.sh"
# shellcheck source=x11_session.sh
source "$here/x11_session.sh"

colors_key='HKCU\Control Panel\Colors'
work=$(mktemp -d)
program_pid=
cleanup() {
  if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
  # The prefix's own colours back, for the tests after this one.
  "$MUX_WINE" reg delete "$colors_key" /f </dev/null >>"$WINEPREFIX.log" 2>&1 || true
  if [[ -s $work/colors.reg ]]; then
    "$MUX_WINE" reg import "$(winepath_of "$work/colors.reg")" </dev/null \
      >>"$WINEPREFIX.log" 2>&1 || true
  fi
  mux_x11_stop
  rm -rf "$work"
}
winepath_of() { echo "Z:${1//\//\\}"; }

fail() {
  echo "high_contrast: $*" >&2
  exit 1
}

# The schemes: the colours each sets, by their names under Control Panel\Colors.
# White text on black and black text on white, as Windows' own high-contrast schemes,
# and green text on black, so that no colour comes from a guess between black and white.
schemes=(
  "Window=0,0,0 WindowText=255,255,255 ButtonFace=0,0,0 ButtonText=255,255,255 ButtonHilight=255,255,255 ButtonLight=255,255,255 ButtonShadow=128,128,128 ButtonDkShadow=128,128,128 GrayText=63,242,63 Hilight=26,235,255 HilightText=0,0,0"
  "Window=255,255,255 WindowText=0,0,0 ButtonFace=255,255,255 ButtonText=0,0,0 ButtonHilight=0,0,0 ButtonLight=0,0,0 ButtonShadow=128,128,128 ButtonDkShadow=128,128,128 GrayText=96,0,0 Hilight=55,0,110 HilightText=255,255,255"
  "Window=0,0,0 WindowText=0,255,0 ButtonFace=0,0,0 ButtonText=0,255,0 ButtonHilight=0,255,0 ButtonLight=0,255,0 ButtonShadow=128,128,128 ButtonDkShadow=128,128,128 GrayText=192,192,192 Hilight=0,0,255 HilightText=255,255,255"
)

# The colour of one name in a scheme, as "#RRGGBB".
color_in() {
  local pair red green blue
  for pair in $1; do
    if [[ ${pair%%=*} == "$2" ]]; then
      IFS=, read -r red green blue <<<"${pair#*=}"
      printf '#%02X%02X%02X\n' "$red" "$green" "$blue"
      return
    fi
  done
}

# The client area as the X server shows it, one "x,y #RRGGBB" line a pixel.
take_shot() {
  import -window root -crop "593x233+$client_x+$client_y" -depth 8 txt:- 2>/dev/null |
    sed -nE 's/^([0-9]+),([0-9]+): .*(#[0-9A-F]{6}).*/\1,\2 \3/p' >"$work/shot.txt"
}
shot_pixel() { awk -v at="$1,$2" '$1 == at { print $2; exit }' "$work/shot.txt"; }
# How many pixels of a colour lie in a rectangle (left, top, right, bottom; inclusive).
shot_count() {
  awk -v c="$1" -v l="$2" -v t="$3" -v r="$4" -v b="$5" -F'[, ]' \
    '$3 == c && $1 >= l && $1 <= r && $2 >= t && $2 <= b { n++ } END { print n + 0 }' "$work/shot.txt"
}

# What differs from the scheme on screen, one line a place; nothing when it all matches.
# Places in design pixels (the font is the design's, so there is no scaling). The flat
# speaker buttons lie over the squares, so the squares are read through them.
differences() {
  local text face
  text=$(color_in "$1" WindowText)
  face=$(color_in "$1" ButtonFace)
  take_shot
  local -a expected=(
    "25 100 $text the room's left line"
    "60 41 $text the room's top line"
    "15 30 $text the chosen LF square's inside"
    "8 30 $text the chosen LF square's outline"
    "80 30 $face the empty CF square's inside"
    "72 30 $text the empty CF square's outline"
    "170 100 $face the background"
    "580 48 $face the empty CF field"
  )
  local row x y want what shown
  for row in "${expected[@]}"; do
    read -r x y want what <<<"$row"
    shown=$(shot_pixel "$x" "$y")
    [[ $shown == "$want" ]] || echo "$what at $x,$y is $shown, not $want"
  done
  # Texts: the LF path in its field and the "Left front:" caption, in the text colour.
  (($(shot_count "$text" 266 18 582 30) >= 20)) || echo "the LF path does not show in $text"
  (($(shot_count "$text" 212 16 256 28) >= 20)) || echo "\"Left front:\" does not show in $text"
}

# Looks 50 times, a fifth of a second apart, for the window to show the scheme; else fails
# with what differs.
shows_scheme() {
  local left
  for _ in $(seq 50); do
    left=$(differences "$1")
    [[ -z $left ]] && return 0
    sleep 0.2
  done
  fail "scheme $2, $3:"$'\n'"$left"
}

started=$SECONDS
trap cleanup EXIT
# Nothing saved where the prefix has no colours of its own.
"$MUX_WINE" reg export "$colors_key" "$(winepath_of "$work/colors.reg")" </dev/null \
  >>"$WINEPREFIX.log" 2>&1 || rm -f "$work/colors.reg"
for pair in ${schemes[0]}; do
  mux_wine_reg "$colors_key" "${pair%%=*}" "$(tr , ' ' <<<"${pair#*=}")" ||
    fail "could not set $pair in the registry"
done
mux_x11_start "$work"

mkdir -p "$work/wavs"
echo RIFF >"$work/wavs/LF.wav"
(cd "$work/wavs" && exec "$MUX_WINE" "$exe" >"$work/program.log" 2>&1) &
program_pid=$!
wizard=$(window_named "Vessiro MUX Wizard")
find_client_area "$wizard"
click 24 40
dialog=$(window_named "Select WAV file for Left Front channel")
type_and_enter "$dialog" LF.wav
gone_after "Select WAV file for Left Front channel"
# The mouse off the speakers, whose flat buttons frame themselves while it is over one.
xdotool mousemove "$((client_x + 300))" "$((client_y + 220))"
shows_scheme "${schemes[0]}" 1 "set in the registry before the start"

for i in 1 2; do
  # shellcheck disable=SC2086
  "$MUX_WINE" "$set_sys_colors" "Vessiro MUX Wizard" ${schemes[$i]} </dev/null \
    >>"$work/set_sys_colors.log" 2>&1 ||
    fail "set_sys_colors failed: $(cat "$work/set_sys_colors.log")"
  shows_scheme "${schemes[$i]}" $((i + 1)) "switched to while the program runs"
done
timeout 5 xdotool windowfocus --sync "$wizard" >/dev/null 2>&1 || true
xdotool key Escape
timeout 20 tail --pid="$program_pid" -f /dev/null || fail "the program did not end on Esc"
program_pid=
echo "high_contrast: three schemes, one set before the start and two while it runs:" \
  "passed in $((SECONDS - started)) s"
