/*
 * Performs HTTP(S) GET requests through libcurl, which is loaded at run time once and kept for the
 * whole program. Client::Get first asks LookUpFailure whether the host is known, then makes one
 * curl transfer per hop and handles redirects itself. Each transfer shares an Exchange with
 * OnHeader, OnBody and OnProgress, which judge the final head, cap the body and watch the context.
 * A redirect's Location is resolved with curl's URL API and put to the redirect policy before the
 * next hop. The last hop's head and body become the Response.
 */
#include "internal/platform/http/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "internal/platform/dynlib/dynlib.h"
#include "internal/platform/http/lookup.h"

namespace korvane::http {
namespace {

using Clock = Context::Clock;

// The part of libcurl this client uses. libcurl is loaded on the first
// request whose host resolves, since most runs make none.
struct CurlApi {
  // Each field has the type of the libcurl function of the same name and is bound by LoadCurl.
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_perform) easy_perform;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
  decltype(&::curl_url) url;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_url_strerror) url_strerror;
  decltype(&::curl_free) free;
};

// Binds every CurlApi field from the shared library, then runs curl_global_init. A missing library
// or symbol returns the loader's error carrying kFailure; a failed initialisation returns
// libcurl's own message.
StatusOr<CurlApi> LoadCurl() {
  constexpr char kFailure[] = "the HTTP library could not be loaded";
  auto api = dynlib::Load<CurlApi>(KORVANE_CURL_SONAME, kFailure, [](dynlib::Binder& bind, CurlApi& api) {
    KORVANE_DYNLIB_BIND(bind, api.global_init, curl_global_init);
    KORVANE_DYNLIB_BIND(bind, api.easy_init, curl_easy_init);
    KORVANE_DYNLIB_BIND(bind, api.easy_cleanup, curl_easy_cleanup);
    KORVANE_DYNLIB_BIND(bind, api.easy_setopt, curl_easy_setopt);
    KORVANE_DYNLIB_BIND(bind, api.easy_getinfo, curl_easy_getinfo);
    KORVANE_DYNLIB_BIND(bind, api.easy_perform, curl_easy_perform);
    KORVANE_DYNLIB_BIND(bind, api.easy_strerror, curl_easy_strerror);
    KORVANE_DYNLIB_BIND(bind, api.slist_append, curl_slist_append);
    KORVANE_DYNLIB_BIND(bind, api.slist_free_all, curl_slist_free_all);
    KORVANE_DYNLIB_BIND(bind, api.url, curl_url);
    KORVANE_DYNLIB_BIND(bind, api.url_cleanup, curl_url_cleanup);
    KORVANE_DYNLIB_BIND(bind, api.url_set, curl_url_set);
    KORVANE_DYNLIB_BIND(bind, api.url_get, curl_url_get);
    KORVANE_DYNLIB_BIND(bind, api.url_strerror, curl_url_strerror);
    KORVANE_DYNLIB_BIND(bind, api.free, curl_free);
  });
  if (!api) return api;
  // Global initialisation happens inside the one-time load, so it runs once per program before any
  // easy handle exists.
  if (CURLcode rc = api->global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
    return Fail(std::string("cannot initialise libcurl: ") + api->easy_strerror(rc));
  }
  return api;
}

// libcurl, loaded and initialised once for the whole program.
const StatusOr<CurlApi>& Curl() {
  // A function-local static: the first caller loads and concurrent callers wait. A failure is
  // kept, so later requests fail the same way without retrying.
  static const StatusOr<CurlApi> api = LoadCurl();
  return api;
}

// libcurl where a request is under way, so it has been loaded.
const CurlApi& Loaded() { return *Curl(); }

