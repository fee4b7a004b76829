#!/usr/bin/env bash
# Runs the built wizard under the screen reader Orca, in a private X server with its own
# D-Bus session and accessibility bus, and checks the words Orca says: at start, after a
# file picked by Ctrl+1, after Save as, on "Save as:", when the window is reviewed line
# by line, after a set of files dropped from another window, and its default button.
# Orca speaks into its debug file (no speech engine): its "SPEECH OUTPUT" lines are what a
# user would hear. Keys go at 150 ms each: faster, Orca falls behind and drops the window.
# Usage: orca_e2e.sh <program> ; MUX_ORCA_LOG=<file> keeps Orca's debug file.
set -euo pipefail
program=$(realpath "$1")

fail() {
  echo "FAIL: $*" >&2
  if [[ -f ${speech:-} ]]; then
    echo "--- Orca said:" >&2
    spoken >&2 || true
  fi
  exit 1
}

for tool in Xvfb xdotool xprop openbox dbus-daemon orca /usr/bin/python3 /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps test)"; exit 77; }
done

# The words that differ between Orca's releases, literally, for each release this test has
# heard; an unknown release fails, so that its words are heard before they are trusted.
release=$(orca --version 2>/dev/null | grep -oE '[0-9]+' | head -n1)
case $release in
  43)
    back_end="."  # after the choice that the window says when it is back from a chooser
    alt_tab_ends=("" ".")  # and when Alt+Tab brings it back: either, as Orca 43 splits the focus
    alt_tab_focus="Save as: push button Ctrl+S."  # then the focused button
    cancel_line="Cancel push button."
    save_as_focus=("Save as: push button Ctrl+S." "Ctrl+S: choose where the list file is saved.")
    where_am_i=("Save as: push button Ctrl+S Ctrl+S: choose where the list file is saved.")
    ;;
  48)
    back_end=""
    alt_tab_ends=("")
    # Orca 48 may take the focused button from the Tab that Alt+Tab ends, which it does not
    # say: after the window's line nothing more is required.
    alt_tab_focus=""
    cancel_line="Cancel button."
    save_as_focus=("Save as: button." "Ctrl+S Ctrl+S: choose where the list file is saved.")
    where_am_i=("Save as: button." "Ctrl+S Ctrl+S: choose where the list file is saved.")
    ;;
  *) fail "Orca ${release:-of unknown release} says words that this test does not know yet" ;;
esac
echo "Orca $release"

work=$(realpath "$(mktemp -d)")
pids=()
cleanup() {
  local status=$?
  if [[ -n ${MUX_ORCA_LOG:-} ]]; then cat "$work"/orca.log >"$MUX_ORCA_LOG" 2>/dev/null || true; fi
  # Last started, first stopped: the program and Orca before their buses and the X server.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# shellcheck source=tests/e2e/private_x.sh
source "$(dirname "${BASH_SOURCE[0]}")/private_x.sh"

# A home of its own: Orca, GLib and the speech client find no settings of the user's.
mkdir -m 700 "$work/home" "$work/run" "$work/orca"
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config \
  XDG_CACHE_HOME=$work/home/.cache XDG_DATA_HOME=$work/home/.local/share
export GSETTINGS_BACKEND=memory
# No speech engine: the speech client may not start one, so Orca only logs what it says.
export SPEECHD_CMD=/bin/false
# Qt turns its bridge on by itself once Orca has marked the accessibility bus enabled, as
# on a user's desktop; nothing forces it here.
unset WAYLAND_DISPLAY QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY

start_private_x
pids+=("$xvfb_pid")
export QT_QPA_PLATFORM=xcb

dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>"$work/dbus.log" &
pids+=($!)
wait_for 20 grep -q . "$work/bus" || fail "the D-Bus session did not start: $(cat "$work/dbus.log")"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")

# A window manager gives the focus events that Orca follows from window to window.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 20 xprop -root _NET_SUPPORTING_WM_CHECK ||
  fail "openbox did not start: $(cat "$work/openbox.log")"

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)

# Orca refuses to start while another Orca of the same user runs (another run of this test,
# or the user's own): where it may (as root, outside a locked-down container) it gets a
# process table of its own, where it is alone.
orca=(/usr/bin/orca -u "$work/orca" --debug-file=/dev/tty)
alone=(unshare --pid --fork --kill-child --mount-proc)
if "${alone[@]}" true 2>/dev/null; then
  orca=("${alone[@]}" "${orca[@]}")
elif pgrep -u "$(id -u)" -x orca >/dev/null; then
  echo "SKIP: Orca already runs for this user, and a second one would not start"
  exit 77
fi
# Its debug file is a terminal, which Python writes line by line: a plain file would hold
# the last words back in a buffer until more follow.
script -qfec "exec ${orca[*]@Q}" "$work/orca.log" </dev/null >/dev/null 2>&1 &
pids+=($!)
speech=$work/orca.log

