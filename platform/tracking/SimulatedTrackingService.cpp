/*
 * Plays a tracking device from a world description: install and permission answers, a session life
 * cycle, and planes that appear over time. A session goes through CreateSession, ConfigureSession
 * and ResumeSession; after that each Update copies the phone's pose into the frame and discovers
 * the planes that are due. Hit tests, the camera pose and the scene mesh are answered from that
 * frame and from the discovered slots, not from the phone's latest pose. Slots stay in world-file
 * order for the life of the service, because a slot's index also selects its plane's noise.
 */
#include "tracking/SimulatedTrackingService.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/Mathf.h"
#include "engine/Runtime.h"
#include "tracking/PlaneGeometry.h"
#include "tracking/PlaneRayCast.h"

namespace tracking {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// The other initialisers read world_, not the moved-from parameter, which works because world_ is
// declared first in the class.
SimulatedTrackingService::SimulatedTrackingService(World world)
    : world_(std::move(world)),
      installed_(!world_.device.installNeeded),
      displayWidth_(world_.screenWidth),
      displayHeight_(world_.screenHeight),
      phonePose_(world_.startPose) {
  if (world_.device.cameraPermissionGranted) granted_.emplace_back(kCameraPermission);
  slots_.reserve(world_.planes.size());
  for (const WorldPlane& wp : world_.planes) {
    Slot slot;
    slot.plane = std::make_unique<Plane>(wp.plane);
    // The size before the push is this slot's own index, the same one HitTest later passes to
    // HitOffset.
    world_.noise.TiltPlane(*slot.plane, static_cast<int>(slots_.size()));
    slot.plane->trackingState = TrackingState::Stopped;
    slot.discoveredAt = wp.discoveredAt;
    slots_.push_back(std::move(slot));
  }
}

double SimulatedTrackingService::Now() {
  return engine::Runtime::HasCurrent() ? engine::Runtime::Current().clock().time : 0.0;
}

void SimulatedTrackingService::SetCameraPose(Vector3 position, Quaternion rotation) {
  phonePose_ = Pose{position, rotation};
}

void SimulatedTrackingService::SetPermissionGranted(std::string_view permission, bool granted) {
  // Each name is held at most once, so a single erase is enough to revoke it.
  auto it = std::find(granted_.begin(), granted_.end(), permission);
  if (granted && it == granted_.end()) granted_.emplace_back(permission);
  if (!granted && it != granted_.end()) granted_.erase(it);
}

const Plane* SimulatedTrackingService::FindPlane(std::string_view id) const {
  for (const Slot& s : slots_)
    if (s.plane->id == id) return s.plane.get();
  return nullptr;
}

// --- availability and install

bool SimulatedTrackingService::IsEngineAvailable() { return world_.device.engineAvailable; }

void SimulatedTrackingService::SelectEngine(EngineKind kind) { selected_ = kind; }

InstallResult SimulatedTrackingService::RequestInstall(bool userRequestedInstall) {
  ++installRequests_;
  const WorldDevice& d = world_.device;
  // Failures also carry the status Installed, so callers must look at the failure before they
  // trust the status.
  if (!d.engineAvailable) return {InstallStatus::Installed, InstallFailure::DeviceNotCompatible};
  // Nothing to install: the answer (success or a failure of the check
  // itself) is the same every time.
  if (!d.installNeeded) return {InstallStatus::Installed, d.installAnswer};
  if (installed_) return {InstallStatus::Installed, InstallFailure::None};
  // With an install needed, the first call answers InstallRequested and the next one gives the
  // outcome, unless the user asks again, which restarts the flow. After a failed outcome
  // installed_ stays false and CreateSession keeps refusing.
  if (!installFlowRan_ || userRequestedInstall) {
    installFlowRan_ = true;
    return {InstallStatus::InstallRequested, InstallFailure::None};
  }
  if (d.installAnswer == InstallFailure::None) {
    installed_ = true;
    return {InstallStatus::Installed, InstallFailure::None};
  }
  return {InstallStatus::Installed, d.installAnswer};
}

// --- permissions

bool SimulatedTrackingService::IsPermissionGranted(std::string_view permission) {
  return std::find(granted_.begin(), granted_.end(), permission) != granted_.end();
}

std::shared_ptr<PermissionRequest> SimulatedTrackingService::RequestPermissions(std::vector<std::string> permissions) {
  auto request = std::make_shared<PermissionRequest>(std::move(permissions));
  pending_.push_back({request, frame_});
  return request;
}

void SimulatedTrackingService::RunPendingTasks() {
  // Take the due requests out first: a continuation may ask again.
  std::vector<Pending> due;
  // A request made in frame 5 stays while frame_ is 5 and falls due once Update makes it 6. The
  // stable partition answers requests in the order they were made.
  auto keep = std::stable_partition(pending_.begin(), pending_.end(),
                                    [this](const Pending& p) { return p.frame >= frame_; });
  std::move(keep, pending_.end(), std::back_inserter(due));
  pending_.erase(keep, pending_.end());
  const bool answer = world_.device.cameraPermissionAnswer;
  for (Pending& p : due) {
    // Grants are recorded before Complete, so a continuation that resumes the session already
    // finds the camera permission. A refusal takes away nothing granted earlier.
    if (answer)
      for (const std::string& name : p.request->permissions()) SetPermissionGranted(name, true);
    p.request->Complete(answer);
  }
}

// --- session

SessionFailure SimulatedTrackingService::CreateSession() {
  const WorldDevice& d = world_.device;
  // An engine never selected is an empty optional, which does not equal None, so only an explicit
  // SelectEngine(None) is refused here.
  if (!d.engineAvailable || selected_ == EngineKind::None) return SessionFailure::DeviceNotCompatible;
  if (!installed_) return SessionFailure::ServiceNotInstalled;
  if (d.createFailure != SessionFailure::None) return d.createFailure;
  // Reached only after the checks above pass, so a refused call leaves the existing session as it
  // was.
  if (sessionExists_) StopSession();
  sessionExists_ = true;
  running_ = false;
  config_ = TrackingConfig{};
  return SessionFailure::None;
}

SessionFailure SimulatedTrackingService::ConfigureSession(const TrackingConfig& config) {
  if (!sessionExists_) return SessionFailure::Other;
  if (world_.device.configureFailure != SessionFailure::None) return world_.device.configureFailure;
  // Plane finding only limits new discoveries; planes already found stay even if the new
  // configuration would not look for them.
  config_ = config;
  if (!config_.sceneMesh) sceneMesh_ = {};
  return SessionFailure::None;
}

SessionFailure SimulatedTrackingService::ResumeSession() {
  if (!sessionExists_) return SessionFailure::None;
  if (!IsPermissionGranted(kCameraPermission)) return SessionFailure::CameraPermissionDenied;
  if (world_.device.resumeFailure != SessionFailure::None) return world_.device.resumeFailure;
  running_ = true;
  // Set once per session, so time spent paused still counts. With a start at 10 and a pause from
  // 11 to 15, a plane due at 3 appears in the first Update after the resume.
  if (!sessionStart_) sessionStart_ = Now();
  SetPlaneStates(TrackingState::Tracking);
  return SessionFailure::None;
}

void SimulatedTrackingService::PauseSession() {
  if (!sessionExists_) return;
  running_ = false;
  SetPlaneStates(TrackingState::Paused);
}

void SimulatedTrackingService::StopSession() {
  if (!sessionExists_) return;
  sessionExists_ = false;
  running_ = false;
  sessionStart_.reset();
  pathLength_ = 0.0;
  hasFrame_ = false;
  framePose_ = Pose::identity();
  sceneMesh_ = {};
  // Slots are reset, not removed, because callers may still hold pointers to their planes.
  for (Slot& s : slots_) {
    s.discovered = s.isNew = false;
    s.plane->trackingState = TrackingState::Stopped;
  }
}

void SimulatedTrackingService::SetDisplayGeometry(int width, int height) {
  displayWidth_ = width;
  displayHeight_ = height;
}

void SimulatedTrackingService::SetPlaneStates(TrackingState state) {
  for (Slot& s : slots_)
    if (s.discovered) s.plane->trackingState = state;
}

bool SimulatedTrackingService::Finds(const Plane& plane) const {
  switch (config_.planeFinding) {
    case PlaneFinding::Disabled: return false;
    case PlaneFinding::Horizontal: return plane.type == PlaneType::HorizontalUpwardFacing;
    case PlaneFinding::Vertical: return plane.type == PlaneType::Vertical;
    case PlaneFinding::HorizontalAndVertical: return true;
  }
  return false;
}

// --- per frame

void SimulatedTrackingService::Update() {
  // Counted even without a running session, since permission requests wait for the frame number to
  // advance. The isNew flags are cleared before the early return for the same reason: a paused
  // frame finds nothing new.
  ++frame_;
  for (Slot& s : slots_) s.isNew = false;
  if (!running_) return;
  // Must run before framePose_ is overwritten. The hasFrame_ test keeps the jump from the identity
  // pose to the first real pose out of the path; later moves of 0.3 and 0.4 add up to 0.7.
  if (hasFrame_) pathLength_ += Vector3::Distance(framePose_.position, phonePose_.position);
  framePose_ = phonePose_;
  hasFrame_ = true;
  const double elapsed = Now() - sessionStart_.value_or(Now());
  bool found = false;
  for (Slot& s : slots_) {
    // The small slack lets a plane appear on time when rounding leaves the elapsed time just short
    // of discoveredAt.
    if (s.discovered || !Finds(*s.plane) || elapsed + 1e-9 < s.discoveredAt) continue;
    s.discovered = s.isNew = true;
    s.plane->trackingState = TrackingState::Tracking;
    found = true;
  }
  // Rebuilt only when a plane was found or the mesh is still empty, as after the option is
  // switched on in mid-session.
  if (config_.sceneMesh && (found || sceneMesh_.vertices.empty())) RebuildSceneMesh();
}

void SimulatedTrackingService::RebuildSceneMesh() {
  sceneMesh_ = {};
  for (const Slot& s : slots_) {
    if (!s.discovered) continue;
    // Triangulate counts from 0 within its own polygon. After a first plane with 4 corners, index
    // 2 of the second becomes 6.
    const int base = static_cast<int>(sceneMesh_.vertices.size());
    sceneMesh_.vertices.insert(sceneMesh_.vertices.end(), s.plane->worldPolygon.begin(), s.plane->worldPolygon.end());
    for (int i : PlaneGeometry::Triangulate(s.plane->polygon)) sceneMesh_.indices.push_back(base + i);
  }
}

// --- the current frame

void SimulatedTrackingService::GetPlanes(std::vector<const Plane*>& planes, TrackableQuery filter) const {
  planes.clear();
  for (const Slot& s : slots_) {
    if (!s.discovered) continue;
    // Simulated planes never change once found, so "updated" means "new".
    if (filter != TrackableQuery::All && !s.isNew) continue;
    planes.push_back(s.plane.get());
  }
}

Pose SimulatedTrackingService::CameraPose() const {
  // Drift is added on reading and never stored in framePose_, so it cannot feed back into the path
  // length it is computed from.
  return Pose{framePose_.position + world_.noise.Drift(pathLength_), framePose_.rotation};
}

TrackingState SimulatedTrackingService::GetTrackingState() const {
  if (running_) return TrackingState::Tracking;
  return sessionExists_ ? TrackingState::Paused : TrackingState::Stopped;
}

engine::Ray SimulatedTrackingService::ScreenPointToRay(Vector2 pixel) const {
  // Uses the frame's pose without drift; HitTest adds the drift to the hit points afterwards, so
  // using CameraPose here would apply it twice.
  return PlaneRayCast::ScreenPointToRay(framePose_, world_.fieldOfView, displayWidth_, displayHeight_, pixel);
}

std::vector<HitResult> SimulatedTrackingService::HitTest(Vector2 pixel) const {
  // A paused session gives no hits, although GetPlanes still lists its discovered planes.
  if (!running_ || !hasFrame_) return {};
  std::vector<const Plane*> planes;
  std::vector<int> slotOf;  // slot index of each plane, for its noise
  for (size_t index = 0; index < slots_.size(); ++index) {
    if (!slots_[index].discovered) continue;
    planes.push_back(slots_[index].plane.get());
    slotOf.push_back(static_cast<int>(index));
  }
  std::vector<HitResult> hits = PlaneRayCast::Cast(ScreenPointToRay(pixel), planes);
  const Vector3 drift = world_.noise.Drift(pathLength_);
  for (HitResult& hit : hits) {
    // Cast drops and reorders planes, so the slot is looked up by address. With slots 0 and 2
    // discovered, the second entry of planes maps to slot 2.
    const int index = slotOf[static_cast<size_t>(std::find(planes.begin(), planes.end(), hit.plane) - planes.begin())];
    // Only the position moves; the distance and the order of the hits stay those of the cast
    // without noise.
    hit.pose.position += world_.noise.HitOffset(*hit.plane, index, frame_, pixel.x, pixel.y) + drift;
  }
  return hits;
}

// --- log

void SimulatedTrackingService::LogInfo(std::string_view text) {
  engine::Log::Info(text);
  // The text is copied because the view may not outlive the call. Lines pile up for the life of
  // the service, across sessions.
  log_.push_back({engine::LogLevel::Info, std::string(text)});
}

void SimulatedTrackingService::LogError(std::string_view text) {
  engine::Log::Error(text);
  log_.push_back({engine::LogLevel::Error, std::string(text)});
}

}  // namespace tracking
