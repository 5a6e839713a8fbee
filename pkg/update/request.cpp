/*
 * Makes the GET described in request.h and sorts its failures into the caller's wording.
 */
#include "pkg/update/request.h"

#include <limits>

#include "pkg/update/errors.h"

namespace korvane::update {

StatusOr<http::Response> SendGet(const http::Client& client, const Context& ctx, const std::string& url,
                                 const std::string& user_agent, std::int64_t max_body,
                                 const http::HeadCheck& wants_body, GetFailures failures) {
  if (auto parsed = http::ParseURL(url); !parsed) return Fail(Wrap(failures.create, parsed.error()));
  http::Request request{.url = url};
  if (!user_agent.empty()) request.headers.emplace_back("User-Agent", user_agent);
  // Adding one to the largest int64 would overflow, so that value is used as it is. For example,
  // 1048576 allowed bytes read up to 1048577.
  std::int64_t limit = max_body < std::numeric_limits<std::int64_t>::max() ? max_body + 1 : max_body;
  auto response = client.Get(ctx, request, limit, wants_body);
  if (!response) {
    // Returned bare, not wrapped, so callers can compare it with korvane::Is.
    if (Is(response.error(), ErrInsecureRedirect)) return Fail(ErrInsecureRedirect);
    return Fail(Wrap(failures.send, response.error()));
  }
  return response;
}

}  // namespace korvane::update
