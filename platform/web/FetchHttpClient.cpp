// The browser's definition of net::CurlHttpClient: the application reaches
// HTTP through this class, and in the browser it sends each GET with the
// page's fetch instead of libcurl. The same rules hold: only http and https,
// no redirects followed (a 3xx status fails), a status outside 2xx, the
// time-out or no connection fail with an empty body and one log line that
// never holds the URL. The browser itself drops the headers a page may not
// set (Connection, User-Agent), and a server on another origin must allow
// the page's origin (CORS).

#include "net/CurlHttpClient.h"

#include "web/FetchTransfer.h"

namespace net {

std::unique_ptr<HttpTransfer> CurlHttpClient::Start(const HttpRequest& request) {
  return std::make_unique<web::FetchTransfer>(request);
}

CurlHttpClient& CurlHttpClient::Shared() {
  static CurlHttpClient client;
  return client;
}

}  // namespace net
