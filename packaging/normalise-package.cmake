# Run by CPack once the package is made: its outer ar archive gives each member the mode of
# the file CPack wrote, which follows the builder's umask; strip-nondeterminism sets them
# to 0644, with owner 0 and the time SOURCE_DATE_EPOCH. Without the tool the package is
# left as it is (scripts/release installs it).
find_program(MUX_STRIP_NONDETERMINISM strip-nondeterminism)
if(NOT MUX_STRIP_NONDETERMINISM)
  message(STATUS "strip-nondeterminism not found: the package's ar modes follow the umask")
  return()
endif()
set(time)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(time --timestamp $ENV{SOURCE_DATE_EPOCH})
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(
    COMMAND ${MUX_STRIP_NONDETERMINISM} --normalizers +ar --type ar ${time} ${package}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