// Compares header names byte by byte with std::tolower; names of different lengths are never
// equal.
bool EqualFold(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Only these statuses count as redirects; 300 and 304, for example, are returned as responses.
bool IsRedirectStatus(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// `via` lists the requests already made, so with 10 in it the 11th request is refused. A chain of
// 9 redirects (10 requests) passes.
Status DefaultRedirectPolicy(const std::string&, std::span<const std::string> via) {
  if (via.size() >= 10) return Fail("stopped after 10 redirects");
  return {};
}

// State of one request/response exchange, shared with curl's callbacks.
struct Exchange {
  // ctx and check point at the caller's objects and must outlive the transfer; check may hold an
  // empty function.
  const Context* ctx = nullptr;
  // Never negative, because Get clamps a negative limit to 0.
  std::int64_t body_limit = 0;
  const HeadCheck* check = nullptr;
  CURL* curl = nullptr;

  // Filled by OnHeader. The headers are cleared at each status line, so only the last response's
  // headers remain.
  Head head;
  std::string body;
  bool head_done = false;      // the head of the final response was judged
  bool redirect = false;       // the response is a redirect to follow
  bool want_body = true;       // the head check allowed the body
  bool stopped_by_us = false;  // we ended the transfer on purpose
  bool canceled = false;

  // Called once the final response's head is complete: at the blank line
  // after its headers, or at the end of a transfer that had none.
  void FinishHead() {
    // FinishHead runs from OnHeader, from OnBody at the first body byte and from Get after the
    // transfer. This guard makes only the first call judge the head.
    if (head_done) return;
    head_done = true;
    long status = 0;
    Loaded().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    head.status = static_cast<int>(status);
    curl_off_t length = -1;
    // curl reports -1 when no Content-Length was given, which leaves content_length empty.
    Loaded().easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length >= 0) head.content_length = length;
    // A 3xx without a Location, or with an empty one, is treated as the final response.
    redirect = IsRedirectStatus(head.status) && !head.Get("Location").empty();
    if (redirect) {
      // The redirect's own body is never read; the next hop is a new transfer.
      want_body = false;
    } else if (check != nullptr && *check) {
      want_body = (*check)(head);
    }
    // Space is reserved only when the declared length fits the limit, so a large announced length
    // cannot force a large allocation. A declared 10 with a limit of 100 reserves 10.
    if (want_body && head.content_length && *head.content_length <= body_limit) {
      body.reserve(static_cast<size_t>(*head.content_length));  // one allocation for large bodies
    }
  }
};

// curl calls this once per header line, including each status line and the blank line that ends a
// head. Returning a count other than the line's size makes curl abort the transfer, and that is
// how a refused body is stopped.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  std::string_view line(data, size * count);
  if (line == "\r\n" || line == "\n") {
    // The head is complete; interim 1xx responses are followed by another.
    long status = 0;
    Loaded().easy_getinfo(ex->curl, CURLINFO_RESPONSE_CODE, &status);
    // Interim 1xx heads also end with a blank line; only a final status (200 or more) is judged.
    if (status >= 200) {
      ex->FinishHead();
      if (!ex->want_body) {
        // Marks the abort as our own, so Get neither fails nor sets body_error for it.
        ex->stopped_by_us = true;
        return 0;  // ends the transfer before any body byte is read
      }
    }
    return line.size();
  }
  if (line.starts_with("HTTP/")) {
    // A new response starts (after an interim 1xx one): forget earlier headers.
    ex->head.headers.clear();
    return line.size();
  }
  auto colon = line.find(':');
  // Lines without a colon are skipped.
  if (colon == std::string_view::npos) return line.size();
  // Removes leading blanks, and trailing blanks and line endings, from both name and value:
  // "Location:  /x\r\n" gives ("Location", "/x").
  auto trim = [](std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
      s.remove_suffix(1);
    }
    return s;
  };
  ex->head.headers.emplace_back(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
  return line.size();
}

// curl calls this with each body chunk. The first call also judges the head if OnHeader has not
// done so already.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  size_t n = size * count;
  ex->FinishHead();
  if (!ex->want_body) {
    ex->stopped_by_us = true;
    // Returning CURL_WRITEFUNC_ERROR makes curl stop with a write error, and stopped_by_us keeps
    // that error from being reported.
    return CURL_WRITEFUNC_ERROR;
  }
  // Keep at most body_limit bytes; the limit is enforced here because curl
  // only applies CURLOPT_MAXFILESIZE to declared lengths.
  auto room = static_cast<size_t>(ex->body_limit - static_cast<std::int64_t>(ex->body.size()));
  // With a limit of 4 and a 10-byte chunk, room is 4: "0123" is kept and the transfer stops. A
  // chunk that exactly fills the limit is taken whole and the transfer goes on. room never goes
  // negative, because the body never exceeds the limit.
  if (n > room) {
    ex->body.append(data, room);
    ex->stopped_by_us = true;
    return CURL_WRITEFUNC_ERROR;
  }
  ex->body.append(data, n);
  return n;
}

