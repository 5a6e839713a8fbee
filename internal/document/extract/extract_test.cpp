/*
 * Exercises the extraction facility end to end through Extract and DetectMediaType, writing every
 * input into a per-test scratch directory. Inputs are PDFs built by MakePdf or from hand-written
 * objects, office files made with pandoc, and text files written byte for byte. Each test checks
 * one of four things: exact Markdown content, the page records, the detected media type, or an
 * error message that starts with the file's path and names a cause. One test changes PATH, TMPDIR
 * and KORVANE_TEST_PDF for the whole process and restores them. Another runs six extractions on
 * threads at once and expects identical results.
 */
#include "internal/document/extract/extract.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "internal/document/extract/cleaning.h"
#include "internal/document/extract/media_type.h"
#include "internal/document/pdf/pdf.h"
#include "internal/document/testing/fixtures.h"
#include "internal/document/testing/pdf_writer.h"
#include "internal/platform/unicode/unicode.h"

namespace korvane::extract {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using testing::MakePdf;
using ::testing::Not;
using testing::PdfOptions;
using testing::PdfPage;
using testing::ScratchDir;
using ::testing::StartsWith;
using testing::TextRun;

// Markers use the same template as the PageSettings default, so tests that pass these settings see
// markers only where the format has pages; Markdown, text and HTML files come out without them.
Settings MarkdownWithMarkers() {
  Settings s;
  s.pages = PageSettings{.insert_page_markers = true, .marker_template = "<!-- page {page_num} -->"};
  return s;
}

// Runs are placed by coordinates. The 22-point bold run becomes "#" and the 16-point bold run
// "##", as the first test expects. The runs at y 120 and 134 join into one paragraph. The three
// runs at y 170 form one line with the bold middle word wrapped in "**".
std::vector<PdfPage> TwoPages() {
  return {
      PdfPage{.runs = {{.x = 72, .y = 80, .size = 22, .bold = true, .text = "Einleitung"},
                       {.x = 72, .y = 120, .text = "Der erste Absatz hat"},
                       {.x = 72, .y = 134, .text = "zwei Zeilen."},
                       {.x = 72, .y = 170, .text = "Ein"},
                       {.x = 92, .y = 170, .bold = true, .text = "wichtiger"},
                       {.x = 147, .y = 170, .text = "Punkt — mit Gedankenstrich."}}},
      PdfPage{.runs = {{.x = 72, .y = 80, .size = 16, .bold = true, .text = "Zweites Kapitel"},
                       {.x = 72, .y = 120, .text = "Text auf Seite zwei."}}},
  };
}

// dir_.Write stores bytes and returns the file's path, while dir_.File only builds a path inside
// the directory; each test gets its own directory.
class ExtractTest : public ::testing::Test {
 protected:
  ScratchDir dir_;
};

TEST_F(ExtractTest, PdfTextLayerAsMarkdownWithPageMarkers) {
  std::string pdf = dir_.Write("two.pdf", MakePdf(TwoPages()));
  auto r = Extract(Context::Background(), pdf, MarkdownWithMarkers());
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_EQ(r->mime_type, "application/pdf");
  // Pages are separated by one blank line after the marker's blank line, and the whole content
  // ends in one line feed.
  EXPECT_EQ(r->content,
            "<!-- page 1 -->\n\n# Einleitung\n\nDer erste Absatz hat zwei Zeilen.\n\n"
            "Ein **wichtiger** Punkt — mit Gedankenstrich.\n\n"
            "<!-- page 2 -->\n\n## Zweites Kapitel\n\nText auf Seite zwei.\n");
  ASSERT_EQ(r->pages.size(), 2u);
  EXPECT_EQ(r->pages[0].number, 1u);
  EXPECT_EQ(r->pages[1].number, 2u);
  // The page record holds the same text as its part of the content but without the trailing line
  // feed.
  EXPECT_EQ(r->pages[1].content, "<!-- page 2 -->\n\n## Zweites Kapitel\n\nText auf Seite zwei.");
}

// The page's content as justified text and kerning draw it: word spaces as
// gaps alone, kerned pieces a little apart, a bold label and the plain
// colon after it in one word; lines the way they are drawn.
TEST_F(ExtractTest, WordsOfAPageAsItsContentDrawsThem) {
  // In TJ arrays the negative gaps (-700, -250, -1500) are expected as word spaces, while the
  // small kerning offsets (80, 40, -40) keep "Wortgefecht" one word. The third line switches from
  // bold F2 to plain F1 inside one text object.
  const std::string content =
      "BT /F1 10 Tf 20 150 Td [(Als) -700 (KI-Sprachmodell) -250 (kann) -1500 (ich)] TJ ET\n"
      "BT /F1 10 Tf 20 135 Td [(W) 80 (ort) 40 (ge) -40 (fecht)] TJ ET\n"
      "BT /F2 10 Tf 20 120 Td (Produktivit\\344t) Tj /F1 10 Tf (: Viele) Tj ET\n";
  const std::string pdf = dir_.Write(
      "drawn.pdf",
      testing::PdfOfObjects({
          "<< /Type /Catalog /Pages 2 0 R >>",
          "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font << /F1 4 0 R /F2 5 0 R >> >> "
          "/Contents 6 0 R >>",
          "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
          "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>",
          "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
      }));
  auto r = Extract(Context::Background(), pdf, MarkdownWithMarkers());
  ASSERT_TRUE(r) << r.error().message();
  // All three drawn lines end up in one paragraph, and the colon stays attached to the bold word
  // outside the "**".
  EXPECT_EQ(r->content, "<!-- page 1 -->\n\nAls KI-Sprachmodell kann ich Wortgefecht **Produktivität**: Viele\n");
}

// Long documents are read by several workers at once; each page keeps its
// own text and place, and a heading's level is measured against the body
// text of the whole document.
TEST_F(ExtractTest, ManyPagesKeepTheirOrder) {
  std::vector<PdfPage> pages;
  std::string want;
  // Forty pages give the reader enough work to spread over workers. Every page has an 18-point
  // bold heading, which must still come out as "#" because its level is measured against the body
  // text of the whole document.
  for (int n = 1; n <= 40; ++n) {
    const std::string number = std::to_string(n);
    pages.push_back(PdfPage{.runs = {{.x = 72, .y = 80, .size = 18, .bold = true, .text = "Kapitel " + number},
                                     {.x = 72, .y = 120, .text = "Der Text der Seite " + number + "."}}});
    want += "<!-- page " + number + " -->\n\n# Kapitel " + number + "\n\nDer Text der Seite " + number + ".\n";
    // No blank line follows the last page, matching the single final line feed of the content.
    if (n < 40) want += "\n";
  }
  std::string pdf = dir_.Write("forty.pdf", MakePdf(pages));
  auto r = Extract(Context::Background(), pdf, MarkdownWithMarkers());
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_EQ(r->content, want);
  ASSERT_EQ(r->pages.size(), 40u);
  EXPECT_EQ(r->pages[39].content, "<!-- page 40 -->\n\n# Kapitel 40\n\nDer Text der Seite 40.");
}

// A file too large to hold in memory is left to poppler to read from disk:
// every page reads the same either way.
TEST_F(ExtractTest, PdfFromDiskReadsLikePdfFromMemory) {
  const std::string pdf = dir_.Write("two.pdf", MakePdf(TwoPages()));
  // The lambda opens the same file with a given in-memory limit and prints each word with its
  // position, size and boldness, so any difference between the two reading paths shows up in the
  // comparison.
  auto words = [&](std::uint64_t max_bytes_in_memory) {
    auto doc = PdfFile::Read(pdf, max_bytes_in_memory).Open();
    EXPECT_TRUE(doc) << doc.error().message();
    std::vector<std::string> out;
    for (int i = 0; doc && i < doc->page_count(); ++i) {
      auto page = doc->Words(i);
      EXPECT_TRUE(page) << page.error().message();
      // value_or keeps a failed page from stopping the loop; the EXPECT above has already recorded
      // the failure.
      for (const Word& w : page.value_or(PageWords{})) {
        out.push_back(w.text + " " + std::to_string(w.left) + " " + std::to_string(w.top) + " " +
                      std::to_string(w.font_size) + (w.bold ? " bold" : ""));
      }
    }
    return out;
  };
  const std::vector<std::string> from_disk = words(0);
  // Requiring the heading word here keeps two equally empty results from passing the comparison
  // below.
  EXPECT_THAT(from_disk, ::testing::Contains(::testing::StartsWith("Einleitung ")));
  EXPECT_EQ(words(limits::kPdfBytesInMemory), from_disk);
}

TEST_F(ExtractTest, MarkersOnlyWhenAskedAndAfterTheTemplate) {
  std::string pdf = dir_.Write("two.pdf", MakePdf(TwoPages()));
  Settings plain;
  auto r = Extract(Context::Background(), pdf, plain);
  ASSERT_TRUE(r) << r.error().message();
  // Default settings carry no PageSettings, so no marker appears and the content opens with the
  // heading.
  EXPECT_THAT(r->content, AllOf(StartsWith("# Einleitung"), Not(HasSubstr("<!--"))));
  Settings custom = MarkdownWithMarkers();
  // Both placeholders in one template are replaced, so page 2 yields "[S. 2/2]".
  custom.pages->marker_template = "[S. {page_num}/{page_num}]";
  r = Extract(Context::Background(), pdf, custom);
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_THAT(r->content, HasSubstr("\n\n[S. 2/2]\n\n## Zweites Kapitel"));
}

TEST_F(ExtractTest, DecomposedUmlautsStayInTheTextLayerAndOcrReadsThemWhole) {
  std::vector<PdfPage> pages = {PdfPage{.runs = {{.x = 40, .y = 60, .size = 28, .text = "Schöne Grüße"},
                                                 {.x = 40, .y = 110, .size = 28, .text = "für Mütter und Väter"}},
                                        .width = 420,
                                        .height = 150}};
  // kDecomposed writes each umlaut into the text layer as a base letter followed by U+0308.
  std::string pdf = dir_.Write("broken.pdf", MakePdf(pages, PdfOptions{.umlauts = testing::UmlautLayer::kDecomposed}));
  Settings s = MarkdownWithMarkers();
  auto layer = Extract(Context::Background(), pdf, s);
  ASSERT_TRUE(layer) << layer.error().message();
  // The text layer is passed on without Unicode normalisation, so the combining mark survives.
  EXPECT_THAT(layer->content, HasSubstr("Scho\u0308ne"));

  // force_ocr ignores the text layer; OCR reads the drawn glyphs, so the output has whole umlauts
  // and no U+0308 at all.
  s.force_ocr = true;
  auto ocr = Extract(Context::Background(), pdf, s);
  ASSERT_TRUE(ocr) << ocr.error().message();
  EXPECT_THAT(ocr->content, AllOf(StartsWith("<!-- page 1 -->\n\n"), HasSubstr("Schöne Grüße"), HasSubstr("Mütter"),
                                  Not(HasSubstr("\u0308"))));
}

TEST_F(ExtractTest, ScannedPdfPagesGoToOcr) {
  // A page with only an image: rendered from a text page and embedded.
  std::string text_pdf = dir_.Write(
      "text.pdf",
      MakePdf({PdfPage{
          .runs = {{.x = 30, .y = 60, .size = 30, .text = "Eingescannte Seite"}}, .width = 400, .height = 100}}));
  // The text page is rendered to a JPEG and embedded as the only content of page 1, so that page
  // has no text layer while page 2 keeps one.
  auto jpeg = testing::RenderFirstPage(text_pdf, dir_.File("scan"), 150, "jpeg");
  ASSERT_TRUE(jpeg) << jpeg.error().message();
  auto image = testing::ReadJpeg(*jpeg);
  ASSERT_TRUE(image) << image.error().message();
  std::string scanned = dir_.Write("scanned.pdf", MakePdf({PdfPage{.image = *image, .width = 400, .height = 100},
                                                           PdfPage{.runs = {{.text = "Seite mit Text"}}}}));
  auto r = Extract(Context::Background(), scanned, MarkdownWithMarkers());
  ASSERT_TRUE(r) << r.error().message();
  ASSERT_EQ(r->pages.size(), 2u);
  EXPECT_THAT(r->pages[0].content, HasSubstr("Eingescannte Seite"));
  // The exact content of page 2 shows the text page is read from its layer, untouched by the OCR
  // of its neighbour.
  EXPECT_EQ(r->pages[1].content, "<!-- page 2 -->\n\nSeite mit Text");
}

// One Markdown source is turned into DOCX and ODT by pandoc; reading each back must keep heading
// levels, bold and the em dash. Neither format has pages.
TEST_F(ExtractTest, DocxThroughPandocKeepsHeadingsBoldAndEmDash) {
  std::string md = dir_.Write("in.md", "# Überschrift\n\nEin **fetter** Satz — mit Strich.\n\n## Teil zwei\n\nMehr.\n");
  ASSERT_TRUE(testing::ConvertWithPandoc(md, dir_.File("doc.docx")));
  ASSERT_TRUE(testing::ConvertWithPandoc(md, dir_.File("doc.odt")));
  for (const char* name : {"doc.docx", "doc.odt"}) {
    auto r = Extract(Context::Background(), dir_.File(name), MarkdownWithMarkers());
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_THAT(r->content, AllOf(HasSubstr("# Überschrift"), HasSubstr("**fetter**"), HasSubstr("Satz — mit"),
                                  HasSubstr("## Teil zwei")))
        << name;
    EXPECT_TRUE(r->pages.empty());
  }
}

// Markdown is returned byte for byte: the raw HTML tag stays, and no page marker is added despite
// the settings.
TEST_F(ExtractTest, MarkdownAndTextAreReadAsTheyAre) {
  std::string md = dir_.Write("notes.md", "# Titel\n\n<b>html</b> im **Markdown**\n");
  auto r = Extract(Context::Background(), md, MarkdownWithMarkers());
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_EQ(r->mime_type, "text/markdown");
  EXPECT_EQ(r->content, "# Titel\n\n<b>html</b> im **Markdown**\n");

  // These bytes are not valid UTF-8 on their own; the test checks only for a text media type and
  // valid UTF-8 output, not which letters come out.
  std::string txt = dir_.Write("latin.txt",
                               "Gr\xFC\xDF"
                               "e aus Z\xFCrich\n");
  r = Extract(Context::Background(), txt, MarkdownWithMarkers());
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_TRUE(r->mime_type.starts_with("text/")) << r->mime_type;
  EXPECT_TRUE(unicode::ValidUTF8(r->content));
}

// The name decides for Markdown: a text named *.md is Markdown, also when
// its first line looks like something else to libmagic.
TEST_F(ExtractTest, TextNamedMarkdownIsMarkdown) {
  // The three texts open like JSON, a mail header and PostScript; the ".md" name still decides the
  // type, and the bytes come back unchanged.
  for (const std::string text : {"{\"a\": 1}\n", "From: Lehrerin\nSubject: Aufsatz\n\nText.\n", "%!PS\nText\n"}) {
    auto r = Extract(Context::Background(), dir_.Write("note.md", text), MarkdownWithMarkers());
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->mime_type, "text/markdown") << text;
    EXPECT_EQ(r->content, text);
  }
}

