# The shared libraries that korvane opens at run time instead of linking
# them (a linked library costs every run its loading, even --version). The
# tools that work out a package's dependencies (dpkg-shlibdeps, rpm's
# find-requires) see only linked libraries, so this file is the one list of
# them: configuring prints it, and the README names their Debian packages.
# Each entry finds the library and sets KORVANE_<NAME>_SONAME, which
# korvane_uses_runtime_libraries() hands to the targets that open it.

pkg_check_modules(LIBCURL REQUIRED libcurl)
find_package(OpenSSL REQUIRED)
pkg_check_modules(POPPLER REQUIRED IMPORTED_TARGET GLOBAL poppler)
pkg_check_modules(POPPLER_CPP REQUIRED IMPORTED_TARGET GLOBAL poppler-cpp)
pkg_check_modules(TESSERACT REQUIRED IMPORTED_TARGET GLOBAL tesseract)
pkg_check_modules(LEPTONICA REQUIRED IMPORTED_TARGET GLOBAL lept)
pkg_check_modules(LIBTIFF REQUIRED IMPORTED_TARGET GLOBAL libtiff-4)
pkg_check_modules(LIBMAGIC REQUIRED IMPORTED_TARGET GLOBAL libmagic)
find_package(OpenMP REQUIRED COMPONENTS CXX)

# korvane_runtime_library(NAME library_file what): one entry of the list.
function(korvane_runtime_library name library_file what)
  korvane_read_soname(soname "${library_file}")
  set(KORVANE_${name}_SONAME "${soname}" PARENT_SCOPE)
  message(STATUS "  ${soname}: ${what}")
endfunction()

# korvane_find_runtime_library(NAME library pkg_prefix what): the same for
# a library that pkg-config found as `pkg_prefix`.
function(korvane_find_runtime_library name library pkg_prefix what)
  find_library(KORVANE_${name}_LIBRARY NAMES ${library} HINTS ${${pkg_prefix}_LIBRARY_DIRS} REQUIRED)
  korvane_runtime_library(${name} "${KORVANE_${name}_LIBRARY}" "${what}")
  set(KORVANE_${name}_SONAME "${KORVANE_${name}_SONAME}" PARENT_SCOPE)
endfunction()

message(STATUS "Libraries that korvane opens at run time (not linked):")
korvane_find_runtime_library(CURL curl LIBCURL "update check and download")
korvane_runtime_library(CRYPTO "${OPENSSL_CRYPTO_LIBRARY}" "checksum of a downloaded release")
korvane_find_runtime_library(POPPLER poppler POPPLER "PDF text layers and the images of scanned pages, by the poppler module")
korvane_find_runtime_library(POPPLER_CPP poppler-cpp POPPLER_CPP "PDF page images, by the poppler module")
korvane_find_runtime_library(TESSERACT tesseract TESSERACT "OCR")
korvane_runtime_library(OPENMP "${OpenMP_gomp_LIBRARY}" "OCR: Tesseract's OpenMP runtime")
korvane_find_runtime_library(LEPTONICA lept LEPTONICA "OCR: page and image pixels")
korvane_find_runtime_library(TIFF tiff LIBTIFF "OCR: the frames of a TIFF image")
korvane_find_runtime_library(MAGIC magic LIBMAGIC "the media type of a document")
