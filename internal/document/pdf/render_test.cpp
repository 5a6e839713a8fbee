/*
 * Tests that OcrDpi maps a scan's resolution into the range OCR reads, case by case. It also tests
 * PdfDocument::ScanResolution on page 0 of small hand-built PDFs and of a JPEG scan made by
 * pdftoppm. ScanResolutionTest writes each PDF into its own scratch directory before opening it.
 */
#include "internal/document/pdf/render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "internal/document/pdf/pdf.h"
#include "internal/document/testing/fixtures.h"
#include "internal/document/testing/pdf_writer.h"

namespace korvane::extract {
namespace {

using testing::MakePdf;
using testing::PdfPage;

TEST(OcrDpiTest, AScanAtItsOwnResolutionWithinWhatOcrWants) {
  struct Case {
    double scan_ppi;
    int dpi;
  };
  // Values below 150 rise to kMinScanDpi, values between are rounded, and 300 or more,
  // non-positive, infinite or NaN values give kOcrDpi.
  const Case cases[] = {
      {0, kOcrDpi},  // not a scan
      {72, kMinScanDpi},
      {149.6, kMinScanDpi},
      {150, 150},
      {199.6, 200},
      {200, 200},
      {240.2, 240},
      {300, kOcrDpi},
      {600, kOcrDpi},
      {-5, kOcrDpi},
      {std::numeric_limits<double>::infinity(), kOcrDpi},
      {std::nan(""), kOcrDpi},
  };
  for (const Case& c : cases) EXPECT_EQ(OcrDpi(c.scan_ppi), c.dpi) << c.scan_ppi;
}

// A one-page PDF of 200 by 100 points whose content is `content`, with
// Helvetica as /F1.
std::string PageOf(const std::string& content) {
  // The five bodies become objects 1 to 5 in this order, which the references 2 0 R to 5 0 R rely
  // on. Object 1 is the root.
  return testing::PdfOfObjects({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R "
      ">>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  });
}

// An inline grey image of 20 by 10 pixels drawn `width` by `height` points
// large.
std::string InlineImage(int width, int height) {
  // The cm operator scales the image to width by height points. The 200 bytes of 0x80 are 20 × 10
  // pixels at 8 bits.
  return "q " + std::to_string(width) + " 0 0 " + std::to_string(height) + " 0 0 cm BI /W 20 /H 10 /CS /G /BPC 8 ID " +
         std::string(200, '\x80') + " EI Q\n";
}

class ScanResolutionTest : public ::testing::Test {
 protected:
  StatusOr<double> ResolutionOf(const std::string& pdf) {
    auto doc = PdfFile::Read(dir_.Write("page.pdf", pdf)).Open();
    if (!doc) return Fail(doc.error());
    return doc->ScanResolution(0);
  }

  testing::JpegImage Scan(int dpi) {
    // A JPEG of the word "Seite" rendered at `dpi`.
    auto image = testing::ScanOfWord(dir_, "Seite", dpi);
    EXPECT_TRUE(image) << image.error().message();
    return *image;
  }

  testing::ScratchDir dir_;
};

TEST_F(ScanResolutionTest, AScanIsAPageOfImagesWithoutVisibleText) {
  struct Case {
    std::string name;
    std::string pdf;
    double ppi;
  };
  // 20 pixels across 200 points: 7.2 pixels per inch.
  constexpr double kInlinePpi = 7.2;
  // For half the page, 20 pixels span 100 points, about 1.39 inches, giving 14.4 ppi. The 40 by 20
  // image alone would give 36 ppi, yet the larger image's 7.2 is expected. An 80-point image gives
  // 0, as does visible text over the image.
  const Case cases[] = {
      {"TextPage", MakePdf({PdfPage{.runs = {{.text = "Text"}}, .width = 200, .height = 100}}), 0},
      {"ImageOverThePage", PageOf(InlineImage(200, 100)), kInlinePpi},
      {"ImageOverHalfThePage", PageOf(InlineImage(100, 100)), 2 * kInlinePpi},
      {"SmallImage", PageOf(InlineImage(80, 100)), 0},
      {"LargestImageCounts", PageOf(InlineImage(40, 20) + InlineImage(200, 100)), kInlinePpi},
      // A scan's text layer is drawn invisibly (render mode 3); the text
      // after the image is read, so the image's data were skipped.
      {"InvisibleTextLayer", PageOf(InlineImage(200, 100) + "BT /F1 12 Tf 3 Tr 10 10 Td (Seite) Tj ET\n"), kInlinePpi},
      {"VisibleTextOverTheImage", PageOf(InlineImage(200, 100) + "BT /F1 12 Tf 10 10 Td (Seite) Tj ET\n"), 0},
      {"Blank", PageOf(""), 0},
  };
  for (const Case& c : cases) {
    auto ppi = ResolutionOf(c.pdf);
    ASSERT_TRUE(ppi) << c.name << ": " << ppi.error().message();
    // A tolerance of 0.01 absorbs floating-point rounding of 7.2 and 14.4.
    EXPECT_NEAR(*ppi, c.ppi, 0.01) << c.name;
  }
}

TEST_F(ScanResolutionTest, AJpegScanHasItsResolution) {
  // At 200 dpi, the 200-point width renders to about 556 pixels. Drawn back over 200 points, that
  // gives about 200 ppi, hence the tolerance of 1.
  auto ppi = ResolutionOf(MakePdf({PdfPage{.image = Scan(200), .width = 200, .height = 100}}));
  ASSERT_TRUE(ppi) << ppi.error().message();
  EXPECT_NEAR(*ppi, 200, 1);
}

}  // namespace
}  // namespace korvane::extract