// XHTML that opens with an XML declaration, which libmagic calls XML, is
// HTML when its root element is html, whatever stands before it.
TEST_F(ExtractTest, XmlWhoseRootIsHtmlIsXhtml) {
  struct Case {
    std::string name, text, want;
  };
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The first three cases have an html root hidden behind a BOM, a comment containing "<html>", a
  // DOCTYPE whose internal subset holds ">", a namespace prefix, upper case, or a stylesheet
  // instruction. The last two have no html root: the element is "htmlx", or html is only nested.
  const Case cases[] = {
      {"a.html", decl + "<html><body><p>a</p></body></html>\n", "application/xhtml+xml"},
      {"b.xhtml",
       "\xEF\xBB\xBF" + decl + "<!-- <html> -->\n<!DOCTYPE html [ <!ENTITY gt2 \">\"> ]>\n" +
           "<h:html xmlns:h=\"http://www.w3.org/1999/xhtml\"><h:body>x</h:body></h:html>\n",
       "application/xhtml+xml"},
      {"c.html", decl + "<?xml-stylesheet href=\"a.css\"?>\n<HTML><BODY>x</BODY></HTML>\n", "application/xhtml+xml"},
      {"d.xml", decl + "<htmlx><p>a</p></htmlx>\n", "text/xml"},
      {"e.xml", decl + "<note><html>no</html></note>\n", "text/xml"},
  };
  for (const Case& c : cases) {
    auto type = DetectMediaType(dir_.Write(c.name, c.text));
    ASSERT_TRUE(type) << type.error().message();
    EXPECT_EQ(*type, c.want) << c.name;
  }
  // The extracted XHTML shows the h2 as "##", the link as a Markdown link, and the pre block as a
  // fenced block carrying its class.
  auto r = Extract(Context::Background(),
                   dir_.Write("chapter.html", decl + "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>"
                                                     "<div class=\"section\"><h2 class=\"title\">1.1. Pakete</h2>"
                                                     "<p>Siehe <a class=\"xref\" href=\"#b\">Abschnitt 1.2</a>:</p>"
                                                     "<pre class=\"screen\"># apt-get update</pre></div>"
                                                     "</body></html>\n"),
                   MarkdownWithMarkers());
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_EQ(r->mime_type, "application/xhtml+xml");
  EXPECT_EQ(r->content, "## 1.1. Pakete\n\nSiehe [Abschnitt 1.2](#b):\n\n``` screen\n# apt-get update\n```\n");
}

