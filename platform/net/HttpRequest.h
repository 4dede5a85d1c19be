#pragma once
// One HTTP GET as the caller describes it.

#include <cstddef>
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
  // Largest body accepted; a longer one (announced or received) ends the
  // request as a failure once the limit is passed, so an endless or huge
  // reply costs at most this much memory. 1 MiB is far above any reply the
  // application expects.
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;

  static constexpr std::size_t kDefaultMaxBodyBytes = 1u << 20;
};

}  // namespace net
