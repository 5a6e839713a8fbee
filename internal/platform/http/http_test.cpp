/*
 * Runs Client::Get against one local HTTPS test server shared by the whole suite. The tests cover
 * sent headers, error statuses, certificate trust, the body limit, the head check, the redirect
 * policy and cancellation. Most clients trust the server's own CA file and have a 10 s limit; one
 * uses the system store to show that the server's certificate is refused there.
 */
#include "internal/platform/http/http.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "internal/platform/http/test_server.h"

namespace korvane::http {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class HttpTest : public ::testing::Test {
 protected:
  // Started once for the suite, and a failed start aborts setup with the server's error. The
  // server is released to a raw pointer that TearDownTestSuite deletes.
  static void SetUpTestSuite() {
    auto started = TestServer::Start();
    ASSERT_TRUE(started) << started.error().message();
    server_ = std::move(*started).release();
  }
  static void TearDownTestSuite() { delete server_; }

  // The default nullptr policy makes Client fall back to DefaultRedirectPolicy.
  Client Trusting(RedirectPolicy policy = nullptr) const {
    return Client(
        {.timeout = std::chrono::seconds(10), .check_redirect = std::move(policy), .ca_file = server_->ca_file()});
  }

  static TestServer* server_;
};
TestServer* HttpTest::server_ = nullptr;

TEST_F(HttpTest, GetSendsHeadersAndReadsStatusHeadersAndBody) {
  server_->WriteFile("hello.txt", "hello");
  auto res = Trusting().Get(Context::Background(),
                            {.url = server_->Url("/files/hello.txt"), .headers = {{"User-Agent", "probe/1"}}}, 100);
  ASSERT_TRUE(res) << res.error().message();
  EXPECT_EQ(res->head.status, 200);
  EXPECT_EQ(res->head.content_length, 5);
  EXPECT_EQ(res->head.Get("content-type"), "application/octet-stream");
  EXPECT_EQ(res->body, "hello");
  EXPECT_FALSE(res->body_error);
  // The server records each request as the path, a tab, then the User-Agent, which shows that the
  // request header was sent.
  EXPECT_EQ(server_->Requests().back(), "/files/hello.txt\tprobe/1");
}

TEST_F(HttpTest, ErrorStatusIsAResponse) {
  // A 404 is a successful Get; only a missing head makes Get fail.
  auto res = Trusting().Get(Context::Background(), {.url = server_->Url("/status/404")}, 100);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->head.status, 404);
}

TEST_F(HttpTest, UntrustedCertificateFails) {
  Client system_store({.timeout = std::chrono::seconds(10)});
  auto res = system_store.Get(Context::Background(), {.url = server_->Url("/files/hello.txt")}, 100);
  ASSERT_FALSE(res);
  // Only the prefix is checked, because the TLS message after it comes from libcurl.
  EXPECT_THAT(res.error().message(), StartsWith("Get \"" + server_->Url("/files/hello.txt") + "\": "));
}

TEST_F(HttpTest, BodyIsCutAtTheLimitWithAndWithoutDeclaredLength) {
  server_->WriteFile("ten.bin", "0123456789");
  // Each file is read with and without Content-Length, so the cut is tested both where space is
  // reserved from the declared length and where it is not. Limits 4, 10 and 11 cover a cut, an
  // exact fit and room to spare, and none of them sets body_error.
  for (const char* path : {"/files/ten.bin", "/nolength/files/ten.bin"}) {
    for (auto [limit, want] : {std::pair{4, "0123"}, {10, "0123456789"}, {11, "0123456789"}}) {
      auto res = Trusting().Get(Context::Background(), {.url = server_->Url(path)}, limit);
      ASSERT_TRUE(res) << path;
      EXPECT_EQ(res->body, want) << path << " limit " << limit;
      EXPECT_FALSE(res->body_error) << path << " limit " << limit;
    }
  }
  auto res = Trusting().Get(Context::Background(), {.url = server_->Url("/nolength/files/ten.bin")}, 100);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->head.content_length, std::nullopt);
}

TEST_F(HttpTest, HeadCheckCanRefuseTheBody) {
  server_->WriteFile("ten.bin", "0123456789");
  Head seen;
  // Refusing leaves an empty body and no error, while the check still saw the declared length of
  // 10.
  auto res = Trusting().Get(Context::Background(), {.url = server_->Url("/files/ten.bin")}, 100, [&](const Head& head) {
    seen = head;
    return false;
  });
  ASSERT_TRUE(res);
  EXPECT_EQ(seen.content_length, 10);
  EXPECT_EQ(res->body, "");
  EXPECT_FALSE(res->body_error);
}

TEST_F(HttpTest, RedirectsAreFollowedUnderThePolicy) {
  server_->WriteFile("hello.txt", "hello");
  std::vector<std::vector<std::string>> chains;
  auto policy = [&](const std::string& next, std::span<const std::string> via) -> Status {
    chains.emplace_back(via.begin(), via.end());
    chains.back().push_back(next);
    return {};
  };
  // The path counts redirects down, so /redirect/2 takes two hops to reach the file. The policy
  // runs twice, and its second call sees both earlier URLs plus the next one.
  auto res = Trusting(policy).Get(Context::Background(), {.url = server_->Url("/redirect/2/files/hello.txt")}, 100);
  ASSERT_TRUE(res) << res.error().message();
  EXPECT_EQ(res->body, "hello");
  ASSERT_EQ(chains.size(), 2u);
  EXPECT_THAT(chains[1],
              ElementsAre(server_->Url("/redirect/2/files/hello.txt"), server_->Url("/redirect/1/files/hello.txt"),
                          server_->Url("/redirect/0/files/hello.txt")));
}

TEST_F(HttpTest, RefusedRedirectKeepsThePolicyErrorAsCause) {
  const Error refusal = Error::Sentinel("not there");
  auto res = Trusting([&](const std::string&, std::span<const std::string>) -> Status {
               return Fail(refusal);
             }).Get(Context::Background(), {.url = server_->Url("/to-http/files/hello.txt")}, 100);
  ASSERT_FALSE(res);
  EXPECT_TRUE(Is(res.error(), refusal));
  EXPECT_EQ(res.error().message(), "Get \"" + server_->PlainUrl("/files/hello.txt") + "\": not there");
}

TEST_F(HttpTest, DefaultPolicyStopsAfterTenRedirects) {
  server_->WriteFile("hello.txt", "hello");
  // Nine redirects mean ten requests, which the default policy allows; the tenth redirect is
  // refused.
  EXPECT_TRUE(Trusting().Get(Context::Background(), {.url = server_->Url("/redirect/9/files/hello.txt")}, 100));
  auto res = Trusting().Get(Context::Background(), {.url = server_->Url("/redirect/10/files/hello.txt")}, 100);
  ASSERT_FALSE(res);
  EXPECT_THAT(res.error().message(), HasSubstr(": stopped after 10 redirects"));
}

TEST_F(HttpTest, CanceledContextFailsWithItsError) {
  auto [ctx, cancel] = Context::WithCancel(Context::Background());
  // The context is cancelled before Get runs. The lookup is skipped for a finished context, and
  // the loop's first Err() check returns kCanceled.
  cancel();
  auto res = Trusting().Get(ctx, {.url = server_->Url("/files/hello.txt")}, 100);
  ASSERT_FALSE(res);
  EXPECT_TRUE(Is(res.error(), kCanceled));
}

}  // namespace
}  // namespace korvane::http
