#include <fstream>
#include <sstream>

#include "internal/platform/extract/backends.h"

namespace korvane::extract {

StatusOr<Extracted> ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return Fail("cannot read the file");
  Extracted out;
  out.text = std::move(text).str();
  return out;
}

}  // namespace korvane::extract
