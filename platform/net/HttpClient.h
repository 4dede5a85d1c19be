#pragma once
// HTTP GET. Start gives a transfer the caller advances without blocking (a
// routine polls it once a frame); Get does the same request and waits for
// its end. Any failure -- no connection, the time-out, a status outside
// 2xx, a failure while reading -- ends in a failed reply with an empty
// body, never in an exception. Main thread only.

#include <memory>

#include "net/HttpReply.h"
#include "net/HttpRequest.h"
#include "net/HttpTransfer.h"

namespace net {

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Never null: a request that cannot even be set up comes back as a
  // transfer that has already failed.
  virtual std::unique_ptr<HttpTransfer> Start(const HttpRequest& request) = 0;

  // Blocks until the reply or the request's time-out.
  HttpReply Get(const HttpRequest& request);
};

}  // namespace net
