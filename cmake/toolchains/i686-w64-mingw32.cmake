# Cross build for 32-bit Windows with Debian's MinGW-w64 (package g++-mingw-w64-i686).
# The -posix compilers carry the C++ threading support that GoogleTest needs; static
# linking leaves no MinGW runtime DLL to find when Wine runs the programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(MUX_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_C_COMPILER ${MUX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MUX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MUX_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MUX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest and add_test(COMMAND <target>) run every test program through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