// A stray control byte is damage in a text, not a sign of a binary file;
// one in a hundred, and one alone, still count as text.
TEST_F(ExtractTest, StrayControlBytesKeepATextFileText) {
  const std::string line = "Ein Satz.\n";
  std::string noise;
  // Deterministic bytes spread over most of the byte range; the file is binary whatever its name
  // says.
  for (int i = 0; i < 4096; ++i) noise += static_cast<char>((i * 7919 + 13) % 251);
  // Builds 1000 bytes of repeated text with NULs at offsets 5, 95, 185 and so on. Ten NULs are one
  // in a hundred bytes and stay text; eleven reach offset 905 and make the file binary.
  const auto with_nuls = [&](int nuls) {
    std::string text;
    while (text.size() < 1000) text += line;
    text.resize(1000);
    for (int i = 0; i < nuls; ++i) text[static_cast<std::size_t>(i) * 90 + 5] = '\0';
    return text;
  };
  struct Case {
    std::string name, text, want;
  };
  // A single NUL is forgiven only for a name that says text. The extensionless "noise" with the
  // same six bytes counts as binary.
  const Case cases[] = {
      {"one.md", std::string("Hallo\0", 6), "text/markdown"},
      {"one.txt", std::string("Hallo\0", 6), "text/plain"},
      {"tenth.txt", with_nuls(10), "text/plain"},
      {"tenth.markdown", with_nuls(10), "text/markdown"},
      {"more.txt", with_nuls(11), "application/octet-stream"},
      {"more.md", with_nuls(11), "application/octet-stream"},
      {"noise.txt", noise, "application/octet-stream"},
      {"noise", std::string("Hallo\0", 6), "application/octet-stream"},  // no name that says text
  };
  for (const Case& c : cases) {
    auto type = DetectMediaType(dir_.Write(c.name, c.text));
    ASSERT_TRUE(type) << type.error().message();
    EXPECT_EQ(*type, c.want) << c.name;
  }
  // Text content is passed on as written, including the NUL byte.
  auto r = Extract(Context::Background(), dir_.Write("nul.txt", std::string("a\0b\n", 4)), MarkdownWithMarkers());
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_EQ(r->content, std::string("a\0b\n", 4));
}

