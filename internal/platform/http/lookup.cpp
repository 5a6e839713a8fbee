/*
 * Decides from a URL's text alone whether its host is a plain DNS name worth looking up before
 * libcurl is loaded. The lookup runs getaddrinfo on a detached thread, bounded by the deadline and
 * the context. LookUpFailure ties these together. It returns an error when the resolver says the
 * name is unknown, or when the context ended or the deadline passed during the lookup. Otherwise
 * it returns nullopt and curl decides.
 */
#include "internal/platform/http/lookup.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace korvane::http {
namespace {

using Clock = Context::Clock;

// Casting to unsigned char keeps bytes above 0x7f from reaching <cctype> as negative values.
bool IsAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Whether `host` is labels of letters, digits and hyphens whose last one
// starts with a letter and is not "localhost".
bool IsPlainName(std::string_view host) {
  std::string_view last;
  for (std::size_t start = 0;;) {
    const std::size_t dot = std::min(host.find('.', start), host.size());
    last = host.substr(start, dot - start);
    if (last.empty() || !std::ranges::all_of(last, [](char c) { return IsAlnum(c) || c == '-'; })) return false;
    if (dot == host.size()) break;
    start = dot + 1;
  }
  const bool localhost =
      std::ranges::equal(last, std::string_view("localhost"), [](char a, char b) { return std::tolower(a) == b; });
  return IsAlpha(last.front()) && !localhost;
}

// Whether `port` is a number 1-65535 without leading zeros.
bool IsPlainPort(std::string_view port) {
  // Allowing at most five digits keeps stoi in range. "080", "0" and "65536" are rejected.
  if (port.empty() || port.size() > 5 || port.front() == '0' || !std::ranges::all_of(port, IsDigit)) return false;
  return std::stoi(std::string(port)) <= 65535;
}

// Whether the system's resolver knows `host`; none when it gave no answer
// before the deadline or the context's end, or no thread could ask it. The
// thread asking is left behind when it does not answer in time: the
// resolver's own time limits end it.
std::optional<bool> Resolves(const Context& ctx, const std::string& host, std::optional<Clock::time_point> deadline) {
  struct Answer {
    std::mutex mu;
    std::condition_variable_any given;
    std::optional<bool> found;
  };
  // Shared with the thread, so the mutex and the answer outlive this call when the wait gives up
  // first.
  auto answer = std::make_shared<Answer>();
  try {
    std::thread([answer, host] {
      addrinfo hints{};
      hints.ai_family = AF_UNSPEC;
      hints.ai_socktype = SOCK_STREAM;
      addrinfo* list = nullptr;
      const bool found = getaddrinfo(host.c_str(), nullptr, &hints, &list) == 0;
      if (list != nullptr) freeaddrinfo(list);
      std::lock_guard lock(answer->mu);
      answer->found = found;
      answer->given.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    // No thread could be started, and the caller treats this like no answer.
    return std::nullopt;
  }
  std::unique_lock lock(answer->mu);
  const auto answered = [&] { return answer->found.has_value(); };
  if (deadline) {
    // Waits until the answer arrives, the deadline passes or the context's stop token fires. In
    // the last two cases found stays empty.
    answer->given.wait_until(lock, ctx.StopToken(), *deadline, answered);
  } else {
    answer->given.wait(lock, ctx.StopToken(), answered);
  }
  return answer->found;
}

}  // namespace

std::optional<std::string> PlainHost(std::string_view url) {
  std::string_view rest = url;
  if (rest.starts_with("https://")) {
    rest.remove_prefix(8);
  } else if (rest.starts_with("http://")) {
    rest.remove_prefix(7);
  } else {
    return std::nullopt;
  }
  const std::string_view host = rest.substr(0, rest.find_first_of(":/"));
  if (!IsPlainName(host)) return std::nullopt;
  rest.remove_prefix(host.size());
  if (rest.starts_with(':')) {
    // When no '/' follows, find returns npos, and npos - 1 still takes the rest of the string as
    // the port.
    const std::string_view port = rest.substr(1, rest.find('/') - 1);
    if (!IsPlainPort(port)) return std::nullopt;
    rest.remove_prefix(1 + port.size());
  }
  if (!rest.empty() && !rest.starts_with('/')) return std::nullopt;
  if (!std::ranges::all_of(rest, [](char c) { return c > ' ' && c < 0x7f; })) return std::nullopt;
  return std::string(host);
}

// Any of these variables set to a non-empty value skips the local lookup, since the request then
// goes to the proxy rather than straight to the host.
bool ProxyConfigured() {
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

std::optional<Error> LookUpFailure(const Context& ctx, const std::string& url,
                                   std::optional<Clock::time_point> deadline, Clock::time_point start) {
  const std::optional<std::string> host = PlainHost(url);
  // Left to curl: a host that is not plain, a configured proxy, a context already done or a
  // deadline already past.
  if (!host || ProxyConfigured() || ctx.Done() || (deadline && Clock::now() >= *deadline)) return std::nullopt;
  if (const std::optional<bool> found = Resolves(ctx, *host, deadline)) {
    if (*found) return std::nullopt;
    return Error("Could not resolve host: " + *host);
  }
  // With no answer, the context's end comes first, then a passed deadline. If neither holds, the
  // thread could not start and curl decides.
  if (std::optional<Error> err = ctx.Err()) return err;
  if (deadline && Clock::now() >= *deadline) {
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    // The wait is measured from Get's start, so it includes the time spent before the lookup.
    return Error("Resolving timed out after " + std::to_string(waited.count()) + " milliseconds");
  }
  return std::nullopt;
}

}  // namespace korvane::http
