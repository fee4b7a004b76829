#!/usr/bin/env bash
# Builds the installer of a "previous version" for the update round: the same sources with
# a lower project version, for the same Windows target as <tested build>. Prints its path.
#   previous_version_setup.sh <sources> <tested build> <folder to build in>
set -euo pipefail
src=$1
tested=$2
folder=$3
previous=0.9.0

toolchain=$(basename "$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$tested/CMakeCache.txt")")
mkdir -p "$folder/src"
tar -C "$src" --exclude=./build --exclude=./.git --exclude=./dist -cf - . | tar -C "$folder/src" -xf -
sed -i -E "s/^(project\(VessiroMuxWizard VERSION )[0-9.]+/\1$previous/" "$folder/src/CMakeLists.txt"
grep -q "^project(VessiroMuxWizard VERSION $previous " "$folder/src/CMakeLists.txt" || {
  echo "previous_version_setup: the project's version line was not found" >&2
  exit 1
}
current=$(sed -n 's/^project(VessiroMuxWizard VERSION \([0-9.]*\) .*/\1/p' "$src/CMakeLists.txt")
if [[ $(printf '%s\n' "$previous" "$current" | sort -V | head -n 1) != "$previous" ||
  $previous == "$current" ]]; then
  echo "previous_version_setup: $previous is not lower than the project's $current" >&2
  exit 1
fi

cmake -S "$folder/src" -B "$folder/build" -DCMAKE_TOOLCHAIN_FILE="$folder/src/cmake/toolchains/$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$folder/build" -j2 --target mux_setup >/dev/null
ls "$folder"/build/packaging/windows/vessiro-mux-wizard-$previous-setup*.exe
