#!/usr/bin/env bash
# The README's check of a download, as a user runs it in the download folder with the
# published key beside the files: SHA256SUMS.asc verified, then the sums. Debian 12's
# minimal system verifies with gpgv and Debian 13's with sqv (apt 3's), so both must
# accept it, and both refuse a changed line of the sums or another key.
#   download_check.sh <signed dist> <test keys (make-test-keys)>
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dist=$1
keys=$2
"$root/scripts/install-deps" repository
work=$(mktemp -d)
trap 'gpgconf --homedir "$work/gpg" --kill gpg-agent 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
  echo "download check: $*" >&2
  exit 1
}
# refused <what> <command>...: the command must fail.
refused() {
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then fail "accepted $what"; fi
}

cp -r "$dist" "$work/download"
cd "$work/download"
keyring=./vessiro-mux-wizard-archive-keyring.gpg
# The first checksum's first digit changed.
{
  read -r line
  [[ $line == a* ]] && echo "b${line:1}" || echo "a${line:1}"
  cat
} <SHA256SUMS >"$work/SHA256SUMS"
mkdir -m 700 "$work/gpg"
gpg --homedir "$work/gpg" --batch --quiet --import "$keys/other-key.asc" 2>/dev/null
gpg --homedir "$work/gpg" --batch --export >"$work/other-keyring.gpg"

for verifier in gpgv sqv; do
  $verifier --keyring $keyring SHA256SUMS.asc SHA256SUMS >/dev/null 2>"$work/said" ||
    fail "$verifier refused SHA256SUMS.asc: $(cat "$work/said")"
  refused "SHA256SUMS with a changed line ($verifier)" \
    $verifier --keyring $keyring SHA256SUMS.asc "$work/SHA256SUMS"
  refused "SHA256SUMS.asc against another key ($verifier)" \
    $verifier --keyring "$work/other-keyring.gpg" SHA256SUMS.asc SHA256SUMS
done
sha256sum --quiet -c --ignore-missing SHA256SUMS || fail "SHA256SUMS does not match the files"
echo "download check on Debian $(cat /etc/debian_version): SHA256SUMS.asc verified with the" \
  "published key by gpgv and by sqv, the sums match; a changed line, or another key, refused: passed"
