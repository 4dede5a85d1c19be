#pragma once
// The tracking service of the simulated phone: a World (see World.h) plays
// the device and the room, and the scenario driver moves the phone with
// SetCameraPose.
//
// Time: planes are discovered by the scaled time of the current
// engine::Runtime (0 without one), counted from the first successful
// ResumeSession of a session; each plane appears in the first Update at or
// after its discoveredAt. A stopped session forgets its planes; the next
// session finds them again on a fresh count.
//
// Frames: Update counts frames. A permission request made in one frame is
// answered by the first RunPendingTasks of a later frame (after at least one
// Update), with the world's answer for every permission asked.
//
// Hit tests cast the ray through the pixel as engine::Camera::ScreenPointToRay
// does for a camera at the frame's pose with the world's vertical field of view
// and the display geometry (the world's screen size until SetDisplayGeometry),
// but from the camera position itself. They hit discovered planes whose
// polygon contains the point; horizontal planes only from above, walls from
// both sides; nearest first, equal distances in world-file order.
//
// Noise: the world's TrackingNoise tilts each plane once, here, and moves
// each hit point by its jitter and the drift; the camera pose carries the
// drift too. Without noise every hit lies exactly on its plane.
//
// Log lines go to engine::Log at the same level and are kept in log().

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Ray.h"
#include "tracking/TrackingService.h"
#include "tracking/World.h"

namespace tracking {

class SimulatedTrackingService final : public TrackingService {
 public:
  explicit SimulatedTrackingService(World world);

  const World& world() const { return world_; }

  // --- the scenario driver's side
  // Where the phone is now; the next Update takes it into the frame.
  void SetCameraPose(engine::Vector3 position, engine::Quaternion rotation);
  void SetCameraPose(const Pose& pose) { SetCameraPose(pose.position, pose.rotation); }
  const Pose& phonePose() const { return phonePose_; }
  // The user changes a permission in the system settings.
  void SetPermissionGranted(std::string_view permission, bool granted);

  // --- inspection (tests, diagnostics)
  bool sessionExists() const { return sessionExists_; }
  bool sessionRunning() const { return running_; }
  const TrackingConfig& config() const { return config_; }
  bool cameraTextureAuto() const { return cameraTextureAuto_; }
  int displayWidth() const { return displayWidth_; }
  int displayHeight() const { return displayHeight_; }
  int installRequests() const { return installRequests_; }
  long frame() const { return frame_; }
  // Metres the phone has moved since the session started, frame by frame.
  double pathLength() const { return pathLength_; }
  const std::vector<engine::LogLine>& log() const { return log_; }
  // Every plane of the world, discovered or not; null for an unknown id.
  const Plane* FindPlane(std::string_view id) const;
  // The ray hit tests use for this pixel in the current frame.
  engine::Ray ScreenPointToRay(engine::Vector2 pixel) const;
  // Scaled time of the current engine::Runtime; 0 without one.
  static double Now();

  // --- TrackingService
  bool IsEngineAvailable() override;
  void SelectEngine(EngineKind kind) override;
  EngineKind selectedEngine() const override { return selected_.value_or(EngineKind::None); }
  InstallResult RequestInstall(bool userRequestedInstall) override;
  bool IsPermissionGranted(std::string_view permission) override;
  std::shared_ptr<PermissionRequest> RequestPermissions(std::vector<std::string> permissions) override;
  SessionFailure CreateSession() override;
  SessionFailure ConfigureSession(const TrackingConfig& config) override;
  SessionFailure ResumeSession() override;
  void PauseSession() override;
  void StopSession() override;
  void SetCameraTextureAuto() override { cameraTextureAuto_ = true; }
  void SetDisplayGeometry(int width, int height) override;
  void RunPendingTasks() override;
  void Update() override;
  // The frame's pose, off by the world's drift (see TrackingNoise.h).
  Pose CameraPose() const override;
  void GetPlanes(std::vector<const Plane*>& planes, TrackableQuery filter) const override;
  std::vector<HitResult> HitTest(engine::Vector2 pixel) const override;
  TrackingState GetTrackingState() const override;
  const SceneMesh& GetSceneMesh() const override { return sceneMesh_; }
  void LogInfo(std::string_view text) override;
  void LogError(std::string_view text) override;

 private:
  struct Pending {
    std::shared_ptr<PermissionRequest> request;
    long frame;  // frame in which it was made
  };
  struct Slot {
    std::unique_ptr<Plane> plane;  // stable address for the service's life
    double discoveredAt = 0.0;
    bool discovered = false;
    bool isNew = false;  // discovered in the latest Update
  };

  bool Finds(const Plane& plane) const;  // allowed by the configuration
  void SetPlaneStates(TrackingState state);
  void RebuildSceneMesh();

  World world_;
  std::vector<Slot> slots_;
  std::optional<EngineKind> selected_;
  bool installed_ = false;
  bool installFlowRan_ = false;
  int installRequests_ = 0;
  std::vector<std::string> granted_;
  std::vector<Pending> pending_;
  long frame_ = 0;

  bool sessionExists_ = false;
  bool running_ = false;
  std::optional<double> sessionStart_;
  TrackingConfig config_;
  bool cameraTextureAuto_ = false;
  int displayWidth_;
  int displayHeight_;

  Pose phonePose_;
  Pose framePose_;
  bool hasFrame_ = false;
  double pathLength_ = 0.0;
  SceneMesh sceneMesh_;
  std::vector<engine::LogLine> log_;
};

}  // namespace tracking
