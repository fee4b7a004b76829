# The shipped program is built with the flags Debian gives its own packages
# (dpkg-buildflags with every hardening feature on), so that the installed binary has
# fortified calls, a stack protector, full RELRO with BIND_NOW and a position-independent
# executable. On by default for Release builds of this machine's own architecture; test,
# sanitizer and fuzzing builds keep their own flags (fortify needs optimisation and gets
# in the sanitizers' way).
set(mux_harden_default OFF)
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT CMAKE_CROSSCOMPILING AND NOT MUX_SANITIZE
   AND NOT MUX_FUZZ)
  set(mux_harden_default ON)
endif()
option(MUX_HARDEN "Build with Debian's hardening flags from dpkg-buildflags" ${mux_harden_default})
if(NOT MUX_HARDEN)
  return()
endif()

find_program(MUX_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

# mux_debian_flags(<out> <CPPFLAGS|CXXFLAGS|LDFLAGS>)
# The flags as a list, without -g and -O: the build type chooses those.
function(mux_debian_flags out kind)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${MUX_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g|O.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

mux_debian_flags(mux_cppflags CPPFLAGS)
mux_debian_flags(mux_cxxflags CXXFLAGS)
mux_debian_flags(mux_ldflags LDFLAGS)

# Newer dpkg releases add these two on amd64; older ones (Debian 12's) do not yet.
include(CheckCXXCompilerFlag)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "MUX_HAS${flag}" supported)
  if(NOT flag IN_LIST mux_cxxflags)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
      list(APPEND mux_cxxflags ${flag})
    endif()
  endif()
endforeach()

add_compile_options(${mux_cppflags} ${mux_cxxflags})
add_link_options(${mux_ldflags})

# A position-independent executable, whatever the compiler's default.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