# What Orca has said so far, one utterance a line.
spoken() {
  sed -nE "s/\r$//; s/^.* - SPEECH OUTPUT: '(.*)'( voice=[a-z]+)?( ?[[{].*[]}])?$/\1/p" "$speech"
}
heard() { spoken | wc -l; }
# said_after <count> <text>: one of the utterances after the first <count> is <text>.
said_after() {
  spoken | tail -n +"$(($1 + 1))" | grep -qxF -- "$2"
}
# expect_after <count> <text>...: waits until each text was said after the first <count>;
# a minute each, as Orca on two busy cores has taken half of that for the whole run.
expect_after() {
  local since=$1 text
  shift
  for text in "$@"; do
    wait_for 60 said_after "$since" "$text" || fail "Orca did not say \"$text\""
    echo "said: $text"
  done
}
# said_in_order <count> <first> <then>: after the first <count>, <first> and later <then>.
said_in_order() {
  local first
  first=$(spoken | tail -n +"$(($1 + 1))" | grep -nxF -- "$2" | head -n1 | cut -d: -f1)
  [[ -n $first ]] && said_after "$(($1 + first))" "$3"
}
key() {
  xdotool key --delay 150 "$@"
}

expect_after 0 "Screen reader on."

# The program's folder, where the chooser opens: long enough that a path in it runs past
# the right edge of its field, which a screen reader still reads whole.
folder="$work/a folder whose name runs the path past the right edge of its field"
mkdir "$folder"
printf 'RIFF' >"$folder/lf.wav"
printf 'RIFF' >"$folder/cf.wav"
(cd "$folder" && exec "$program") >"$work/program.log" 2>&1 &
pids+=($!)
started=$SECONDS

# The window with the way through it, then the focused button.
expect_after 0 "Vessiro MUX Wizard dialog Ctrl+1 to Ctrl+6 choose the files of the six speakers,\
 Ctrl+S the list file; Tab moves between Save as, Cancel and OK, Enter presses the focused\
 button, Esc cancels." "$cancel_line"

# A chooser answered by typing a name; $1 the keys that open it, $2 its title, $3 the name;
# $4, if given, runs while the name is typed and is ended once the chooser has closed.
answer_chooser() {
  local since busy=
  since=$(heard)
  key "$1"
  expect_after "$since" "$2 dialog Files of type:" "File name: text."
  if [[ -n ${4:-} ]]; then
    "$4" &
    busy=$!
    pids+=("$busy")
  fi
  # A person takes a moment in a chooser; Orca 48.1 keeps its copy of the wizard's text for
  # up to two seconds, and a window back sooner may be read from that copy (accessibility.md).
  sleep 2.5
  key ctrl+a
  xdotool type --delay 150 "$3"
  key Return
  [[ -z $busy ]] || kill "$busy"
}

