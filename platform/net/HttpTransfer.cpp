#include "net/HttpTransfer.h"

namespace net {
namespace {
int inFlight = 0;  // main thread only, as every transfer
}  // namespace

HttpTransfer::HttpTransfer() { ++inFlight; }

HttpTransfer::~HttpTransfer() { MarkFinished(); }

int HttpTransfer::InFlight() { return inFlight; }

void HttpTransfer::MarkFinished() {
  if (!inFlight_) return;
  inFlight_ = false;
  --inFlight;
}

}  // namespace net
