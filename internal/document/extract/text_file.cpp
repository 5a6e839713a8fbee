/*
 * Reads a plain text or Markdown file whole, up to limits::kTextFileBytes. A larger file fails
 * with a message naming that limit, while other read errors pass through unchanged.
 */
#include <string>

#include "internal/document/extract/readers.h"
#include "internal/platform/fileio/fileio.h"
#include "internal/platform/limits/limits.h"

namespace korvane::extract {

StatusOr<Extracted> ReadTextFile(const std::string& path) {
  auto bytes = fileio::ReadBounded(path, limits::kTextFileBytes);
  // kTooLarge is tested first so its generic error is replaced by one that states the limit.
  if (!bytes && Is(bytes.error(), fileio::kTooLarge)) {
    return Fail("the text file is too large to analyse (more than " + limits::DescribeBytes(limits::kTextFileBytes) +
                ")");
  }
  if (!bytes) return Fail(bytes.error());
  Extracted out;
  out.text = std::move(*bytes);
  return out;
}

}  // namespace korvane::extract
