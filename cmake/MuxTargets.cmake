# Warnings apply to our own targets only, never to third-party headers.
function(mux_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # gcc 12 at -O3 reports overlapping copies inside std::string's assignment of short
    # literals that cannot happen (a known false positive of -Wrestrict).
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(MUX_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# GoogleTest: the installed package natively; built from its sources when cross-compiling,
# since the installed libraries are for the build machine.
set(MUX_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
macro(mux_use_gtest)
  if(NOT CMAKE_CROSSCOMPILING)
    find_package(GTest REQUIRED)
  elseif(NOT TARGET GTest::gtest_main)
    set(BUILD_GMOCK OFF)
    set(INSTALL_GTEST OFF)
    add_subdirectory(${MUX_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  endif()
endmacro()

# mux_add_gtest(<name> SOURCES <files...> LIBS <targets...>)
# A GoogleTest executable, registered with CTest under its own name (and so run through
# CMAKE_CROSSCOMPILING_EMULATOR when there is one).
function(mux_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  mux_use_gtest()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  mux_set_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
endfunction()

# mux_add_qtest(<name> SOURCES <files...> LIBS <targets...>)
# A QtTest executable on the offscreen platform, registered with CTest.
function(mux_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets)
  mux_set_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
