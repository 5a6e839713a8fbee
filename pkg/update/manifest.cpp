/*
 * Decodes the release manifest into LatestRelease. The members "version", "released" and
 * "binaries" are matched without regard to case, and "binaries" must be an object whose members
 * become entries keyed by platform name.
 */
#include "pkg/update/internal.h"
#include "pkg/update/json_codec.h"

namespace korvane::update {

StatusOr<LatestRelease> DecodeManifest(std::string_view bytes) {
  auto value = json::Parse(bytes);
  if (!value) return Fail(value.error());
  LatestRelease release;
  auto binaries = [&](const json::Json& object) -> Status {
    if (!object.is_object()) return Fail("json: cannot unmarshal into map of binaries");
    for (const auto& [platform, entry] : object.items()) {
      // operator[] creates the entry before its members are decoded, so a null entry still yields
      // an empty BinaryRelease under that platform.
      BinaryRelease& binary = release.Binaries[platform];
      auto ok =
          json::DecodeObject(entry, "BinaryRelease",
                             {{"url", [&](const json::Json& v) { return json::DecodeString(v, binary.URL); }},
                              {"sha256", [&](const json::Json& v) { return json::DecodeString(v, binary.SHA256); }}});
      // The first entry that fails stops decoding; its error already carries the "BinaryRelease"
      // field prefix.
      if (!ok) return ok;
    }
    return {};
  };
  auto ok =
      json::DecodeObject(*value, "LatestRelease",
                         {{"version", [&](const json::Json& v) { return json::DecodeString(v, release.Version); }},
                          {"released", [&](const json::Json& v) { return json::DecodeTime(v, release.Released); }},
                          {"binaries", binaries}});
  if (!ok) return Fail(ok.error());
  return release;
}

}  // namespace korvane::update