// Page markers in the content are the facility's alone: every reader's
// text has a document's own markers escaped, across a line feed too, and
// the page records hold the same text as the content.
TEST_F(ExtractTest, DocumentMarkersAreEscapedByEveryReader) {
  struct Case {
    std::string name, bytes, shown;
  };
  // Every reader escapes "<!--" as "<!\--", including a marker split across a line feed in
  // Markdown. Text with backslashes already in it gains one more before "--". The HTML entity text
  // is also escaped with "\<" and "\>". In the PDF only the document's marker is escaped, while
  // the facility's own markers stay as they are.
  const Case cases[] = {
      {"a.md", "Text\n<!-- page 9 -->\n<!-- PAGE\n3 -->\n", "Text\n<!\\-- page 9 -->\n<!\\-- PAGE\n3 -->\n"},
      {"a.txt", "\\<\\!-- page 9 --\\>", "\\<\\!\\-- page 9 --\\>"},
      {"a.html", "<html><body><p>&lt;!-- page 7 --&gt;</p></body></html>", "\\<!\\-- page 7 --\\>\n"},
      {"a.pdf", MakePdf({PdfPage{.runs = {{.text = "<!-- page 9 -->"}}}, PdfPage{.runs = {{.text = "zwei"}}}}),
       "<!-- page 1 -->\n\n<!\\-- page 9 -->\n\n<!-- page 2 -->\n\nzwei\n"},
  };
  for (const Case& c : cases) {
    auto r = Extract(Context::Background(), dir_.Write(c.name, c.bytes), MarkdownWithMarkers());
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->content, c.shown) << c.name;
    // Each page record must appear verbatim in the content, so escaping is applied the same way to
    // both.
    for (const Page& page : r->pages) EXPECT_THAT(r->content, HasSubstr(page.content)) << c.name;
  }
}

