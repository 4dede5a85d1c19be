#pragma once
// The AR tracking service: everything the application asks of the device's
// AR engine, and nothing more. SimulatedTrackingService implements it from a
// world file; a phone port would implement it over the vendor SDK.
//
// Threading: main thread only. Nothing here calls back on another thread;
// asynchronous answers arrive inside RunPendingTasks.
//
// Failures are values, not exceptions: install and session calls return a
// failure kind (None on success). Kinds the caller does not recognise are
// reported as Other. Query calls never fail: without a running session they
// return the identity pose, no planes, no hits and an empty mesh.
//
// Ownership: the service owns planes and the scene mesh and hands out const
// pointers/references (see Plane.h for how long they live). Callers own the
// vectors they pass in and the results they receive by value.
//
// A frame: the per-frame step calls RunPendingTasks, then Update. Update takes
// the camera pose and the discovered planes of this moment into the "current
// frame"; every query reads that frame, so all components agree within a frame
// whatever their order.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector2.h"
#include "tracking/HitResult.h"
#include "tracking/PermissionRequest.h"
#include "tracking/Plane.h"
#include "tracking/Pose.h"
#include "tracking/SceneMesh.h"
#include "tracking/Status.h"
#include "tracking/TrackingConfig.h"

namespace tracking {

inline constexpr std::string_view kCameraPermission = "android.permission.CAMERA";

// Answer of an install request: a status when failure is None.
struct InstallResult {
  InstallStatus status = InstallStatus::Installed;
  InstallFailure failure = InstallFailure::None;
  bool ok() const { return failure == InstallFailure::None; }
};

class TrackingService {
 public:
  virtual ~TrackingService();

  // The service the application's components use. Not owned; whoever makes
  // the service registers it and must clear it (or destroy the service, which
  // clears it) before the service dies. Null when none is registered.
  static TrackingService* Current();
  static void SetCurrent(TrackingService* service);

  // --- availability and install
  // Whether this device can run the vendor's tracking engine at all.
  virtual bool IsEngineAvailable() = 0;
  virtual void SelectEngine(EngineKind kind) = 0;
  virtual EngineKind selectedEngine() const = 0;
  // Makes sure the service app is installed. userRequestedInstall is true for
  // the first request of a run; InstallRequested means the service has started
  // its own install flow (the app goes to the background and comes back).
  virtual InstallResult RequestInstall(bool userRequestedInstall) = 0;

  // --- permissions
  virtual bool IsPermissionGranted(std::string_view permission) = 0;
  // Starts a request; the answer arrives in a later RunPendingTasks. Never null.
  virtual std::shared_ptr<PermissionRequest> RequestPermissions(std::vector<std::string> permissions) = 0;

  // --- session
  virtual SessionFailure CreateSession() = 0;
  // Without a session: Other.
  virtual SessionFailure ConfigureSession(const TrackingConfig& config) = 0;
  // Starts or continues tracking. Without a session: does nothing, None.
  virtual SessionFailure ResumeSession() = 0;
  // Both do nothing without a session. Stop ends the session; planes are
  // forgotten until a new session finds them again (same objects).
  virtual void PauseSession() = 0;
  virtual void StopSession() = 0;
  // Lets the service pick the camera picture's texture itself.
  virtual void SetCameraTextureAuto() = 0;
  // Screen size in pixels that hit-test pixels refer to; kept until set again.
  virtual void SetDisplayGeometry(int width, int height) = 0;

  // --- per frame
  // Delivers pending asynchronous answers (permission requests); their
  // continuations run inside this call.
  virtual void RunPendingTasks() = 0;
  // Refreshes the current frame.
  virtual void Update() = 0;

  // --- the current frame
  // Camera pose; the identity pose until the first frame of a running session.
  virtual Pose CameraPose() const = 0;
  // Clears planes, then fills it with the known planes the filter selects.
  virtual void GetPlanes(std::vector<const Plane*>& planes, TrackableQuery filter) const = 0;
  // Every plane hit by the camera ray through the screen pixel (origin at the
  // lower left, display geometry size), nearest first.
  virtual std::vector<HitResult> HitTest(engine::Vector2 pixel) const = 0;
  virtual TrackingState GetTrackingState() const = 0;
  // Valid until the next Update.
  virtual const SceneMesh& GetSceneMesh() const = 0;

  // --- the service's log
  virtual void LogInfo(std::string_view text) = 0;
  virtual void LogError(std::string_view text) = 0;
};

}  // namespace tracking
