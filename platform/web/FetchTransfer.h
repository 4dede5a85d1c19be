#pragma once
// One HTTP GET in the browser, through the page's fetch (see FetchHttpClient.cpp).
// The page delivers the outcome between frames (halvorn_http_done), so Poll
// only reads it. Wait cannot block the page's only thread: while the reply
// is outstanding it ends the transfer as failed, rather than hang the page.
// Destroying the transfer aborts the fetch.

#include <map>
#include <string>

#include "net/HttpReply.h"
#include "net/HttpRequest.h"
#include "net/HttpTransfer.h"

namespace web {

class FetchTransfer : public net::HttpTransfer {
 public:
  explicit FetchTransfer(const net::HttpRequest& request);
  ~FetchTransfer() override;
  FetchTransfer(const FetchTransfer&) = delete;
  FetchTransfer& operator=(const FetchTransfer&) = delete;

  bool Poll() override { return done_; }
  bool Wait(int maxWaitMs) override;
  const net::HttpReply& reply() const override { return reply_; }

  // The page's answer for transfer `id`; ignored when it is gone. An empty
  // error is a response with this status and body (bytes, not yet text).
  static void Deliver(int id, long status, std::string body, const std::string& error);

 private:
  void Finish(long status, std::string body, const std::string& error);

  static std::map<int, FetchTransfer*>& Live();
  int id_ = 0;
  bool done_ = false;
  net::HttpReply reply_;
};

}  // namespace web
