/*
 * Implements Timestamp's RFC 3339 reading and writing, the current time with the local zone
 * offset, and subtraction. Seconds are always kept in UTC, and offset only changes how the time is
 * shown. ParseRFC3339 therefore subtracts the offset, while FormatRFC3339Nano and Date add it back
 * before splitting into calendar fields. Days are converted with std::chrono's civil calendar, and
 * FloorDiv keeps times before 1970 on the right day.
 */
#include "pkg/update/timestamp.h"

#include <ctime>
#include <limits>

namespace korvane::update {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

// Rounds toward negative infinity, unlike the / operator. FloorDiv(-1, 86400) is -1, so one second
// before 1970 falls on 1969-12-31, where plain division would give day 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Reads text[pos, pos+n) as digits within [lo, hi].
bool ReadNumber(std::string_view text, size_t pos, size_t n, int lo, int hi, int& out) {
  // A field that would run past the end fails instead of reading beyond the text; no sign or space
  // is accepted.
  if (pos + n > text.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

std::string Pad(std::int64_t v, int width) {
  std::string s = std::to_string(v);
  // Only pads; a longer number is never cut.
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
  return s;
}

}  // namespace

Timestamp Timestamp::Now() {
  auto now = std::chrono::system_clock::now();
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  Timestamp t;
  // Splitting this way keeps nanos in 0 to 999,999,999 even before 1970: -1 ns gives seconds -1
  // and nanos 999,999,999.
  t.seconds = FloorDiv(ns, kNanosPerSecond);
  t.nanos = static_cast<std::int32_t>(ns - t.seconds * kNanosPerSecond);
  std::time_t secs = static_cast<std::time_t>(t.seconds);
  std::tm local{};
  // Re-reads TZ so a change made during the run takes effect. If localtime_r fails, the offset
  // stays 0.
  tzset();
  if (localtime_r(&secs, &local) != nullptr) t.offset = static_cast<std::int32_t>(local.tm_gmtoff);
  return t;
}

std::optional<Timestamp> Timestamp::ParseRFC3339(std::string_view s) {
  int year, month, day, hour, minute, second;
  // Checks the separators at their fixed places in YYYY-MM-DDTHH:MM:SS before reading any digit,
  // so a space instead of T, or a date alone, fails here.
  if (s.size() < 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') {
    return std::nullopt;
  }
  if (!ReadNumber(s, 0, 4, 0, 9999, year) || !ReadNumber(s, 5, 2, 1, 12, month) || !ReadNumber(s, 8, 2, 1, 31, day) ||
      !ReadNumber(s, 11, 2, 0, 23, hour) || !ReadNumber(s, 14, 2, 0, 59, minute) ||
      !ReadNumber(s, 17, 2, 0, 59, second)) {
    return std::nullopt;
  }
  year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
  // ReadNumber allows day 31 in every month; year_month_day::ok rejects days the month lacks, such
  // as February 30.
  if (!date.ok()) return std::nullopt;
  s.remove_prefix(19);

  std::int32_t nanos = 0;
  // A fraction needs a digit right after the dot, so ".Z" is left for the offset check, which
  // refuses it. Each digit adds digit times scale, and scale reaches 0 after nine digits. Later
  // digits are therefore consumed but add nothing: ".123456789123" gives 123456789.
  if (s.size() >= 2 && s[0] == '.' && s[1] >= '0' && s[1] <= '9') {
    size_t n = 1;
    std::int32_t scale = 100'000'000;
    for (; n < s.size() && s[n] >= '0' && s[n] <= '9'; ++n) {
      nanos += (s[n] - '0') * scale;
      scale /= 10;
    }
    s.remove_prefix(n);
  }

  std::int32_t offset = 0;
  if (s != "Z") {
    int oh, om;
    if (s.size() != 6 || (s[0] != '+' && s[0] != '-') || s[3] != ':' || !ReadNumber(s, 1, 2, 0, 23, oh) ||
        !ReadNumber(s, 4, 2, 0, 59, om)) {
      return std::nullopt;
    }
    // "-05:30" gives (5*60+30)*60*-1 = -19800 seconds.
    offset = (oh * 60 + om) * 60 * (s[0] == '-' ? -1 : 1);
  }
  Timestamp t;
  std::int64_t local = static_cast<std::int64_t>(sys_days(date).time_since_epoch().count()) * kDay +
                       std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
  // Wall time minus offset is UTC: 12:30 at +01:00 is stored as 11:30 UTC.
  t.seconds = local - offset;
  t.nanos = nanos;
  t.offset = offset;
  return t;
}

StatusOr<std::string> Timestamp::FormatRFC3339Nano() const {
  // Back to wall time in the stored offset; FloorDiv then gives the day number and a remainder of
  // 0 to 86399 seconds.
  std::int64_t local = seconds + offset;
  std::int64_t day_number = FloorDiv(local, kDay);
  std::int64_t in_day = local - day_number * kDay;
  year_month_day date{sys_days(days(day_number))};
  int year = static_cast<int>(date.year());
  // The zero time, year 1, lies inside this range.
  if (year < 0 || year > 9999) return Fail("Time.MarshalJSON: year outside of range [0,9999]");
  std::string out = Pad(year, 4) + "-" + Pad(static_cast<unsigned>(date.month()), 2) + "-" +
                    Pad(static_cast<unsigned>(date.day()), 2) + "T" + Pad(in_day / 3600, 2) + ":" +
                    Pad(in_day / 60 % 60, 2) + ":" + Pad(in_day % 60, 2);
  if (nanos != 0) {
    std::string fraction = Pad(nanos, 9);
    // Only trailing zeros go: 500000000 prints as "5".
    fraction.erase(fraction.find_last_not_of('0') + 1);
    out += "." + fraction;
  }
  // Any zero offset prints as Z, so "+00:00" comes back as "Z".
  if (offset == 0) {
    out += "Z";
  } else {
    // Seconds of offset below a whole minute are dropped.
    std::int32_t minutes = (offset < 0 ? -offset : offset) / 60;
    out += offset < 0 ? '-' : '+';
    out += Pad(minutes / 60, 2) + ":" + Pad(minutes % 60, 2);
  }
  return out;
}

std::string Timestamp::Date() const {
  year_month_day date{sys_days(days(FloorDiv(seconds + offset, kDay)))};
  return Pad(static_cast<int>(date.year()), 4) + "-" + Pad(static_cast<unsigned>(date.month()), 2) + "-" +
         Pad(static_cast<unsigned>(date.day()), 2);
}

std::chrono::nanoseconds Timestamp::Sub(const Timestamp& earlier) const {
  // The difference is built in 128 bits because it can exceed int64 nanoseconds (about 292 years),
  // as between the zero time and 2026; it is clamped afterwards.
  __int128 diff = static_cast<__int128>(seconds - earlier.seconds) * kNanosPerSecond + (nanos - earlier.nanos);
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  if (diff > kMax) return std::chrono::nanoseconds(kMax);
  if (diff < kMin) return std::chrono::nanoseconds(kMin);
  return std::chrono::nanoseconds(static_cast<std::int64_t>(diff));
}

}  // namespace korvane::update
