#!/usr/bin/env bash
# scripts/release with keys that cannot sign: each case ends at once with one line that
# names the fault and a status other than 0, builds nothing and leaves dist/ as it was.
#   key_errors.sh <test keys (make-test-keys)>
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
keys=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

gpg --homedir "$work" --batch --quiet --import "$keys/release-key.asc" 2>/dev/null
gpg --homedir "$work" --batch --export >"$work/public-key.gpg"
gpgconf --homedir "$work" --kill gpg-agent 2>/dev/null || true
echo "not the passphrase" >"$work/wrong-passphrase"
pgp=$keys/release-key.asc
pgp_passphrase=$keys/release-key.passphrase
cert=(--codesign-cert "$keys/codesign.pem")
key=(--codesign-key "$keys/codesign.key" --codesign-passphrase-file "$keys/codesign.passphrase")

# <what the message says> | <options>
cases=(
  "is missing or not a readable file|--pgp-key $work/no-such-key.asc"
  "is missing or not a readable file|--pgp-key $work"
  "holds no OpenPGP secret key|--pgp-key $work/public-key.gpg"
  "No passphrase given|--pgp-key $pgp"
  "Bad passphrase|--pgp-key $pgp --pgp-passphrase-file $work/wrong-passphrase"
  "is missing or not a readable file|--pgp-key $pgp --pgp-passphrase-file $work/none"
  "go together|${cert[*]}"
  "needs --codesign-cert and --codesign-key|${key[*]}"
  "is not the key of|${cert[*]} --codesign-key $keys/other-root.key"
  "opens without a passphrase|${cert[*]} --codesign-key $keys/codesign.key"
  "is not a code-signing certificate|--codesign-cert $keys/root.pem --codesign-key $keys/root.key"
  "holds no PEM certificate|--codesign-cert $pgp ${key[*]}"
  "go with --pgp-key|--earlier-repository $work"
  "is no APT repository|--pgp-key $pgp --pgp-passphrase-file $pgp_passphrase --earlier-repository $work"
  "takes none|--check --pgp-key $pgp --pgp-passphrase-file $pgp_passphrase"
)

# dist/'s files with their sizes and times, or nothing when there is none.
dist_state() { [[ ! -d $root/dist ]] || find "$root/dist" -printf '%P %s %T@\n' | sort; }
before=$(dist_state)
failed=0
for row in "${cases[@]}"; do
  wanted=${row%%|*}
  read -r -a options <<<"${row#*|}"
  status=0
  # A check that wrongly passed would start a whole build: the time limit ends it.
  said=$(timeout 60 "$root/scripts/release" "${options[@]}" 2>&1) || status=$?
  if ((status == 0 || status == 124)) || [[ $(wc -l <<<"$said") -ne 1 || $said != *"$wanted"* ]]; then
    echo "  FAIL  ${row#*|}: status $status, said: $said" >&2
    failed=$((failed + 1))
  fi
done
[[ $before == "$(dist_state)" ]] || { echo "key errors: dist/ changed" >&2; failed=$((failed + 1)); }
((failed == 0)) || exit 1
echo "key errors: ${#cases[@]} kinds of missing, unreadable or wrong keys and options, each" \
  "one line before anything is built, dist/ untouched: passed"
