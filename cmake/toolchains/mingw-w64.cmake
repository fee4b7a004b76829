# Shared part of the MinGW-w64 cross builds; the toolchain file of each target sets
# MUX_MINGW_TRIPLET, CMAKE_SYSTEM_PROCESSOR and MUX_WINE_LOADER, then includes this.
# The -posix compilers carry the C++ threading support that GoogleTest needs; static
# linking leaves no MinGW runtime DLL to find when Wine runs the programs.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${MUX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MUX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MUX_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MUX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest and add_test(COMMAND <target>) run every test program through Wine's loader for
# this word size, named directly: Debian's `wine` wrapper prefers the 32-bit loader
# whenever it is installed, even for a 64-bit program. Where the kernel runs no 32-bit
# code, the Windows check names its emulated launcher here instead.
set(MUX_WINE_LAUNCHER ${MUX_WINE_LOADER} CACHE FILEPATH "Runs the Windows test programs")
set(CMAKE_CROSSCOMPILING_EMULATOR ${MUX_WINE_LAUNCHER})
