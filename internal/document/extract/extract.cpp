#include "internal/document/extract/extract.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string_view>

#include "internal/document/extract/cleaning.h"
#include "internal/document/extract/media_type.h"
#include "internal/document/extract/readers.h"
#include "internal/document/office/legacy_office.h"
#include "internal/document/office/pandoc.h"
#include "internal/platform/slog/slog.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/textutil/page_markers.h"

namespace korvane::extract {
namespace {

enum class Reader { kPdf, kImage, kPandoc, kLegacyOffice, kText };

struct Format {
  std::string_view media_type;
  Reader reader;
  std::string_view detail;  // pandoc's input format, or the legacy format's name
};

constexpr std::array kFormats = {
    Format{"application/pdf", Reader::kPdf, ""},
    Format{"image/png", Reader::kImage, ""},
    Format{"image/jpeg", Reader::kImage, ""},
    Format{"image/tiff", Reader::kImage, ""},
    Format{"image/bmp", Reader::kImage, ""},
    Format{"image/x-ms-bmp", Reader::kImage, ""},
    Format{"image/gif", Reader::kImage, ""},
    Format{"image/webp", Reader::kImage, ""},
    Format{"application/vnd.openxmlformats-officedocument.wordprocessingml.document", Reader::kPandoc, "docx"},
    Format{"application/vnd.oasis.opendocument.text", Reader::kPandoc, "odt"},
    Format{"text/rtf", Reader::kPandoc, "rtf"},
    Format{"application/rtf", Reader::kPandoc, "rtf"},
    Format{"application/epub+zip", Reader::kPandoc, "epub"},
    // Without native divs: the writer has no form for a div and would keep
    // its tags, lines of markup between the text.
    Format{"text/html", Reader::kPandoc, "html-native_divs"},
    Format{"application/xhtml+xml", Reader::kPandoc, "html-native_divs"},
    Format{"application/msword", Reader::kLegacyOffice, "Word 97-2003 (.doc)"},
    Format{"application/vnd.ms-excel", Reader::kLegacyOffice, "Excel 97-2003 (.xls)"},
    Format{"application/vnd.ms-powerpoint", Reader::kLegacyOffice, "PowerPoint 97-2003 (.ppt)"},
};

// libmagic names some legacy Office files only by their container format;
// the extension then tells which they are.
struct LegacyExtension {
  std::string_view extension;
  std::string_view media_type;
};
constexpr std::array<LegacyExtension, 3> kLegacyByExtension = {{
    {"doc", "application/msword"},
    {"xls", "application/vnd.ms-excel"},
    {"ppt", "application/vnd.ms-powerpoint"},
}};
constexpr std::array<std::string_view, 2> kContainerTypes = {"application/CDFV2", "application/x-ole-storage"};
constexpr std::array<std::string_view, 5> kTextExtensions = {"", "txt", "text", "md", "markdown"};

std::optional<Format> FindFormat(std::string_view media_type) {
  for (const Format& f : kFormats)
    if (f.media_type == media_type) return f;
  if (media_type.starts_with("text/")) return Format{media_type, Reader::kText, ""};
  return std::nullopt;
}

// The media type to report: libmagic's, refined where it is vague.
std::string RefineMediaType(const std::string& media_type, const std::string& ext) {
  if (std::find(kContainerTypes.begin(), kContainerTypes.end(), media_type) != kContainerTypes.end()) {
    for (const LegacyExtension& legacy : kLegacyByExtension)
      if (legacy.extension == ext) return std::string(legacy.media_type);
  }
  // An empty text file is still a text file.
  if (media_type == "inode/x-empty" &&
      std::find(kTextExtensions.begin(), kTextExtensions.end(), ext) != kTextExtensions.end()) {
    return ext == "md" || ext == "markdown" ? "text/markdown" : "text/plain";
  }
  return media_type;
}

StatusOr<ReaderOptions> ReadOptions(const Settings& settings) {
  if (settings.output_format != "markdown") {
    return Fail("unsupported output format \"" + settings.output_format + "\"");
  }
  ReaderOptions options;
  options.force_ocr = settings.force_ocr.value_or(false);
  if (!settings.ocr) return options;
  const OcrSettings& ocr = *settings.ocr;
  if (ocr.backend == "paddleocr") {
    slog::Debug("no PaddleOCR engine on this system, Tesseract serves the paddleocr backend");
  } else if (ocr.backend != "tesseract") {
    return Fail("unknown OCR backend \"" + ocr.backend + "\"");
  }
  options.ocr.language = ocr.language;
  if (ocr.tesseract && ocr.tesseract->preprocessing) {
    options.ocr.auto_rotate = ocr.tesseract->preprocessing->auto_rotate;
    options.ocr.deskew = ocr.tesseract->preprocessing->deskew;
  }
  return options;
}

StatusOr<Extracted> Read(const std::string& path, const Format& format, const ReaderOptions& options) {
  switch (format.reader) {
    case Reader::kPdf:
      return ReadPdf(path, options);
    case Reader::kImage:
      return ReadImage(path, options);
    case Reader::kPandoc: {
      auto text = ReadWithPandoc(path, std::string(format.detail));
      if (!text) return Fail(text.error());
      return Extracted{.text = std::move(*text)};
    }
    case Reader::kLegacyOffice: {
      // The converted PDF is read while its directory is there.
      auto converted = ConvertToPdf(path, std::string(format.detail));
      if (!converted) return Fail(converted.error());
      return ReadPdf(converted->path, options);
    }
    case Reader::kText:
      return ReadTextFile(path);
  }
  return Fail("no reader");
}

// A page's text without the empty lines around it.
std::string TrimPage(std::string_view text) {
  std::size_t end = text.find_last_not_of(" \t\r\n");
  if (end == std::string_view::npos) return "";
  std::size_t start = text.find_first_not_of('\n');
  return std::string(text.substr(start, end + 1 - start));
}

std::string Marker(const std::string& tmpl, std::uint64_t number) {
  std::string out = tmpl;
  const std::string_view placeholder = "{page_num}";
  std::string digits = std::to_string(number);
  for (std::size_t at = out.find(placeholder); at != std::string::npos;
       at = out.find(placeholder, at + digits.size())) {
    out.replace(at, placeholder.size(), digits);
  }
  return out;
}

// How the text of a reader is cleaned. A text file reaches the rules as it
// was written: its characters are the student's own, and its blank lines
// and blanks at line ends count.
struct Cleaning {
  // A reader made the text from what a page shows (a PDF's text layer,
  // OCR, a converted document): its ligatures are the letters printed.
  bool ligatures = false;
  // Post-processing is asked for, and a reader made the text.
  bool tidy = false;
};

ExtractionResult Assemble(Extracted extracted, std::string mime_type, const Settings& settings, Cleaning cleaning) {
  // Valid text is cleaned where it lies: on a large text each copy counts.
  // Page markers are ours alone: one that the document's own text shows
  // ("<!-- page 9 -->" in a student's file) is escaped into plain text.
  auto clean = [&](std::string text) {
    if (!unicode::ValidUTF8(text)) text = unicode::ToValidUTF8(text);
    if (cleaning.ligatures) SpellOutLigatures(text);
    if (cleaning.tidy) Tidy(text);
    textutil::EscapePageMarkers(text);
    return text;
  };
  ExtractionResult result;
  result.mime_type = std::move(mime_type);
  if (!extracted.paged) {
    result.content = clean(std::move(extracted.text));
    return result;
  }
  // Each page record is the page's part of the content, its marker line
  // first when markers are asked for: a reader that looks for a page's
  // start by its first line then finds the page's own marker, never a like
  // line on an earlier page (a lone page number, a heading named in the
  // text).
  const bool markers = settings.pages && settings.pages->insert_page_markers;
  for (Page& page : extracted.pages) {
    std::string text = TrimPage(clean(std::move(page.content)));
    if (markers) {
      std::string marked = Marker(settings.pages->marker_template, page.number);
      if (!text.empty()) marked += "\n\n" + text;
      text = std::move(marked);
    }
    page.content = std::move(text);
  }
  for (const Page& page : extracted.pages) {
    if (page.content.empty()) continue;
    if (!result.content.empty()) result.content += "\n";
    result.content += page.content;
    result.content += "\n";
  }
  result.pages = std::move(extracted.pages);
  return result;
}

StatusOr<ExtractionResult> ExtractFile(const std::string& path, const Settings& settings) {
  auto options = ReadOptions(settings);
  if (!options) return Fail(options.error());
  auto detected = DetectMediaType(path);
  if (!detected) return Fail(detected.error());
  std::string ext = LowerExtension(path);
  std::string media_type = RefineMediaType(*detected, ext);
  if (media_type == "inode/x-empty") return Fail("the file is empty");
  std::optional<Format> format = FindFormat(media_type);
  if (!format) return Fail("unsupported document format (" + media_type + ")");
  auto extracted = Read(path, *format, *options);
  if (!extracted) return Fail(extracted.error());
  const bool made = format->reader != Reader::kText;
  const bool post_processing = settings.post_processing && settings.post_processing->enabled;
  return Assemble(std::move(*extracted), std::move(media_type), settings,
                  {.ligatures = made, .tidy = made && post_processing});
}

}  // namespace

StatusOr<ExtractionResult> Extract(const Context& ctx, const std::string& path, const Settings& settings) {
  if (auto err = ctx.Err()) return Fail(*err);
  static std::mutex mu;
  std::lock_guard lock(mu);
  // The wait for a running extraction may have outlived the context.
  if (auto err = ctx.Err()) return Fail(*err);
  auto result = ExtractFile(path, settings);
  if (!result) return Fail(Wrap(path, result.error()));
  return result;
}

}  // namespace korvane::extract
