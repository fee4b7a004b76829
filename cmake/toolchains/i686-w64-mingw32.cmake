# Cross build for 32-bit Windows with Debian's MinGW-w64 (package g++-mingw-w64-i686).
set(MUX_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MUX_WINE_LOADER /usr/lib/wine/wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
