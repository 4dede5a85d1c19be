/*
 * Carries out one GET per CurlTransfer on libcurl's multi interface, so the caller can advance it
 * without blocking. The constructor sets up the handles; Poll drives them while Append collects
 * the body in received_, and the completion message leads to Finish, which fills reply_ or hands
 * over to Fail. Set-up errors go through Fail too, so done_ is the one state that Poll and Wait
 * need to check before touching libcurl. The easy handle keeps pointers to received_ and the
 * header list, so both must outlive it.
 */
#include "net/CurlHttpClient.h"

#include <new>
#include <string>

#include "engine/Log.h"
#include "net/CurlLibrary.h"
#include "net/Utf8Text.h"

namespace net {
namespace {

// The body received so far and how much of it is allowed.
struct Received {
  std::string bytes;
  std::size_t limit = 0;
  bool tooLong = false;
};

// Called by libcurl from within multi_perform for each piece of the body. Returning anything but
// the size offered aborts the transfer.
size_t Append(char* data, size_t size, size_t count, void* user) {
  auto* received = static_cast<Received*>(user);
  const size_t n = size * count;
  // The size never exceeds the limit, so the subtraction cannot wrap. With a limit of 1048576 and
  // 1048000 bytes held, 576 more fit and a piece of 1000 is refused whole.
  if (n > received->limit - received->bytes.size()) {
    received->tooLong = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  try {
    received->bytes.append(data, n);
  } catch (const std::bad_alloc&) {
    // An exception must not pass through libcurl's C code, so running out of memory also becomes a
    // write error; tooLong stays false and the reply does not blame the length.
    return 0;
  }
  return n;
}

class CurlTransfer : public HttpTransfer {
 public:
  explicit CurlTransfer(const HttpRequest& request) {
    received_.limit = request.maxBodyBytes;
    std::string why;
    curl_ = CurlLibrary::Get(why);
    if (!curl_) {
      Fail("cannot load the HTTP client library: " + why);
      return;
    }
    multi_ = curl_->multi_init();
    easy_ = curl_->easy_init();
    if (!multi_ || !easy_) {
      Fail("cannot set up the request");
      return;
    }
    for (const auto& [name, value] : request.headers) {
      // "Name;" is libcurl's way to send a header with an empty value.
      const std::string line = value.empty() ? name + ";" : name + ": " + value;
      // A failed append returns null and leaves the old list intact, so headers_ is overwritten
      // only on success and the destructor can still free the earlier entries.
      curl_slist* more = curl_->slist_append(headers_, line.c_str());
      if (!more) {
        Fail("cannot set up the request headers");
        return;
      }
      headers_ = more;
    }
    // The size option refuses a reply whose announced length is over the limit; Append covers
    // replies that announce none. NOSIGNAL keeps libcurl from using signals for its time-outs.
    const bool set =
        curl_->easy_setopt(easy_, CURLOPT_URL, request.url.c_str()) == CURLE_OK &&
        curl_->easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_->easy_setopt(easy_, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
        curl_->easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_->easy_setopt(easy_, CURLOPT_TIMEOUT_MS, request.timeoutMs > 0 ? request.timeoutMs : 0L) == CURLE_OK &&
        curl_->easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_) == CURLE_OK &&
        curl_->easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Append) == CURLE_OK &&
        curl_->easy_setopt(easy_, CURLOPT_WRITEDATA, &received_) == CURLE_OK &&
        curl_->easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(received_.limit)) == CURLE_OK;
    if (!set) {
      Fail("cannot set up the request");
      return;
    }
    if (curl_->multi_add_handle(multi_, easy_) != CURLM_OK) {
      Fail("cannot start the request");
      return;
    }
    added_ = true;
  }

  // The order matters: the easy handle leaves the multi handle before either is freed, and the
  // header list goes last because the easy handle refers to it. Without the library no handle was
  // made, so there is nothing to free.
  ~CurlTransfer() override {
    if (!curl_) return;
    if (added_) curl_->multi_remove_handle(multi_, easy_);
    if (easy_) curl_->easy_cleanup(easy_);
    if (multi_) curl_->multi_cleanup(multi_);
    curl_->slist_free_all(headers_);
  }

  bool Poll() override {
    if (done_) return true;
    int running = 0;
    const CURLMcode mc = curl_->multi_perform(multi_, &running);
    if (mc != CURLM_OK) {
      Fail(curl_->multi_strerror(mc));
      return true;
    }
    int queued = 0;
    while (CURLMsg* msg = curl_->multi_info_read(multi_, &queued))
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy_) Finish(msg->data.result);
    return done_;
  }

  bool Wait(int maxWaitMs) override {
    if (done_) return true;
    // The first step opens the connection, so multi_poll has something to watch. It sleeps even
    // when there are no sockets yet, which keeps a loop around Wait from spinning.
    if (Poll()) return true;
    const CURLMcode mc = curl_->multi_poll(multi_, nullptr, 0, maxWaitMs > 0 ? maxWaitMs : 0, nullptr);
    if (mc != CURLM_OK) {
      Fail(curl_->multi_strerror(mc));
      return true;
    }
    return Poll();
  }

  const HttpReply& reply() const override { return reply_; }

 private:
  void Finish(CURLcode result) {
    long status = 0;
    curl_->easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    // Stored before the checks, so a failed reply still carries its status, such as 404.
    reply_.status = status;
    // Tested before the general result, because a body cut off by Append would otherwise show up
    // as a mere write error.
    if (received_.tooLong || result == CURLE_FILESIZE_EXCEEDED) {
      Fail("reply longer than " + std::to_string(received_.limit) + " bytes");
      return;
    }
    if (result != CURLE_OK) {
      Fail(curl_->easy_strerror(result));
      return;
    }
    if (status < 200 || status > 299) {
      Fail("HTTP status " + std::to_string(status));
      return;
    }
    // The limit applies to the raw bytes: an invalid byte grows into the three bytes of U+FFFD, so
    // the text can be longer than the limit.
    reply_.body = ToValidUtf8(received_.bytes);
    received_.bytes.clear();
    done_ = true;
    MarkFinished();
  }

  void Fail(const std::string& why) {
    reply_.body.clear();
    reply_.error = why;
    received_.bytes = std::string();
    done_ = true;
    MarkFinished();
    engine::Log::Warning("net: GET failed: " + why);
  }

  const CurlLibrary* curl_ = nullptr;
  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  bool added_ = false;
  bool done_ = false;
  Received received_;
  HttpReply reply_;
};

}  // namespace

std::unique_ptr<HttpTransfer> CurlHttpClient::Start(const HttpRequest& request) {
  // The constructor records its failures in the transfer instead of throwing them, so
  // HttpClient::Get can use the result without a null check.
  return std::make_unique<CurlTransfer>(request);
}

CurlHttpClient& CurlHttpClient::Shared() {
  static CurlHttpClient client;
  return client;
}

}  // namespace net
