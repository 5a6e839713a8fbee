/*
 * Writes small PDFs for tests as plain text. Writer appends numbered objects and records where
 * each starts, and Finish adds the cross-reference table and trailer. MakePdf reserves the catalog
 * and page tree first so pages can point to them. It then adds the two Helvetica fonts (sharing a
 * ToUnicode map when asked), and for each page an optional JPEG, a content stream and a page
 * object. Last it fills in the reserved objects and, when asked, an encryption dictionary.
 * PdfOfObjects numbers raw bodies from 1 and uses object 1 as the root.
 */
#include "internal/document/testing/pdf_writer.h"

#include <array>
#include <cstdio>
#include <map>

#include "internal/platform/unicode/unicode.h"

namespace korvane::extract::testing {
namespace {

// Windows-1252 codes of the characters above U+00FF that tests use.
const std::map<char32_t, char>& Cp1252Extras() {
  // Only these nine are known. Any other code point above U+00FF becomes '?' in PdfString.
  static const std::map<char32_t, char> m = {{0x20AC, '\x80'}, {0x2026, '\x85'}, {0x2018, '\x91'},
                                             {0x2019, '\x92'}, {0x201C, '\x93'}, {0x201D, '\x94'},
                                             {0x2022, '\x95'}, {0x2013, '\x96'}, {0x2014, '\x97'}};
  return m;
}

// The text as a PDF string literal in WinAnsiEncoding.
std::string PdfString(const std::string& utf8) {
  std::string out = "(";
  for (std::size_t i = 0; i < utf8.size();) {
    // The index advances by the decoded byte count, so a two-byte character such as ä is consumed
    // whole.
    unicode::Decoded d = unicode::DecodeRune(utf8, i);
    i += static_cast<std::size_t>(d.size);
    char c = '?';
    // ASCII and U+00A0 to U+00FF keep their byte in WinAnsi. U+0080 to U+009F are in neither range
    // nor in the extras, so they become '?'.
    if (d.rune < 0x80 || (d.rune >= 0xA0 && d.rune <= 0xFF)) {
      c = static_cast<char>(d.rune);
    } else if (auto it = Cp1252Extras().find(d.rune); it != Cp1252Extras().end()) {
      c = it->second;
    }
    // Escaping keeps the literal balanced: "a(b" becomes (a\(b).
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out + ")";
}

std::string Num(double v) {
  char buf[32];
  // Always two decimals: 12 gives "12.00" and 1/3 gives "0.33".
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// A ToUnicode map that gives the umlauts' codes as the given texts (hex
// UTF-16), in the order ä ö ü Ä Ö Ü.
std::string UmlautCMap(const std::array<const char*, 6>& texts) {
  // The WinAnsi bytes of ä ö ü Ä Ö Ü, in the same order as `texts`.
  constexpr std::array<const char*, 6> kCodes = {"E4", "F6", "FC", "C4", "D6", "DC"};
  std::string map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n6 beginbfchar\n";
  // Each line maps one byte code to the UTF-16 given for it. With kDecomposed, E4 maps to 0061
  // 0308, the letter followed by a combining diaeresis.
  for (std::size_t i = 0; i < kCodes.size(); ++i) map += "<" + std::string(kCodes[i]) + "> <" + texts[i] + ">\n";
  return map + "endbfchar\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

std::string CMapOf(UmlautLayer layer) {
  switch (layer) {
    case UmlautLayer::kWhole:
      // An empty map tells MakePdf to add no /ToUnicode, so the fonts' WinAnsiEncoding alone
      // decides the text.
      return "";
    case UmlautLayer::kDecomposed:
      return UmlautCMap({"00610308", "006F0308", "00750308", "00410308", "004F0308", "00550308"});
    case UmlautLayer::kDiaeresisOnly:
      return UmlautCMap({"00A8", "00A8", "00A8", "00A8", "00A8", "00A8"});
  }
  // Reached only by a value outside the enumerators.
  return "";
}

// Object ids start at 1. offsets_[id − 1] holds the byte offset of object id, which stays 0 until
// Put writes it.
class Writer {
 public:
  // Reserves an object number.
  int Reserve() {
    // A placeholder offset lets the id be referenced before its body is written.
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size());
  }
  void Put(int id, const std::string& body) {
    // The offset is taken before appending, so it points at the "id 0 obj" line.
    offsets_[static_cast<std::size_t>(id - 1)] = out_.size();
    out_ += std::to_string(id) + " 0 obj\n" + body + "\nendobj\n";
  }
  int Add(const std::string& body) {
    int id = Reserve();
    Put(id, body);
    return id;
  }
  static std::string Stream(const std::string& dict, const std::string& data) {
    // /Length counts only `data`. The newline before endstream is not counted.
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
  }
  std::string Finish(int root, const std::string& trailer_extra) {
    std::size_t xref = out_.size();
    // The table has one more entry than there are objects, because entry 0 heads the free list.
    // Each entry is exactly 20 bytes: a 10-digit offset, a 5-digit generation, the letter n, and
    // their separators.
    out_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t off : offsets_) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", off);
      out_ += buf;
    }
    out_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(root) + " 0 R " +
            trailer_extra + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    // The buffer is moved out, so a Writer is spent after Finish.
    return std::move(out_);
  }

 private:
  // The second line holds four bytes above 127, marking the file as binary.
  std::string out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets_;
};

std::string TextContent(const PdfPage& page) {
  std::string s;
  for (const TextRun& run : page.runs) {
    // TextRun y is measured from the top and PDF's from the bottom. On a page 100 high, y = 60
    // becomes 40.
    s += "BT /" + std::string(run.bold ? "F2" : "F1") + " " + Num(run.size) + " Tf " + Num(run.x) + " " +
         Num(page.height - run.y) + " Td " + PdfString(run.text) + " Tj ET\n";
  }
  return s;
}

}  // namespace

std::string PdfOfObjects(const std::vector<std::string>& objects) {
  Writer writer;
  for (const std::string& body : objects) writer.Add(body);
  // Root is object 1, so the first body given must be the catalog.
  return writer.Finish(1, "");
}

std::string MakePdf(const std::vector<PdfPage>& pages, const PdfOptions& options) {
  Writer w;
  // These two become objects 1 and 2, so each page can name the page tree before its body exists.
  int catalog = w.Reserve();
  int page_tree = w.Reserve();
  std::string font_extra;
  // The same ToUnicode stream is referenced by both fonts.
  if (const std::string cmap = CMapOf(options.umlauts); !cmap.empty()) {
    font_extra = " /ToUnicode " + std::to_string(w.Add(Writer::Stream("", cmap))) + " 0 R";
  }
  int regular =
      w.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding" + font_extra + " >>");
  int bold =
      w.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding" + font_extra + " >>");
  std::string kids;
  for (const PdfPage& page : pages) {
    std::string content = TextContent(page);
    std::string xobjects;
    if (page.image) {
      const JpegImage& img = *page.image;
      // DCTDecode lets the JPEG bytes stand as they are. One component is declared grey, and any
      // other count RGB.
      int image = w.Add(Writer::Stream("/Type /XObject /Subtype /Image /Width " + std::to_string(img.width) +
                                           " /Height " + std::to_string(img.height) + " /ColorSpace " +
                                           (img.components == 1 ? "/DeviceGray" : "/DeviceRGB") +
                                           " /BitsPerComponent 8 /Filter /DCTDecode",
                                       img.data));
      xobjects = " /XObject << /Im1 " + std::to_string(image) + " 0 R >>";
      // The image is drawn before the text, so the text lies over it. The cm operator stretches
      // the image over the whole page.
      content = "q " + Num(page.width) + " 0 0 " + Num(page.height) + " 0 0 cm /Im1 Do Q\n" + content;
    }
    int stream = w.Add(Writer::Stream("", content));
    // Every page lists both fonts, whether or not its runs use them.
    int id = w.Add("<< /Type /Page /Parent " + std::to_string(page_tree) + " 0 R /MediaBox [0 0 " + Num(page.width) +
                   " " + Num(page.height) + "] /Resources << /Font << /F1 " + std::to_string(regular) + " 0 R /F2 " +
                   std::to_string(bold) + " 0 R >>" + xobjects + " >> /Contents " + std::to_string(stream) + " 0 R >>");
    kids += std::to_string(id) + " 0 R ";
  }
  // Written last, once all pages' ids are known. /Count is the number of pages.
  w.Put(page_tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  w.Put(catalog, "<< /Type /Catalog /Pages " + std::to_string(page_tree) + " 0 R >>");
  std::string trailer;
  if (options.encrypted) {
    // Owner and user entries that no empty password satisfies.
    std::string filler = "<" + std::string(64, 'A') + ">";
    int encrypt = w.Add("<< /Filter /Standard /V 1 /R 2 /O " + filler + " /U " + filler + " /P -4 >>");
    // The /ID entry holds two equal strings of 32 hex digits, 16 bytes each.
    trailer = "/Encrypt " + std::to_string(encrypt) + " 0 R /ID [<" + std::string(32, '1') + "> <" +
              std::string(32, '1') + ">]";
  }
  // The catalog, reserved first, is the root. The trailer is empty unless encryption was asked
  // for.
  return w.Finish(catalog, trailer);
}

}  // namespace korvane::extract::testing
