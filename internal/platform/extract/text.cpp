#include <array>
#include <filesystem>
#include <fstream>

#include "internal/platform/extract/backends.h"

namespace korvane::extract {

StatusOr<Extracted> ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot open the file");
  Extracted out;
  // Room for the whole file at once: a growing buffer would copy it again
  // and again. A file that grows meanwhile is still read to its end.
  std::error_code ec;
  if (const std::uintmax_t size = std::filesystem::file_size(path, ec); !ec) out.text.reserve(size);
  std::array<char, 1 << 16> chunk;
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    out.text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return Fail("cannot read the file");
  return out;
}

}  // namespace korvane::extract
