#ifndef KORVANE_TESTS_E2E_BOMBS_H_
#define KORVANE_TESTS_E2E_BOMBS_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Hostile documents, small on disk and made at test time: they would take
// gigabytes to open.
namespace korvane::e2e {

// A TIFF file whose frames have these sizes (width, height), each a blank
// page, one bit deep and fax-compressed, so even huge frames take a few
// bytes.
void WriteTiff(const std::filesystem::path& path, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& frames);

// A DOCX file whose one paragraph is `letters` times the letter "a":
// deflate squeezes 200 million of them into 200 KB.
void WriteDocxBomb(const std::filesystem::path& path, std::uint64_t letters);

// An HTML page with `depth` nested elements around one word.
std::string NestedHtml(int depth);

}  // namespace korvane::e2e

#endif  // KORVANE_TESTS_E2E_BOMBS_H_
