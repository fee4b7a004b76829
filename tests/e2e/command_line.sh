#!/usr/bin/env bash
# --help, --version and /? answer on standard output with exit status 0 and nothing on
# standard error, without a display to open a window on; a Windows program's lines end in
# CR LF, as text read from a Windows program does.
#   command_line.sh <version> <program> [<loader of a Windows program>]
set -euo pipefail
version=$1
program=$2
loader=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cat >"$work/help" <<'TEXT'
Usage: vessiro-mux-wizard [--help | --version]

Opens the Vessiro MUX Wizard window: click each of the six speakers of the 5.1
diagram to choose that channel's WAV file, choose where the .mux list is saved
and press OK. The window takes no arguments.

  --help     show this help and exit
  --version  show the version and exit
TEXT
echo "vessiro-mux-wizard $version" >"$work/version"
if [[ -n $loader ]]; then
  sed -i 's/$/\r/' "$work/help" "$work/version"
fi

# answers <expected file> <arguments...>
answers() {
  local expected=$1 status=0
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $loader "$program" "$@" \
    >"$work/out" 2>"$work/err" || status=$?
  [[ $status -eq 0 ]] || fail "$* ended with status $status: $(cat "$work/err")"
  cmp -s "$expected" "$work/out" || {
    diff "$expected" "$work/out" | cat -A >&2 || true
    fail "$* printed another text"
  }
  [[ ! -s $work/err ]] || fail "$* wrote to standard error: $(cat "$work/err")"
}

answers "$work/version" --version
answers "$work/help" --help
answers "$work/help" '/?'
# The first of the two options decides; other arguments are ignored, as the window's are.
answers "$work/version" extra --version --help
echo "command line: --version, --help and /? answered on standard output: passed"
