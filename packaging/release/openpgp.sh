# shellcheck shell=bash
# The release's OpenPGP signatures, made with a secret key given as a file. The key goes
# into a GnuPG home of its own, so that no keyring of the maintainer's is read or changed.
# Signatures carry a fixed time: the build's (SOURCE_DATE_EPOCH), or the key's creation when
# that is later, since GnuPG will not sign before a key exists. With an RSA or Ed25519 key
# the same file then gets the same signature. Sourced by bash scripts:
#   pgp_open <secret key file> [<passphrase file>]   takes the key, or says why not
#   pgp_sign --detach-sign|--clearsign <file> <output>
#   pgp_export <keyring file>                        the public key, as apt and gpgv read it
#   pgp_close                                        ends the key's agent, removes its home

pgp_home=
pgp_signer=
pgp_time=
pgp_passphrase=()

# pgp_gpg <argument>...: gpg on the release's home, never asking anything.
pgp_gpg() { gpg --homedir "$pgp_home" --batch --no-tty --pinentry-mode loopback "$@"; }

pgp_open() {
  local key=$1 passphrase=${2:-} listing probe newest
  [[ -f $key && -r $key ]] || { echo "the OpenPGP key $key is missing or not a readable file" >&2; return 1; }
  if [[ -n $passphrase ]]; then
    [[ -f $passphrase && -r $passphrase ]] ||
      { echo "the passphrase file $passphrase is missing or not a readable file" >&2; return 1; }
    pgp_passphrase=(--passphrase-file "$passphrase")
  else
    pgp_passphrase=(--passphrase '')
  fi
  pgp_home=$(mktemp -d)
  pgp_gpg --quiet --import "$key" 2>/dev/null || { echo "$key holds no OpenPGP key" >&2; return 1; }
  listing=$(pgp_gpg --with-colons --list-secret-keys 2>/dev/null || true)
  case $(grep -c '^sec:' <<<"$listing") in
    0) echo "$key holds no OpenPGP secret key (a public key only?)" >&2; return 1 ;;
    1) ;;
    *) echo "$key holds more than one OpenPGP secret key; export the release key alone" >&2; return 1 ;;
  esac
  pgp_signer=$(awk -F: '$1 == "fpr" { print $10; exit }' <<<"$listing")
  newest=$(awk -F: '$1 == "sec" || $1 == "ssb" { print $6 }' <<<"$listing" | sort -n | tail -n 1)
  pgp_time=${SOURCE_DATE_EPOCH:-$(date +%s)}
  ((newest <= pgp_time)) || pgp_time=$newest
  # A signature made now shows a wrong passphrase, an expired key or one that cannot sign.
  probe=$(echo probe | pgp_sign --detach-sign - "$pgp_home/probe.asc" 2>&1) ||
    { echo "cannot sign with $key: $(tail -n 1 <<<"$probe" | sed 's/^gpg: //')" >&2; return 1; }
}

# GnuPG warns of the fixed time each time; every other message is shown.
pgp_sign() {
  local messages status=0
  messages=$(pgp_gpg "${pgp_passphrase[@]}" --faked-system-time "$pgp_time!" \
    --local-user "$pgp_signer!" --armor --yes "$1" --output "$3" "$2" 2>&1 >/dev/null) || status=$?
  grep -v 'WARNING: running with faked system time' <<<"$messages" >&2 || true
  return $status
}

pgp_export() {
  pgp_gpg --export --export-options export-minimal "$pgp_signer" >"$1"
}

pgp_close() {
  [[ -n $pgp_home ]] || return 0
  gpgconf --homedir "$pgp_home" --kill gpg-agent 2>/dev/null || true
  rm -rf "$pgp_home"
  pgp_home=
}
