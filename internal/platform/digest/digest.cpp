/*
 * Computes SHA-256 as lower-case hex through libcrypto's EVP_Digest, reached by function pointers
 * that dynlib::Load binds at run time. Both public overloads load the library and pass its table
 * to the shared hashing routine. The default overload loads it only once per process.
 */
#include "internal/platform/digest/digest.h"

#include <openssl/evp.h>

#include "internal/platform/dynlib/dynlib.h"

namespace korvane::digest {
namespace {

struct CryptoApi {
  decltype(&::EVP_Digest) digest;
  decltype(&::EVP_sha256) sha256;
};

StatusOr<CryptoApi> LoadCrypto(const std::string& soname) {
  constexpr char kFailure[] = "the digest library could not be loaded";
  return dynlib::Load<CryptoApi>(soname, kFailure, [](dynlib::Binder& bind, CryptoApi& api) {
    KORVANE_DYNLIB_BIND(bind, api.digest, EVP_Digest);
    KORVANE_DYNLIB_BIND(bind, api.sha256, EVP_sha256);
  });
}

StatusOr<std::string> Sha256Hex(std::string_view bytes, const CryptoApi& crypto) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // EVP_Digest returns 1 on success and sets length to the digest size, which is 32 bytes for
  // SHA-256.
  if (crypto.digest(bytes.data(), bytes.size(), digest, &length, crypto.sha256(), nullptr) != 1) {
    return Fail("cannot compute the SHA-256 digest");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // The high nibble comes first, so the byte 0xa5 becomes "a5", and 32 bytes give 64 characters.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xf];
  }
  return hex;
}

}  // namespace

StatusOr<std::string> Sha256Hex(std::string_view bytes) {
  // As a static local this is initialised once and safely across threads. A failure is kept too,
  // so later calls return the same error without trying again.
  static const StatusOr<CryptoApi> crypto = LoadCrypto(KORVANE_CRYPTO_SONAME);
  if (!crypto) return Fail(crypto.error());
  return Sha256Hex(bytes, *crypto);
}

StatusOr<std::string> Sha256Hex(std::string_view bytes, const std::string& soname) {
  // Loads the library anew on every call and caches nothing.
  auto crypto = LoadCrypto(soname);
  if (!crypto) return Fail(crypto.error());
  return Sha256Hex(bytes, *crypto);
}

}  // namespace korvane::digest
