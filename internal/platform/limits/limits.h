#ifndef KORVANE_INTERNAL_PLATFORM_LIMITS_LIMITS_H_
#define KORVANE_INTERNAL_PLATFORM_LIMITS_LIMITS_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

// Every bound on the work one document may cause (the helper programs'
// time and memory, the text read, the pixels and pages OCR handles) and on
// what the update check takes from the network. Each is set well above what
// a real 300-page thesis needs, so that only a hostile or broken file meets
// it.
namespace korvane::limits {

inline constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// A plain-text or Markdown document, counted as it is read (a sparse file
// or one that another process keeps writing says nothing true by its
// size). A 300-page thesis has about 1 MiB of text, a 1000-page one 3 MiB;
// 32 MiB of text full of findings take some 12 s and 0.5 GiB to analyse.
inline constexpr std::uint64_t kTextFileBytes = 32 * kMiB;

// A PDF of up to this size is read into memory once and shared by the
// threads that parse it; a larger one is left to poppler to read from disk.
inline constexpr std::uint64_t kPdfBytesInMemory = 256 * kMiB;

// What a helper program writes to standard error is kept up to this much
// (its error message names the cause well before), and its standard output
// is read up to this much unless its caller sets a bound of its own.
inline constexpr std::uint64_t kProgramMessageBytes = std::uint64_t{64} * 1024;

// poppler reading a PDF's pages and text layer, in a helper of its own
// (the program started anew): a content stream that inflates to gigabytes
// of text operators would otherwise take minutes and all memory. A
// 1200-page thesis reads in about 3 s with less than 100 MiB; poppler holds
// one page's words at a time per worker. The memory is the helper's heap
// and private writable memory; the file, mapped read-only, is not counted.
// A lower data limit that the program inherited holds instead.
inline constexpr std::chrono::seconds kPdfReadTime{60};
inline constexpr std::uint64_t kPdfReadMemory = 512 * kMiB;
// poppler rendering one page for OCR, in a helper of its own with the same
// memory: an image of a few kilobytes can hold billions of pixels to
// decode. A scanned A4 page renders in well under a second, the largest
// page that OCR takes (kMaxImagePixels) in a few.
inline constexpr std::chrono::seconds kPdfRenderTime{30};

// pandoc (DOCX, ODT, RTF, EPUB, HTML). A 300-page thesis converts in under
// 20 s with at most 0.45 GiB (HTML needs the most); its heap limit, given
// to pandoc's runtime, also lets a 1000-page document through.
inline constexpr std::chrono::seconds kPandocTime{120};
inline constexpr std::uint64_t kPandocHeap = 1024 * kMiB;

// LibreOffice, for the legacy formats (.doc, .xls, .ppt).
inline constexpr std::chrono::seconds kLibreOfficeTime{180};

// WeasyPrint, for the PDF report: about 0.2 GiB plus 0.33 MiB per finding
// of address space (3000 findings, a 550-page report: 1.2 GiB in about 70
// s), so the limit lets some 8000 findings through, about what the time
// limit allows.
inline constexpr std::chrono::minutes kWeasyPrintTime{5};
inline constexpr std::uint64_t kWeasyPrintAddressSpace = 3072 * kMiB;
// The report itself: a 550-page report has some 4 MiB.
inline constexpr std::uint64_t kReportBytes = 256 * kMiB;

// The soft stack limit of a helper program under an address-space limit:
// every thread's stack is as large as it (glibc's default), so an
// inherited limit of a gigabyte would leave room for two threads.
inline constexpr std::uint64_t kHelperStackBytes = 64 * kMiB;

// OCR. At most this many pages of one document (PDF pages without a text
// layer, TIFF frames) are recognised, checked before the first: a page
// takes about 0.75 CPU-seconds, so these take some 25 CPU-minutes, and a
// scanned 300-page thesis stays far below.
inline constexpr std::size_t kMaxOcrPages = 2000;
// One page image may have at most this many pixels: an A4 page at
// 300 dpi has 8.7 million, A3 17.4 million.
inline constexpr std::int64_t kMaxImagePixels = 100'000'000;
// Pixels of the page images that the parallel OCR workers hold at once
// (Tesseract needs some 6 to 10 bytes per pixel): two of the largest
// images, or 23 A4 pages, so a thesis is never held back.
inline constexpr std::int64_t kMaxPixelsInFlight = 2 * kMaxImagePixels;

// The update check: the release manifest's request and size, and the
// download of a new release.
inline constexpr std::chrono::seconds kUpdateRequestTime{10};
inline constexpr std::chrono::minutes kUpdateDownloadTime{5};
inline constexpr std::uint64_t kReleaseManifestBytes = 1 * kMiB;
inline constexpr std::uint64_t kReleaseBinaryBytes = 300 * kMiB;

// AddressSanitizer and ThreadSanitizer map terabytes of shadow memory, and
// their own allocators count against a data-size limit: in their builds no
// memory limit of our own can hold, and only the time limits apply.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizerShadowMemory = true;
#elif defined(__has_feature)
inline constexpr bool kSanitizerShadowMemory = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
inline constexpr bool kSanitizerShadowMemory = false;
#endif

// "1024 MiB", for error messages.
inline std::string DescribeBytes(std::uint64_t bytes) { return std::to_string(bytes / kMiB) + " MiB"; }

}  // namespace korvane::limits

#endif  // KORVANE_INTERNAL_PLATFORM_LIMITS_LIMITS_H_