# What Orca said after the first <count> utterances and after the last key it echoed (Orca
# 43 ends an echo with a space, "return ", Orca 48 does not; under load an earlier key's
# echo may come last), up to the choice: the words a user hears before the choice once the
# window is back, and a few more where echoes are late.
words_before() {  # count text
  spoken | tail -n +"$(($1 + 1))" | awk -v text="$2" '
    /^(return|tab|left control|left alt|left shift|.) ?$/ { heard = ""; next }
    { at = index($0, text); if (at) { heard = heard " " substr($0, 1, at - 1); found = 1; exit }
      heard = heard " " $0 }
    END { if (!found) exit 1; print split(heard, words, " ") }'
}
# The choice first: the window that is back names it within its first few words, then the
# focused button; $2 what the focused button says, Cancel unless given (nothing if empty),
# then what may end the window's line, if not what ends it after a chooser.
said_back() {  # text end...
  local text=$1 end
  shift
  for end in "$@"; do
    said_line="Vessiro MUX Wizard dialog $text$end"
    said_after "$n" "$said_line" && return
  done
  return 1
}
back_with() {  # text [focus line [end...]]
  local text=$1 focus=${2-$cancel_line} ends=("$back_end")
  (($# > 2)) && ends=("${@:3}")
  wait_for 60 said_back "$text" "${ends[@]}" ||
    fail "Orca did not say \"Vessiro MUX Wizard dialog $text${ends[0]}\" when the window came back"
  echo "said: $said_line"
  [[ -z $focus ]] || expect_after "$n" "$focus"
  local count
  count=$(words_before "$n" "$1")
  ((count <= 10)) || fail "$count words before \"$1\""
  echo "words before \"${1%%:*}\": $count (at most 10)"
  choices+=("$1")
}
choices=()

n=$(heard)
answer_chooser ctrl+1 "Select WAV file for Left Front channel" lf
back_with "Left front file: $folder/lf.wav"

# The same while the chooser's folder changes every 10 ms, as it does beside a build: the
# chooser then floods Orca with events, and Orca drops what does not come from the focus.
churn() {
  while :; do
    : >"$folder/churn.wav"
    sleep 0.01
    rm -f "$folder/churn.wav"
    sleep 0.01
  done
}
echo "while a file is made and removed in the chooser's folder every 10 ms:"
n=$(heard)
answer_chooser ctrl+2 "Select WAV file for Center Front channel" cf churn
back_with "Center front file: $folder/cf.wav"

n=$(heard)
answer_chooser ctrl+s "Vessiro MUX list file" out
back_with "List file: $folder/out.mux"

# "Save as:" says its key when it takes the focus, and when asked where the focus is.
n=$(heard)
key Tab
expect_after "$n" "${save_as_focus[@]}"
n=$(heard)
key KP_Enter  # where am I
expect_after "$n" "${where_am_i[@]}"

# Flat review from the top, line by line: one line a row, each path once, no letters of the
# drawing.
review=("Left front: $folder/lf.wav" "Center front: $folder/cf.wav" "Right front: no file chosen"
  "Left surround: no file chosen" "Right surround: no file chosen" "LFE: no file chosen"
  "Save as: $folder/out.mux" "OK Cancel")
echo "flat review from the top, line by line:"
n=$(heard)
key Insert+KP_Home
expect_after "$n" "${review[0]}"
for line in "${review[@]:1}"; do
  n=$(heard)
  key KP_Page_Up
  expect_after "$n" "$line"
done

# Six stems dragged from another window, which stays active through the drop: the wizard,
# behind it, says nothing then, and the whole set first when it is back.
stems=$work/stems
mkdir "$stems"
for tag in L C R Ls Rs LFE; do printf 'RIFF' >"$stems/Mix.$tag.wav"; done
wizard=$(xdotool search --name '^Vessiro MUX Wizard$' | head -n1)
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/drag_files.py" "$stems"/Mix.{LFE,C,L,Rs,R,Ls}.wav \
  >"$work/drag.log" 2>&1 &
pids+=($!)
wait_for 20 xdotool search --name "^Stems to drag$" ||
  fail "the window to drag from did not show: $(cat "$work/drag.log")"
source_window=$(xdotool search --name '^Stems to drag$' | head -n1)
wait_for 20 test "$(xdotool getactivewindow)" = "$source_window" ||
  fail "the window to drag from did not become active"
center_of() {  # window: sets x and y to its centre on the screen
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  x=$((X + WIDTH / 2)) y=$((Y + HEIGHT / 2))
}
center_of "$source_window"
xdotool mousemove --sync "$x" "$y" mousedown 1 sleep 0.2 mousemove --sync $((x + 30)) $((y + 30))
center_of "$wizard"
xdotool sleep 0.2 mousemove --sync "$x" "$y" sleep 0.3 mousemove --sync $((x + 5)) $((y + 5)) \
  sleep 0.3 mouseup 1
wait_for 20 grep -qx dropped "$work/drag.log" || fail "the stems were not dropped: $(cat "$work/drag.log")"
test "$(xdotool getactivewindow)" = "$source_window" || fail "the drop made the wizard active"
sleep 1
n=$(heard)
key alt+Tab  # back to the wizard as a keyboard user goes back
wait_for 20 test "$(xdotool getactivewindow)" = "$wizard" || fail "Alt+Tab did not bring the wizard back"
set_text="Left front file: $stems/Mix.L.wav. Center front file: $stems/Mix.C.wav. Right front\
 file: $stems/Mix.R.wav. Left surround file: $stems/Mix.Ls.wav. Right surround file:\
 $stems/Mix.Rs.wav. Low frequency effects file: $stems/Mix.LFE.wav"
echo "a set of stems dropped while another window is active, when the wizard is back:"
back_with "$set_text" "$alt_tab_focus" "${alt_tab_ends[@]}"

# With every file chosen OK is enabled, and it is the window's default button. The command
# is a double press, which Orca counts only while its focus stays put between the presses;
# a person who hears the single press's answer (the window's title) presses again.
default_said() { said_after "$n" "Default button is OK"; }
for attempt in 1 2 3; do
  sleep 1
  n=$(heard)
  key Insert+KP_Enter Insert+KP_Enter  # the status bar, and in a dialog its default button
  wait_for 10 default_said && break
done
expect_after "$n" "Default button is OK"

# Each choice was said once, however late an echo of it might have come.
for text in "${choices[@]}"; do
  count=$(spoken | grep -oF -- "$text" | wc -l)
  ((count == 1)) || fail "Orca said \"$text\" $count times"
done
echo "each choice said once"

echo "PASS ($((SECONDS - started)) s with Orca listening)"
