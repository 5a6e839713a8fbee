/*
 * Tests the German and English records and the language choice. A member-pointer table with a size
 * check lets each test walk every text field. The Verbs helper extracts printf verbs, so
 * translations can be compared verb for verb and sample arguments can be formatted into every
 * template. ScopedEnv sets and restores the locale variables so DetectUILanguage can be tried case
 * by case.
 */
#include "internal/locale/locale.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace korvane::locale {
namespace {

using format::Arg;
using ::testing::HasSubstr;
using ::testing::Not;

// Every text field; the size check below fails when a field is added to
// Messages but not here.
constexpr std::string Messages::*kTextFields[] = {
    &Messages::AppUsage,
    &Messages::AppDescription,
    &Messages::AppCopyright,
    &Messages::ArgDocument,
    &Messages::FlagDisable,
    &Messages::FlagReport,
    &Messages::FlagForceOCR,
    &Messages::FlagVerbose,
    &Messages::FlagLogLevel,
    &Messages::FlagLanguage,
    &Messages::FlagUILanguage,
    &Messages::FlagLocale,
    &Messages::UpdateCmdUsage,
    &Messages::UpdateCheckUsage,
    &Messages::UpdateApplyUsage,
    &Messages::SpinnerCheckingUpdates,
    &Messages::SpinnerLoading,
    &Messages::SpinnerRunning,
    &Messages::SpinnerGeneratingReport,
    &Messages::SpinnerUpdateCheckFailed,
    &Messages::SpinnerLatestVersion,
    &Messages::SpinnerUpdateAvailable,
    &Messages::SpinnerLoadFailed,
    &Messages::SpinnerLoadSuccess,
    &Messages::SpinnerAnalysisFailed,
    &Messages::SpinnerAnalysisComplete,
    &Messages::SpinnerReportFailed,
    &Messages::SpinnerReportSaved,
    &Messages::UpdateCurrentVersion,
    &Messages::UpdateLabelCurrent,
    &Messages::UpdateLabelLatest,
    &Messages::UpdateLabelReleased,
    &Messages::UpdateLabelDownload,
    &Messages::UpdateBoxTitle,
    &Messages::UpdateRunApply,
    &Messages::UpdateNoBinary,
    &Messages::UpdateNoBinaryDetail,
    &Messages::UpdateNoWritePermission,
    &Messages::UpdateNoWriteDetail,
    &Messages::UpdateDownloadManually,
    &Messages::UpdateChecksumFailed,
    &Messages::UpdateChecksumDetail,
    &Messages::UpdateFailed,
    &Messages::UpdateSuccessVersion,
    &Messages::UpdateSuccessDetail,
    &Messages::PassiveUpdateAvailable,
    &Messages::ErrWrapCheckingUpdates,
    &Messages::ErrWrapApplyingUpdate,
    &Messages::ErrWrapInvalidLogLevel,
    &Messages::ErrWrapConfiguringLogging,
    &Messages::ErrWrapRegisteringScanners,
    &Messages::ErrWrapLoadingDocument,
    &Messages::ErrWrapAnalysisFailed,
    &Messages::ErrWrapGeneratingReport,
    &Messages::MissingDocument,
    &Messages::ReportOverwritesDocument,
    &Messages::ReportOverwritesProgram,
    &Messages::OutOfMemory,
    &Messages::ReportDirectoryMissing,
    &Messages::ReportDirectoryNotWritable,
    &Messages::FurtherArgumentsNotScanned,
    &Messages::NoScanners,
    &Messages::NoText,
    &Messages::PoorlyRead,
    &Messages::ReportPoorlyRead,
    &Messages::ReportFailedScans,
    &Messages::ResultBoxTitle,
    &Messages::ResultClean,
    &Messages::BannerTitle,
    &Messages::SummaryBoxTitle,
    &Messages::SummaryTotal,
    &Messages::SummaryTotalCount,
    &Messages::SummaryHigh,
    &Messages::SummaryMedium,
    &Messages::SummaryLow,
    &Messages::SummaryWarning,
    &Messages::SummaryFailedScans,
    &Messages::FindingsTitle,
    &Messages::BadgeHigh,
    &Messages::BadgeMedium,
    &Messages::BadgeLow,
    &Messages::LabelSection,
    &Messages::LabelMatch,
    &Messages::LabelContext,
    &Messages::LabelPage,
    &Messages::LabelFullSection,
    &Messages::LabelUnknown,
    &Messages::ReportTitle,
    &Messages::ReportHeading,
    &Messages::ReportLabelDocument,
    &Messages::ReportLabelGenerated,
    &Messages::ReportSummary,
    &Messages::ReportTotalFindings,
    &Messages::ReportHighConfidence,
    &Messages::ReportMediumConfidence,
    &Messages::ReportLowConfidence,
    &Messages::ReportOverview,
    &Messages::ReportTableHash,
    &Messages::ReportTableScanner,
    &Messages::ReportTableConfidence,
    &Messages::ReportTableLocation,
    &Messages::ReportTableText,
    &Messages::ReportPagePrefix,
    &Messages::ReportDetailedTitle,
    &Messages::ReportLabelScanner,
    &Messages::ReportLabelPage,
    &Messages::ReportPageCounter,
    &Messages::ReportPageCounterOf,
    &Messages::ReportCopyright,
    &Messages::ReportFooter,
    &Messages::ReportNoFindings,
};
// Messages must consist of exactly the listed strings plus one map; any added data member changes
// sizeof and fails compilation until kTextFields is extended. It checks the count only, not which
// fields are listed or whether one is listed twice.
static_assert(sizeof(Messages) == std::size(kTextFields) * sizeof(std::string) + sizeof(FindingDescriptionMap));

// The printf verbs of a template, in order ("%%" included).
std::vector<std::string> Verbs(const std::string& tmpl) {
  // Matches "%", an optional precision such as ".1", then one lower-case letter or "%": "%.1f per
  // %d%%" yields "%.1f", "%d", "%%".
  static const std::regex kVerb("%(\\.[0-9]+)?[a-z%]");
  std::vector<std::string> verbs;
  for (auto it = std::sregex_iterator(tmpl.begin(), tmpl.end(), kVerb); it != std::sregex_iterator(); ++it) {
    verbs.push_back(it->str());
  }
  return verbs;
}

// Compares whole verb sequences, so a translation must keep the same verbs in the same order: "%d
// of %s" against "%s: %d" fails even though both hold one %d and one %s.
TEST(MessagesTest, EveryTextIsSetWithTheSameVerbsInBothLanguages) {
  const Messages de = Get("de");
  const Messages en = Get("en");
  for (std::size_t i = 0; i < std::size(kTextFields); ++i) {
    const std::string& german = de.*kTextFields[i];
    const std::string& english = en.*kTextFields[i];
    EXPECT_FALSE(german.empty()) << "field " << i;
    EXPECT_FALSE(english.empty()) << "field " << i;
    EXPECT_EQ(Verbs(german), Verbs(english)) << german << " / " << english;
  }
}

// Every text field and every finding template except the one under key "eszett" must be free of ß;
// the exact strings below pin chosen German wordings.
TEST(MessagesTest, GermanTextsFollowSwissUsage) {
  const Messages de = Get("de");
  for (std::size_t i = 0; i < std::size(kTextFields); ++i) {
    EXPECT_THAT(de.*kTextFields[i], Not(HasSubstr("ß")));
  }
  for (const auto& [key, tmpl] : de.FindingDescriptions) {
    if (key != "eszett") {
      EXPECT_THAT(tmpl, Not(HasSubstr("ß"))) << key;
    }
  }
  EXPECT_EQ(de.BadgeLow, " TIEF ");
  EXPECT_EQ(de.SummaryLow, "tiefe Wahrscheinlichkeit");
  EXPECT_EQ(de.ReportFooter, "Erstellt von Vestrel Korvane — heuristische Analyse, keine abschliessende Beurteilung.");
  EXPECT_THAT(de.FindingDescriptions.at("meta-disclaimer-signature"),
              HasSubstr("(z. B. «Natürlich! Hier ist ...», «Ich hoffe, das hilft»)"));
}

// Each badge needs exactly one blank on each side: " TIEF " passes, "  TIEF " and "TIEF " fail.
// ASSERT_GE stops before badge[1] or badge[size - 2] are read on a text shorter than three
// characters.
TEST(MessagesTest, BadgesKeepABlankOnEachSide) {
  for (const Messages& m : {Get("de"), Get("en")}) {
    for (const std::string& badge : {m.BadgeHigh, m.BadgeMedium, m.BadgeLow}) {
      ASSERT_GE(badge.size(), 3u);
      EXPECT_EQ(badge.front(), ' ') << badge;
      EXPECT_EQ(badge.back(), ' ') << badge;
      EXPECT_NE(badge[1], ' ') << badge;
      EXPECT_NE(badge[badge.size() - 2], ' ') << badge;
    }
  }
}

// Pins both notices of rights word for word; the report notice is the same in both languages.
TEST(MessagesTest, NoticesOfRightsNameTheMaker) {
  const Messages de = Get("de");
  const Messages en = Get("en");
  EXPECT_EQ(en.AppCopyright, "Copyright © 2026 Vestrel. All rights reserved.");
  EXPECT_EQ(de.AppCopyright, "Copyright © 2026 Vestrel. Alle Rechte vorbehalten.");
  EXPECT_EQ(en.ReportCopyright, "© 2026 Vestrel");
  EXPECT_EQ(de.ReportCopyright, "© 2026 Vestrel");
}

// Get lower-cases but neither trims nor strips a region, so only the two letters d and e in any
// case select German.
TEST(GetTest, GermanOnlyForDeInAnyLetterCase) {
  struct Case {
    std::string language;
    bool german;
  };
  const Case cases[] = {
      {"de", true},   {"DE", true},     {"De", true},     {"", false},    {"fr", false},  {"en", false},
      {"deu", false}, {"de-CH", false}, {"de_CH", false}, {" de", false}, {"de ", false},
  };
  for (const Case& c : cases) {
    // Each case is judged by AppUsage, so it tells the languages apart only while the German and
    // English AppUsage texts differ; the ResultBoxTitle checks below pin each language by its
    // content.
    EXPECT_EQ(Get(c.language).AppUsage, c.german ? Get("de").AppUsage : Get("en").AppUsage) << '"' << c.language << '"';
  }
  EXPECT_EQ(Get("en").ResultBoxTitle, "Result");
  EXPECT_EQ(Get("DE").ResultBoxTitle, "Ergebnis");
}

// The arguments each rule passes with its findings, by kind: 'd' an
// integer, 'f' a floating-point number, 's' a string. Keys not listed pass
// none.
const std::map<std::string, std::string> kArgumentKinds = {
    {"label-colon-list", "ddd"},   {"bold-overuse", "d"},       {"skipping-heading-levels", "ddd"},
    {"rule-of-three", "ddf"},      {"chatbot-response", "s"},   {"chatbot-response-de", "s"},
    {"chatbot-response-fr", "s"},  {"ae-umlaut", "ss"},         {"oe-umlaut", "ss"},
    {"ue-umlaut", "ss"},           {"ae-umlaut-upper", "ss"},   {"oe-umlaut-upper", "ss"},
    {"ue-umlaut-upper", "ss"},     {"ae-umlaut-allcaps", "ss"}, {"oe-umlaut-allcaps", "ss"},
    {"ue-umlaut-allcaps", "ss"},   {"ai-vocabulary", "ddf"},    {"promotional-language", "df"},
    {"colon-bullet-cascade", "d"}, {"german-quotes", "ss"},
};

// Builds one sample value per kind letter in order, and ignores any other letter: "ddf" gives {7,
// 7, 7.5}, "" gives no arguments.
std::vector<Arg> SampleArgs(const std::string& kinds) {
  std::vector<Arg> args;
  for (char kind : kinds) {
    if (kind == 'd') args.emplace_back(std::int64_t{7});
    if (kind == 'f') args.emplace_back(7.5);
    if (kind == 's') args.emplace_back(std::string("x"));
  }
  return args;
}

// Walking the English keys and requiring each in German, together with equal sizes of 59, proves
// both maps hold the same key set.
TEST(FindingDescriptionsTest, SameKeysInBothLanguagesAndVerbsFitTheArguments) {
  const Messages de = Get("de");
  const Messages en = Get("en");
  EXPECT_EQ(de.FindingDescriptions.size(), 59u);
  EXPECT_EQ(en.FindingDescriptions.size(), 59u);
  for (const auto& [key, english] : en.FindingDescriptions) {
    ASSERT_TRUE(de.FindingDescriptions.contains(key)) << key;
    const std::string& german = de.FindingDescriptions.at(key);
    EXPECT_FALSE(english.empty()) << key;
    EXPECT_FALSE(german.empty()) << key;
    EXPECT_EQ(Verbs(german), Verbs(english)) << key;

    auto kinds = kArgumentKinds.find(key);
    // Keys absent from kArgumentKinds are formatted with no arguments, so a template that gains a
    // verb without a listed kind fails here.
    std::vector<Arg> args = SampleArgs(kinds == kArgumentKinds.end() ? "" : kinds->second);
    for (const std::string& tmpl : {english, german}) {
      // Both languages are formatted with the same sample arguments, which checks verb kind and
      // count against what the rule passes.
      std::string shown = format::Sprintf(tmpl, args);
      // A wrong kind, a missing or an extra argument shows as "%!".
      EXPECT_THAT(shown, Not(HasSubstr("%!"))) << key << ": " << shown;
    }
  }
  // A key listed here but missing from the templates would never be formatted above, so a renamed
  // key cannot leave its argument kinds untested.
  for (const auto& [key, kinds] : kArgumentKinds) {
    EXPECT_TRUE(en.FindingDescriptions.contains(key)) << key;
  }
}

// These keys must stay without a template so that FormatFinding shows the rule's English
// description for them in both languages.
TEST(FindingDescriptionsTest, KeysWithoutTemplate) {
  const Messages en = Get("en");
  for (const char* key :
       {"en-dash-word-join", "word-joiner", "em-quad", "invisible-plus", "smart-quotes", "invisible-space",
        "label-list", "chatgpt-artifacts", "chatbot-phrases", "placeholder-text", "german", "swiss-german"}) {
    EXPECT_FALSE(en.FindingDescriptions.contains(key)) << key;
  }
}

TEST(FormatFindingTest, Cases) {
  Messages de = Get("de");
  Messages en = Get("en");
  // `de` is a local copy from Get, so emptying an entry affects only this test.
  de.FindingDescriptions["emoji"] = "";  // an empty entry falls back like a missing one
  struct Case {
    const Messages* messages;
    std::string key;
    std::vector<Arg> args;
    std::string want;
  };
  // The rule-of-three cases pin the rounding of percentages: 62.5 is shown as "62%" and 200/3 as
  // "67%", while ai-vocabulary shows 3.0 with one decimal.
  const Case cases[] = {
      // A template without arguments is returned unformatted.
      {&en, "emoji", {}, "Emoji character found — formal academic text should not contain emoji"},
      {&en,
       "meta-disclaimer-signature",
       {},
       "AI meta-disclaimer signature found — opener/closer boilerplate (e.g. \"Certainly! Here is...\", "
       "\"Hope this helps\") that chat assistants produce around responses"},
      // Arguments fill the verbs in order.
      {&en,
       "label-colon-list",
       {std::int64_t{3}, std::int64_t{4}, std::int64_t{75}},
       "AI-style \"Label: description\" list pattern detected — 3/4 items (75%) use label-colon "
       "structure"},
      {&de,
       "label-colon-list",
       {std::int64_t{3}, std::int64_t{4}, std::int64_t{75}},
       "KI-typisches Listenmuster \"Begriff: Beschreibung\" erkannt — 3/4 Einträge (75%) verwenden "
       "dieses Muster"},
      {&en,
       "rule-of-three",
       {std::int64_t{5}, std::int64_t{8}, 62.5},
       "5 of 8 lists have exactly 3 items (62%) — AI models have a strong bias towards groups of "
       "three"},
      {&de,
       "rule-of-three",
       {std::int64_t{2}, std::int64_t{3}, 100.0 * 2 / 3},
       "2 von 3 Listen haben genau 3 Einträge (67%) — KI-Modelle bevorzugen Dreiergruppen"},
      {&en,
       "ai-vocabulary",
       {std::int64_t{3}, std::int64_t{1000}, 3.0},
       "AI-characteristic vocabulary detected — 3 matches in ~1000 words (3.0 per 1000 words)"},
      {&de,
       "german-quotes",
       {std::string("Deutsches Anführungszeichen („)"), std::string("«»")},
       "Deutsches Anführungszeichen („) gefunden — im Schweizer Hochdeutsch werden Guillemets («») "
       "verwendet"},
      // No template, or an empty one: the English description, in either language.
      {&de, "en-dash-word-join", {}, "fallback"},
      {&de, "word-joiner", {std::int64_t{1}}, "fallback"},
      {&en, "unknown-key", {std::string("x")}, "fallback"},
      {&de, "emoji", {}, "fallback"},
  };
  // Every case passes the word "fallback" as the English description, so a fallback is visible as
  // exactly that text.
  for (const Case& c : cases) {
    EXPECT_EQ(c.messages->FormatFinding(c.key, "fallback", c.args), c.want) << c.key;
  }
}

// Sets the locale variables for one test and restores them afterwards.
class ScopedEnv {
 public:
  // Remembers the previous value, or nullopt when the variable was unset, so the destructor can
  // restore the variable or remove it again.
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_); }

 private:
  // Uses the POSIX setenv with overwrite enabled and unsetenv; nullopt means the variable is
  // removed, not set to empty.
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // Not owned; the tests pass string literals, which outlive every ScopedEnv.
  const char* name_;
  std::optional<std::string> old_;
};

