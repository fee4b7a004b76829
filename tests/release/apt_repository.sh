#!/usr/bin/env bash
# The release's APT repository, used by the real apt-get in a configuration of its own
# (its own sources, keys, lists and cache; the system's dpkg): the published .sources file,
# pointed at a copy of the repository reached as file:, and the published key.
#  - refused: the repository signed with another key, or a changed Packages file (update
#    fails); a changed .deb in pool/ (the install fails on its checksum, installs nothing);
#    a published version published again with other bytes (publish fails);
#  - the release's version installs; the next version, published into the same repository
#    (packaging/release/publish with --earlier-repository), comes with update and upgrade;
#    purge leaves no file of the package.
# Needs root (it installs into /usr). A copy of the package that this run did not install
# is left alone: the install rounds are skipped then.
#   apt_repository.sh <signed dist> <next version's .deb> <test keys (make-test-keys)>
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dist=$1
next_deb=$2
keys=$3
package=vessiro-mux-wizard
"$root/scripts/install-deps" repository
work=$(mktemp -d)
served=$work/served
we_installed=false
# shellcheck source=../../packaging/release/openpgp.sh
source "$root/packaging/release/openpgp.sh"

fail() {
  echo "apt repository: $*" >&2
  [[ ! -s $work/apt.log ]] || sed 's/^/    /' "$work/apt.log" >&2
  exit 1
}
is_installed() { [[ $(dpkg-query -W -f='${Status}' $package 2>/dev/null) == "install ok installed" ]]; }
installed_version() { dpkg-query -W -f='${Version}' $package; }
apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/sources"
  -o Dir::Etc::Trusted=/dev/null -o "Dir::Etc::TrustedParts=$work/no-keys"
  -o Dir::Etc::Preferences=/dev/null -o "Dir::Etc::PreferencesParts=$work/no-keys"
  -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache"
  -o APT::Sandbox::User=root -o DPkg::Lock::Timeout=600)
apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" -y -q "$@" >"$work/apt.log" 2>&1
}
cleanup() {
  set +e
  pgp_close
  if $we_installed && is_installed; then apt_get purge $package; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The user's set-up: the published sources file, with the repository where this test keeps
# it, and the published key, taken once.
mkdir -p "$work/sources" "$work/no-keys"
cp "$dist/$package-archive-keyring.gpg" "$work/keyring.gpg"
sed -e "s|^URIs: .*|URIs: file://$served|" -e "s|^Signed-By: .*|Signed-By: $work/keyring.gpg|" \
  "$dist/$package.sources" >"$work/sources/$package.sources"

# serve <repository>: a copy of it where the sources point, as an upload would put it, and
# apt's lists and cache as before the first update.
serve() {
  rm -rf "$served" "$work/lists" "$work/cache"
  cp -r "$1" "$served"
  mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
}
# refused <what> <what apt says> <apt-get arguments>...
refused() {
  local what=$1 says=$2
  shift 2
  if apt_get "$@"; then fail "apt-get $1 accepted $what"; fi
  grep -qE "$says" "$work/apt.log" || fail "apt-get $1 refused $what, but not for it"
}
packages=$served/dists/stable/main/binary-amd64/Packages

serve "$dist"
apt_get update || fail "apt-get update refused the repository"
apt_get install --simulate $package || fail "apt-get offers no $package"

serve "$dist"
pgp_open "$keys/other-key.asc"
pgp_sign --clearsign "$served/dists/stable/Release" "$served/dists/stable/InRelease"
pgp_sign --detach-sign "$served/dists/stable/Release" "$served/dists/stable/Release.gpg"
pgp_close
refused "a repository signed with another key" "NO_PUBKEY|is not signed" update

serve "$dist"
sed -i 's/^Version: .*/Version: 9.9.9/' "$packages"
gzip -9nkf "$packages"
xz -kf "$packages"
refused "a changed Packages file" "Hash Sum mismatch|unexpected size" update

# publish_onto_served <built files> <output>: a release added to the served repository.
publish_onto_served() {
  "$root/packaging/release/publish" "$1" "$2" \
    --pgp-key "$keys/release-key.asc" --pgp-passphrase-file "$keys/release-key.passphrase" \
    --repository-url "file://$served" --earlier-repository "$served"
}
# A version is published once: its package again with other bytes is refused.
serve "$dist"
deb=$(cd "$served" && echo pool/main/*/$package/*.deb)
mkdir -p "$work/rebuilt"
"$root/tests/release/with_byte_changed" "$dist/$deb" "$work/rebuilt/$(basename "$deb")"
if publish_onto_served "$work/rebuilt" "$work/rebuilt-dist" 2>"$work/apt.log"; then
  fail "a published version was published again with other bytes"
fi
grep -q "published once" "$work/apt.log" || fail "publishing a version again failed, but not for that"

if is_installed; then
  echo "apt repository: signed by the published key; another key, a changed index and a version" \
    "published again refused: passed"
  echo "apt repository: install, upgrade and purge skipped: $package $(installed_version) is installed here"
  exit 0
fi

serve "$dist"
"$root/tests/release/with_byte_changed" "$dist/$deb" "$served/$deb"
apt_get update || fail "apt-get update refused the repository"
refused "a changed .deb" "Hash Sum mismatch" install $package
is_installed && fail "a changed .deb was installed"

version=$(dpkg-deb -f "$dist/$deb" Version)
next_version=$(dpkg-deb -f "$next_deb" Version)
serve "$dist"
apt_get update || fail "apt-get update refused the repository"
we_installed=true
apt_get install $package || fail "apt-get install failed"
[[ $(installed_version) == "$version" ]] || fail "apt-get install brought $(installed_version), not $version"
[[ $($package --version) == "$package $version" ]] || fail "the installed program says $($package --version)"

mkdir -p "$work/next"
cp "$next_deb" "$work/next/"
publish_onto_served "$work/next" "$work/next-dist"
serve "$work/next-dist"
apt_get update || fail "apt-get update refused the repository with $next_version"
apt_get upgrade || fail "apt-get upgrade failed"
[[ $(installed_version) == "$next_version" ]] ||
  fail "apt-get upgrade left $(installed_version), not $next_version"
[[ $($package --version) == "$package $next_version" ]] || fail "the upgraded program says $($package --version)"
apt-cache "${apt_options[@]}" madison $package >"$work/offered"
[[ $(awk '{ print $3 }' "$work/offered" | sort -V | tr '\n' ' ') == "$version $next_version " ]] ||
  fail "the repository offers: $(cat "$work/offered")"

dpkg -L $package | while read -r path; do [[ -d $path ]] || echo "$path"; done >"$work/files"
apt_get purge $package || fail "apt-get purge failed"
is_installed && fail "$package is still installed after the purge"
while read -r path; do
  [[ ! -e $path && ! -L $path ]] || fail "the purge left $path"
done <"$work/files"
echo "apt repository: signed by the published key; another key, a changed index, a changed" \
  ".deb and a version published again refused; $version installed, $next_version added to the same repository and" \
  "upgraded to, both offered; purged without a file left ($(wc -l <"$work/files") files): passed"
