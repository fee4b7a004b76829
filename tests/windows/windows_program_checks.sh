#!/usr/bin/env bash
# The Windows program beyond ctest: the shipped 32-bit program and installer exist and
# import only system DLLs; then the end-to-end round in an X server and the installer
# round, on the build that this machine runs. Called by tests/windows/run.
#   windows_program_checks.sh <32-bit build folder> <build folder that runs here>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
shipped=$1
tested=$2

program=$shipped/ui/vessiro-mux-wizard.exe
setup=$(ls "$shipped"/packaging/windows/vessiro-mux-wizard-*-setup.exe 2>/dev/null || true)
for file in "$program" "$setup"; do
  [[ -f $file ]] || { echo "not built: the 32-bit program or its installer in $shipped" >&2; exit 1; }
done
# Nothing to install beside the program: only DLLs that every Windows has.
imports=$(i686-w64-mingw32-objdump -p "$program" | awk '/DLL Name:/ { print toupper($3) }' | sort)
unexpected=$(grep -vxE 'KERNEL32.DLL|USER32.DLL|GDI32.DLL|COMDLG32.DLL|COMCTL32.DLL|MSVCRT.DLL' \
  <<<"$imports" || true)
if [[ -n $unexpected ]]; then
  echo "the program imports more than system DLLs: $unexpected" >&2
  exit 1
fi
echo "32-bit program: $(stat -c %s "$program") bytes, imports $(echo $imports); installer: $(stat -c %s "$setup") bytes"
# One small file is part of what the program promises; a stray printf or iostream would
# quietly link in tens of kilobytes of runtime.
size_limit=$((300 * 1024))
if (($(stat -c %s "$program") > size_limit)); then
  echo "the 32-bit program is larger than $size_limit bytes" >&2
  exit 1
fi

# Runs one round, again when it fails while attempts remain: under qemu a Wine process
# now and then dies or hangs for the emulator's sake (tests/windows/run sets
# MUX_ROUND_ATTEMPTS there).
round() {
  local attempt attempts=${MUX_ROUND_ATTEMPTS:-1}
  for attempt in $(seq "$attempts"); do
    "$@" && return 0
    echo "$(basename "$1"): attempt $attempt of $attempts failed" >&2
  done
  return 1
}

round "$here/gui_e2e.sh" "$tested/ui/vessiro-mux-wizard.exe"
tested_setup=$(ls "$tested"/packaging/windows/vessiro-mux-wizard-*-setup*.exe)
round "$here/installer.sh" "$tested_setup"
