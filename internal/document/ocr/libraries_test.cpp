#include "internal/document/ocr/libraries.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace korvane::extract {
namespace {

constexpr char kMissing[] = "libkorvane-no-such-library.so.0";

// A library that is not there fails its loader with what it serves, its
// name and the dynamic loader's reason; the message is what the user sees
// when, say, OCR of an image cannot start.
TEST(OcrLibrariesTest, MissingLibraryNamesWhatItServes) {
  struct Case {
    std::string name;
    std::function<Status()> load;
    std::string prefix;
  };
  auto status = [](const auto& loaded) -> Status {
    if (!loaded) return Fail(loaded.error());
    return {};
  };
  const Case cases[] = {
      {"tesseract", [&] { return status(LoadTesseract(kMissing, KORVANE_TEST_OPENMP_SONAME)); },
       "the OCR engine could not be loaded: cannot load "},
      {"openmp", [&] { return status(LoadTesseract(KORVANE_TEST_TESSERACT_SONAME, kMissing)); },
       "the OCR engine could not be loaded: cannot load "},
      {"leptonica", [&] { return status(LoadLeptonica(kMissing)); },
       "the image library could not be loaded: cannot load "},
      {"tiff", [&] { return status(LoadTiff(kMissing)); }, "the TIFF library could not be loaded: cannot load "},
  };
  for (const Case& c : cases) {
    Status s = c.load();
    ASSERT_FALSE(s) << c.name;
    EXPECT_THAT(s.error().message(), testing::StartsWith(c.prefix + kMissing + ": ")) << c.name;
  }
}

TEST(OcrLibrariesTest, InstalledLibrariesLoad) {
  EXPECT_TRUE(Leptonica()) << Leptonica().error().message();
  EXPECT_TRUE(Tesseract()) << Tesseract().error().message();
  EXPECT_TRUE(Tiff()) << Tiff().error().message();
}

}  // namespace
}  // namespace korvane::extract
