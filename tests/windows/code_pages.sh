#!/usr/bin/env bash
# The texts as the user reads them (the Win32 backend's ShownText tests: the error box,
# the path fields and their tooltips, the caption, read back as UTF-16 from the real
# controls), and the names of dropped files as the window takes them (DroppedNames),
# under two ANSI code pages: 1252, which holds the letters of the German failure
# texts, and 1251, which holds none of them but Cyrillic ones. Wine takes each program's
# code page from its Unix locale; the Russian one is made here, in a folder of its own, so
# the system's locales stay as they are.
# Called by tests/windows/run with the Wine prefix prepared, its server running and
# MUX_WINE set.
#   code_pages.sh <build folder that runs here>
set -euo pipefail
test_program=$1/tests/platform/vcl/win32/win32_window_test.exe
began=$SECONDS
locales=$(mktemp -d)
trap 'rm -rf "$locales"' EXIT
# From the package locales' sources; made by every user, no root needed.
localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8"

# code page, then the locale that gives it
for run in "1252 C.UTF-8" "1251 ru_RU.UTF-8"; do
  read -r code_page locale <<<"$run"
  start=$SECONDS
  # Output to a file: Wine's background processes would hold a pipe open. A limit, so that
  # a hang fails the round instead of holding the machine.
  if ! LOCPATH=$locales:/usr/lib/locale LC_ALL=$locale MUX_EXPECTED_CODE_PAGE=$code_page \
    timeout 300 "$MUX_WINE" "$test_program" --gtest_filter='ShownText.*:DroppedNames.*' </dev/null >"$locales/out" 2>&1; then
    cat "$locales/out"
    echo "code_pages: the texts as shown under code page $code_page ($locale) failed" >&2
    exit 1
  fi
  echo "code_pages: code page $code_page ($locale):" \
    "$(grep -E '^\[  (PASSED|SKIPPED) ' "$locales/out" | tr -s ' ' | paste -sd ' ')" \
    "in $((SECONDS - start)) s"
done
echo "code_pages: $((SECONDS - began)) s in all, the Russian locale's making included"
