/*
 * Runs the curl-based HTTP client against a local server that the whole suite shares, and checks
 * the UTF-8 repair on its own. A request goes out either through the blocking Get or through Start
 * followed by repeated Poll calls, and both end in a reply with status, body and error. The count
 * of transfers in flight is static and the log is shared too, so tests clear the log and expect
 * the count to return to zero.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "net/CurlHttpClient.h"
#include "net/Utf8Text.h"
#include "support/LocalHttpServer.h"

namespace {

// The replies of the address lookup tests, the real-shaped sample among them.
const std::string kSamples = std::string(HALVORN_SOURCE_DIR) + "/tests/inputs/replies";

// Binary mode keeps the bytes unchanged for an exact comparison. A file that cannot be opened
// yields an empty string, so the caller has to check for that.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class HttpClientTest : public ::testing::Test {
 protected:
  // Started once before the first test of the suite and stopped after the last; the client below
  // is new for each test.
  static void SetUpTestSuite() { server = std::make_unique<httptest::LocalHttpServer>(kSamples); }
  static void TearDownTestSuite() { server.reset(); }
  void SetUp() override { engine::Log::ClearLines(); }

  // Sets no body limit, so the default of HttpRequest applies unless a test changes it.
  static net::HttpRequest Request(const std::string& path, long timeoutMs = 5000) {
    return net::HttpRequest{server->Url(path), {}, timeoutMs};
  }

  static inline std::unique_ptr<httptest::LocalHttpServer> server;
  net::CurlHttpClient client;
};

TEST_F(HttpClientTest, GetSendsThePathQueryAndHeadersAsGiven) {
  // The server answers this route with the request it received, so the reply body shows what went
  // over the wire.
  net::HttpRequest request = Request("/echo/v3/geocode/regeo?output=xml&location=114.1,30.2");
  request.headers = {{"Content-Type", "multipart/form-data"},
                     {"Accept", "*/*"},
                     {"User-Agent", ""},
                     {"Connection", "keep-alive"}};
  const net::HttpReply reply = client.Get(request);
  ASSERT_TRUE(reply.ok()) << reply.error;
  EXPECT_EQ(reply.status, 200);
  const std::string& echo = reply.body;
  // Searching backwards from position 0 can only match at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(echo.rfind("GET /echo/v3/geocode/regeo?output=xml&location=114.1,30.2 HTTP/1.1\n", 0), 0u) << echo;
  // The leading line break ties each header to the start of a line. The one after User-Agent
  // demands an empty value, not just the header's presence.
  for (const char* line : {"\nContent-Type: multipart/form-data", "\nAccept: */*", "\nUser-Agent: \n",
                           "\nConnection: keep-alive"})
    EXPECT_NE(echo.find(line), std::string::npos) << "missing " << line << " in\n" << echo;
  EXPECT_EQ(echo.find("curl"), std::string::npos) << "no default user agent:\n" << echo;
}

TEST_F(HttpClientTest, BodiesArriveWholeAsUtf8) {
  const std::string sample = ReadFile(kSamples + "/regeo-shanghai.xml");
  ASSERT_FALSE(sample.empty());
  struct Case {
    const char* name;
    std::string path;
    std::string body;
  };
  // The hex route sends back the bytes spelled in the path. In the third row ff stands alone and
  // e4b8 lacks its third byte before 62, the letter b; each of the two becomes one U+FFFD.
  const Case cases[] = {
      {"Chinese XML byte for byte", "/file/regeo-shanghai.xml", sample},
      {"characters outside the BMP", "/hex/f09f8fa0e688bf", "🏠房"},
      {"a stray byte and a cut sequence become U+FFFD", "/hex/e4b88aff61e4b862", "上\uFFFDa\uFFFDb"},
      {"an empty body is a success too", "/hex/", ""},
  };
  for (const Case& c : cases) {
    const net::HttpReply reply = client.Get(Request(c.path));
    EXPECT_TRUE(reply.ok()) << c.name << ": " << reply.error;
    EXPECT_EQ(reply.body, c.body) << c.name;
  }
}

