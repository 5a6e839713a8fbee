/*
 * Unit tests for Confidence names and for Registry. FakeScanner supplies only an ID and a language
 * list, and its Scan returns an empty result. Fake wraps it as a ScannerPtr, and Ids turns a
 * selection into its ID strings so expectations can list names. The registry tests cover four
 * things: duplicate rejection keeping the first scanner, RegisterAll stopping at its first error,
 * language selection being exact and sorted by ID, and disabling that affects selection but not
 * lookup.
 */
#include "internal/scanner/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace korvane::scanner {
namespace {

class FakeScanner : public Scanner {
 public:
  FakeScanner(std::string id, std::vector<std::string> langs) : id_(std::move(id)), langs_(std::move(langs)) {}
  std::string_view ID() const override { return id_; }
  std::string_view Name() const override { return "fake"; }
  std::string_view Description() const override { return "a fake"; }
  std::vector<std::string> Languages() const override { return langs_; }
  // Returns an empty list of findings. Scan results play no part in these tests.
  StatusOr<std::vector<Finding>> Scan(const Context&, const textutil::ScanText&) const override { return {}; }

 private:
  std::string id_;
  std::vector<std::string> langs_;
};

ScannerPtr Fake(std::string id, std::vector<std::string> langs = {}) {
  return std::make_shared<FakeScanner>(std::move(id), std::move(langs));
}

std::vector<std::string> Ids(const std::vector<ScannerPtr>& list) {
  std::vector<std::string> out;
  for (const auto& s : list) out.emplace_back(s->ID());
  return out;
}

TEST(ConfidenceTest, Strings) {
  EXPECT_EQ(String(Confidence::kLow), "low");
  EXPECT_EQ(String(Confidence::kMedium), "medium");
  EXPECT_EQ(String(Confidence::kHigh), "high");
  // Values outside the enum, above and below, both map to "unknown".
  EXPECT_EQ(String(static_cast<Confidence>(3)), "unknown");
  EXPECT_EQ(String(static_cast<Confidence>(-1)), "unknown");
}

TEST(RegistryTest, DuplicateIdIsRejected) {
  Registry r;
  ScannerPtr first = Fake("em-dash");
  ASSERT_TRUE(r.Register(first));
  Status st = r.Register(Fake("em-dash"));
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().message(), "scanner already registered: em-dash");
  // Pointer equality shows the rejected duplicate did not replace the first instance.
  EXPECT_EQ(r.Get("em-dash"), first);
}

TEST(RegistryTest, RegisterAllStopsAtFirstError) {
  Registry r;
  // The second "a" fails. "b" before it stays registered and "c" after it is never added.
  Status st = r.RegisterAll({Fake("a"), Fake("b"), Fake("a"), Fake("c")});
  ASSERT_FALSE(st);
  EXPECT_NE(r.Get("b"), nullptr);
  EXPECT_EQ(r.Get("c"), nullptr);
}

TEST(RegistryTest, SelectionByLanguageIsSortedById) {
  Registry r;
  // Only ai-vocabulary names a language. The other two have none and so match every language,
  // including the empty string.
  ASSERT_TRUE(r.RegisterAll({Fake("smart-quotes"), Fake("ai-vocabulary", {"deu"}), Fake("em-dash")}));
  EXPECT_THAT(Ids(r.EnabledForLanguage("deu")), testing::ElementsAre("ai-vocabulary", "em-dash", "smart-quotes"));
  EXPECT_THAT(Ids(r.EnabledForLanguage("de")), testing::ElementsAre("em-dash", "smart-quotes"));
  EXPECT_THAT(Ids(r.EnabledForLanguage("DEU")), testing::ElementsAre("em-dash", "smart-quotes"));
  EXPECT_THAT(Ids(r.EnabledForLanguage("")), testing::ElementsAre("em-dash", "smart-quotes"));
}

TEST(RegistryTest, DisableHidesFromSelectionOnly) {
  Registry r;
  // Disabling before registration still takes effect once "later" is registered.
  r.Disable("later");
  ASSERT_TRUE(r.RegisterAll({Fake("emoji"), Fake("later"), Fake("x")}));
  r.Disable("emoji");
  r.Disable("no-such-scanner");
  EXPECT_THAT(Ids(r.EnabledForLanguage("deu")), testing::ElementsAre("x"));
  EXPECT_NE(r.Get("emoji"), nullptr);
  // Disabling an ID does not create a scanner for it.
  EXPECT_EQ(r.Get("no-such-scanner"), nullptr);
}

TEST(RegistryTest, EmptyRegistrySelectsNothing) {
  Registry r;
  EXPECT_TRUE(r.EnabledForLanguage("deu").empty());
}

}  // namespace
}  // namespace korvane::scanner
