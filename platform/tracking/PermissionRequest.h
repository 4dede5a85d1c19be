#pragma once
// An asynchronous permission request of the tracking service.
//
// TrackingService::RequestPermissions returns one; the service keeps a
// reference until it answers. The answer is delivered only inside
// TrackingService::RunPendingTasks, on the main thread, never on another
// thread and never inside the call that made the request.

#include <functional>
#include <string>
#include <vector>

namespace tracking {

class PermissionRequest {
 public:
  explicit PermissionRequest(std::vector<std::string> permissions) : permissions_(std::move(permissions)) {}
  PermissionRequest(const PermissionRequest&) = delete;
  PermissionRequest& operator=(const PermissionRequest&) = delete;

  const std::vector<std::string>& permissions() const { return permissions_; }
  bool isDone() const { return done_; }
  // Whether every requested permission was granted; false until done.
  bool allGranted() const { return allGranted_; }

  // Runs fn at once when the request is already answered, otherwise when the
  // answer arrives. Several continuations run in the order they were attached;
  // each runs once.
  void ContinueWith(std::function<void(const PermissionRequest&)> fn);

  // Service side: records the answer and runs the waiting continuations.
  // A second call is ignored.
  void Complete(bool allGranted);

 private:
  std::vector<std::string> permissions_;
  bool done_ = false;
  bool allGranted_ = false;
  std::vector<std::function<void(const PermissionRequest&)>> continuations_;
};

}  // namespace tracking
