#pragma once
// One HTTP GET as the caller describes it.

#include <string>
#include <utility>
#include <vector>

namespace net {

struct HttpRequest {
  // An absolute http:// or https:// address; other schemes fail the request.
  std::string url;
  // Sent as given, in this order; an empty value sends the header with an
  // empty value ("User-Agent:"), rather than leaving it out.
  std::vector<std::pair<std::string, std::string>> headers;
  // Limit on the whole exchange (connect, send, receive), in milliseconds.
  // 0 or less: no limit.
  long timeoutMs = 0;
};

}  // namespace net
