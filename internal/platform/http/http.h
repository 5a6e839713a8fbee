#ifndef KORVANE_INTERNAL_PLATFORM_HTTP_HTTP_H_
#define KORVANE_INTERNAL_PLATFORM_HTTP_HTTP_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "internal/platform/context/context.h"
#include "internal/platform/errors/errors.h"

// An HTTP(S) client over libcurl for plain GET requests. TLS peers are
// always verified. Redirects are followed by this layer, not by libcurl, so
// that the caller's redirect policy sees every hop.
namespace korvane::http {

using Header = std::pair<std::string, std::string>;

struct Request {
  std::string url;
  std::vector<Header> headers = {};  // sent on the first request and every redirect
};

// Status line and headers of the final response, before its body.
struct Head {
  int status = 0;
  std::vector<Header> headers;  // in arrival order, names as sent
  // The declared body length (Content-Length), when the server gave one.
  std::optional<std::int64_t> content_length;

  // The first value of the header `name` (letter case ignored), or empty.
  std::string Get(std::string_view name) const;
};

struct Response {
  Head head;
  std::string body;  // at most the body limit that Get was given
  // Set when the transfer broke off while the body was read (connection
  // lost, time limit, cancellation). Reaching the body limit is no error.
  std::optional<Error> body_error;
};

// Decides whether a redirect to `next_url` is followed. `via` holds the URLs
// of the requests already made, the first request first. An error refuses
// the redirect and becomes the cause of the request's failure.
using RedirectPolicy = std::function<Status(const std::string& next_url, std::span<const std::string> via)>;

// Sees the final response's head before any body byte is read; false ends
// the transfer with an empty body.
using HeadCheck = std::function<bool(const Head&)>;

struct ClientOptions {
  // Limit of one Get from its start to the end of the body; zero is none.
  std::chrono::nanoseconds timeout{0};
  // Absent: redirects are followed up to curl's own limit of 10 requests.
  RedirectPolicy check_redirect = nullptr;
  // PEM file of the certificates to trust instead of the system's store.
  std::string ca_file = {};
};

// Fails with "parse \"<url>\": <reason>" when `url` is not an absolute
// URL that a request can be made for.
Status ParseURL(const std::string& url);

class Client {
 public:
  explicit Client(ClientOptions options);

  // Sends a GET, follows redirects (301, 302, 303, 307, 308 with a Location)
  // under the policy and reads at most `body_limit` bytes of the final body.
  // Fails with "Get \"<url>\": <cause>" when no response head arrives: a
  // connection or TLS failure, a refused redirect, the time limit or the
  // context's cancellation (the cause is then the context's error). A
  // plain host (PlainHost, lookup.h) is looked up first, and libcurl loaded only when
  // it resolves, so that an offline request costs little.
  StatusOr<Response> Get(const Context& ctx, const Request& request, std::int64_t body_limit,
                         const HeadCheck& check = nullptr) const;

 private:
  ClientOptions options_;
};

}  // namespace korvane::http

#endif  // KORVANE_INTERNAL_PLATFORM_HTTP_HTTP_H_
