#include "internal/platform/extract/media_type.h"

#include <magic.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>

#include "internal/platform/dynlib/dynlib.h"
#include "internal/platform/limits/limits.h"

namespace korvane::extract {
namespace {

// The part of libmagic used here, loaded only when the name and the content
// leave the media type open.
struct MagicApi {
  decltype(&::magic_open) open;
  decltype(&::magic_close) close;
  decltype(&::magic_load) load;
  decltype(&::magic_file) file;
  decltype(&::magic_error) error;
};

StatusOr<MagicApi> LoadMagic() {
  constexpr char kFailure[] = "the media type library could not be loaded";
  return dynlib::Load<MagicApi>(KORVANE_MAGIC_SONAME, kFailure, [](dynlib::Binder& bind, MagicApi& api) {
    KORVANE_DYNLIB_BIND(bind, api.open, magic_open);
    KORVANE_DYNLIB_BIND(bind, api.close, magic_close);
    KORVANE_DYNLIB_BIND(bind, api.load, magic_load);
    KORVANE_DYNLIB_BIND(bind, api.file, magic_file);
    KORVANE_DYNLIB_BIND(bind, api.error, magic_error);
  });
}

const StatusOr<MagicApi>& Libmagic() {
  static const StatusOr<MagicApi> api = LoadMagic();
  return api;
}

struct MagicCloser {
  const MagicApi* api;
  void operator()(magic_t cookie) const { api->close(cookie); }
};
using Magic = std::unique_ptr<std::remove_pointer_t<magic_t>, MagicCloser>;

bool IsMarkdownExtension(const std::string& ext) { return ext == "md" || ext == "markdown"; }

// A byte that never stands in text by libmagic's judgement: the controls
// other than BEL to CR and ESC, and DEL.
bool IsBinaryByte(unsigned char c) { return c < 0x07 || (c > 0x0D && c < 0x20 && c != 0x1B) || c == 0x7F; }

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Whether the file starts with `prefix`.
bool StartsWith(const std::string& path, std::string_view prefix) {
  std::ifstream in(path, std::ios::binary);
  std::string head(prefix.size(), '\0');
  return in.read(head.data(), static_cast<std::streamsize>(head.size())) && head == prefix;
}

// Whether every byte of the file may stand in text, as far as a text file
// is read at all: one that goes on beyond that (and one that another
// process keeps writing) is left to the text reader to refuse.
bool HoldsText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<char, 1 << 16> chunk;
  for (std::uint64_t read = 0; in && read <= limits::kTextFileBytes;) {
    in.read(chunk.data(), chunk.size());
    const auto n = static_cast<std::size_t>(in.gcount());
    read += n;
    if (std::any_of(chunk.begin(), chunk.begin() + n,
                    [](char c) { return IsBinaryByte(static_cast<unsigned char>(c)); })) {
      return false;
    }
  }
  return in.eof() || in.good();
}

// The media type that the name and the content decide without libmagic,
// whose database costs more to load than a short document to scan: a
// regular file named *.md or *.markdown that holds text is Markdown, one
// named *.pdf that starts as a PDF does is a PDF. Anything else is left to
// libmagic.
std::optional<std::string> DecidedByName(const std::string& path) {
  const std::string ext = LowerExtension(path);
  if (!IsRegularFile(path)) return std::nullopt;
  if (IsMarkdownExtension(ext) && HoldsText(path)) return "text/markdown";
  if (ext == "pdf" && StartsWith(path, "%PDF-")) return "application/pdf";
  return std::nullopt;
}

}  // namespace

std::string LowerExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

StatusOr<std::string> DetectMediaType(const std::string& path) {
  if (std::optional<std::string> decided = DecidedByName(path)) return *decided;
  const auto& api = Libmagic();
  if (!api) return Fail(api.error());
  Magic magic(api->open(MAGIC_MIME_TYPE | MAGIC_SYMLINK), {&*api});
  if (!magic) return Fail("cannot start libmagic");
  if (api->load(magic.get(), nullptr) != 0) {
    return Fail(std::string("cannot load the libmagic database: ") + api->error(magic.get()));
  }
  const char* type = api->file(magic.get(), path.c_str());
  if (type == nullptr) {
    return Fail(std::string("cannot determine the media type: ") + api->error(magic.get()));
  }
  std::string media_type = type;
  if (media_type.starts_with("text/") && IsMarkdownExtension(LowerExtension(path))) {
    return std::string("text/markdown");
  }
  return media_type;
}

}  // namespace korvane::extract
