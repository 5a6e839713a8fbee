/*
 * Tests the RFC 3339 round trip, the refusal of malformed text, the zero value, Date in the
 * timestamp's own offset, clamping in Sub, and that Now takes its offset from TZ.
 */
#include "pkg/update/timestamp.h"

#include <gtest/gtest.h>

namespace korvane::update {
namespace {

TEST(TimestampTest, ParsesAndFormatsRFC3339) {
  // Each pair is input and expected output: fractions lose trailing zeros and digits past the
  // ninth, and +00:00 turns into Z.
  const std::pair<const char*, const char*> cases[] = {
      {"2026-03-01T12:30:45Z", "2026-03-01T12:30:45Z"},
      {"2026-03-01T12:30:45.500000000+01:00", "2026-03-01T12:30:45.5+01:00"},
      {"2026-03-01T12:30:45.123456789123-05:30", "2026-03-01T12:30:45.123456789-05:30"},
      {"2026-03-01T12:30:45+00:00", "2026-03-01T12:30:45Z"},
      {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z"},
  };
  for (auto [in, out] : cases) {
    auto t = Timestamp::ParseRFC3339(in);
    ASSERT_TRUE(t) << in;
    auto formatted = t->FormatRFC3339Nano();
    ASSERT_TRUE(formatted) << in;
    EXPECT_EQ(*formatted, out);
  }
}

TEST(TimestampTest, RefusesTextsThatAreNotRFC3339) {
  for (const char* in :
       {"2026-03-01", "2026-03-01 12:30:45Z", "2026-02-30T12:30:45Z", "2026-03-01T24:00:00Z", "2026-03-01T12:30:45",
        "2026-03-01T12:30:45+0100", "2026-03-01T12:30:45.Z", "2026-03-01T12:30:45Zjunk"}) {
    EXPECT_FALSE(Timestamp::ParseRFC3339(in)) << in;
  }
}

TEST(TimestampTest, ZeroValueAndDateInOwnOffset) {
  Timestamp zero;
  EXPECT_EQ(*zero.FormatRFC3339Nano(), "0001-01-01T00:00:00Z");
  EXPECT_EQ(zero.Date(), "0001-01-01");
  // 23:30 on the 1st at -02:00 is already the 2nd in UTC; the date keeps the offset.
  auto t = Timestamp::ParseRFC3339("2026-03-01T23:30:00-02:00");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Date(), "2026-03-01");
}

TEST(TimestampTest, SubClampsInsteadOfOverflowing) {
  auto later = *Timestamp::ParseRFC3339("2026-03-02T00:00:00Z");
  auto earlier = *Timestamp::ParseRFC3339("2026-03-01T00:00:00.000000001Z");
  EXPECT_EQ(later.Sub(earlier), std::chrono::hours(24) - std::chrono::nanoseconds(1));
  // The zero time lies about 2025 years before 2026, far past the nanosecond range, so both
  // directions clamp.
  EXPECT_EQ(later.Sub(Timestamp{}), std::chrono::nanoseconds::max());
  EXPECT_EQ(Timestamp{}.Sub(later), std::chrono::nanoseconds::min());
}

TEST(TimestampTest, NowCarriesTheLocalOffset) {
  const char* old = std::getenv("TZ");
  std::string saved = old ? old : "";
  setenv("TZ", "UTC-3", 1);  // POSIX sign: three hours east
  // Now calls tzset itself, so the new TZ is read on this very call.
  EXPECT_EQ(Timestamp::Now().offset, 3 * 3600);
  EXPECT_TRUE(Timestamp::Now().FormatRFC3339Nano()->ends_with("+03:00"));
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  // Reloads the zone so that later tests see the restored TZ.
  tzset();
}

}  // namespace
}  // namespace korvane::update
