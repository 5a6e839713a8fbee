/*
 * Runs every scanner from All() on empty, malformed and very long inputs. It checks that each
 * scanner returns a value, that every finding's range and context lie within the input, and that
 * empty text gives no findings.
 */
#include <gtest/gtest.h>

#include <string>

#include "internal/platform/context/context.h"
#include "internal/scanner/rules/common/all.h"

namespace korvane::rules::common {
namespace {

// Residue for every rule, so that each one does real work on the long line.
const std::string kResidue =
    "Certainly! Here is **a** **b** **c** \u2014 \u201dx\u2018 \u2026 \u00a0 \u200b \u2212 Ost\u2013West "
    "\U0001F469\u200D\U0001F4BB [TODO] 2025-XX-XX citeturn0search1 `co\u2014de` https://e.org/?utm_source=chatgpt.com "
    "- Ziel: Das Projekt ### Titel --- I hope this helps: ";

// Appends whole copies of the residue until the line holds at least 1 << 20 = 1048576 bytes, with
// no line feed anywhere.
std::string LongLine() {
  std::string line;
  while (line.size() < (1u << 20)) line += kResidue;
  return line;
}

struct Input {
  const char* name;
  std::string text;
};

// Covers empty text, stray and overlong bytes, sequences cut off at the end, encoded surrogate
// halves, 1000 bare line feeds, and the long line.
std::vector<Input> Inputs() {
  return {
      {"empty", ""},
      {"invalid UTF-8",
       "\xff\xfe\xc3(\x80\xe2\x80 \xf0\x9f\x98 **\xff** \xe2\x80\x94\xc0\xaf\n- \xff: \xfe\n---\xff\n"},
      {"truncated sequences at the end", "Text \xe2\x80"},
      {"lone surrogates", "\xed\xa0\x80\xed\xbf\xbf Text \xed\xa0\xbd\xed\xb8\x80 \u2014\n# \xed\xa0\x80\n### x\n"},
      {"residue with broken bytes", kResidue + "\xff" + kResidue + "\xed\xa0\x80\n" + kResidue},
      {"only line feeds", std::string(1000, '\n')},
      {"1 MB line without line feed", LongLine()},
  };
}

// Every scanner returns findings whose ranges and context lie within the
// text, whatever bytes it is given.
TEST(RobustnessTest, EveryScannerOnArbitraryBytes) {
  for (const Input& in : Inputs()) {
    const auto size = static_cast<std::int64_t>(in.text.size());
    for (const scanner::ScannerPtr& s : All()) {
      StatusOr<std::vector<scanner::Finding>> result = s->Scan(Context::Background(), in.text);
      ASSERT_TRUE(result.has_value()) << s->ID() << " on " << in.name;
      for (const scanner::Finding& f : *result) {
        // A scanner must stamp its own ID on every finding.
        EXPECT_EQ(f.ScannerID, s->ID());
        EXPECT_GE(f.Offset, 0) << s->ID() << " on " << in.name;
        EXPECT_GE(f.Length, 0) << s->ID() << " on " << in.name;
        EXPECT_LE(f.Offset + f.Length, size) << s->ID() << " on " << in.name;
        EXPECT_LE(f.Context.size(), in.text.size()) << s->ID() << " on " << in.name;
        // The context must be a contiguous piece of the input bytes, so a context rebuilt from
        // altered text would fail here.
        EXPECT_NE(in.text.find(f.Context), std::string::npos) << s->ID() << " on " << in.name;
      }
      // Empty text must give no findings from any scanner.
      if (in.text.empty()) {
        EXPECT_TRUE(result->empty()) << s->ID();
      }
    }
  }
}

}  // namespace
}  // namespace korvane::rules::common
