#ifndef KORVANE_PKG_UPDATE_REQUEST_H_
#define KORVANE_PKG_UPDATE_REQUEST_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "internal/platform/context/context.h"
#include "internal/platform/errors/errors.h"
#include "internal/platform/http/http.h"

namespace korvane::update {

// Sends the package's GET: the User-Agent header when one is set and no
// other, at most `max_body` + 1 body bytes read (one more than allowed, to
// detect an oversized body), and only when `wants_body` accepts the head.
// A URL that no request can be made for fails as "`create_failure`: cause";
// a refused https downgrade comes back as ErrInsecureRedirect itself, any
// other sending failure as "`send_failure`: cause".
struct GetFailures {
  std::string_view create;
  std::string_view send;
};
StatusOr<http::Response> SendGet(const http::Client& client, const Context& ctx, const std::string& url,
                                 const std::string& user_agent, std::int64_t max_body,
                                 const http::HeadCheck& wants_body, GetFailures failures);

}  // namespace korvane::update

#endif  // KORVANE_PKG_UPDATE_REQUEST_H_
