// Documents read by OCR as the facility serves them: image files, scanned
// and forced PDF pages, and the settings that steer the recognition.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <string>

#include "internal/document/extract/extract.h"
#include "internal/document/testing/fixtures.h"
#include "internal/document/testing/log_capture.h"
#include "internal/document/testing/pdf_writer.h"

namespace korvane::extract {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using testing::MakePdf;
using ::testing::Not;
using testing::PdfPage;
using testing::ScratchDir;

// Page markers are on, so each page's content starts with "<!-- page N -->". Rotate and deskew
// fill ImagePreprocessing in that order.
Settings OcrSettingsFor(const std::string& language, bool rotate = false, bool deskew = false) {
  Settings s;
  s.pages = PageSettings{.insert_page_markers = true};
  s.ocr = OcrSettings{.language = language,
                      .backend = "tesseract",
                      .tesseract = TesseractSettings{.preprocessing = ImagePreprocessing{rotate, deskew}}};
  return s;
}

// Each test starts from a fixture PNG, which SetUp renders from a one-page PDF of six German lines
// with umlauts and ß.
class OcrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pdf = dir_.Write(
        "greeting.pdf", MakePdf({PdfPage{.runs = {{.x = 20, .y = 30, .size = 14, .text = "Grüße aus Zürich"},
                                                  {.x = 20, .y = 50, .size = 14, .text = "und schöne Tage am See,"},
                                                  {.x = 20, .y = 70, .size = 14, .text = "wir kommen bald wieder."},
                                                  {.x = 20, .y = 90, .size = 14, .text = "Das Wetter war herrlich,"},
                                                  {.x = 20, .y = 110, .size = 14, .text = "die Berge klar und nah."},
                                                  {.x = 20, .y = 130, .size = 14, .text = "Viele liebe Grüße"}},
                                         .width = 220,
                                         .height = 150}}));
    auto png = testing::RenderFirstPage(pdf, dir_.File("greeting"), 300, "png");
    ASSERT_TRUE(png) << png.error().message();
    png_ = *png;
  }

  // The greeting image turned or tilted, saved as PNG.
  std::string Transformed(const std::string& name, PIX* (*transform)(PIX*)) {
    // Both images are destroyed here, so the transform must return a new PIX and not its input.
    PIX* pix = pixRead(png_.c_str());
    PIX* out = transform(pix);
    std::string path = dir_.File(name);
    pixWrite(path.c_str(), out, IFF_PNG);
    pixDestroy(&out);
    pixDestroy(&pix);
    return path;
  }

  // A failed extraction comes back as "error: …" text. The failure then shows in the matcher's
  // message instead of stopping the test.
  std::string Ocr(const std::string& path, const Settings& settings) {
    auto r = Extract(Context::Background(), path, settings);
    return r ? r->content : "error: " + r.error().message();
  }

  ScratchDir dir_;
  std::string png_;
};

TEST_F(OcrTest, GermanTextInEveryImageFormat) {
  PIX* pix = pixRead(png_.c_str());
  struct Format {
    const char* file;
    l_int32 format;
    const char* mime;
  } formats[] = {{"g.png", IFF_PNG, "image/png"},       {"g.jpg", IFF_JFIF_JPEG, "image/jpeg"},
                 {"g.tif", IFF_TIFF_ZIP, "image/tiff"}, {"g.bmp", IFF_BMP, "image/bmp"},
                 {"g.gif", IFF_GIF, "image/gif"},       {"g.webp", IFF_WEBP, "image/webp"}};
  for (const Format& f : formats) {
    std::string path = dir_.File(f.file);
    ASSERT_EQ(pixWrite(path.c_str(), pix, f.format), 0) << f.file;
    auto r = Extract(Context::Background(), path, OcrSettingsFor("deu"));
    ASSERT_TRUE(r) << r.error().message();
    // substr(6) drops "image/", so "image/bmp" gives "bmp". The matcher then accepts any image
    // type containing it, such as "image/x-ms-bmp".
    EXPECT_THAT(r->mime_type, AllOf(HasSubstr("image/"), HasSubstr(std::string(f.mime).substr(6))));
    EXPECT_THAT(r->content, AllOf(::testing::StartsWith("<!-- page 1 -->\n\n"), HasSubstr("Grüße aus Zürich")))
        << f.file;
    ASSERT_EQ(r->pages.size(), 1u);
  }
  pixDestroy(&pix);
}

TEST_F(OcrTest, EveryTiffFrameIsAPage) {
  PIX* pix = pixRead(png_.c_str());
  PIX* turned = pixRotate180(nullptr, pix);
  std::string path = dir_.File("two.tif");
  // "w" creates the file and "a" appends a second frame. The result is an upright frame followed
  // by one turned 180 degrees.
  pixWriteTiff(path.c_str(), pix, IFF_TIFF_ZIP, "w");
  pixWriteTiff(path.c_str(), turned, IFF_TIFF_ZIP, "a");
  pixDestroy(&turned);
  pixDestroy(&pix);
  // Rotation must be on, or the turned second frame would not read.
  auto r = Extract(Context::Background(), path, OcrSettingsFor("deu", /*rotate=*/true));
  ASSERT_TRUE(r) << r.error().message();
  ASSERT_EQ(r->pages.size(), 2u);
  EXPECT_THAT(r->pages[1].content, HasSubstr("Grüße aus Zürich"));
  EXPECT_THAT(r->content, HasSubstr("<!-- page 2 -->\n\n"));
}

