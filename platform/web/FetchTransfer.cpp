/*
 * Each accepted request gets a number and an entry in one shared map before the page's fetch
 * starts, and Deliver uses that number to find the object again. Every outcome passes through
 * Finish, which sets done_. The destructor takes the entry out, so a late answer finds nothing.
 */
#include "web/FetchTransfer.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "net/Utf8Text.h"
#include "web/PageCalls.h"

namespace web {

std::map<int, FetchTransfer*>& FetchTransfer::Live() {
  static std::map<int, FetchTransfer*> live;
  return live;
}

FetchTransfer::FetchTransfer(const net::HttpRequest& request) {
  if (!request.url.starts_with("http://") && !request.url.starts_with("https://")) {
    Finish(0, {}, "only http and https addresses are fetched");
    return;
  }
  static int nextId = 0;
  id_ = ++nextId;
  Live()[id_] = this;
  nlohmann::json headers = nlohmann::json::array();
  for (const auto& [name, value] : request.headers) headers.push_back({name, value});
  halvorn_page_http_start(id_, request.url.c_str(), headers.dump().c_str(),
                          static_cast<int>(request.timeoutMs > 0 ? request.timeoutMs : 0),
                          static_cast<double>(request.maxBodyBytes));
}

FetchTransfer::~FetchTransfer() {
  // A refused address leaves id_ at 0: it was never listed or started.
  if (id_ == 0) return;
  Live().erase(id_);
  if (!done_) halvorn_page_http_abort(id_);
}

bool FetchTransfer::Wait(int) {
  if (!done_) {
    halvorn_page_http_abort(id_);
    Finish(0, {}, "a blocking wait is not possible in the browser");
  }
  return true;
}

void FetchTransfer::Deliver(int id, long status, std::string body, const std::string& error) {
  auto it = Live().find(id);
  // Also drops an answer that comes after Wait has already ended the transfer.
  if (it == Live().end() || it->second->done_) return;
  if (error.empty() && (status < 200 || status > 299))
    it->second->Finish(status, {}, "HTTP status " + std::to_string(status));
  else
    it->second->Finish(status, std::move(body), error);
}

void FetchTransfer::Finish(long status, std::string body, const std::string& error) {
  done_ = true;
  reply_.status = status;
  // The status is kept beside the error: a 404 gives status 404, an empty body and "HTTP status
  // 404".
  if (!error.empty()) {
    reply_.body.clear();
    reply_.error = error;
    engine::Log::Warning("net: GET failed: " + error);
    return;
  }
  reply_.body = net::ToValidUtf8(body);
}

}  // namespace web