// The cases cover region and encoding suffixes, letter case, the C and POSIX locales, an empty
// variable treated as unset, and the order LC_ALL, LC_MESSAGES, LANG.
TEST(DetectUILanguageTest, FromTheLocaleVariables) {
  struct Case {
    std::optional<std::string> lc_all, lc_messages, lang;
    std::string want;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, "de_CH.UTF-8", "de"},
      {std::nullopt, std::nullopt, "DE_at", "de"},
      {std::nullopt, std::nullopt, "de", "de"},
      {std::nullopt, std::nullopt, "de.UTF-8@euro", "de"},
      {std::nullopt, std::nullopt, "fr_CH.UTF-8", "en"},
      {std::nullopt, std::nullopt, "deu", "en"},
      {std::nullopt, std::nullopt, "C.UTF-8", "en"},
      {std::nullopt, std::nullopt, std::nullopt, "en"},     // nothing set
      {"en_GB.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", "en"},  // LC_ALL wins
      {"", "de_DE.UTF-8", "en_US.UTF-8", "de"},             // empty means unset
      {std::nullopt, "en_US.UTF-8", "de_CH.UTF-8", "en"},   // LC_MESSAGES before LANG
      {"POSIX", std::nullopt, "de_CH.UTF-8", "en"},
  };
  // All three variables are set or removed in every case, so values from the surrounding
  // environment cannot leak into a case; the guards are destroyed in reverse order at the end of
  // each iteration, which restores the original environment.
  for (const Case& c : cases) {
    ScopedEnv all("LC_ALL", c.lc_all);
    ScopedEnv messages("LC_MESSAGES", c.lc_messages);
    ScopedEnv lang("LANG", c.lang);
    EXPECT_EQ(DetectUILanguage(), c.want)
        << c.lc_all.value_or("-") << " " << c.lc_messages.value_or("-") << " " << c.lang.value_or("-");
  }
}

}  // namespace
}  // namespace korvane::locale
