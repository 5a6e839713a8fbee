#include "internal/platform/extract/media_type.h"

#include <magic.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace korvane::extract {
namespace {

struct MagicCloser {
  void operator()(magic_t cookie) const { magic_close(cookie); }
};
using Magic = std::unique_ptr<std::remove_pointer_t<magic_t>, MagicCloser>;

bool IsMarkdownExtension(const std::string& ext) { return ext == "md" || ext == "markdown"; }

}  // namespace

std::string LowerExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

Result<std::string> DetectMediaType(const std::string& path) {
  Magic magic(magic_open(MAGIC_MIME_TYPE | MAGIC_SYMLINK));
  if (!magic) return Fail("cannot start libmagic");
  if (magic_load(magic.get(), nullptr) != 0) {
    return Fail(std::string("cannot load the libmagic database: ") + magic_error(magic.get()));
  }
  const char* type = magic_file(magic.get(), path.c_str());
  if (type == nullptr) {
    return Fail(std::string("cannot determine the media type: ") + magic_error(magic.get()));
  }
  std::string media_type = type;
  if (media_type.starts_with("text/") && IsMarkdownExtension(LowerExtension(path))) {
    return std::string("text/markdown");
  }
  return media_type;
}

}  // namespace korvane::extract
