#pragma once
// What became of one HTTP GET. A reply is either a success (a 2xx status,
// the whole body read) or a failure; a failure never carries a body, so
// "empty body" is what callers that only want the text test for.

#include <string>

namespace net {

struct HttpReply {
  // The response body as UTF-8 text: bytes that are not valid UTF-8 are
  // each replaced by U+FFFD. Empty on failure.
  std::string body;
  // The HTTP status received, or 0 when no response arrived.
  long status = 0;
  // Why the request failed, for a log line (never holds the URL); empty on
  // success.
  std::string error;

  bool ok() const { return error.empty(); }
};

}  // namespace net
