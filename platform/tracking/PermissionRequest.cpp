#include "tracking/PermissionRequest.h"

#include <utility>

namespace tracking {

void PermissionRequest::ContinueWith(std::function<void(const PermissionRequest&)> fn) {
  if (!fn) return;
  if (done_) {
    fn(*this);
    return;
  }
  continuations_.push_back(std::move(fn));
}

void PermissionRequest::Complete(bool allGranted) {
  if (done_) return;
  done_ = true;
  allGranted_ = allGranted;
  // A continuation may attach another one; those run at once (done_ is set).
  auto waiting = std::move(continuations_);
  continuations_.clear();
  for (auto& fn : waiting) fn(*this);
}

}  // namespace tracking
