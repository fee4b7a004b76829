# Cross build for 64-bit Windows with Debian's MinGW-w64 (package g++-mingw-w64-x86-64):
# the same sources as the 32-bit program, for running the Windows tests under wine64 on
# machines that run no 32-bit code.
set(MUX_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MUX_WINE_LOADER /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
