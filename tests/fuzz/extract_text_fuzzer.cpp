// The extraction facility on plain-text and Markdown files, with the
// settings of document intake. The first input byte chooses the file name's
// extension and the settings; the rest is the file. Files that the facility
// would hand to another reader (pandoc, OCR, poppler) are refused: the
// other targets and the helpers' own fuzzing cover those.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "internal/document/extract/extract.h"
#include "internal/document/extract/media_type.h"
#include "internal/platform/context/context.h"
#include "internal/platform/unicode/unicode.h"
#include "internal/scanner/textutil/page_markers.h"
#include "tests/fuzz/extraction.h"
#include "tests/fuzz/invariants.h"

namespace korvane::fuzz {
namespace {

// Names that document intake reads as text; libmagic decides for those
// that are not Markdown.
constexpr std::array<std::string_view, 6> kNames = {"input.md",   "input.markdown", "input.txt",
                                                    "input.text", "input",          "input.MD"};

}  // namespace
}  // namespace korvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  if (size == 0) return 0;
  const unsigned bits = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string path = fuzz::WriteInput(std::string(fuzz::kNames[(bits >> 2) % fuzz::kNames.size()]), bytes);
  if (auto type = extract::DetectMediaType(path); type && !fuzz::ReadAsText(*type) && *type != "inode/x-empty") {
    return -1;
  }

  const extract::Settings settings = fuzz::SettingsFor(bits);
  const auto result = extract::Extract(Context::Background(), path, settings);
  fuzz::CheckExtraction(result, path, settings);
  if (!result) return 0;
  fuzz::Require(result->pages.empty(), "a text has no pages");
  std::string valid = unicode::ToValidUTF8(bytes);
  textutil::EscapePageMarkers(valid);
  fuzz::Require(result->content == valid, "the content is the file, made valid UTF-8, its page markers escaped");
  return 0;
}
