#ifndef KORVANE_INTERNAL_DOCUMENT_PDF_LSAN_SUPPRESSIONS_H_
#define KORVANE_INTERNAL_DOCUMENT_PDF_LSAN_SUPPRESSIONS_H_

// What LeakSanitizer is not to report in a program that reads PDFs: poppler
// asks fontconfig for substitute fonts of a PDF that does not embed its
// own, and fontconfig keeps a cache it never frees. Built into the program
// rather than given as a file, so a sanitizer build works from wherever it
// is run. Include this header in exactly one source file of each program.
#if defined(__SANITIZE_ADDRESS__)  // g++
#define KORVANE_LSAN_SUPPRESSIONS 1
#elif defined(__has_feature)  // clang
#if __has_feature(address_sanitizer)
#define KORVANE_LSAN_SUPPRESSIONS 1
#endif
#endif

#ifdef KORVANE_LSAN_SUPPRESSIONS
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

#endif  // KORVANE_INTERNAL_DOCUMENT_PDF_LSAN_SUPPRESSIONS_H_
