#include "internal/document/ocr/languages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "internal/document/ocr/ocr.h"

namespace korvane::extract {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(CheckLanguageTest, Cases) {
  EXPECT_TRUE(CheckLanguage("deu"));
  EXPECT_TRUE(CheckLanguage("deu+eng+fra"));
  // A code that Tesseract does not know (ISO 639-1 "de" for German) names
  // no package, since none brings it.
  for (const char* unknown : {"de", "Deu", "xqz_sim"}) {
    const std::string error = CheckLanguage(std::string("deu+") + unknown).error().message();
    EXPECT_THAT(error, AllOf(HasSubstr(std::string("OCR language \"") + unknown + "\" is not installed"),
                             HasSubstr(std::string("\"") + unknown + "\" is not a Tesseract language"),
                             Not(HasSubstr("package"))))
        << unknown;
  }
  // A language that Debian has but this system lacks names its package.
  // Yoruba is far from any language a test machine installs.
  EXPECT_THAT(CheckLanguage("yor").error().message(),
              AllOf(HasSubstr("OCR language \"yor\" is not installed"),
                    HasSubstr("the Debian package tesseract-ocr-yor brings it")));
  // Too long for a file name: as absent as any other, not a crash.
  const std::string long_name(300, 'a');
  EXPECT_THAT(CheckLanguage(long_name).error().message(),
              HasSubstr("OCR language \"" + long_name + "\" is not installed"));
  for (const char* bad : {"", "+deu", "deu+", "../deu", "de u"}) {
    EXPECT_THAT(CheckLanguage(bad).error().message(), HasSubstr("invalid OCR language")) << bad;
  }
}

TEST(DebianPackageTest, OnlyPackagesThatExist) {
  struct Case {
    const char* language;
    std::optional<std::string> package;
  };
  const Case cases[] = {
      {"deu", "tesseract-ocr-deu"},
      {"chi_sim", "tesseract-ocr-chi-sim"},
      {"chi_sim_vert", "tesseract-ocr-chi-sim-vert"},
      {"srp_latn", "tesseract-ocr-srp-latn"},
      {"yor", "tesseract-ocr-yor"},
      {"afr", "tesseract-ocr-afr"},
      {"de", std::nullopt},
      {"Deu", std::nullopt},
      {"ger", std::nullopt},
      {"chi", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DebianPackage(c.language), c.package) << c.language;
}

}  // namespace
}  // namespace korvane::extract
