/*
 * Runs one page request as a small state machine: Start leads to Initializing, and only from there
 * do SetFix and SetFailed lead on to Running or Failed.
 */
#include "web/WebLocationService.h"

#include "web/PageCalls.h"

namespace web {

using device::LocationServiceStatus;

void WebLocationService::Start() {
  if (status_ == LocationServiceStatus::Initializing || status_ == LocationServiceStatus::Running) return;
  if (!enabledByUser_) {
    status_ = LocationServiceStatus::Failed;
    return;
  }
  // Set before the call, because an answer arriving during it would otherwise be ignored.
  status_ = LocationServiceStatus::Initializing;
  halvorn_page_location_start(kTimeoutMs);
}

void WebLocationService::Stop() {
  // A delivered fix has already ended the one-shot request.
  if (status_ == LocationServiceStatus::Initializing) halvorn_page_location_stop();
  status_ = LocationServiceStatus::Stopped;
}

// fix_ survives Stop, so the status decides whether it is shown.
device::LocationInfo WebLocationService::lastData() const {
  return status_ == LocationServiceStatus::Running ? fix_ : device::LocationInfo{};
}

void WebLocationService::SetFix(const device::LocationInfo& fix) {
  if (status_ != LocationServiceStatus::Initializing) return;
  fix_ = fix;
  status_ = LocationServiceStatus::Running;
}

void WebLocationService::SetFailed(bool permissionRefused) {
  if (status_ != LocationServiceStatus::Initializing) return;
  if (permissionRefused) enabledByUser_ = false;
  status_ = LocationServiceStatus::Failed;
}

}  // namespace web
