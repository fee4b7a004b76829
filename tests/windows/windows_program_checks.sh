#!/usr/bin/env bash
# The Windows program beyond ctest: the shipped 32-bit program and installer exist and
# import only system DLLs; then the texts under two code pages, the end-to-end round in an
# X server and the installer round (for one user, for all users, an update from a previous
# version), on the build that this machine runs. Called by tests/windows/run.
#   windows_program_checks.sh <32-bit build folder> <build folder that runs here>
#                             <root certificate of the signed installer>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
shipped=$1
tested=$2
signing_root=$3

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
# The project's one version, as the installer's name carries it, in both files' version
# information (UTF-16 strings in their resources).
version=$(basename "$setup" | sed -E 's/^vessiro-mux-wizard-([0-9.]+)-setup.exe$/\1/')
for file in "$program" "$setup"; do
  for field in FileVersion ProductVersion; do
    named=$(strings -e l "$file" | grep -A1 -x "$field" | sed -n 2p)
    if [[ $named != "$version" ]]; then
      echo "$(basename "$file") names $field '$named', not $version" >&2
      exit 1
    fi
  done
done
# One small file is part of what the program promises (at most 300 KB); a stray printf or
# iostream would quietly link in tens of kilobytes of runtime.
size_limit=$((300 * 1024))
echo "32-bit program: $(stat -c %s "$program") bytes (at most $size_limit), imports $(echo $imports); installer: $(stat -c %s "$setup") bytes"
if (($(stat -c %s "$program") > size_limit)); then
  echo "the 32-bit program is larger than $size_limit bytes" >&2
  exit 1
fi

"$here/code_pages.sh" "$tested"
"$here/gui_e2e.sh" "$tested/ui/vessiro-mux-wizard.exe"
"$here/high_contrast.sh" "$tested/ui/vessiro-mux-wizard.exe" \
  "$tested/tests/platform/vcl/win32/set_sys_colors.exe"
# The installer rounds run on the signed installer, as users get it.
signed=$tested/packaging/windows/signed
tested_setup=$(ls "$signed"/vessiro-mux-wizard-*-setup*.exe)
osslsigncode verify -CAfile "$signing_root" "$tested_setup" >/dev/null ||
  { echo "$(basename "$tested_setup") is not signed by the test root" >&2; exit 1; }
echo "$(basename "$tested_setup"): Authenticode signature by the test root verified"
previous_setup=$("$here/previous_version_setup.sh" "$here/../.." "$tested" "$tested/previous-version")
"$here/installer.sh" "$tested_setup" "$signed/vessiro-mux-wizard.exe" "$previous_setup"