// Every failure gives an empty body and a reason; the reason and the log
// line never repeat the URL, which may carry an access key.
TEST_F(HttpClientTest, EveryFailureGivesAnEmptyBodyAndALogLineWithoutTheUrl) {
  const std::string secret = "0123456789abcdef0123456789abcdef";
  const std::string closed = "http://127.0.0.1:" + std::to_string(httptest::ClosedPort());
  struct Case {
    const char* name;
    std::string url;
    long timeoutMs;
    long status;
    // An empty fragment is found in any string, so those rows do not pin the wording.
    const char* reason;  // fragment of the error
  };
  // Status 0 means that no HTTP answer came. The row with the short body has status 200 and still
  // fails, so success has to be read from ok() and not from the status.
  const Case cases[] = {
      {"not found", server->Url("/status/404"), 5000, 404, "HTTP status 404"},
      {"server error", server->Url("/status/500"), 5000, 500, "HTTP status 500"},
      {"a redirect is not followed", server->Url("/status/302"), 5000, 302, "HTTP status 302"},
      {"time-out", server->Url("/slow/3000"), 300, 0, "Timeout"},
      {"connection refused", closed, 5000, 0, "connect"},
      {"connection dropped before an answer", server->Url("/drop"), 5000, 0, ""},
      {"body cut short", server->Url("/short"), 5000, 200, ""},
      {"another scheme", "file:///etc/hostname", 5000, 0, ""},
      {"not a URL", "::not a url::", 5000, 0, ""},
  };
  for (const Case& c : cases) {
    // Without this, a log line left by an earlier row could satisfy the check for this one.
    engine::Log::ClearLines();
    // Each URL gets the secret as a query value, even the malformed ones, so a reason that quotes
    // the URL would be caught below.
    const std::string url = c.url + (c.url.find('?') == std::string::npos ? "?key=" : "&key=") + secret;
    const net::HttpReply reply = client.Get(net::HttpRequest{url, {}, c.timeoutMs});
    EXPECT_FALSE(reply.ok()) << c.name;
    EXPECT_EQ(reply.body, "") << c.name;
    EXPECT_EQ(reply.status, c.status) << c.name;
    EXPECT_NE(reply.error.find(c.reason), std::string::npos) << c.name << ": " << reply.error;
    // The log line carries the same reason as the reply, so both places are searched for the
    // secret.
    EXPECT_TRUE(engine::Log::Contains("net: GET failed: " + reply.error)) << c.name;
    EXPECT_FALSE(engine::Log::Contains(secret)) << c.name;
    EXPECT_EQ(reply.error.find(secret), std::string::npos) << c.name;
  }
}

TEST_F(HttpClientTest, ASlowAnswerWithinTheTimeOutSucceeds) {
  const net::HttpReply reply = client.Get(Request("/slow/300", 5000));
  EXPECT_TRUE(reply.ok()) << reply.error;
  EXPECT_EQ(reply.body, "<slow/>");
}

TEST_F(HttpClientTest, StartedTransfersMoveOnOnlyWhenPolledAndCanBeAbandoned) {
  ASSERT_EQ(net::HttpTransfer::InFlight(), 0);
  std::unique_ptr<net::HttpTransfer> slow = client.Start(Request("/slow/400"));
  // The server holds its answer back for 400 ms, so the first poll has to return false at once.
  EXPECT_FALSE(slow->Poll()) << "a poll does not wait for the server";
  std::unique_ptr<net::HttpTransfer> abandoned = client.Start(Request("/slow/400"));
  EXPECT_FALSE(abandoned->Poll());
  EXPECT_EQ(net::HttpTransfer::InFlight(), 2);
  abandoned.reset();  // mid-request: closes the connection, nothing left behind
  EXPECT_EQ(net::HttpTransfer::InFlight(), 1);

  int polls = 0;
  // Poll both drives the transfer and tells whether it has ended. With 5 ms between polls, the 400
  // ms delay takes many rounds.
  while (!slow->Poll()) {
    ++polls;
    usleep(5000);
  }
  EXPECT_GT(polls, 0);
  EXPECT_EQ(net::HttpTransfer::InFlight(), 0) << "a finished transfer is no longer in flight";
  EXPECT_TRUE(slow->reply().ok()) << slow->reply().error;
  EXPECT_EQ(slow->reply().body, "<slow/>");
  // Polling after the end is allowed and leaves the reply in place.
  EXPECT_TRUE(slow->Poll()) << "finished stays finished";
  EXPECT_EQ(slow->reply().body, "<slow/>");

  EXPECT_TRUE(client.Get(Request("/hex/6f6b")).ok()) << "the server still answers";
  EXPECT_FALSE(client.Get(Request("/no-such-reply")).ok());
  // Poll returning true means finished, not successful: a refused scheme is finished at the first
  // poll.
  EXPECT_TRUE(client.Start(net::HttpRequest{"ftp://127.0.0.1/"})->Poll()) << "refused at once";
  EXPECT_EQ(net::HttpTransfer::InFlight(), 0) << "failed transfers are not in flight either";
}

