#!/usr/bin/env bash
# The installer under Wine, in three rounds, each ending with a silent uninstall that must
# leave the prefix's files as they were before the install:
#  - for one user (/CurrentUser /S): the program in the user's programs folder, a Start-menu
#    entry of the user's and the uninstall entry under HKCU; started through the shortcut
#    and closed again;
#  - for all users (/S, run as an administrator, which Wine's user is): Program Files, the
#    common Start menu and HKLM; started and closed the same way;
#  - an update: the previous version's installer for the user, then this one: one entry,
#    naming the new version, and the new program in the old one's place, nothing else.
# Called by tests/windows/run with the Wine prefix prepared (wine_prefix.sh) and MUX_WINE set.
#   installer.sh <setup.exe> <the program it holds> <previous version's setup.exe>
set -euo pipefail
setup=$1
program=$2
previous_setup=$3
product="Vessiro MUX Wizard"
version=$(basename "$setup" | sed -E 's/^vessiro-mux-wizard-([0-9.]+)-setup.*/\1/')
previous_version=$(basename "$previous_setup" | sed -E 's/^vessiro-mux-wizard-([0-9.]+)-setup.*/\1/')
uninstall_keys='Software\Microsoft\Windows\CurrentVersion\Uninstall'
key="$uninstall_keys\\VessiroMuxWizard"
drive_c=$WINEPREFIX/drive_c
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "installer: $*" >&2
  exit 1
}
wine_run() { "$MUX_WINE" "$@" </dev/null >>"$work/wine.log" 2>&1; }
# The Unix path of a Windows one.
unix_path() {
  "$MUX_WINE" winepath -u "$1" </dev/null 2>>"$work/wine.log" >"$work/path"
  tr -d '\r' <"$work/path"
}
# A folder from the user's environment (LOCALAPPDATA, APPDATA), as Windows names it.
user_folder() {
  "$MUX_WINE" cmd /c echo "%$1%" </dev/null 2>>"$work/wine.log" >"$work/folder"
  tr -d '\r' <"$work/folder"
}

# The prefix's files, without Windows' own folder and the temporary folders, where the
# uninstaller leaves the copy of itself that it runs from (Windows deletes it at restart).
snapshot() {
  (cd "$drive_c" && find . -path ./windows -prune -o -ipath '*/temp' -prune -o -print) |
    LC_ALL=C sort >"$1"
}