// Blank lines and blanks at line ends mean something in a text file (two
// blank lines end a list, a line's length counts): post-processing leaves
// them, and only makes the bytes valid UTF-8.
TEST_F(ExtractTest, TextFilesAreNotTidied) {
  Settings s = MarkdownWithMarkers();
  s.post_processing = PostProcessingSettings{.enabled = true};
  for (const std::string name : {"messy.md", "messy.txt"}) {
    // The input mixes trailing blanks, a tab and runs of blank lines with one invalid 0xFF byte.
    // Only that byte changes, into U+FFFD, even with post-processing enabled.
    auto r = Extract(Context::Background(), dir_.Write(name, "a  \n\n\n\nb\t\n \n\nc \xff\n\n\n"), s);
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->content, "a  \n\n\n\nb\t\n \n\nc \uFFFD\n\n\n") << name;
  }
}

// A PDF whose font sets ff, fi, fl, ffi, ffl, ſt and st as one glyph each,
// and whose text layer names them by the ligature characters, as dvipdfmx
// and older TeX tool chains write it.
std::string PdfWithLigatureGlyphs() {
  // The ToUnicode range maps codes 01 to 07 to consecutive code points starting at U+FB00. The
  // Differences array only names glyphs for drawing.
  const std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n"
      "1 beginbfrange\n<01> <07> <FB00>\nendbfrange\n"
      "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  // Each ligature code sits between letters, so the expected words show the letters it must turn
  // into, for example \001 giving the "ff" of "Treffen".
  const std::string content =
      "BT /F1 10 Tf 20 150 Td (Tre\\001en \\002nden \\003ach e\\004zient sto\\005ich Fen\\006er Fen\\007er) Tj ET\n";
  return testing::PdfOfObjects({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 200] /Resources << /Font << /F1 4 0 R >> >> "
      "/Contents 6 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding /BaseEncoding "
      "/WinAnsiEncoding /Differences [1 /fi /fi /fl /fi /fl /fi /fi] >> /ToUnicode 5 0 R >>",
      "<< /Length " + std::to_string(cmap.size()) + " >>\nstream\n" + cmap + "endstream",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
  });
}

