#!/usr/bin/env bash
# One round of the Windows program under Wine in a private X server, driven like a user
# with xdotool: the six speakers, "Save as:" into a folder that then disappears, OK (one
# error box), "Save as:" again, OK; the list file must hold the six paths exactly.
# Called by tests/windows/run with the Wine prefix prepared (wine_prefix.sh), its server
# running and MUX_WINE set.
#   gui_e2e.sh <vessiro-mux-wizard.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
# shellcheck source=wine_prefix.sh
source "$here/wine_prefix.sh"
# shellcheck source=x11_session.sh
source "$here/x11_session.sh"

work=$(mktemp -d)
program_pid=
cleanup() {
  if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
  mux_x11_stop
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "gui_e2e: $*" >&2
  exit 1
}

mux_x11_start "$work"

folder=$work/wavs
mkdir -p "$folder/gone"
channels=(LF CF RF LS RS LFE)
titles=("Left Front" "Center Front" "Right Front" "Left Surround" "Right Surround"
  "Low Frequency Effects")
# Centres of the speaker squares in design pixels: the font is the design's, so there is
# no scaling.
centres=("24 40" "88 40" "152 40" "24 168" "152 168" "88 104")
for channel in "${channels[@]}"; do echo RIFF >"$folder/$channel.wav"; done

(cd "$folder" && exec "$MUX_WINE" "$exe" >"$work/program.log" 2>&1) &
program_pid=$!
wizard=$(window_named "Vessiro MUX Wizard")
find_client_area "$wizard"

# Waits for a square to show "filled" (a chosen channel's, black, seen through the flat
# speaker button above it) or "unfilled" (the button face). Also before a choice: until the
# window's first paint, which under an emulator can come well after it is shown, the X
# server shows black there too.
square_is() {
  local want=$1 shown
  shift
  for _ in $(seq 50); do
    shown=unfilled
    [[ $(pixel "$@") == "#000000" ]] && shown=filled
    [[ $shown == "$want" ]] && return 0
    sleep 0.1
  done
  return 1
}

for i in "${!channels[@]}"; do
  # shellcheck disable=SC2086
  square_is unfilled ${centres[$i]} || fail "the ${channels[$i]} square is black before its choice"
  # shellcheck disable=SC2086
  click ${centres[$i]}
  title="Select WAV file for ${titles[$i]} channel"
  dialog=$(window_named "$title")
  type_and_enter "$dialog" "${channels[$i]}.wav"
  gone_after "$title"
  # shellcheck disable=SC2086
  square_is filled ${centres[$i]} || fail "the ${channels[$i]} square is not filled after its choice"
done

click 220 176  # Save as:
dialog=$(window_named "Vessiro MUX list file")
type_and_enter "$dialog" 'gone\list.mux'
gone_after "Vessiro MUX list file"
rmdir "$folder/gone"
click 480 212  # OK
box=$(window_named "Fehler")
timeout 5 xdotool windowfocus --sync "$box" >/dev/null 2>&1 || true
xdotool key Return
gone_after "Fehler"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended after a failed write"

# The folder of the last choice is gone, and with it the process's current folder: the
# new choice names its folder in full.
windows_folder="Z:${folder//\//\\}"
click 220 176
dialog=$(window_named "Vessiro MUX list file")
type_and_enter "$dialog" "$windows_folder\\list"

gone_after "Vessiro MUX list file"
click 480 212
status=0
timeout 20 tail --pid="$program_pid" -f /dev/null || fail "the program did not end after OK"
wait "$program_pid" || status=$?
program_pid=
[[ $status -eq 0 ]] || fail "the program ended with status $status"

for channel in "${channels[@]}"; do
  printf '%s\\%s.wav\r\n' "$windows_folder" "$channel"
done >"$work/expected.mux"
cmp -s "$work/expected.mux" "$folder/list.mux" ||
  fail "list.mux differs from the expected six lines: $(od -c "$folder/list.mux" | head -n 20)"
echo "gui_e2e: six speakers, their squares filled, one error box, list written: passed"
