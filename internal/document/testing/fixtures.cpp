/*
 * Makes files for tests: a scratch directory, first-page renders by pdftoppm, reproducibly spoiled
 * grey JPEGs, JPEGs read with their header fields, a minimal compound document, and pandoc
 * conversions. ScanOfWord chains the rest: MakePdf writes a page with one word, pdftoppm renders
 * it to JPEG, and ReadJpeg loads it for a PDF page. External programs run through RunProgram with
 * a 60-second bound.
 */
#include "internal/document/testing/fixtures.h"

#include <leptonica/allheaders.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "internal/document/office/programs.h"
#include "internal/document/pdf/lsan_suppressions.h"

namespace korvane::extract::testing {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  // mkdtemp replaces the trailing XXXXXX in place, so it gets the string's own writable buffer.
  std::string pattern = (fs::temp_directory_path() / "korvane-test-XXXXXX").string();
  // A constructor cannot return a Status, so failure throws.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing when removal fails.
  fs::remove_all(path_, ec);
}

std::string ScratchDir::File(const std::string& name) const { return path_ + "/" + name; }

std::string ScratchDir::Write(const std::string& name, const std::string& bytes) const {
  std::string path = File(name);
  // The temporary stream is flushed and closed at the end of this statement, before the path is
  // returned. A failed write is not reported.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

StatusOr<std::string> RenderFirstPage(const std::string& pdf, const std::string& out_base, int dpi,
                                      const std::string& format) {
  // -f 1 -l 1 renders only page 1. -singlefile leaves the page number out of the output name, so
  // the file is out_base plus the extension.
  auto run = RunProgram({"pdftoppm", "-f", "1", "-l", "1", "-singlefile", "-gray", "-r", std::to_string(dpi),
                         "-" + format, pdf, out_base},
                        {.time = std::chrono::seconds(60)});
  if (!run) return Fail(run.error());
  // "jpeg" gives .jpg, "tiff" gives .tif, and any other format is taken as .png.
  std::string ext = format == "jpeg" ? ".jpg" : format == "tiff" ? ".tif" : ".png";
  return out_base + ext;
}

Status Degrade(const std::string& path, const Degradation& d) {
  PIX* read = pixRead(path.c_str());
  if (read == nullptr) return Fail("cannot read the image " + path);
  // The original is freed whether or not the 8-bit conversion succeeds.
  PIX* pix = pixConvertTo8(read, 0);
  pixDestroy(&read);
  if (pix == nullptr) return Fail("cannot make the image grey: " + path);
  // The fixed seed makes every run draw the same noise.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> share(0, 1);
  std::uniform_int_distribution<int> grain(-d.grain, d.grain);
  const int w = pixGetWidth(pix), h = pixGetHeight(pix);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      l_uint32 v = 0;
      pixGetPixel(pix, x, y, &v);
      // Light is 1 at the top-left corner and falls toward `darkest` at the bottom-right. With
      // darkest 0.6, the centre gets 1 − 0.4 × 0.5 = 0.8.
      const double light = 1 - (1 - d.darkest) * (static_cast<double>(x) / w + static_cast<double>(y) / h) / 2;
      // Contrast scales the ink's distance from white: v = 55 with contrast 0.5 gives 255 − 100 =
      // 155, before light and grain.
      double out = (255 - (255 - static_cast<double>(v)) * d.contrast) * light + grain(random);
      // A second draw picks black or white with equal odds.
      if (d.speckle > 0 && share(random) < d.speckle) out = share(random) < 0.5 ? 0 : 255;
      // Clamping keeps grain and light from leaving the 0 to 255 byte range.
      pixSetPixel(pix, x, y, static_cast<l_uint32>(std::clamp(out, 0.0, 255.0)));
    }
  }
  // Written back over the same path at quality 75, not progressive.
  const bool written = pixWriteJpeg(path.c_str(), pix, 75, 0) == 0;
  pixDestroy(&pix);
  if (!written) return Fail("cannot write the image " + path);
  return {};
}