# entry_value <hive> <name>: a value of the uninstall entry, or nothing.
entry_value() {
  "$MUX_WINE" reg query "$1\\$key" /v "$2" </dev/null 2>>"$work/wine.log" >"$work/value" || true
  tr -d '\r' <"$work/value" | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

# The entries that name the product, under both hives.
entries_named() {
  local hive
  for hive in HKCU HKLM; do
    "$MUX_WINE" reg query "$hive\\$uninstall_keys" /s </dev/null 2>>"$work/wine.log" |
      tr -d '\r' | grep -E "DisplayName +REG_SZ +$product\$" | sed "s/^/$hive /" || true
  done
}

# installed <round> <hive> <folder> <shortcut> <version> <program>: what one install leaves.
installed() {
  local round=$1 hive=$2 folder=$3 shortcut=$4 wanted_version=$5 wanted_program=$6 unix_folder
  unix_folder=$(unix_path "$folder")
  [[ $(ls -A "$unix_folder" 2>/dev/null | tr '\n' ' ') == "uninstall.exe vessiro-mux-wizard.exe " ]] ||
    fail "$round: $folder holds: $(ls -A "$unix_folder" 2>&1 | tr '\n' ' ')"
  cmp -s "$wanted_program" "$unix_folder/vessiro-mux-wizard.exe" ||
    fail "$round: the installed program is not the one the installer holds"
  [[ -f $(unix_path "$shortcut") ]] || fail "$round: no shortcut $shortcut"
  [[ $(entry_value "$hive" InstallLocation) == "$folder" ]] ||
    fail "$round: the $hive entry names '$(entry_value "$hive" InstallLocation)' as its folder"
  [[ $(entry_value "$hive" DisplayVersion) == "$wanted_version" ]] ||
    fail "$round: the $hive entry names version '$(entry_value "$hive" DisplayVersion)'"
  [[ $(entries_named | wc -l) -eq 1 ]] || fail "$round: the entries are: $(entries_named)"
}

# The program's Windows process id (decimal), from the debugger's list of the prefix's
# processes; none once it has ended.
program_pid() {
  local hex
  "$MUX_WINE" winedbg --command "info process" >"$work/processes" 2>>"$work/wine.log" || true
  hex=$(awk "/'vessiro-mux-wizard.exe'/ { sub(/^=/, \"\", \$1); print \$1; exit }" "$work/processes")
  [[ -z $hex ]] || echo $((16#$hex))
}

# Started as the Start menu starts it, through the shortcut, then closed like the close
# box does: taskkill without /f sends WM_CLOSE to the process's windows, and finds none
# until the window is there. The program must then end by itself.
start_and_close() {
  local round=$1 shortcut=$2 pid= closed= ended=
  wine_run start "$shortcut" || fail "$round: the shortcut does not start the program"
  for _ in $(seq 100); do
    pid=$(program_pid)
    [[ -n $pid ]] && break
    sleep 0.2
  done
  [[ -n $pid ]] || fail "$round: the installed program did not start"
  for _ in $(seq 100); do
    if wine_run taskkill /pid "$pid"; then
      closed=yes
      break
    fi
    sleep 0.2
  done
  [[ -n $closed ]] || fail "$round: the installed program showed no window"
  for _ in $(seq 50); do
    if [[ -z $(program_pid) ]]; then
      ended=yes
      break
    fi
    sleep 0.2
  done
  [[ -n $ended ]] || fail "$round: the program did not end after WM_CLOSE"
}

# Under Wine the uninstaller's plain form is used: it copies itself away and returns at
# once; the round waits for the folder to go, then compares the prefix with before.
uninstalled() {
  local round=$1 folder=$2 unix_folder
  unix_folder=$(unix_path "$folder")
  wine_run "$folder\\uninstall.exe" /S || fail "$round: the silent uninstall failed"
  for _ in $(seq 100); do
    [[ -e $unix_folder ]] || break
    sleep 0.2
  done
  snapshot "$work/after"
  diff "$work/before" "$work/after" >"$work/changes" ||
    fail "$round: the uninstall did not restore the prefix's files: $(cat "$work/changes")"
  [[ -z $(entries_named) ]] || fail "$round: entries left: $(entries_named)"
}

local_app_data=$(user_folder LOCALAPPDATA)
app_data=$(user_folder APPDATA)
[[ $local_app_data == [A-Z]:\\* && $app_data == [A-Z]:\\* ]] ||
  fail "the user's folders are '$local_app_data' and '$app_data'"
user_programs="$local_app_data\\Programs\\$product"
user_shortcut="$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\$product.lnk"
all_programs="C:\\Program Files\\$product"
all_shortcut="C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\$product.lnk"

round="for one user"
snapshot "$work/before"
wine_run "$setup" /CurrentUser /S || fail "$round: the silent install failed"
installed "$round" HKCU "$user_programs" "$user_shortcut" "$version" "$program"
[[ ! -e $(unix_path "$all_programs") ]] || fail "$round: installed into Program Files too"
start_and_close "$round" "$user_shortcut"
uninstalled "$round" "$user_programs"
echo "installer: for one user: silent install, start and close, silent uninstall, nothing left: passed"

round="for all users"
wine_run "$setup" /S || fail "$round: the silent install failed"
installed "$round" HKLM "$all_programs" "$all_shortcut" "$version" "$program"
start_and_close "$round" "$all_shortcut"
uninstalled "$round" "$all_programs"
echo "installer: for all users: silent install, start and close, silent uninstall, nothing left: passed"

round="update from $previous_version"
wine_run "$previous_setup" /CurrentUser /S || fail "$round: the previous version did not install"
[[ $(entry_value HKCU DisplayVersion) == "$previous_version" ]] ||
  fail "$round: the previous version's entry names '$(entry_value HKCU DisplayVersion)'"
cmp -s "$program" "$(unix_path "$user_programs")/vessiro-mux-wizard.exe" &&
  fail "$round: the previous version installed the same program"
# Without /CurrentUser: the installer finds the user's installation and updates it there.
wine_run "$setup" /S || fail "$round: the update failed"
installed "$round" HKCU "$user_programs" "$user_shortcut" "$version" "$program"
uninstalled "$round" "$user_programs"
echo "installer: update from $previous_version in place, one entry, then nothing left: passed"
