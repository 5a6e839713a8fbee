// End-to-end tests of what OCR hands the rules: the dashes a page prints,
// a photo too dark to read named as such, and the language it is asked
// for.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "internal/document/testing/fixtures.h"
#include "internal/document/testing/pdf_writer.h"
#include "internal/locale/locale.h"
#include "internal/platform/format/format.h"
#include "tests/e2e/expect.h"
#include "tests/e2e/runner.h"

namespace korvane::e2e {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

// The number of em-dash findings in a plain standard output.
int EmDashFindings(const std::string& out) {
  static const std::regex kHead(R"(^#\d+ +HIGH +em-dash$)");
  int count = 0;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) count += std::regex_match(line, kHead) ? 1 : 0;
  return count;
}

// How the LaTeX page reaches korvane.
enum class Form { kText, kForcedOcr, kScan };

struct DashCase {
  std::string name;
  std::string fixture;  // tests/e2e/testdata/{en,em}_dashes.pdf, a page of 12 by 5 cm
  Form form;
  // The em-dash findings at least: none for the en dashes; the page's
  // seven em dashes, of which Tesseract reads only two at all at 150 dpi.
  int em_dashes;
};
void PrintTo(const DashCase& c, std::ostream* os) { *os << c.name; }

class DashTest : public KorvaneTest, public ::testing::WithParamInterface<DashCase> {
 protected:
  // The page as a copier gives it: 150 dpi grey JPEG, no text layer.
  std::string Scan(const fs::path& pdf) {
    auto jpeg = extract::testing::RenderFirstPage(pdf.string(), (sandbox_.work() / "scan").string(), 150, "jpeg");
    EXPECT_TRUE(jpeg) << jpeg.error().message();
    auto image = jpeg ? extract::testing::ReadJpeg(*jpeg) : std::unexpected(jpeg.error());
    EXPECT_TRUE(image) << image.error().message();
    const double width = 12 / 2.54 * 72, height = 5 / 2.54 * 72;
    std::ofstream(sandbox_.work() / "scan.pdf", std::ios::binary)
        << extract::testing::MakePdf({extract::testing::PdfPage{
               .image = image.value_or(extract::testing::JpegImage{}), .width = width, .height = height}});
    return "scan.pdf";
  }
};

// Tesseract's models know no en dash, and read most of Latin Modern's en
// dashes as em dashes; the em-dash rule must see only the page's own.
TEST_P(DashTest, FindsEmDashesWhereThePagePrintsThem) {
  const DashCase& c = GetParam();
  std::vector<std::string> args = {c.fixture};
  if (c.form == Form::kForcedOcr) args = {"--force-ocr", c.fixture};
  if (c.form == Form::kScan) args = {Scan(Fixture(c.fixture))};
  fs::copy_file(Fixture(c.fixture), sandbox_.work() / c.fixture);
  const Outcome run = sandbox_.Korvane(args);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  if (c.em_dashes > 0) {
    EXPECT_GE(EmDashFindings(run.out), c.em_dashes) << run.out;
  } else {
    EXPECT_EQ(EmDashFindings(run.out), 0) << run.out;
  }
}

INSTANTIATE_TEST_SUITE_P(LatinModern, DashTest,
                         ::testing::Values(DashCase{"EnDashesText", "en_dashes.pdf", Form::kText, 0},
                                           DashCase{"EnDashesForcedOcr", "en_dashes.pdf", Form::kForcedOcr, 0},
                                           DashCase{"EnDashesScanned", "en_dashes.pdf", Form::kScan, 0},
                                           DashCase{"EmDashesText", "em_dashes.pdf", Form::kText, 7},
                                           DashCase{"EmDashesForcedOcr", "em_dashes.pdf", Form::kForcedOcr, 7},
                                           DashCase{"EmDashesScanned", "em_dashes.pdf", Form::kScan, 2}),
                         [](const ::testing::TestParamInfo<DashCase>& info) { return info.param.name; });

// A phone photo of a chatbot's page in dim light and out of focus
// (testdata/dark_photo.jpg, bench/scans.sh's "dark" variant of its chatbot
// essay's second page). One threshold finds its ink, so little of it is
// left unread, but most of the words come without confidence: it is
// poorly read, and the document is never called clean.
TEST_F(KorvaneTest, DarkBlurredPhotoIsNamedAsPoorlyRead) {
  fs::copy_file(Fixture("dark_photo.jpg"), sandbox_.work() / "photo.jpg");
  const Outcome run = sandbox_.Korvane({"photo.jpg"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const locale::Messages m = locale::Get("en");
  EXPECT_THAT(run.out, HasSubstr(WarningLine(format::Sprintf(m.PoorlyRead, {"1"}))));
  EXPECT_THAT(run.out, Not(HasSubstr(m.ResultClean)));
}

// "de" is German's ISO 639-1 code, not a Tesseract language (which is
// "deu"), and no Debian package brings it.
TEST_F(KorvaneTest, LanguageThatTesseractLacksIsNamedSo) {
  fs::copy_file(Fixture("dark_photo.jpg"), sandbox_.work() / "photo.jpg");
  const Outcome run = sandbox_.Korvane({"-l", "de", "photo.jpg"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.out, AllOf(HasSubstr("OCR language \"de\" is not installed"),
                             HasSubstr("\"de\" is not a Tesseract language"), Not(HasSubstr("tesseract-ocr-de"))));
}

}  // namespace
}  // namespace korvane::e2e
