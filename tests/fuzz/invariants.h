#ifndef KORVANE_TESTS_FUZZ_INVARIANTS_H_
#define KORVANE_TESTS_FUZZ_INVARIANTS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the fuzz targets check beyond "no crash". A broken invariant ends
// the run like a crash does, so libFuzzer keeps the input that broke it.
namespace korvane::fuzz {

// Prints "invariant broken: <what>" and aborts unless `holds`.
void Require(bool holds, std::string_view what);

// Sends the log records, at every level, through the text handler into
// /dev/null: their formatting of outside values runs, nothing is shown.
void SilenceLogs();

// Whether `part` lies within the bytes of `whole`; an empty part, which
// holds no bytes, always does.
bool Within(std::string_view part, std::string_view whole);

// The text without the SGR sequences "ESC [ digits and ; m" that the
// terminal layer writes when colour is on.
std::string WithoutSGR(std::string_view text);

// Requires what the terminal may be given: valid UTF-8 with no control
// character (C0, DEL, C1) other than the line feed. `where` names the text.
void RequireTerminalSafe(std::string_view text, std::string_view where);

// A line of a text that holds a page marker: where it starts, and the
// number of its first marker (saturated at the int64 maximum), which is the
// page of the line and of the lines after it up to the next marker line.
struct Marker {
  std::int64_t line_start = 0;
  std::int64_t page = 0;
};

// The marker lines of the text, in order.
std::vector<Marker> FindMarkers(std::string_view text);

// Requires that `page`, given to the byte at `offset`, is the page of the
// last marker line that starts at or before it, or 0 when there is none:
// page numbers come from markers only.
void RequirePageFromMarkers(std::int64_t page, std::int64_t offset, const std::vector<Marker>& markers,
                            std::string_view where);

}  // namespace korvane::fuzz

#endif  // KORVANE_TESTS_FUZZ_INVARIANTS_H_
