/*
 * Writes every input to a file in one directory kept for the whole process, derives the settings
 * from the input's first byte, and checks an extraction's result against those settings.
 * CheckExtraction checks the content as a whole, then walks the pages in order, using PageText to
 * strip each marker line, and rebuilds the content it expects from them. Its tidiness and ligature
 * checks depend on ReadAsText, so they apply only to files not read as text.
 */
#include "tests/fuzz/extraction.h"

#include <fstream>
#include <memory>

#include "internal/document/internal.h"
#include "internal/document/testing/fixtures.h"
#include "internal/platform/regex/regex.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/textutil/page_markers.h"
#include "tests/fuzz/invariants.h"

namespace korvane::fuzz {

std::string WriteInput(const std::string& name, const std::string& bytes) {
  // The static is built on the first call and lives until exit, so every call writes into the same
  // directory.
  static const auto dir = std::make_unique<extract::testing::ScratchDir>();
  return dir->Write(name, bytes);
}

extract::Settings SettingsFor(unsigned bits) {
  // Each of the two low bits resets one optional part of intake's settings, giving four
  // combinations; the fuzzer uses the higher bits to choose the file name.
  extract::Settings s = document::extractionSettings("deu", false);
  if ((bits & 1) != 0) s.pages.reset();
  if ((bits & 2) != 0) s.post_processing.reset();
  return s;
}

void RequireTidy(std::string_view text, std::string_view where) {
  // A blank or tab before a line feed, or three line feeds in a row, anywhere in the text breaks
  // tidiness.
  for (std::string_view bad : {" \n", "\t\n", "\n\n\n"}) {
    Require(text.find(bad) == std::string_view::npos,
            std::string(where) + " is tidy: no blank at a line end, no more than two line feeds in a row");
  }
  // A trailing blank with no line feed after it is not caught by the loop above.
  Require(!text.ends_with(' ') && !text.ends_with('\t'), std::string(where) + " is tidy: no blank at its end");
}

bool ReadAsText(std::string_view media_type) {
  return media_type.starts_with("text/") && media_type != "text/html" && media_type != "text/rtf";
}

void CheckExtraction(const StatusOr<extract::ExtractionResult>& result, const std::string& path,
                     const extract::Settings& settings) {
  if (!result) {
    Require(result.error().message().starts_with(path + ": "), "a failure names the file: " + result.error().message());
    return;
  }
  Require(unicode::ValidUTF8(result->content), "the content is valid UTF-8");
  const bool markers = settings.pages && settings.pages->insert_page_markers;
  const bool tidy = settings.post_processing && settings.post_processing->enabled && !ReadAsText(result->mime_type);
  if (tidy) RequireTidy(result->content, "the content");
  if (!ReadAsText(result->mime_type)) {
    // The seven code points U+FB00 to U+FB06, each encoded and searched for on its own.
    for (char32_t ligature = 0xFB00; ligature <= 0xFB06; ++ligature) {
      Require(result->content.find(unicode::EncodeRune(ligature)) == std::string::npos,
              "a reader's content spells out its ligatures");
    }
  }
  if (result->pages.empty()) {
    Require(!regex::Contains(textutil::PageMarkerPattern(), result->content), "the content holds no page marker");
    return;
  }
  std::string expected;
  // Starts at 0 so that the first page must be numbered 1.
  std::uint64_t number = 0;
  for (const extract::Page& page : result->pages) {
    const std::string where = "page " + std::to_string(page.number);
    Require(page.number == number + 1, where + " follows page " + std::to_string(number));
    ++number;
    Require(unicode::ValidUTF8(page.content), where + " is valid UTF-8");
    const std::string marker = "<!-- page " + std::to_string(page.number) + " -->";
    // With markers off this always holds; a page with no text is its marker line alone.
    Require(!markers || page.content == marker || page.content.starts_with(marker + "\n\n"),
            where + " starts with its marker line");
    const std::string_view text = PageText(page, settings);
    Require(!regex::Contains(textutil::PageMarkerPattern(), text), where + " holds no page marker of its own text");
    // For an empty text, find_last_not_of gives npos, and npos + 1 wraps to 0, which equals the
    // size. For "a \n" it gives 0, and 0 + 1 is not 3, so the check fails.
    Require(!text.starts_with('\n') && text.find_last_not_of(" \t\r\n") + 1 == text.size(),
            where + " has no empty lines around its text");
    // Empty pages add nothing. Pages "a" and "b" build "a\n\nb\n\n", and the pop below leaves
    // "a\n\nb\n".
    if (!page.content.empty()) expected += page.content + "\n\n";
  }
  if (!expected.empty()) expected.pop_back();
  Require(result->content == expected, "the content is its pages, one blank line apart");
}

std::string_view PageText(const extract::Page& page, const extract::Settings& settings) {
  std::string_view text = page.content;
  if (settings.pages && settings.pages->insert_page_markers) {
    const std::size_t end = text.find("\n\n");
    // With no blank line, the page is its marker alone, and its text is empty.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
  }
  return text;
}

}  // namespace korvane::fuzz