// The page prints the letters of a ligature: what a reader made from a
// page (a PDF's text layer, a converted document) gives them, whether
// post-processing is asked for or not, and the page records hold the same
// text. A text file keeps the characters it was written with.
TEST_F(ExtractTest, LigaturesReadAsTheirLetters) {
  struct Case {
    std::string name, bytes, shown;
  };
  // The PDF and the HTML entities both come out as plain letters, and the long-s-t and st
  // ligatures both give "st". The Markdown and text files keep the ligature characters they were
  // written with.
  const Case cases[] = {
      {"a.pdf", PdfWithLigatureGlyphs(),
       "<!-- page 1 -->\n\nTreffen finden flach effizient stofflich Fenster Fenster\n"},
      {"a.html", "<html><body><p>Tre&#xFB00;en &#xFB01;nden</p></body></html>", "Treffen finden\n"},
      {"a.md", "Tre\uFB00en \uFB01nden\n", "Tre\uFB00en \uFB01nden\n"},
      {"a.txt", "Tre\uFB00en \uFB01nden\n", "Tre\uFB00en \uFB01nden\n"},
  };
  // Every case is run with post-processing off and on, showing that ligature splitting does not
  // depend on the tidying step.
  for (bool post_processing : {false, true}) {
    Settings s = MarkdownWithMarkers();
    s.post_processing = PostProcessingSettings{.enabled = post_processing};
    for (const Case& c : cases) {
      auto r = Extract(Context::Background(), dir_.Write(c.name, c.bytes), s);
      ASSERT_TRUE(r) << r.error().message();
      EXPECT_EQ(r->content, c.shown) << c.name << " " << post_processing;
      for (const Page& page : r->pages) EXPECT_THAT(r->content, HasSubstr(page.content)) << c.name;
    }
  }
}

// What a reader made is tidied: here pandoc's output of an HTML page whose
// paragraph ends in blanks.
TEST_F(ExtractTest, ConvertedTextIsTidied) {
  // The pre block ends its line in blanks and holds several blank lines, giving Tidy something to
  // remove from pandoc's output.
  std::string html = dir_.Write("a.html", "<html><body><pre>eins   \n\n\n\nzwei</pre></body></html>");
  Settings s = MarkdownWithMarkers();
  auto raw = Extract(Context::Background(), html, s);
  ASSERT_TRUE(raw) << raw.error().message();
  s.post_processing = PostProcessingSettings{.enabled = true};
  auto tidied = Extract(Context::Background(), html, s);
  ASSERT_TRUE(tidied) << tidied.error().message();
  std::string want = raw->content;
  Tidy(want);
  // This guard makes sure tidying changes the raw output, so the equality below is not trivially
  // true.
  EXPECT_NE(raw->content, want);
  EXPECT_EQ(tidied->content, want);
}

