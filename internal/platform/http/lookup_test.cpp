#include "internal/platform/http/lookup.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "internal/platform/http/http.h"

namespace korvane::http {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(PlainHostTest, Cases) {
  const struct {
    std::string_view url;
    std::optional<std::string> want;
  } cases[] = {
      {"https://releases.korvane.example/releases/latest.json", "releases.korvane.example"},
      {"http://Releases.Korvane.EXAMPLE", "Releases.Korvane.EXAMPLE"},  // libcurl keeps the letter case
      {"https://a-b.c0.example:8443/x?y=1#z", "a-b.c0.example"},
      {"https://example:65535/", "example"},
      {"https://host.example/", "host.example"},
      // libcurl's to decide:
      {"HTTPS://host.example/", std::nullopt},
      {"ftp://host.example/", std::nullopt},
      {"https:/host.example/", std::nullopt},
      {"https://user@host.example/", std::nullopt},
      {"https://[::1]/", std::nullopt},
      {"https://127.0.0.1/", std::nullopt},  // an address
      {"https://0x7f.1/", std::nullopt},     // an address too
      {"https://10.example.2/", std::nullopt},
      {"https://localhost:8080/", std::nullopt},  // answered by libcurl itself
      {"https://api.LocalHost/", std::nullopt},
      {"https://host.example./", std::nullopt},
      {"https://host..example/", std::nullopt},
      {"https:///path", std::nullopt},
      {"https://", std::nullopt},
      {"https://host_name.example/", std::nullopt},
      {"https://h\xc3\xb6st.example/", std::nullopt},
      {"https://host.example:0/", std::nullopt},
      {"https://host.example:65536/", std::nullopt},
      {"https://host.example:080/", std::nullopt},
      {"https://host.example:/", std::nullopt},
      {"https://host.example:99999999999999999999/", std::nullopt},
      {"https://host.example?x", std::nullopt},
      {"https://host.example/a b", std::nullopt},
      {"https://host.example/a\tb", std::nullopt},
      {"https://host.example/\xc3\xa4", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainHost(c.url), c.want) << c.url;
}

// A label of 64 letters is longer than DNS allows: the resolver refuses the
// name at once, without asking the network.
const std::string kUnresolvable = std::string(64, 'a') + ".invalid";

// The environment without proxies until the end of the test.
class NoProxy {
 public:
  NoProxy() {
    for (const char* name : kNames) {
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
      unsetenv(name);
    }
  }
  ~NoProxy() {
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  static constexpr const char* kNames[] = {"http_proxy",  "HTTP_PROXY", "https_proxy",
                                           "HTTPS_PROXY", "all_proxy",  "ALL_PROXY"};
  std::vector<std::pair<std::string, std::string>> saved_;
};

Client Quick() { return Client({.timeout = std::chrono::seconds(30)}); }

bool CurlLoaded() { return dlopen(KORVANE_CURL_SONAME, RTLD_LAZY | RTLD_NOLOAD) != nullptr; }

// Offline, the request ends at the look-up: libcurl and its libraries are
// never loaded (a fresh process, since other tests load it).
TEST(LookUpDeathTest, AHostThatDoesNotResolveLoadsNoLibcurl) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        NoProxy no_proxy;
        const std::string url = "https://" + kUnresolvable + "/releases/latest.json";
        if (!ParseURL(url)) _exit(2);
        auto res = Quick().Get(Context::Background(), {.url = url}, 100);
        if (res) _exit(3);
        if (res.error().message() != "Get \"" + url + "\": Could not resolve host: " + kUnresolvable) _exit(4);
        _exit(CurlLoaded() ? 5 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// The look-up fails a request in libcurl's own words: the same request in
// a form that only libcurl resolves fails alike.
TEST(LookUpTest, FailsAsLibcurlFails) {
  NoProxy no_proxy;
  for (const std::string_view port : {"", ":8443"}) {
    const std::string path = kUnresolvable + std::string(port) + "/x";
    auto ours = Quick().Get(Context::Background(), {.url = "https://" + path}, 100);
    auto libcurls = Quick().Get(Context::Background(), {.url = "HTTPS://" + path}, 100);
    ASSERT_FALSE(ours);
    ASSERT_FALSE(libcurls);
    EXPECT_EQ(ours.error().message(), "Get \"https://" + path + "\": Could not resolve host: " + kUnresolvable);
    EXPECT_EQ(ours.error().cause()->message(), libcurls.error().cause()->message());
  }
}

// A proxy resolves the name in our stead: the request goes to the proxy,
// here a closed loopback port, and fails there.
TEST(LookUpTest, AProxyIsAskedInstead) {
  NoProxy no_proxy;
  setenv("https_proxy", "http://127.0.0.1:9", 1);
  auto res = Quick().Get(Context::Background(), {.url = "https://" + kUnresolvable + "/x"}, 100);
  unsetenv("https_proxy");
  ASSERT_FALSE(res);
  EXPECT_THAT(res.error().message(), Not(HasSubstr("Could not resolve host")));
  EXPECT_THAT(res.error().message(), HasSubstr("127.0.0.1"));
}

// A context that has ended, or a time limit already past, fails as it
// would without the look-up.
TEST(LookUpTest, AnEndedContextOrTimeFailsAsBefore) {
  NoProxy no_proxy;
  const std::string url = "https://" + kUnresolvable + "/x";
  auto [ctx, cancel] = Context::WithCancel(Context::Background());
  cancel();
  auto canceled = Quick().Get(ctx, {.url = url}, 100);
  ASSERT_FALSE(canceled);
  EXPECT_TRUE(Is(canceled.error(), kCanceled)) << canceled.error().message();
  auto late = Client({.timeout = std::chrono::nanoseconds(1)}).Get(Context::Background(), {.url = url}, 100);
  ASSERT_FALSE(late);
  EXPECT_TRUE(Is(late.error(), kDeadlineExceeded)) << late.error().message();
}

}  // namespace
}  // namespace korvane::http
