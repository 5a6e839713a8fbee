/*
 * Writes 8-byte host-order numbers, doubles and length-prefixed bytes onto a string, and Decoder
 * reads them back in the same order, consuming its view from the front.
 */
#include "internal/platform/process/wire.h"

#include <bit>
#include <cstring>

namespace korvane::process {

void PutNumber(std::string& out, std::uint64_t n) {
  char bytes[sizeof n];
  std::memcpy(bytes, &n, sizeof n);
  out.append(bytes, sizeof n);
}

// The double travels as its exact bit pattern, so signed zero and NaN come back unchanged.
void PutDouble(std::string& out, double d) { PutNumber(out, std::bit_cast<std::uint64_t>(d)); }

void PutBytes(std::string& out, std::string_view bytes) {
  PutNumber(out, bytes.size());
  out += bytes;
}

std::optional<std::uint64_t> Decoder::Number() {
  std::uint64_t n = 0;
  if (in_.size() < sizeof n) return std::nullopt;
  std::memcpy(&n, in_.data(), sizeof n);
  in_.remove_prefix(sizeof n);
  return n;
}

std::optional<double> Decoder::Double() {
  const auto n = Number();
  if (!n) return std::nullopt;
  return std::bit_cast<double>(*n);
}

std::optional<std::string> Decoder::Bytes(std::uint64_t size) {
  // A size beyond what remains gives none and leaves the input as it was.
  if (in_.size() < size) return std::nullopt;
  std::string bytes(in_.substr(0, size));
  in_.remove_prefix(size);
  return bytes;
}

std::optional<std::string> Decoder::SizedBytes() {
  const auto size = Number();
  if (!size) return std::nullopt;
  // When this fails, the size's 8 bytes stay consumed.
  return Bytes(*size);
}

}  // namespace korvane::process
