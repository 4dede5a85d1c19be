/*
 * Runs a request to its end in waits of 100 ms.
 */
#include "net/HttpClient.h"

namespace net {

HttpReply HttpClient::Get(const HttpRequest& request) {
  std::unique_ptr<HttpTransfer> transfer = Start(request);
  while (!transfer->Wait(100)) {
  }
  return transfer->reply();
}

}  // namespace net
