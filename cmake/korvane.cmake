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
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} korvane_test_main GTest::gmock)
  korvane_warnings(${name})
  korvane_poppler_module_beside(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600)
  set_property(GLOBAL APPEND PROPERTY KORVANE_TESTS ${name})
endfunction()

# korvane_links_threads(VAR target): VAR is true when `target`, or a
# library of ours it builds on, links Threads::Threads: what starts a
# thread says so by linking it, and nothing else does. The tests' main
# (korvane_test_main) is no reason: it starts a thread only in a test that
# runs a helper, through a library that the test links itself.
function(korvane_links_threads var target)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(libraries ${current} LINK_LIBRARIES)
    foreach(library IN LISTS libraries)
      if(library STREQUAL "Threads::Threads")
        set(${var} TRUE PARENT_SCOPE)
        return()
      endif()
      if(library MATCHES "^korvane_" AND NOT library STREQUAL "korvane_test_main" AND TARGET ${library})
        list(APPEND pending ${library})
      endif()
    endforeach()
  endwhile()
  set(${var} FALSE PARENT_SCOPE)
endfunction()

# korvane_thread_tests(): the target `thread_tests` builds the program and
# every test binary that starts threads (korvane_links_threads), which is
# what ThreadSanitizer's build and run take (the tsan presets). Call it
# once every target is defined.
function(korvane_thread_tests)
  add_custom_target(thread_tests)
  add_dependencies(thread_tests korvane)
  get_property(tests GLOBAL PROPERTY KORVANE_TESTS)
  set(threaded "")
  foreach(test IN LISTS tests)
    korvane_links_threads(links ${test})
    if(links)
      add_dependencies(thread_tests ${test})
      list(APPEND threaded ${test})
    endif()
  endforeach()
  list(JOIN threaded " " shown)
  message(STATUS "Tests that start threads: ${shown}")
endfunction()

# korvane_read_soname(VAR library_file): sets VAR to the SONAME of
# `library_file` (what the dynamic loader looks for). It is read from the
# library found here, never written down, so a new major version of the
# library is picked up by reconfiguring.
function(korvane_read_soname var library_file)
  get_filename_component(real "${library_file}" REALPATH)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${real}"
    OUTPUT_VARIABLE headers RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT headers MATCHES "SONAME[ \t]+([^ \t\r\n]+)")
    message(FATAL_ERROR "cannot read the SONAME of ${library_file}")
  endif()
  set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# korvane_uses_runtime_libraries(target NAME ...): `target` opens the
# libraries NAME of cmake/runtime_libraries.cmake at run time instead of
# linking them, and gets each SONAME as the string macro
# KORVANE_<NAME>_SONAME.
function(korvane_uses_runtime_libraries target)
  foreach(name IN LISTS ARGN)
    if(NOT DEFINED KORVANE_${name}_SONAME)
      message(FATAL_ERROR "${name} is not in cmake/runtime_libraries.cmake")
    endif()
    target_compile_definitions(${target} PRIVATE KORVANE_${name}_SONAME="${KORVANE_${name}_SONAME}")
  endforeach()
endfunction()

# korvane_poppler_module_beside(target): in the file form of the poppler
# module (KORVANE_EMBED_POPPLER off) the program opens the module at
# KORVANE_POPPLER_MODULE_PATH from its own directory, as installed. In the
# build tree every program that may read a PDF gets a copy there, so that
# it runs, and its tests pass, before it is installed.
function(korvane_poppler_module_beside target)
  if(KORVANE_EMBED_POPPLER)
    return()
  endif()
  add_dependencies(${target} korvane_poppler)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:korvane_poppler>
            $<TARGET_FILE_DIR:${target}>/${KORVANE_POPPLER_MODULE_PATH}
    VERBATIM)
endfunction()
