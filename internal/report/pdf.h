#ifndef KORVANE_INTERNAL_REPORT_PDF_H_
#define KORVANE_INTERNAL_REPORT_PDF_H_

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "internal/platform/errors/errors.h"
#include "internal/platform/fileio/fileio.h"

namespace korvane::report {

// How the HTML-to-PDF writer is run: the argument vector of a program that
// reads HTML on standard input and writes the PDF to standard output.
struct PDFWriter {
  std::string name;  // for error messages
  std::vector<std::string> argv;
  std::chrono::milliseconds timeout;
  std::uint64_t address_space = 0;  // limit of the writer's address space in bytes; 0 for none
};

// WeasyPrint (A4, paged media) with a URL fetcher that refuses everything
// but data URLs, so rendering never reaches the network or the file system.
// A long document is laid out in parts on several cores and joined with
// pypdf; an argument after the program sets from which weight of text.
const PDFWriter& Weasyprint();
// The Python program that Weasyprint() runs.
std::string_view WeasyprintDriver();

// Converts the HTML into an A4 PDF and writes it to exactly `output_path`
// (no extension added) with fileio::ReplaceFile: the file appears only
// once complete, an existing report keeps its permission bits, a symbolic
// link keeps pointing at the file it names, and a path that is not a
// regular file is refused, and so is one that leads to an `untouchable`
// file when the report is written, with that file's error. A failed
// conversion or write leaves the path untouched.
Status GeneratePDF(std::string_view html, const std::string& output_path,
                   std::span<const fileio::Untouchable> untouchable = {});
Status GeneratePDF(std::string_view html, const std::string& output_path, const PDFWriter& writer,
                   std::span<const fileio::Untouchable> untouchable = {});

}  // namespace korvane::report

#endif  // KORVANE_INTERNAL_REPORT_PDF_H_
