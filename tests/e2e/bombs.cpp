/*
 * Builds test documents that are small on disk but large once opened. These are TIFF files of
 * blank fax-compressed pages written with libtiff, a DOCX assembled as an in-memory zip whose
 * document part is one long run of letters, and deeply nested HTML. Zip deflates each entry piece
 * by piece, so the whole uncompressed text is never held in memory at once. It keeps the entries
 * and the central directory in two buffers, which Bytes joins with an end record.
 */
#include "tests/e2e/bombs.h"

#include <gtest/gtest.h>
#include <tiffio.h>
#include <zlib.h>

#include <fstream>
#include <memory>

namespace korvane::e2e {
namespace {

void WriteBlankFrame(TIFF* tif, std::uint32_t width, std::uint32_t height) {
  // One bit per pixel, white-as-zero and Group 4 fax compression make an all-zero page compress to
  // a few bytes at any size; one strip holds the whole page.
  TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, 300.0f);
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, 300.0f);
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  // A row packs eight pixels per byte, rounded up, so width 10 needs 2 bytes; zero bits are white
  // under MINISWHITE.
  std::vector<unsigned char> row((width + 7) / 8, 0);
  for (std::uint32_t y = 0; y < height; ++y) TIFFWriteScanline(tif, row.data(), y, 0);
  // Closes this page's directory, so the next call starts a new frame.
  TIFFWriteDirectory(tif);
}

void Put16(std::string& out, std::uint32_t v) {
  // Low byte first: Put16(0x1234) appends 0x34, then 0x12.
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// A zip archive of deflated entries, built in memory.
class Zip {
 public:
  // An entry of `prefix`, `filler` repeated `count` times, and `suffix`.
  void Add(const std::string& name, const std::string& prefix, const std::string& filler, std::uint64_t count,
           const std::string& suffix) {
    z_stream z{};
    // Negative window bits give raw deflate without a zlib header or trailer, as zip entries store
    // it; the CRC is computed separately below.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    std::string data;
    std::uint32_t crc = crc32(0, nullptr, 0);
    std::uint64_t size = 0;
    auto feed = [&](const std::string& piece, int flush) {
      // CRC and size cover the uncompressed bytes, as the header records them.
      crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
      size += piece.size();
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
      z.avail_in = static_cast<uInt>(piece.size());
      unsigned char out[65536];
      do {
        z.next_out = out;
        z.avail_out = sizeof out;
        deflate(&z, flush);
        data.append(reinterpret_cast<char*>(out), sizeof out - z.avail_out);
      } while (z.avail_out == 0);
    };
    feed(prefix, Z_NO_FLUSH);
    // Filler pieces go in one at a time, so memory holds one piece plus the compressed data,
    // however large count is.
    for (std::uint64_t i = 0; i < count; ++i) feed(filler, Z_NO_FLUSH);
    feed(suffix, Z_FINISH);
    deflateEnd(&z);

    std::string header;
    Put16(header, 20);  // version needed
    Put16(header, 0);   // flags
    Put16(header, 8);   // deflate
    Put16(header, 0);   // time
    Put16(header, 33);  // date: 1980-01-01
    Put32(header, crc);
    Put32(header, static_cast<std::uint32_t>(data.size()));
    // Compressed size first, then uncompressed size, each 32 bits.
    Put32(header, static_cast<std::uint32_t>(size));
    Put16(header, static_cast<std::uint32_t>(name.size()));
    Put16(header, 0);  // extra field

    std::string local;
    Put32(local, 0x04034b50);
    central_ += std::string("\x50\x4b\x01\x02", 4);
    Put16(central_, 20);  // made by
    central_ += header;
    Put16(central_, 0);  // comment
    Put16(central_, 0);  // disk
    Put16(central_, 0);  // internal attributes
    Put32(central_, 0);  // external attributes
    // The central record points at this entry's local record through this offset: bytes_'s size
    // before the record is appended.
    Put32(central_, static_cast<std::uint32_t>(bytes_.size()));
    central_ += name;
    // Appended only after the offset was taken, so that offset is where this record starts.
    bytes_ += local + header + name + data;
    ++entries_;
  }

  std::string Bytes() const {
    std::string end;
    Put32(end, 0x06054b50);
    Put16(end, 0);
    Put16(end, 0);
    // Entries on this disk and in total, the same count twice.
    Put16(end, entries_);
    Put16(end, entries_);
    // Central directory size, then its offset, which equals the length of all local records.
    Put32(end, static_cast<std::uint32_t>(central_.size()));
    Put32(end, static_cast<std::uint32_t>(bytes_.size()));
    Put16(end, 0);
    return bytes_ + central_ + end;
  }

 private:
  std::string bytes_, central_;
  std::uint32_t entries_ = 0;
};

}  // namespace

void WriteTiff(const std::filesystem::path& path, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& frames) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tif, nullptr) << path;
  for (const auto& [width, height] : frames) WriteBlankFrame(tif, width, height);
  TIFFClose(tif);
}

void WriteDocxBomb(const std::filesystem::path& path, std::uint64_t letters) {
  Zip zip;
  zip.Add("[Content_Types].xml",
          R"(<?xml version="1.0" encoding="UTF-8"?>)"
          R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
          R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
          R"(<Default Extension="xml" ContentType="application/xml"/>)"
          R"(<Override PartName="/word/document.xml" )"
          R"(ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
          R"(</Types>)",
          "", 0, "");
  zip.Add("_rels/.rels",
          R"(<?xml version="1.0" encoding="UTF-8"?>)"
          R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="rId1" )"
          R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" )"
          R"(Target="word/document.xml"/></Relationships>)",
          "", 0, "");
  // letters / 4096 blocks rounds letters down to a multiple of 4096: 200,000,000 gives 48828
  // blocks, or 199,999,488 letters.
  const std::string block(4096, 'a');
  zip.Add("word/document.xml",
          R"(<?xml version="1.0" encoding="UTF-8"?>)"
          R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
          R"(<w:body><w:p><w:r><w:t>)",
          block, letters / block.size(), "</w:t></w:r></w:p></w:body></w:document>");
  std::ofstream(path, std::ios::binary) << zip.Bytes();
}

std::string NestedHtml(int depth) {
  std::string html = "<html><body>";
  // depth opening tags, the word, then depth closing tags; depth 0 or less leaves just the body
  // around x.
  for (int i = 0; i < depth; ++i) html += "<i>";
  html += "x";
  for (int i = 0; i < depth; ++i) html += "</i>";
  return html + "</body></html>";
}

}  // namespace korvane::e2e
