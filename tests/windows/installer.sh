#!/usr/bin/env bash
# The installer under Wine: a silent install puts the program into Program Files with a
# Start-menu shortcut and an entry under Add/Remove Programs; the program starts through
# the shortcut and closes; a silent uninstall leaves nothing behind. Called by
# tests/windows/run with the Wine prefix prepared (wine_prefix.sh) and MUX_WINE set.
#   installer.sh <setup.exe>
set -euo pipefail
setup=$1
product="Vessiro MUX Wizard"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\VessiroMuxWizard'
drive_c=$WINEPREFIX/drive_c
folder="$drive_c/Program Files/$product"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$product.lnk"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "installer: $*" >&2
  exit 1
}
wine_run() { "$MUX_WINE" "$@" >>"$work/wine.log" 2>&1; }

wine_run "$setup" /S || fail "the silent install failed"
for file in "$folder/vessiro-mux-wizard.exe" "$folder/uninstall.exe" "$shortcut"; do
  [[ -f $file ]] || fail "not installed: ${file#"$drive_c/"}"
done
wine_run reg query "$key" /v UninstallString || fail "no entry under Add/Remove Programs"

# The program's Windows process id (decimal), from the debugger's list of processes; none
# once it has ended. taskkill /im would learn each process's name by reading its memory,
# which fails for the 32-bit Wine under qemu: there the memory is not where its addresses
# say.
program_pid() {
  local hex
  "$MUX_WINE" winedbg --command "info process" >"$work/processes" 2>>"$work/wine.log" || true
  hex=$(awk "/'vessiro-mux-wizard.exe'/ { sub(/^=/, \"\", \$1); print \$1; exit }" "$work/processes")
  [[ -z $hex ]] || echo $((16#$hex))
}

# Started as the Start menu starts it, through the shortcut, then closed like the close
# box does: taskkill without /f sends WM_CLOSE to the process's windows, and finds none
# until the window is there. The program must then end by itself.
wine_run start "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\$product.lnk" ||
  fail "the shortcut does not start the program"
pid=
for _ in $(seq 100); do
  pid=$(program_pid)
  [[ -n $pid ]] && break
  sleep 0.2
done
[[ -n $pid ]] || fail "the installed program did not start"
closed=
for _ in $(seq 100); do
  if wine_run taskkill /pid "$pid"; then
    closed=yes
    break
  fi
  sleep 0.2
done
[[ -n $closed ]] || fail "the installed program showed no window"
ended=
for _ in $(seq 50); do
  if [[ -z $(program_pid) ]]; then
    ended=yes
    break
  fi
  sleep 0.2
done
[[ -n $ended ]] || fail "the program did not end after WM_CLOSE"

# Under Wine the uninstaller's plain form is used: it copies itself away and returns at once.
wine_run "C:\\Program Files\\$product\\uninstall.exe" /S || fail "the silent uninstall failed"
for _ in $(seq 100); do
  [[ -e $folder ]] || break
  sleep 0.2
done
leftovers=$(find "$drive_c" -iname '*vessiro*' 2>/dev/null)
[[ -z $leftovers ]] || fail "left behind: $leftovers"
if wine_run reg query "$key"; then fail "the Add/Remove Programs entry is still there"; fi
echo "installer: silent install, start and close, silent uninstall, nothing left: passed"
