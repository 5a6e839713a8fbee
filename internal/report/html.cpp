/*
 * Renders the report page from mustache templates. ReportData becomes one data tree; the style
 * sheet template is rendered first from that tree with CSS-string escaping, and the result is
 * added to the tree as StyleSheet before the page template is rendered with the library's default
 * escaping. A template that fails to parse or render gives a failed status naming the step.
 */
#include "internal/report/html.h"

#include <cstdio>
#include <exception>
#include <kainjow/mustache.hpp>

#include "generated/internal/report/assets.h"

namespace korvane::report {
namespace {

namespace mustache = kainjow::mustache;

// The labels form their own object, which PageValues nests under the key "Labels".
mustache::data LabelValues(const ReportLabels& l) {
  mustache::data d;
  const std::pair<const char*, const std::string*> fields[] = {
      {"Title", &l.Title},
      {"Heading", &l.Heading},
      {"LabelDocument", &l.LabelDocument},
      {"LabelGenerated", &l.LabelGenerated},
      {"Summary", &l.Summary},
      {"TotalFindings", &l.TotalFindings},
      {"HighConfidence", &l.HighConfidence},
      {"MediumConfidence", &l.MediumConfidence},
      {"LowConfidence", &l.LowConfidence},
      {"Overview", &l.Overview},
      {"TableHash", &l.TableHash},
      {"TableScanner", &l.TableScanner},
      {"TableConfidence", &l.TableConfidence},
      {"TableLocation", &l.TableLocation},
      {"TableText", &l.TableText},
      {"PagePrefix", &l.PagePrefix},
      {"DetailedTitle", &l.DetailedTitle},
      {"LabelScanner", &l.LabelScanner},
      {"LabelPage", &l.LabelPage},
      {"PageCounter", &l.PageCounter},
      {"PageCounterOf", &l.PageCounterOf},
      {"Copyright", &l.Copyright},
      {"Footer", &l.Footer},
      {"Warning", &l.Warning},
  };
  // Each key is the field's own name, so the template's names and ReportLabels must match.
  for (const auto& [name, value] : fields) d.set(name, *value);
  return d;
}

mustache::data FindingValues(const FindingData& f) {
  mustache::data d;
  // Numbers go in as decimal strings.
  d.set("Index", std::to_string(f.Index));
  d.set("ScannerID", f.ScannerID);
  d.set("RuleID", f.RuleID);
  d.set("Description", f.Description);
  d.set("Confidence", f.Confidence);
  d.set("ConfidenceClass", f.ConfidenceClass);
  d.set("TextFragment", f.TextFragment);
  d.set("Page", std::to_string(f.Page));
  // The flags let the template leave out the page when it is 0 and the heading when it is empty.
  d.set("HasPage", f.Page != 0);
  d.set("Heading", f.Heading);
  d.set("HasHeading", !f.Heading.empty());
  return d;
}

mustache::data PageValues(const ReportData& r) {
  // A list-typed value, so no findings gives an empty list; HasFindings tells the template the
  // same thing as a flag.
  mustache::data findings{mustache::data::type::list};
  for (const FindingData& f : r.Findings) findings.push_back(FindingValues(f));
  mustache::data d;
  d.set("DocumentName", r.DocumentName);
  d.set("GeneratedAt", r.GeneratedAt);
  d.set("Findings", findings);
  d.set("HasFindings", !r.Findings.empty());
  d.set("TotalCount", std::to_string(r.TotalCount));
  d.set("HighCount", std::to_string(r.HighCount));
  d.set("MediumCount", std::to_string(r.MediumCount));
  d.set("LowCount", std::to_string(r.LowCount));
  mustache::data warnings{mustache::data::type::list};
  for (const std::string& w : r.Warnings) warnings.push_back(w);
  d.set("Warnings", warnings);
  d.set("LogoDataURI", r.LogoDataURI);
  d.set("Labels", LabelValues(r.Labels));
  return d;
}

// Parses and renders one template, with `escape` for double-brace values.
StatusOr<std::string> Render(std::string_view text, const mustache::data& data,
                             std::string (*escape)(const std::string&)) {
  // The template is parsed on construction, and a parse error shows up through is_valid and
  // error_message.
  mustache::mustache tmpl{std::string(text)};
  if (!tmpl.is_valid()) {
    return Fail(Wrap("parsing template", Error(tmpl.error_message())));
  }
  // A null escape keeps the library's default HTML escaping; only the style pass replaces it.
  if (escape != nullptr) tmpl.set_custom_escape(escape);
  try {
    // Rendering can throw, and the exception's message becomes a failed status.
    return tmpl.render(data);
  } catch (const std::exception& e) {
    return Fail(Wrap("executing template", Error(e.what())));
  }
}

// Adapts EscapeCSSString to the function-pointer signature that set_custom_escape takes.
std::string EscapeCSS(const std::string& text) { return EscapeCSSString(text); }

}  // namespace

std::string EscapeCSSString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Bytes from 0x80 up pass through unchanged, so UTF-8 multi-byte characters stay intact.
    const bool special =
        c < 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '&';
    if (!special) {
      out.push_back(ch);
      continue;
    }
    // The blank ends the escape, so a following hex digit is not read
    // as part of it.
    char buf[8];
    // A quote (0x22) becomes "\22 " and a newline "\A "; at most five characters plus the
    // terminator fit in buf.
    std::snprintf(buf, sizeof buf, "\\%X ", c);
    out.append(buf);
  }
  return out;
}

StatusOr<std::string> RenderHTML(std::string_view page_template, std::string_view style_template,
                                 const ReportData& data) {
  mustache::data page = PageValues(data);
  // The style sheet is rendered from the same data as the page; if it fails, its status is
  // returned and the page is not rendered.
  StatusOr<std::string> style = Render(style_template, page, &EscapeCSS);
  if (!style) return style;
  page.set("StyleSheet", *style);
  return Render(page_template, page, nullptr);
}

StatusOr<std::string> RenderHTML(const ReportData& data) {
  // Uses the templates embedded in the program.
  return RenderHTML(assets::kReportHtmlView(), assets::kReportCssView(), data);
}

}  // namespace korvane::report