// An endless stream must end at the limit, not at the time-out with the
// whole stream in memory; a reply of exactly the limit still arrives.
TEST_F(HttpClientTest, RepliesLongerThanTheLimitFailAtTheLimit) {
  struct Case {
    const char* name;
    std::string path;
    std::size_t limit;
    bool ok;
  };
  // The limit is inclusive: 4096 bytes pass under a limit of 4096, and 4097 fail. The last two
  // rows leave the default limit in force, one with a body twice that size, the other with a
  // stream that has no end.
  const Case cases[] = {
      {"exactly the limit", "/big/4096", 4096, true},
      {"one byte over, length announced", "/big/4097", 4096, false},
      {"2 MiB against the default 1 MiB limit", "/big/2097152", net::HttpRequest::kDefaultMaxBodyBytes, false},
      {"an endless stream without a length", "/endless", net::HttpRequest::kDefaultMaxBodyBytes, false},
  };
  for (const Case& c : cases) {
    engine::Log::ClearLines();
    // Twice the 10 seconds allowed below, so a transfer that ended only by time-out would fail the
    // check.
    net::HttpRequest request = Request(c.path, 20000);
    request.maxBodyBytes = c.limit;
    // The steady clock is not affected by changes to the system time.
    const auto started = std::chrono::steady_clock::now();
    const net::HttpReply reply = client.Get(request);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(reply.ok(), c.ok) << c.name << ": " << reply.error;
    if (c.ok) {
      EXPECT_EQ(reply.body.size(), c.limit) << c.name;
    } else {
      EXPECT_EQ(reply.body, "") << c.name;
      EXPECT_NE(reply.error.find("longer than " + std::to_string(c.limit) + " bytes"), std::string::npos)
          << c.name << ": " << reply.error;
      EXPECT_LT(seconds, 10.0) << c.name << ": stopped at the limit, well before the time-out";
    }
  }
}

TEST(Utf8Text, IllFormedPartsAreReplacedOneMaximalSubpartAtATime) {
  const std::string R = "\uFFFD";
  struct Case {
    const char* name;
    std::string in, out;
  };
  // C0 can never start a sequence and A0 may not follow ED, so in those rows each byte is replaced
  // by itself. F0 9F 98 is a proper beginning that lacks its last byte, so the three bytes give
  // one replacement. The literal with E4 B8 is written in two parts because the letter a is a
  // hexadecimal digit and would otherwise be read into the escape.
  const Case cases[] = {
      {"well-formed text unchanged", "上海市 abc 🏠", "上海市 abc 🏠"},
      {"byte-order mark kept", "\xEF\xBB\xBF<a/>", "\xEF\xBB\xBF<a/>"},
      {"lone continuation byte", "a\x80z", "a" + R + "z"},
      {"overlong two-byte form", "\xC0\x80", R + R},
      {"surrogate half", "\xED\xA0\x80", R + R + R},
      {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
      {"sequence cut by a plain byte", "\xE4\xB8" "a", R + "a"},
      {"sequence cut at the end", "x\xF0\x9F\x98", "x" + R},
      {"bytes that never start a sequence", "\xF5\xFF", R + R},
  };
  for (const Case& c : cases) EXPECT_EQ(net::ToValidUtf8(c.in), c.out) << c.name;
}

}  // namespace
