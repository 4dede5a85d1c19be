#pragma once
// The tracking service of the browser: a WebXR immersive-ar session that the
// page (platform/web/js/xr-session.js) runs and feeds into this object.
//
// The page asks for the session when the user presses its start button (a
// browser grants one only for a user gesture) and reports the answer with
// SetSessionAnswer before the application starts. Then, once per XR frame,
// it reports the viewer pose, the detected planes and the results of the
// screen-centre hit-test source (BeginXrFrame, AddPlane, AddCentreHit), and
// runs one engine frame, whose Update takes them into the current frame.
// Everything arrives in WebXR's space; this class converts (XrSpace.h).
//
// Answers and failures, as the application sees them:
//   no WebXR in this browser          IsEngineAvailable() false
//   immersive-ar not supported        CreateSession: DeviceNotCompatible
//   the user refused the session      camera permission refused
//   required features not supported   CreateSession: ConfigurationNotSupported
//   any other failure                 CreateSession: Other
// A session that ends (the user leaves AR) stops tracking; the page puts the
// app in the background until a new session starts (SessionEnded, then a
// new SetSessionAnswer).
//
// Planes: the same WebXR plane (by the page's id) is always the same Plane
// object, for the life of the service. Without plane detection (Chrome on
// Android offers it only behind a flag), the hit-test source's surfaces
// stand in for planes: a floor at the height of an upward-facing hit, a
// wall through a hit on a vertical surface, facing the hit's normal.
//
// Hit tests: the screen centre uses the hit-test source's results of the
// latest XR frame, each given the known plane it lies on; any other pixel,
// or the centre when the source had nothing, casts the ray through the
// pixel with the view's field of view against the known planes (the ray
// cast of every tracking service: tracking/PlaneRayCast.h).
//
// Main thread only, like the page.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Ray.h"
#include "tracking/TrackingService.h"

namespace web {

enum class SessionAnswer {
  Pending = 0,
  Granted = 1,
  NoWebXR = 2,
  ArUnsupported = 3,
  Refused = 4,
  FeaturesUnsupported = 5,
  Failed = 6,
};

class WebXrTrackingService final : public tracking::TrackingService {
 public:
  WebXrTrackingService();

  // --- the page's side
  void SetSessionAnswer(SessionAnswer answer, bool planeDetection);
  void SessionEnded();
  // Viewer pose in WebXR space; vertical field of view of the view, degrees.
  void BeginXrFrame(engine::Vector3 position, engine::Quaternion rotation, float fieldOfView, bool tracking);
  // One detected plane: its corners in WebXR space; label "floor", "table",
  // "wall" or anything else (then judged by `vertical`).
  void AddPlane(const std::string& id, const std::string& label, bool vertical,
                const std::vector<engine::Vector3>& xrCorners);
  // One hit of the screen-centre source: position and surface normal, WebXR space.
  void AddCentreHit(engine::Vector3 xrPosition, engine::Vector3 xrNormal);

  SessionAnswer answer() const { return answer_; }
  float fieldOfView() const { return fieldOfView_; }
  bool sessionRunning() const { return running_; }
  const std::vector<engine::LogLine>& log() const { return log_; }
  // The ray a hit test at this pixel casts in the current frame.
  engine::Ray ScreenPointToRay(engine::Vector2 pixel) const;

  // --- TrackingService
  bool IsEngineAvailable() override;
  void SelectEngine(tracking::EngineKind kind) override { selected_ = kind; }
  tracking::EngineKind selectedEngine() const override { return selected_; }
  tracking::InstallResult RequestInstall(bool userRequestedInstall) override;
  bool IsPermissionGranted(std::string_view permission) override;
  std::shared_ptr<tracking::PermissionRequest> RequestPermissions(std::vector<std::string> permissions) override;
  tracking::SessionFailure CreateSession() override;
  tracking::SessionFailure ConfigureSession(const tracking::TrackingConfig& config) override;
  tracking::SessionFailure ResumeSession() override;
  void PauseSession() override;
  void StopSession() override;
  void SetCameraTextureAuto() override {}
  void SetDisplayGeometry(int width, int height) override;
  void RunPendingTasks() override;
  void Update() override;
  tracking::Pose CameraPose() const override { return framePose_; }
  void GetPlanes(std::vector<const tracking::Plane*>& planes, tracking::TrackableQuery filter) const override;
  std::vector<tracking::HitResult> HitTest(engine::Vector2 pixel) const override;
  tracking::TrackingState GetTrackingState() const override;
  const tracking::SceneMesh& GetSceneMesh() const override { return sceneMesh_; }
  void LogInfo(std::string_view text) override;
  void LogError(std::string_view text) override;

 private:
  struct Slot {
    std::unique_ptr<tracking::Plane> plane;  // stable address for the service's life
    std::vector<engine::Vector3> corners;    // engine space, as last built
    bool seen = false;     // reported in the pending XR frame
    bool found = false;    // known to the running session
    bool changed = false;  // new or rebuilt in the latest Update
    bool isNew = false;    // new in the latest Update
  };
  struct Hit {
    engine::Vector3 position;  // engine space
    engine::Vector3 normal;
  };

  Slot& SlotFor(const std::string& id);
  bool Finds(const tracking::Plane& plane) const;
  void MakePlaneFromHit(const Hit& hit);
  std::vector<const tracking::Plane*> FoundPlanes() const;

  SessionAnswer answer_ = SessionAnswer::Pending;
  bool planeDetection_ = false;
  tracking::EngineKind selected_ = tracking::EngineKind::None;
  std::vector<std::shared_ptr<tracking::PermissionRequest>> pending_;

  bool sessionExists_ = false;
  bool running_ = false;
  bool ended_ = false;
  tracking::TrackingConfig config_;
  int displayWidth_ = 0;
  int displayHeight_ = 0;

  // The page's latest XR frame, taken into the current frame by Update.
  tracking::Pose xrPose_;
  bool xrTracking_ = false;
  bool xrFrame_ = false;
  std::vector<Hit> xrHits_;

  tracking::Pose framePose_;
  bool hasFrame_ = false;
  bool frameTracking_ = false;
  std::vector<Hit> frameHits_;
  float fieldOfView_ = 60.0f;

  std::vector<Slot> slots_;
  std::map<std::string, size_t, std::less<>> slotById_;
  int planesMade_ = 0;
  tracking::SceneMesh sceneMesh_;
  std::vector<engine::LogLine> log_;
};

}  // namespace web