StatusOr<JpegImage> ReadJpeg(const std::string& path) {
  l_int32 format = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
  // Only the header is read, and any file that is not JFIF JPEG is refused.
  if (pixReadHeader(path.c_str(), &format, &w, &h, &bps, &spp, &cmap) != 0 || format != IFF_JFIF_JPEG) {
    return Fail("not a JPEG file: " + path);
  }
  // The samples per pixel become components: 1 makes MakePdf use /DeviceGray.
  return JpegImage{.data = ReadFile(path), .width = w, .height = h, .components = spp};
}

StatusOr<JpegImage> ScanOfWord(const ScratchDir& dir, const std::string& word, int dpi) {
  const std::string pdf = dir.Write(
      "text.pdf",
      MakePdf({PdfPage{.runs = {{.x = 20, .y = 60, .size = 30, .text = word}}, .width = 200, .height = 100}}));
  auto jpeg = RenderFirstPage(pdf, dir.File("scan"), dpi, "jpeg");
  if (!jpeg) return Fail(jpeg.error());
  return ReadJpeg(*jpeg);
}

namespace {

void PutLe(std::string& s, std::size_t at, std::uint64_t v, int bytes) {
  // Writes low byte first: v = 0x3E with 2 bytes gives 3E 00.
  for (int i = 0; i < bytes; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

}  // namespace

// Sector 0 starts at byte 512 and holds the directory. Sector 1, at 1024, holds the FAT.
std::string EmptyCompoundFile() {
  // Header, one directory sector, one FAT sector; 512-byte sectors.
  std::string f(1536, '\0');
  f.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  PutLe(f, 24, 0x3E, 2);    // minor version
  PutLe(f, 26, 3, 2);       // major version
  PutLe(f, 28, 0xFFFE, 2);  // byte order
  PutLe(f, 30, 9, 2);       // sector shift
  PutLe(f, 32, 6, 2);       // mini sector shift
  PutLe(f, 44, 1, 4);       // FAT sectors
  PutLe(f, 48, 0, 4);       // first directory sector
  PutLe(f, 56, 0x1000, 4);  // mini stream cutoff
  PutLe(f, 60, 0xFFFFFFFE, 4);
  PutLe(f, 68, 0xFFFFFFFE, 4);
  PutLe(f, 76, 1, 4);  // the FAT is sector 1
  for (std::size_t at = 80; at < 512; at += 4) PutLe(f, at, 0xFFFFFFFF, 4);
  const char16_t root[] = u"Root Entry";
  // The root's name is written as 10 UTF-16 little-endian units. The stated length of 22 bytes
  // counts the terminating zero unit as well.
  for (std::size_t i = 0; i < 10; ++i) PutLe(f, 512 + 2 * i, root[i], 2);
  PutLe(f, 512 + 64, 22, 2);  // name length in bytes
  f[512 + 66] = 5;            // root storage
  f[512 + 67] = 1;
  // The three 4-byte fields from 68 to 79 get the no-entry value, so the root links to no other
  // entry.
  for (std::size_t at = 512 + 68; at < 512 + 80; at += 4) PutLe(f, at, 0xFFFFFFFF, 4);
  PutLe(f, 512 + 116, 0xFFFFFFFE, 4);
  PutLe(f, 1024, 0xFFFFFFFE, 4);  // end of the directory chain
  PutLe(f, 1028, 0xFFFFFFFD, 4);  // the FAT sector itself
  // Every other FAT entry is marked free.
  for (std::size_t at = 1032; at < 1536; at += 4) PutLe(f, at, 0xFFFFFFFF, 4);
  return f;
}

Status ConvertWithPandoc(const std::string& markdown_file, const std::string& out) {
  // pandoc takes the output format from the extension of `out`.
  auto run = RunProgram({"pandoc", "-f", "markdown", "-o", out, markdown_file}, {.time = std::chrono::seconds(60)});
  if (!run) return Fail(run.error());
  return {};
}

}  // namespace korvane::extract::testing
