#pragma once
// HttpClient over libcurl. Each transfer has its own curl handles, freed
// when the transfer is destroyed. Only http and https are followed, and
// redirects are not (a 3xx status is a failure). A body longer than the
// request's maxBodyBytes fails the request as soon as the limit is passed.
// A failed request writes one warning line to the engine's log with the
// reason (never the URL, which may carry an access key).
//
// libcurl is loaded, and its global set-up run, once per process on the
// first request (see CurlLibrary.h); when it cannot be loaded, every request
// fails with the reason. Main thread only.

#include <memory>

#include "net/HttpClient.h"

namespace net {

class CurlHttpClient : public HttpClient {
 public:
  std::unique_ptr<HttpTransfer> Start(const HttpRequest& request) override;

  // The process-wide client the application uses.
  static CurlHttpClient& Shared();
};

}  // namespace net
