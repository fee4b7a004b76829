#!/usr/bin/env bash
# The signed release's signatures, checked as users check them:
#  - Authenticode (osslsigncode verify against the test root): both installers, the program
#    and the uninstaller that each installer unpacks to (7-Zip takes them out) and the
#    program in the .zip, which is the 32-bit installer's;
# and each refused once changed: a file with one byte changed, or a signature checked
# against another root. SHA256SUMS is download_check.sh's.
#   signatures.sh <signed dist> <test keys (make-test-keys)>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dist=$1
keys=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "signatures: $*" >&2
  exit 1
}
# refused <what> <command>...: the command must fail.
refused() {
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then fail "accepted $what"; fi
}
authenticode() { osslsigncode verify -CAfile "$1" "$2"; }

# --- Authenticode
signed=()
for setup in "$dist"/vessiro-mux-wizard-*-setup.exe "$dist"/vessiro-mux-wizard-*-setup-x64.exe; do
  unpacked=$work/$(basename "$setup" .exe)
  7zz x -o"$unpacked" "$setup" vessiro-mux-wizard.exe uninstall.exe >/dev/null ||
    fail "7-Zip cannot unpack $(basename "$setup")"
  # NSIS packs an uninstaller signed by !uninstfinalize whole; an unsigned one of a signed
  # installer 7-Zip cannot rebuild.
  for file in vessiro-mux-wizard.exe uninstall.exe; do
    [[ -f $unpacked/$file ]] || fail "$(basename "$setup") holds no $file that 7-Zip can take out"
  done
  signed+=("$setup" "$unpacked/vessiro-mux-wizard.exe" "$unpacked/uninstall.exe")
done
7zz x -o"$work/portable" "$dist"/vessiro-mux-wizard-*-portable.zip >/dev/null
cmp -s "$work/portable/vessiro-mux-wizard.exe" "${signed[1]}" ||
  fail "the .zip's program is not the 32-bit installer's"
signed+=("$work/portable/vessiro-mux-wizard.exe")
for file in "${signed[@]}"; do
  name=${file#"$work"/}
  authenticode "$keys/root.pem" "$file" >"$work/verified" 2>&1 ||
    fail "$name: $(grep -v '^$' "$work/verified" | tail -n 3 | tr '\n' ' ')"
  grep -q 'Message digest algorithm *: SHA256' "$work/verified" || fail "$name: not signed with SHA-256"
  refused "$name checked against another root" authenticode "$keys/other-root.pem" "$file"
  "$here/with_byte_changed" "$file" "$work/changed"
  refused "$name with a byte changed" authenticode "$keys/root.pem" "$work/changed"
done
echo "signatures: Authenticode on ${#signed[@]} files (installers, programs, uninstallers, the .zip's program):" \
  "verified; another root, or a changed byte, refused: passed"
