#!/bin/sh
# Runs a Windows test program under Wine with the screen at the given dots per inch, then
# gives Wine back its default of 96. Usage: at_dpi_under_wine.sh DPI WINE PROGRAM [ARGS...]
dpi=$1
wine=$2
shift 2
set_dpi() {
  # Where Wine's versions keep it: the user's, Wine's own, the current configuration's.
  for key in 'HKCU\Control Panel\Desktop' 'HKCU\Software\Wine\Fonts' \
    'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    "$wine" reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f </dev/null >/dev/null 2>&1 || return 1
  done
}
set_dpi "$dpi" || { echo "cannot set Wine's dots per inch"; exit 1; }
status=0
"$wine" "$@" || status=$?
set_dpi 96
exit $status