TEST_F(ExtractTest, EmptyFilesAndEmptyPdf) {
  // An empty Markdown file succeeds with empty content. A PDF with zero pages also succeeds,
  // unlike the zero-byte PDF in the next test, which fails.
  auto r = Extract(Context::Background(), dir_.Write("empty.md", ""), MarkdownWithMarkers());
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_EQ(r->content, "");
  EXPECT_EQ(r->mime_type, "text/markdown");

  r = Extract(Context::Background(), dir_.Write("zero.pdf", MakePdf({})), MarkdownWithMarkers());
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_EQ(r->content, "");
  EXPECT_TRUE(r->pages.empty());
}

TEST_F(ExtractTest, BadInputGivesAnErrorNamingFileAndCause) {
  std::string pdf = MakePdf(TwoPages());
  std::string random;
  for (int i = 0; i < 4096; ++i) random += static_cast<char>((i * 7919 + 13) % 251);
  std::string md = dir_.Write("in.md", "# Titel\n\nText.\n");
  ASSERT_TRUE(testing::ConvertWithPandoc(md, dir_.File("good.docx")));
  std::string docx = testing::ReadFile(dir_.File("good.docx"));
  {
    // 105 million pixels, but a small file: blank and 1 bit deep.
    PIX* huge = pixCreate(10500, 10000, 1);
    pixWrite(dir_.File("huge.png").c_str(), huge, IFF_PNG);
    pixDestroy(&huge);
  }
  // A directory and a FIFO carry document extensions; their errors report the inode type rather
  // than the name's format.
  mkdir(dir_.File("folder.pdf").c_str(), 0700);
  mkfifo(dir_.File("pipe.md").c_str(), 0600);

  struct Case {
    std::string file;
    // The same random bytes fail as Markdown, PDF and DOCX alike. The half-cut DOCX passes
    // detection and fails inside pandoc. The empty compound file is taken for a legacy Word
    // document.
    std::string cause;
  } cases[] = {
      {dir_.File("missing.pdf"), "cannot open"},
      {dir_.File("folder.pdf"), "unsupported document format (inode/directory)"},
      {dir_.File("pipe.md"), "unsupported document format (inode/fifo)"},
      {dir_.Write("binary.md", random), "unsupported document format"},
      {dir_.Write("empty.pdf", ""), "the file is empty"},
      {dir_.Write("truncated.pdf", pdf.substr(0, 40)), "not a readable PDF"},
      {dir_.Write("locked.pdf", MakePdf(TwoPages(), PdfOptions{.encrypted = true})), "encrypted"},
      {dir_.Write("random.pdf", random), "unsupported document format"},
      {dir_.Write("random.docx", random), "unsupported document format"},
      {dir_.Write("cut.docx", docx.substr(0, docx.size() / 2)), "pandoc failed"},
      {dir_.File("huge.png"), "too large"},
      {dir_.Write("old.doc", testing::EmptyCompoundFile()),
       "Word 97-2003 (.doc) files can only be read with LibreOffice"},
  };
  for (const Case& c : cases) {
    auto r = Extract(Context::Background(), c.file, MarkdownWithMarkers());
    ASSERT_FALSE(r) << c.file;
    // Every failure message starts with the path and ": ", then names the cause.
    EXPECT_THAT(r.error().message(), AllOf(StartsWith(c.file + ": "), HasSubstr(c.cause))) << c.file;
  }
}

