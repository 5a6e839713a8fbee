#ifndef KORVANE_INTERNAL_PLATFORM_HTTP_LOOKUP_H_
#define KORVANE_INTERNAL_PLATFORM_HTTP_LOOKUP_H_

#include <optional>
#include <string>
#include <string_view>

#include "internal/platform/context/context.h"
#include "internal/platform/errors/errors.h"

// The look-up of a request's host before libcurl is loaded: offline, most
// requests end there, and loading libcurl with its libraries would cost
// more than the whole look-up.
namespace korvane::http {

// The host of `url` when the URL has a plain form that libcurl takes as it
// is and resolves through the system's resolver: "http" or "https" in lower
// case, "://", a name of letters, digits and hyphens in dot-separated
// labels, the last one starting with a letter (so never an address, nor
// localhost, which libcurl answers itself), an optional port 1-65535, and
// then nothing or "/" and printable ASCII. None for any other URL.
std::optional<std::string> PlainHost(std::string_view url);

// Whether the environment names a proxy, which libcurl would ask in the
// host's stead.
bool ProxyConfigured();

// How `url`'s request fails before it is sent, in libcurl's words: "Could
// not resolve host: <host>" for a host that the system's resolver does not
// know, "Resolving timed out after <n> milliseconds" when it did not answer
// by the deadline (n counted from `start`), the context's error when that
// ended first. None when the host resolves, and whenever libcurl is to
// decide: a URL without a plain host, a proxy, a deadline already passed.
std::optional<Error> LookUpFailure(const Context& ctx, const std::string& url,
                                   std::optional<Context::Clock::time_point> deadline,
                                   Context::Clock::time_point start);

}  // namespace korvane::http

#endif  // KORVANE_INTERNAL_PLATFORM_HTTP_LOOKUP_H_
