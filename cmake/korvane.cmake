# Helpers that give every project target the same warnings, include root and
# test wiring. Third-party headers stay outside -Werror.

# Off by default, so that a newer compiler's new warning does not stop a
# packager's build; the presets, and so CI, turn it on.
option(KORVANE_WARNINGS_AS_ERRORS "Treat compiler warnings in korvane's own code as errors" OFF)

function(korvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KORVANE_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# korvane_library(name SOURCES a.cpp b.cpp DEPS other_lib ...)
function(korvane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  korvane_warnings(${name})
endfunction()

# korvane_test(name SOURCES a_test.cpp DEPS lib ...): a GoogleTest binary
# whose cases ctest lists one by one; nothing when BUILD_TESTING is off.
function(korvane_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  korvane_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600)
endfunction()