TEST_F(OcrTest, AutomaticRotationTurnsThePageUpright) {
  // The second expectation shows that only automatic rotation makes the turned page readable.
  std::string turned = Transformed("turned.png", [](PIX* p) { return pixRotateOrth(p, 1); });
  EXPECT_THAT(Ocr(turned, OcrSettingsFor("deu", /*rotate=*/true)), HasSubstr("Grüße aus Zürich"));
  EXPECT_THAT(Ocr(turned, OcrSettingsFor("deu")), Not(HasSubstr("Grüße")));
}

TEST_F(OcrTest, DeskewStraightensATiltedScan) {
  // The angle is in radians, about 2.9 degrees, and the corners are filled with white.
  std::string tilted =
      Transformed("tilted.png", [](PIX* p) { return pixRotate(p, 0.05, L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0); });
  EXPECT_THAT(Ocr(tilted, OcrSettingsFor("deu", false, /*deskew=*/true)), HasSubstr("Grüße aus Zürich"));
}

TEST_F(OcrTest, PagesKeepTheirOrderWhenRecognisedInParallel) {
  std::vector<PdfPage> pages;
  const char* words[] = {"Apfel", "Birne", "Kirsche", "Pflaume", "Traube"};
  for (const char* w : words)
    pages.push_back(PdfPage{.runs = {{.x = 20, .y = 50, .size = 30, .text = w}}, .width = 250, .height = 80});
  std::string pdf = dir_.Write("fruit.pdf", MakePdf(pages));
  Settings s = OcrSettingsFor("deu");
  // force_ocr sends every page through OCR even though the PDF has a text layer. Five pages with
  // distinct words then show both order and numbering.
  s.force_ocr = true;
  auto r = Extract(Context::Background(), pdf, s);
  ASSERT_TRUE(r) << r.error().message();
  ASSERT_EQ(r->pages.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(r->pages[i].number, i + 1);
    // Exact equality also shows that OCR read nothing beyond the word.
    EXPECT_EQ(r->pages[i].content, "<!-- page " + std::to_string(i + 1) + " -->\n\n" + words[i]);
  }
}

TEST_F(OcrTest, EmptyTessdataPrefixDoesNotMatter) {
  ScratchDir empty;
  ::setenv("TESSDATA_PREFIX", empty.path().c_str(), 1);
  std::string text = Ocr(png_, OcrSettingsFor("deu"));
  ::unsetenv("TESSDATA_PREFIX");
  EXPECT_THAT(text, HasSubstr("Grüße aus Zürich"));
}

TEST_F(OcrTest, PaddleOcrIsServedByTesseract) {
  testing::ScopedLogCapture log;
  Settings s = OcrSettingsFor("deu");
  s.ocr->backend = "paddleocr";
  EXPECT_THAT(Ocr(png_, s), HasSubstr("Grüße aus Zürich"));
  // The debug line proves the requested backend fell back to Tesseract.
  EXPECT_THAT(log.lines(),
              Contains("DEBUG no PaddleOCR engine on this system, Tesseract serves the paddleocr backend"));
}

// OCR renders a scanned page at the resolution of its image and every
// other page at kOcrDpi.
TEST_F(OcrTest, OcrRendersAScanAtItsOwnResolution) {
  auto scan = testing::ScanOfWord(dir_, "Seite", 200);
  ASSERT_TRUE(scan) << scan.error().message();
  const std::string pdf = dir_.Write(
      "mixed.pdf",
      MakePdf({PdfPage{.image = *scan, .width = 200, .height = 100},
               PdfPage{.runs = {{.x = 20, .y = 60, .size = 30, .text = "Text"}}, .width = 200, .height = 100}}));
  // With default settings, the scanned page 1 should render at its image's 200, and the text page
  // 2 at kOcrDpi.
  Settings settings;
  settings.force_ocr = true;
  testing::ScopedLogCapture log;
  auto r = Extract(Context::Background(), pdf, settings);
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_THAT(r->pages.at(0).content, HasSubstr("Seite"));
  EXPECT_THAT(log.lines(), Contains("DEBUG rendering page for OCR page=1 dpi=200"));
  EXPECT_THAT(log.lines(), Contains("DEBUG rendering page for OCR page=2 dpi=300"));
}

// A LaTeX page (Latin Modern) with spaced en dashes in its first paragraph
// and em dashes in its second (testdata/latex_dashes.tex), scanned at 150
// and 300 dpi: Tesseract reads most of its en dashes as em dashes, and no
// Debian model of it knows the en dash.
TEST(OcrDashTest, EachDashIsTheOnePrinted) {
  // The exact dash phrases are checked only at 300. At 150 the test only requires that no dash is
  // the wrong kind.
  for (const char* dpi : {"150", "300"}) {
    const std::string page = std::string(KORVANE_EXTRACT_TESTDATA) + "/latex_dashes_" + dpi + "dpi.png";
    auto r = Extract(Context::Background(), page, OcrSettingsFor("deu"));
    ASSERT_TRUE(r) << r.error().message();
    // "Der Chef" opens the second paragraph, so the content splits there into its en-dash and
    // em-dash halves.
    const std::size_t second = r->content.find("Der Chef");
    ASSERT_NE(second, std::string::npos) << dpi << ": " << r->content;
    const std::string en_dashes = r->content.substr(0, second), em_dashes = r->content.substr(second);
    EXPECT_THAT(en_dashes, Not(HasSubstr("—"))) << dpi << ": " << r->content;
    EXPECT_THAT(em_dashes, Not(HasSubstr("–"))) << dpi << ": " << r->content;
    if (std::string(dpi) == "300") {
      EXPECT_THAT(en_dashes, HasSubstr("Sommer – so sagte er – war")) << r->content;
      EXPECT_THAT(em_dashes, HasSubstr("schief — aber")) << r->content;
    }
  }
}

}  // namespace
}  // namespace korvane::extract
