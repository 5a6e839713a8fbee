#ifndef KORVANE_INTERNAL_PLATFORM_PROCESS_WIRE_H_
#define KORVANE_INTERNAL_PLATFORM_PROCESS_WIRE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How requests and answers cross a helper's pipes (HelperWork, Server):
// numbers of 8 bytes in this machine's order, since both ends are this
// program, and bytes.
namespace korvane::process {

void PutNumber(std::string& out, std::uint64_t n);
void PutDouble(std::string& out, double d);
// A number, then as many bytes.
void PutBytes(std::string& out, std::string_view bytes);

// Reads what the Put functions wrote, in order; each read gives none when
// the input ends too soon.
class Decoder {
 public:
  explicit Decoder(std::string_view in) : in_(in) {}
  std::optional<std::uint64_t> Number();
  std::optional<double> Double();
  std::optional<std::string> Bytes(std::uint64_t size);
  // What PutBytes wrote.
  std::optional<std::string> SizedBytes();
  bool done() const { return in_.empty(); }

 private:
  std::string_view in_;
};

}  // namespace korvane::process

#endif  // KORVANE_INTERNAL_PLATFORM_PROCESS_WIRE_H_
