#include "internal/scanner/rules/german/german.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "internal/scanner/rules/rule_test_util.h"

namespace korvane::rules::german {
namespace {

using scanner::Confidence;
using scanner::Finding;
using testing::ElementsAre;

const German kGerman;

TEST(GermanTest, ReportsDigraphsOfKnownWords) {
  const struct {
    std::string_view text;
    std::vector<Hit> hits;
  } cases[] = {
      {"aenderung", {{"ae-umlaut", Confidence::kMedium, 0, 2, "aenderung"}}},
      {"Die Aenderung.", {{"ae-umlaut-upper", Confidence::kLow, 4, 2, "Aenderung"}}},
      {"AENDERUNG!", {{"ae-umlaut-allcaps", Confidence::kLow, 0, 2, "AENDERUNG"}}},
      // Compounds through their endings, down to three bytes.
      {"die Verkehrsaenderung", {{"ae-umlaut", Confidence::kMedium, 12, 2, "Verkehrsaenderung"}}},
      {"das Motoroel", {{"oe-umlaut", Confidence::kMedium, 9, 2, "Motoroel"}}},
      // The whole word is in the set, so both ue count.
      {"Lohnsteuerpruefung",
       {{"ue-umlaut", Confidence::kMedium, 7, 2, "Lohnsteuerpruefung"},
        {"ue-umlaut", Confidence::kMedium, 12, 2, "Lohnsteuerpruefung"}}},
      {"in Baden-Wuerttemberg.", {{"ue-umlaut", Confidence::kMedium, 10, 2, "Baden-Wuerttemberg"}}},
      // A word with several umlauts: grouped by row, ae before ue.
      {"Aenderungswuensche",
       {{"ue-umlaut", Confidence::kMedium, 11, 2, "Aenderungswuensche"},
        {"ae-umlaut-upper", Confidence::kLow, 0, 2, "Aenderungswuensche"}}},
      {"(fuer) ueber",
       {{"ue-umlaut", Confidence::kMedium, 2, 2, "fuer"}, {"ue-umlaut", Confidence::kMedium, 7, 2, "ueber"}}},
      // Legitimate digraphs, and mixed case.
      {"Michael Israel Aerodynamik Poesie Aloe Feuer neue Steuer", {}},
      // Names and loan words whose digraph is their own, and a Greek solid
      // that ends like "Räder".
      {"Caesar Phoenix Noel Aeon Joerg Tetraeder", {}},
      // Ordinary words that end in an umlaut word ("Tüll"), and loan words.
      {"eventuell virtuell Daemon start-stop-daemon", {}},
      {"aEnderung", {}},
      // Words too long, garbled by OCR, or near a dotless i.
      {"Donaudampfschifffahrtsgesellschaftsaenderung", {}},
      {"Maerz2024", {}},
      {"Im ı Maerz", {}},
      {"Im İ Maerz", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HitsOf(kGerman, c.text), c.hits) << c.text;
  }
}

TEST(GermanTest, GarbleRadiusIs100Bytes) {
  const std::string near = "ı" + std::string(96, ' ') + "Maerz";  // "ae" at 99
  const std::string far = "ı" + std::string(99, ' ') + "Maerz";   // "ae" at 102
  EXPECT_TRUE(HitsOf(kGerman, near).empty());
  EXPECT_THAT(HitsOf(kGerman, far), ElementsAre(Hit{"ae-umlaut", Confidence::kMedium, 102, 2, "Maerz"}));
}

TEST(GermanTest, FindingFields) {
  const std::string text = "Im Maerz ist es kalt.";
  auto fs = ScanOf(kGerman, text);
  ASSERT_EQ(fs.size(), 1u);
  const Finding& f = fs[0];
  EXPECT_EQ(f.ScannerID, "german");
  EXPECT_EQ(f.RuleID, "ae-umlaut");
  EXPECT_EQ(f.DescriptionKey, "ae-umlaut");
  EXPECT_EQ(f.Confidence, Confidence::kMedium);
  EXPECT_EQ(f.Description,
            "\"ae\" found where \"ä\" is expected — AI models frequently produce ASCII digraphs instead of proper "
            "German umlauts");
  EXPECT_EQ(f.TextFragment, "Maerz");
  EXPECT_EQ(f.Offset, 4);
  EXPECT_EQ(f.Length, 2);
  EXPECT_EQ(f.Context, text);
  EXPECT_THAT(f.DescriptionArgs, ElementsAre(format::Arg(std::string("ae")), format::Arg(std::string("ä"))));

  auto upper = ScanOf(kGerman, "OEL");
  ASSERT_EQ(upper.size(), 1u);
  EXPECT_EQ(upper[0].Confidence, Confidence::kLow);
  EXPECT_THAT(upper[0].DescriptionArgs, ElementsAre(format::Arg(std::string("OE")), format::Arg(std::string("Ö"))));
}

TEST(GermanTest, ContextIs120BytesEachSide) {
  const std::string text = std::string(200, 'x') + " fuer " + std::string(200, 'y');
  auto fs = ScanOf(kGerman, text);
  ASSERT_EQ(fs.size(), 1u);
  EXPECT_EQ(fs[0].Offset, 202);
  EXPECT_EQ(fs[0].Context, text.substr(202 - 120, 240));
}

}  // namespace
}  // namespace korvane::rules::german
