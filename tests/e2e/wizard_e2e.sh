#!/usr/bin/env bash
# Runs the built wizard in its own Xvfb and drives it with xdotool: the road of one run
# (six speakers, the WAV chooser typed into, "Save as:", OK), then a run left with Esc.
# Usage: wizard_e2e.sh <program> ; MUX_SCREENSHOT=<file.png> also saves the window's image.
set -euo pipefail
program=$(realpath "$1")

fail() { echo "FAIL: $*" >&2; exit 1; }

# Without any display the program says so in one line and fails, instead of aborting.
set +e
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1 >/dev/null)
status=$?
set -e
[[ $status -ne 0 && $status -lt 128 ]] || fail "without a display the exit status was $status"
[[ $(wc -l <<<"$message") -eq 1 && $message == *"cannot open a display"* ]] ||
  fail "without a display it said: $message"

# A platform that cannot start: one line with what is missing, how to mend it, and Qt's
# own reason, also when a display is set.
set +e
message=$(DISPLAY=:0 WAYLAND_DISPLAY=wayland-0 QT_QPA_PLATFORM=no-such-platform "$program" 2>&1 >/dev/null)
status=$?
set -e
[[ $status -eq 1 ]] || fail "with a missing platform plugin the exit status was $status"
[[ $(wc -l <<<"$message") -eq 1 && $message == *'"no-such-platform" platform plugin is not installed'* &&
  $message == *'Qt says: Could not find the Qt platform plugin "no-such-platform"'* ]] ||
  fail "with a missing platform plugin it said: $message"

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps test)"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/private_x.sh"
start_private_x
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

window_of() { xdotool search --onlyvisible --name "^$1\$" | head -n1; }
has_window() { [[ -n $(window_of "$1") ]]; }
no_window() { ! has_window "$1"; }

start_wizard() {
  (cd "$work" && exec "$program" --ignored-argument) &
  app_pid=$!
  wait_for 30 has_window "Vessiro MUX Wizard" || fail "the window did not open"
  wizard=$(window_of "Vessiro MUX Wizard")
  eval "$(xdotool getwindowgeometry --shell "$wizard")"
  # The window scales with its font; positions below are the design's, for 593 pixels.
  wizard_width=$WIDTH
  xdotool windowfocus --sync "$wizard"
}

click_at() {  # design x, design y
  xdotool mousemove --window "$wizard" $(($1 * wizard_width / 593)) $(($2 * wizard_width / 593))
  xdotool click 1
}

# Answers the chooser that is opening with a typed name.
answer_chooser() {  # chooser title, typed name
  wait_for 30 has_window "$1" || fail "chooser \"$1\" did not open"
  local dialog
  dialog=$(window_of "$1")
  xdotool windowfocus --sync "$dialog"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 5 "$2"
  xdotool key Return
  wait_for 30 no_window "$1" || fail "chooser \"$1\" did not close on \"$2\""
}

# Clicks a control and answers the chooser that opens.
choose() {  # design x, design y, chooser title, typed name
  click_at "$1" "$2"
  answer_chooser "$3" "$4"
}

# Opens a chooser by its shortcut and answers it.
choose_by_key() {  # keys, chooser title, typed name
  xdotool windowfocus --sync "$wizard"
  xdotool key --clearmodifiers "$1"
  answer_chooser "$2" "$3"
}

finish() {  # expected exit status
  local deadline=$((SECONDS + 30)) status=0
  while kill -0 "$app_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the program did not end"
    sleep 0.1
  done
  wait "$app_pid" || status=$?
  app_pid=
  [[ $status -eq $1 ]] || fail "exit status $status, expected $1"
}

# --- The road of one run
for code in lf cf rf ls rs lfe; do printf 'RIFF' >"$work/$code.wav"; done
mkdir "$work/lists"
start_wizard
# The designed size: Xvfb's 96 dots per inch and DejaVu Sans at 11 pixels, 13 pixels high.
[[ $WIDTH -eq 593 && $HEIGHT -eq 233 ]] || fail "the window is ${WIDTH}x$HEIGHT, not 593x233"
if [[ -n ${MUX_SCREENSHOT:-} ]]; then
  import -window "$wizard" "$MUX_SCREENSHOT"
fi
choose 24 40 "Select WAV file for Left Front channel" "lf"  # ".wav" is appended
choose 88 40 "Select WAV file for Center Front channel" "$work/cf.wav"
choose 152 40 "Select WAV file for Right Front channel" "rf.wav"
choose 24 168 "Select WAV file for Left Surround channel" "$work/ls.wav"
choose 152 168 "Select WAV file for Right Surround channel" "$work/rs.wav"
choose 88 104 "Select WAV file for Low Frequency Effects channel" "$work/lfe.wav"
choose 220 176 "Vessiro MUX list file" "$work/lists/five-one"
click_at 480 212  # OK
finish 0
printf '%s\r\n' "$work/lf.wav" "$work/cf.wav" "$work/rf.wav" "$work/ls.wav" "$work/rs.wav" \
  "$work/lfe.wav" >"$work/expected"
cmp "$work/expected" "$work/lists/five-one.mux" || fail "the list file differs"

# --- The same road by keyboard alone: shortcuts, typing in the choosers, Tab to OK, Enter
rm "$work/lists/five-one.mux"
start_wizard
choose_by_key ctrl+1 "Select WAV file for Left Front channel" "$work/lf.wav"
choose_by_key ctrl+2 "Select WAV file for Center Front channel" "$work/cf.wav"
choose_by_key ctrl+3 "Select WAV file for Right Front channel" "$work/rf.wav"
choose_by_key ctrl+4 "Select WAV file for Left Surround channel" "$work/ls.wav"
choose_by_key ctrl+5 "Select WAV file for Right Surround channel" "$work/rs.wav"
choose_by_key ctrl+6 "Select WAV file for Low Frequency Effects channel" "$work/lfe.wav"
choose_by_key ctrl+s "Vessiro MUX list file" "$work/lists/five-one"
xdotool windowfocus --sync "$wizard"
xdotool key Tab Return  # the focus rests on Cancel; Tab reaches OK once it is enabled
finish 0
cmp "$work/expected" "$work/lists/five-one.mux" || fail "the list file written by keyboard differs"

# --- Esc leaves without writing
rm "$work/lists/five-one.mux"
start_wizard
choose 24 40 "Select WAV file for Left Front channel" "$work/lf.wav"
xdotool windowfocus --sync "$wizard"
xdotool key Escape
finish 0
[[ -z $(ls -A "$work/lists") ]] || fail "Esc wrote a file"
echo "PASS"
