# Sets KORVANE_BUILD_VERSION: KORVANE_VERSION when given, else what
# `git describe` says of the checkout, else KORVANE_SOURCE_VERSION.
set(KORVANE_BUILD_VERSION "${KORVANE_VERSION}")
if(KORVANE_BUILD_VERSION STREQUAL "")
  set(KORVANE_BUILD_VERSION "${KORVANE_SOURCE_VERSION}")
  find_package(Git QUIET)
  if(Git_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
    execute_process(
      COMMAND "${GIT_EXECUTABLE}" describe --tags --match "v[0-9]*.[0-9]*.[0-9]*" --dirty
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
      RESULT_VARIABLE described_ok
      OUTPUT_VARIABLE described
      OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET)
    # Only a release tag makes a version the update check can compare.
    if(described_ok EQUAL 0 AND described MATCHES "^v[0-9]+\\.[0-9]+\\.[0-9]+")
      set(KORVANE_BUILD_VERSION "${described}")
    endif()
  endif()
endif()
message(STATUS "korvane version: ${KORVANE_BUILD_VERSION}")