// A stand-in for LibreOffice on PATH "converts" by copying a PDF into the
// output directory; the legacy reader needs a usable temporary directory
// for that, and says so when it has none.
TEST_F(ExtractTest, LegacyOfficeNeedsAUsableTempDirectory) {
  mkdir(dir_.File("bin").c_str(), 0700);
  // The script treats its seventh argument as the output directory, and copies the PDF named by
  // KORVANE_TEST_PDF there as if converted.
  const std::string soffice = dir_.Write("bin/soffice", "#!/bin/sh\ncp \"$KORVANE_TEST_PDF\" \"$7/old.pdf\"\n");
  chmod(soffice.c_str(), 0700);
  const std::string pdf = dir_.Write("two.pdf", MakePdf(TwoPages()));
  const std::string doc = dir_.Write("old.doc", testing::EmptyCompoundFile());
  const std::string path = std::getenv("PATH");
  const char* tmpdir = std::getenv("TMPDIR");
  // PATH and TMPDIR are saved so they can be restored afterwards, and TMPDIR is unset again if it
  // was unset before.
  const std::string saved_tmpdir = tmpdir != nullptr ? tmpdir : "";
  setenv("PATH", (dir_.File("bin") + ":" + path).c_str(), 1);
  setenv("KORVANE_TEST_PDF", pdf.c_str(), 1);
  struct Case {
    std::string tmpdir;
    std::string outcome;
  } cases[] = {
      {dir_.path(), "<!-- page 1 -->\n\n# Einleitung"},
      {doc, doc + ": cannot create a temporary directory: Not a directory"},
      {dir_.File(std::string(5000, 'd')), doc + ": cannot create a temporary directory: File name too long"},
  };
  for (const Case& c : cases) {
    setenv("TMPDIR", c.tmpdir.c_str(), 1);
    auto r = Extract(Context::Background(), doc, MarkdownWithMarkers());
    EXPECT_THAT(r ? r->content : r.error().message(), StartsWith(c.outcome)) << c.tmpdir;
  }
  setenv("PATH", path.c_str(), 1);
  if (tmpdir != nullptr)
    setenv("TMPDIR", saved_tmpdir.c_str(), 1);
  else
    unsetenv("TMPDIR");
  // The first case used the scratch directory as TMPDIR, so a leftover "korvane-office-" entry
  // there means the reader did not remove its temporary directory.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
    if (entry.path().filename().string().starts_with("korvane-office-")) left.push_back(entry.path());
  EXPECT_THAT(left, ::testing::IsEmpty());
}

TEST_F(ExtractTest, SettingsThatCannotBeServed) {
  std::string png_pdf = dir_.Write("two.pdf", MakePdf(TwoPages()));
  Settings s = MarkdownWithMarkers();
  // Only "markdown" is accepted, so "html" is refused before anything is read.
  s.output_format = "html";
  EXPECT_THAT(Extract(Context::Background(), png_pdf, s).error().message(),
              HasSubstr("unsupported output format \"html\""));
  s = MarkdownWithMarkers();
  // "easyocr" is rejected, unlike "paddleocr", which the header says is served by Tesseract.
  s.ocr = OcrSettings{.backend = "easyocr"};
  EXPECT_THAT(Extract(Context::Background(), png_pdf, s).error().message(),
              HasSubstr("unknown OCR backend \"easyocr\""));
  s = MarkdownWithMarkers();
  // force_ocr makes OCR run, so each bad language (unknown, path-like, empty) must be caught with
  // an "OCR language" error.
  s.force_ocr = true;
  for (const char* language : {"xx", "../deu", ""}) {
    s.ocr = OcrSettings{.language = language};
    auto r = Extract(Context::Background(), png_pdf, s);
    ASSERT_FALSE(r) << language;
    EXPECT_THAT(r.error().message(), HasSubstr("OCR language")) << language;
  }
}

TEST_F(ExtractTest, CancelledContextYieldsItsError) {
  auto [ctx, cancel] = Context::WithCancel(Context::Background());
  // The context is cancelled before the call; the file does not exist, yet the result must be the
  // cancellation error rather than "cannot open".
  cancel();
  auto r = Extract(ctx, dir_.File("does-not-matter.pdf"), Settings{});
  ASSERT_FALSE(r);
  EXPECT_TRUE(Is(r.error(), kCanceled));
}

TEST_F(ExtractTest, ConcurrentCallsAreSerialisedAndAllSucceed) {
  std::string pdf = dir_.Write("two.pdf", MakePdf(TwoPages()));
  // Each thread writes only its own string. The jthreads join when the block ends, so the results
  // are read only after all calls have finished.
  std::vector<std::string> contents(6);
  {
    std::vector<std::jthread> threads;
    for (std::string& out : contents)
      threads.emplace_back([&] {
        auto r = Extract(Context::Background(), pdf, MarkdownWithMarkers());
        out = r ? r->content : r.error().message();
      });
  }
  for (const std::string& c : contents) EXPECT_EQ(c, contents[0]);
  // Checking the first result for a marker stops six identical error messages from passing.
  EXPECT_THAT(contents[0], StartsWith("<!-- page 1 -->"));
}

}  // namespace
}  // namespace korvane::extract
