# The shipped flavour is reproducible: two builds of the same sources give the same bytes,
# wherever the sources and the build folder lie and whenever they are built. The folders'
# paths are mapped out of what the compiler writes (__FILE__, debug information), and a
# Windows program's link time stamp is left out (the PE header would otherwise carry the
# time of the link). Test builds keep their real paths, for debuggers and sanitizer reports.
set(mux_reproducible_default OFF)
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(mux_reproducible_default ON)
endif()
option(MUX_REPRODUCIBLE "Map build paths out of the objects; no link time stamps"
       ${mux_reproducible_default})
if(NOT MUX_REPRODUCIBLE)
  return()
endif()

add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
