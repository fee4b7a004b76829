#!/usr/bin/env bash
# Makes a launcher that runs Debian's 32-bit Wine under qemu's user-mode emulator, for
# machines whose kernel runs no 32-bit code. Called by tests/windows/run.
#   qemu_wine.sh <folder>     creates <folder>/lib/wine/wine, the launcher
#
# Wine starts each of its processes (wineboot, services, the programs that a program
# starts) through the loader beside its own binary, by a plain exec that the kernel would
# refuse. So the folder holds a copy of the i386 loader with a script named `wine` beside
# it that starts the emulator on that copy: every Wine process then runs under qemu. The
# loader finds Wine's libraries and data relative to its own folder, hence the links.
# The server is the native wineserver64, which serves 32-bit clients of a 32-bit prefix.
set -euo pipefail
folder=$1

rm -rf "$folder"
mkdir -p "$folder/lib/wine" "$folder/lib/i386-linux-gnu" "$folder/share"
ln -s /usr/lib/i386-linux-gnu/wine "$folder/lib/i386-linux-gnu/wine"
ln -s /usr/share/wine "$folder/share/wine"
cp /usr/lib/wine/wine "$folder/lib/wine/wine-i386"
ln -s /usr/lib/wine/wineserver64 "$folder/lib/wine/wineserver"

# -L /: the programs' own paths, with no emulator prefix tried before each.
cat >"$folder/lib/wine/wine" <<SCRIPT
#!/bin/sh
export WINEARCH=win32
exec /usr/bin/qemu-i386 -L / -0 "$folder/lib/wine/wine" "$folder/lib/wine/wine-i386" "\$@"
SCRIPT
chmod +x "$folder/lib/wine/wine"
