#!/usr/bin/env bash
# The signed release's signatures, checked as users check them:
#  - Authenticode (osslsigncode verify against the test root): both installers, the program
#    and the uninstaller that each installer unpacks to (7-Zip takes them out) and the
#    program in the .zip, which is the 32-bit installer's;
#  - SHA256SUMS.asc (gpgv with the published key), and the sums themselves;
# and each refused once changed: a file with one byte changed, a changed line of the sums,
# a signature checked against another root or another key.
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

# --- SHA256SUMS
keyring=$dist/vessiro-mux-wizard-archive-keyring.gpg
gpgv --keyring "$keyring" "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS" 2>"$work/gpgv" ||
  fail "SHA256SUMS.asc: $(cat "$work/gpgv")"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"
# The first checksum's first digit changed.
{
  read -r line
  [[ $line == a* ]] && echo "b${line:1}" || echo "a${line:1}"
  cat
} <"$dist/SHA256SUMS" >"$work/SHA256SUMS"
refused "SHA256SUMS with a changed line" gpgv --keyring "$keyring" "$dist/SHA256SUMS.asc" "$work/SHA256SUMS"
gpg --homedir "$work" --batch --quiet --import "$keys/other-key.asc" 2>/dev/null
gpg --homedir "$work" --batch --export >"$work/other-keyring.gpg"
refused "SHA256SUMS.asc against another key" gpgv --keyring "$work/other-keyring.gpg" \
  "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS"
gpgconf --homedir "$work" --kill gpg-agent 2>/dev/null || true
echo "signatures: SHA256SUMS.asc verified with the published key, the sums match; a changed" \
  "line, or another key, refused: passed"
