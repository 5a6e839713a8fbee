#ifndef KORVANE_INTERNAL_REPORT_TESTING_REPORT_TEXT_H_
#define KORVANE_INTERNAL_REPORT_TESTING_REPORT_TEXT_H_

#include <filesystem>
#include <string>
#include <string_view>

// What a reader sees of a PDF report, for tests, through pdftotext. Where
// lines wrap depends on the fonts a machine has, not on the report: compare
// report text as Flowed gives it.
namespace korvane::report::testing {

// The text with every run of white space as one blank, none at the ends.
std::string Flowed(std::string_view text);

// Which part of a page to read.
enum class Region {
  kPage,       // all of it, in reading order
  kLayout,     // all of it, laid out as on the page (pdftotext -layout)
  kTopMargin,  // the band above the body, where the running title stands
};

// The text of page `page` (from 1) of the PDF at `pdf`, as pdftotext gives
// it; empty when it cannot be read (and the test fails).
std::string PageText(const std::filesystem::path& pdf, int page, Region region = Region::kPage);

// The number of pages of the PDF at `pdf`; 0 when it cannot be read.
int PageCount(const std::filesystem::path& pdf);

}  // namespace korvane::report::testing

#endif  // KORVANE_INTERNAL_REPORT_TESTING_REPORT_TEXT_H_
