#include "internal/document/extract/media_type.h"

#include <magic.h>

#include <algorithm>
#include <array>
#include <cctype>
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
bool IsTextExtension(const std::string& ext) { return IsMarkdownExtension(ext) || ext == "txt" || ext == "text"; }

// How much of an XML file is read to find its root element: the prolog of
// a real document is far shorter.
constexpr std::size_t kXmlPrologBytes = std::size_t{64} * 1024;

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

// Whether the file reads as text, as far as a text file is read at all:
// bytes that never stand in text are at most one in a hundred of it (a
// stray NUL or two is damage in a text; compressed data, images and
// programs have them throughout), and one alone never counts. A file that
// goes on beyond the bound (and one that another process keeps writing) is
// left to the text reader to refuse.
bool ReadsAsText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<char, 1 << 16> chunk;
  std::uint64_t read = 0, binary = 0;
  while (in && read <= limits::kTextFileBytes) {
    in.read(chunk.data(), chunk.size());
    const auto n = static_cast<std::size_t>(in.gcount());
    read += n;
    binary += static_cast<std::uint64_t>(std::count_if(
        chunk.begin(), chunk.begin() + n, [](char c) { return IsBinaryByte(static_cast<unsigned char>(c)); }));
  }
  return (in.eof() || in.good()) && binary <= std::max<std::uint64_t>(1, read / 100);
}

// The bytes at the start of the file, at most `limit`.
std::string Head(const std::string& path, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  std::string head(limit, '\0');
  in.read(head.data(), static_cast<std::streamsize>(limit));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

// Whether the XML text's root element is html (in any letter case, with or
// without a namespace prefix): what comes before it is skipped, the XML
// declaration, processing instructions, comments and a document type
// declaration with its internal subset.
bool RootIsHtml(std::string_view xml) {
  if (xml.starts_with("\xEF\xBB\xBF")) xml.remove_prefix(3);
  const auto skip_past = [&](std::string_view end) {
    const std::size_t at = xml.find(end);
    xml.remove_prefix(at == std::string_view::npos ? xml.size() : at + end.size());
  };
  for (;;) {
    xml.remove_prefix(std::min(xml.find_first_not_of(" \t\r\n"), xml.size()));
    if (xml.starts_with("<?")) {
      skip_past("?>");
    } else if (xml.starts_with("<!--")) {
      skip_past("-->");
    } else if (xml.starts_with("<!")) {
      const std::size_t subset = xml.find('[');
      if (subset != std::string_view::npos && subset < xml.find('>')) skip_past("]");
      skip_past(">");
    } else {
      break;
    }
  }
  if (!xml.starts_with('<')) return false;
  std::string_view name = xml.substr(1, xml.find_first_of(" \t\r\n/>", 1) - 1);
  if (const std::size_t colon = name.rfind(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
  return name.size() == 4 && std::equal(name.begin(), name.end(), "html", [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// The media type that the name and the content decide without libmagic,
// whose database costs more to load than a short document to scan: a
// regular file named *.md or *.markdown that holds text is Markdown, one
// named *.pdf that starts as a PDF does is a PDF. Anything else is left to
// libmagic.
std::optional<std::string> DecidedByName(const std::string& path) {
  const std::string ext = LowerExtension(path);
  if (!IsRegularFile(path)) return std::nullopt;
  if (IsMarkdownExtension(ext) && ReadsAsText(path)) return "text/markdown";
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
  const std::string ext = LowerExtension(path);
  if (media_type.starts_with("text/") && IsMarkdownExtension(ext)) return std::string("text/markdown");
  // libmagic's verdict on a text with a stray control byte; the name says
  // what it is.
  if (media_type == "application/octet-stream" && IsTextExtension(ext) && ReadsAsText(path)) {
    return std::string(IsMarkdownExtension(ext) ? "text/markdown" : "text/plain");
  }
  if ((media_type == "text/xml" || media_type == "application/xml") && RootIsHtml(Head(path, kXmlPrologBytes))) {
    return std::string("application/xhtml+xml");
  }
  return media_type;
}

}  // namespace korvane::extract