// curl calls this repeatedly during the transfer, and a non-zero return aborts it. `canceled` lets
// Get report the context's error instead of curl's.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* ex = static_cast<Exchange*>(user);
  if (ex->ctx->Done()) {
    ex->canceled = true;
    return 1;
  }
  return 0;
}

// The deleters call through Loaded(), so they are only used on handles created after libcurl was
// loaded.
struct CurlDeleter {
  void operator()(CURL* c) const { Loaded().easy_cleanup(c); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { Loaded().slist_free_all(l); }
};

struct UrlDeleter {
  void operator()(CURLU* u) const { Loaded().url_cleanup(u); }
};

// `reference` (absolute, or relative to `base`) as an absolute URL.
std::optional<std::string> ResolveReference(const std::string& base, const std::string& reference) {
  const CurlApi& api = Loaded();
  std::unique_ptr<CURLU, UrlDeleter> u(api.url());
  if (!u || api.url_set(u.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
      api.url_set(u.get(), CURLUPART_URL, reference.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  char* text = nullptr;
  if (api.url_get(u.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) return std::nullopt;
  std::string resolved(text);
  // The text from url_get belongs to libcurl and is released with curl_free once it has been
  // copied.
  api.free(text);
  return resolved;
}

// Prefixes the cause as Get "<url>": <cause>. The redirect-refusal test shows that Is() still
// finds the cause through the wrapper.
Error RequestError(const std::string& url, const Error& cause) { return Wrap("Get \"" + url + "\"", cause); }

}  // namespace

// A URL that PlainHost accepts passes without libcurl being loaded. Any other URL goes to curl's
// URL parser, which loads the library if needed.
Status ParseURL(const std::string& url) {
  if (PlainHost(url)) return {};  // libcurl would take it: no need to load it
  const auto& api = Curl();
  if (!api) return Fail(api.error());
  std::unique_ptr<CURLU, UrlDeleter> u(api->url());
  if (!u) return Fail("cannot create a URL handle");
  if (CURLUcode rc = api->url_set(u.get(), CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK) {
    return Fail("parse \"" + url + "\": " + api->url_strerror(rc));
  }
  return {};
}

std::string Head::Get(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualFold(key, name)) return value;
  }
  return "";
}

// An absent policy is replaced by DefaultRedirectPolicy, so Get can call check_redirect without
// checking it first.
Client::Client(ClientOptions options) : options_(std::move(options)) {
  if (!options_.check_redirect) options_.check_redirect = DefaultRedirectPolicy;
}

StatusOr<Response> Client::Get(const Context& ctx, const Request& request, std::int64_t body_limit,
                               const HeadCheck& check) const {
  // One deadline covers the whole Get, all hops included: the earlier of the context's deadline
  // and start plus the timeout. A context ending in 30 s with a 10 s timeout gives start + 10 s.
  const Clock::time_point start = Clock::now();
  std::optional<Clock::time_point> deadline = ctx.Deadline();
  if (options_.timeout.count() > 0) {
    auto own = start + options_.timeout;
    if (!deadline || own < *deadline) deadline = own;
  }
  // A plain host that the system resolver does not know fails here, before libcurl is loaded.
  if (std::optional<Error> failed = LookUpFailure(ctx, request.url, deadline, start)) {
    return Fail(RequestError(request.url, *failed));
  }
  const auto& loaded = Curl();
  if (!loaded) return Fail(RequestError(request.url, loaded.error()));
  const CurlApi& api = *loaded;

  // The header list is built once and reused by every hop. slist_append returns the new list head,
  // so ownership is released into the call and taken back from its result.
  std::unique_ptr<curl_slist, SlistDeleter> headers;
  for (const auto& [name, value] : request.headers) {
    std::string line = name + ": " + value;
    headers.reset(api.slist_append(headers.release(), line.c_str()));
  }

  std::vector<std::string> via;
  std::string url = request.url;
  for (;;) {
    // Checked before each hop, so a cancellation between redirects stops the chain.
    if (auto err = ctx.Err()) return Fail(RequestError(url, *err));
    std::unique_ptr<CURL, CurlDeleter> curl(api.easy_init());
    if (!curl) return Fail(RequestError(url, Error("cannot create a curl handle")));
    Exchange ex;
    ex.ctx = &ctx;
    ex.body_limit = std::max<std::int64_t>(body_limit, 0);
    ex.check = &check;
    ex.curl = curl.get();
    // curl writes its detailed error message here. The buffer must live until easy_perform
    // returns, which the loop scope ensures.
    char error_text[CURL_ERROR_SIZE] = {0};

    CURL* c = curl.get();
    api.easy_setopt(c, CURLOPT_URL, url.c_str());
    api.easy_setopt(c, CURLOPT_HTTPGET, 1L);
    api.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Only http and https transfers are allowed.
    api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.ca_file.empty()) {
      api.easy_setopt(c, CURLOPT_CAINFO, options_.ca_file.c_str());
      // With a CA file, the default CA directory is cleared, so only that file's certificates are
      // trusted.
      api.easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }
    // Keeps curl from using signals, since other threads may be running in the process.
    api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);
    if (headers) api.easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    api.easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    api.easy_setopt(c, CURLOPT_HEADERDATA, &ex);
    api.easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    api.easy_setopt(c, CURLOPT_WRITEDATA, &ex);
    // Progress reporting must be on for the XFERINFO callback, and with it cancellation, to work.
    api.easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    api.easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    api.easy_setopt(c, CURLOPT_XFERINFODATA, &ex);
    if (deadline) {
      // Rounded up, so that curl gives up no earlier than the deadline.
      auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      // 0.3 ms left rounds up to 1 ms. A deadline that has already passed fails with
      // kDeadlineExceeded without starting a transfer.
      if (left <= 0) return Fail(RequestError(url, kDeadlineExceeded));
      api.easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    }

    CURLcode rc = api.easy_perform(c);
    // A head counts when it was judged or the transfer completed. A failure before that fails the
    // whole Get; a failure after it only sets body_error.
    bool got_head = ex.head_done || rc == CURLE_OK;
    auto failure = [&]() -> Error {
      // Cancellation wins over curl's message. The result is the context's error, or kCanceled
      // when the progress callback saw the end but Err() gives none.
      if (ex.canceled || ctx.Err()) return ctx.Err().value_or(kCanceled);
      return Error(error_text[0] != '\0' ? std::string(error_text) : std::string(api.easy_strerror(rc)));
    };
    if (!got_head) return Fail(RequestError(url, failure()));
    // Judges the head for transfers that ended cleanly without FinishHead having run.
    ex.FinishHead();

    if (ex.redirect) {
      // A relative Location is resolved against the current URL, not the first one.
      auto next = ResolveReference(url, ex.head.Get("Location"));
      if (!next) return Fail(RequestError(url, Error("failed to parse Location header")));
      // The current URL joins `via` before the policy sees it, so at the first redirect `via`
      // holds one URL.
      via.push_back(url);
      std::string next_url = std::move(*next);
      if (auto ok = options_.check_redirect(next_url, via); !ok) {
        // The error names the URL that was refused, not the one that redirected to it.
        return Fail(RequestError(next_url, ok.error()));
      }
      url = std::move(next_url);
      continue;
    }

    Response response{std::move(ex.head), std::move(ex.body), std::nullopt};
    // Stops made on purpose by OnHeader or OnBody are not errors. Any other failure after the
    // head, such as a lost connection or a cancellation, is kept alongside the partial body.
    if (rc != CURLE_OK && !ex.stopped_by_us) response.body_error = failure();
    return response;
  }
}

}  // namespace korvane::http
