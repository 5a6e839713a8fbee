#ifndef KORVANE_INTERNAL_REPORT_HTML_H_
#define KORVANE_INTERNAL_REPORT_HTML_H_

#include <string>
#include <string_view>

#include "internal/platform/errors/errors.h"
#include "internal/report/data.h"

namespace korvane::report {

// The report page from the embedded template. Values in element content
// and attributes are HTML-escaped; the labels in the style sheet's page
// rules are escaped as CSS strings; the logo's data URL goes in as it is.
StatusOr<std::string> RenderHTML(const ReportData& data);

// The same over given template texts (the page and its style sheet).
StatusOr<std::string> RenderHTML(std::string_view page_template, std::string_view style_template,
                                 const ReportData& data);

// The text escaped for use between double quotes in CSS: quotes,
// backslashes, angle brackets, "&" and control characters become hex
// escapes, so the text can neither end the string nor the style element.
std::string EscapeCSSString(std::string_view text);

}  // namespace korvane::report

#endif  // KORVANE_INTERNAL_REPORT_HTML_H_
