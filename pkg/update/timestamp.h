#ifndef KORVANE_PKG_UPDATE_TIMESTAMP_H_
#define KORVANE_PKG_UPDATE_TIMESTAMP_H_

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "internal/platform/errors/errors.h"

namespace korvane::update {

// A point in time with the zone offset it was read or taken in, as the
// manifest and the cache file carry it. The default value is the zero time,
// 0001-01-01T00:00:00Z, which stands for "not given".
struct Timestamp {
  static constexpr std::int64_t kZeroSeconds = -62135596800;  // 0001-01-01 UTC

  std::int64_t seconds = kZeroSeconds;  // since 1970-01-01T00:00:00Z
  std::int32_t nanos = 0;               // 0 to 999,999,999
  std::int32_t offset = 0;              // zone offset, seconds east of UTC

  // The system clock, in the local zone's offset.
  static Timestamp Now();
  // RFC 3339 ("2006-01-02T15:04:05.999999999+07:00" or "...Z"), with an
  // optional fraction; digits past nanoseconds are dropped.
  static std::optional<Timestamp> ParseRFC3339(std::string_view text);

  // RFC 3339 with the fraction to nanoseconds, trailing zeros left out and
  // "Z" for a zero offset; fails for a year outside 0 to 9999.
  StatusOr<std::string> FormatRFC3339Nano() const;
  // "YYYY-MM-DD" in the timestamp's own offset.
  std::string Date() const;

  // this - earlier, clamped to the range of nanoseconds.
  std::chrono::nanoseconds Sub(const Timestamp& earlier) const;

  bool operator==(const Timestamp&) const = default;
};

}  // namespace korvane::update

#endif  // KORVANE_PKG_UPDATE_TIMESTAMP_H_
