/*
 * Moves a walker over a level floor and keeps its view angles, with touches and keys feeding the
 * same two operations, Look() and Walk(). Walk() asks Clearance() how far the way is free, moves
 * that far, and spends the remainder along the obstacle. Position lives in the transform, while
 * yaw and pitch are kept here and written to it by Apply(). Enter() sets the floor height that the
 * collision rays are measured from, so it comes before any walking.
 */
#include "layout/RoamingCamera.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Physics.h"
#include "engine/Quaternion.h"
#include "engine/Ray.h"
#include "engine/RaycastHit.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/Transform.h"

using engine::Vector3;

namespace {
// Steps nearly along a wall keep at most this many radii along the ray.
constexpr float kMinSlant = 0.2f;

// "1.25" with a '.' whatever the locale.
std::string Fixed(float value, int decimals) {
  char buffer[32];
  // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
  return {buffer, end};
}
// Distance from (x, z) to the nearest edge of the outline, negative
// outside it (even-odd rule).
float InsideBy(const std::vector<Vector3>& outline, float x, float z) {
  bool inside = false;
  float nearest = std::numeric_limits<float>::max();
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const Vector3 a = outline[j], b = outline[i];
    // Comparing both ends with the same strict test counts a corner shared by two edges once, and
    // skips level edges, so the division by a.z - b.z is never by zero.
    if ((b.z > z) != (a.z > z) && x < (a.x - b.x) * (z - b.z) / (a.z - b.z) + b.x) inside = !inside;
    const float ex = b.x - a.x, ez = b.z - a.z, length2 = ex * ex + ez * ez;
    // t is the nearest place on the edge, 0 at a and 1 at b; a repeated corner has no length and
    // is measured as a point.
    const float t = length2 > 0 ? std::clamp(((x - a.x) * ex + (z - a.z) * ez) / length2, 0.0f, 1.0f) : 0.0f;
    nearest = std::min(nearest, std::hypot(x - (a.x + ex * t), z - (a.z + ez * t)));
  }
  return inside ? nearest : -nearest;
}
}  // namespace

Vector3 RoamingCamera::StandingSpot(const std::vector<std::vector<Vector3>>& floors, Vector3 centre) {
  float best = -std::numeric_limits<float>::max();
  for (const auto& floor : floors)
    if (floor.size() >= 3) best = std::max(best, InsideBy(floor, centre.x, centre.z));
  // Depth is negative outside, so this one test covers a centre that is outside every floor and
  // one that is too near an edge.
  if (floors.empty() || best >= kBodyRadius) return centre;
  // A grid over each floor's bounds, 5 cm apart: the point deepest inside.
  constexpr float kStep = 0.05f;
  // Stays the answer if every outline has fewer than 3 corners.
  Vector3 spot = centre;
  best = -std::numeric_limits<float>::max();
  for (const auto& floor : floors) {
    if (floor.size() < 3) continue;
    float x0 = floor[0].x, x1 = x0, z0 = floor[0].z, z1 = z0;
    for (const Vector3& p : floor) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    const int nx = static_cast<int>((x1 - x0) / kStep), nz = static_cast<int>((z1 - z0) / kStep);
    for (int i = 0; i <= nx; ++i)
      for (int k = 0; k <= nz; ++k) {
        const float x = x0 + kStep * static_cast<float>(i), z = z0 + kStep * static_cast<float>(k);
        const float depth = InsideBy(floor, x, z);
        // The strict comparison keeps the first of equally deep points, so the same floors give
        // the same spot.
        if (depth > best) best = depth, spot = {x, centre.y, z};
      }
  }
  return spot;
}

void RoamingCamera::Enter(Vector3 floorPoint, float yawDegrees) {
  floorY_ = floorPoint.y;
  yaw = yawDegrees;
  pitch = 0.0f;
  // Fingers already down start a new gesture here instead of walking by their movement since
  // before the entry.
  lastSpread_ = 0.0f;
  transform()->SetPosition({floorPoint.x, floorY_ + kEyeHeight, floorPoint.z});
  Apply();
  SayWhereStanding();
}

void RoamingCamera::SayWhereStanding() const {
  const Vector3 at = transform()->position();
  // Yaw may be negative after turning left; adding a full turn first logs -90 as 270.
  engine::Log::Info("漫游: standing at x " + Fixed(at.x, 2) + " z " + Fixed(at.z, 2) + ", facing " +
                    Fixed(std::fmod(yaw + 360.0f, 360.0f), 0) + " degrees");
}

void RoamingCamera::Look(float yawDegrees, float pitchDegrees) {
  yaw = std::fmod(yaw + yawDegrees, 360.0f);
  pitch = std::clamp(pitch + pitchDegrees, -kMaxPitch, kMaxPitch);
  Apply();
}

void RoamingCamera::Apply() { transform()->SetRotation(engine::Quaternion::Euler(pitch, yaw, 0.0f)); }

// Casts one ray at each height and keeps the shorter free way; with no hit the whole wanted
// distance is returned.
float RoamingCamera::Clearance(Vector3 direction, float wanted) const {
  const Vector3 at = transform()->position();
  float free = wanted;
  for (const float height : {kEyeHeight, kKneeHeight}) {
    const Vector3 from{at.x, floorY_ + height, at.z};
    engine::RaycastHit hit;
    // The body keeps its radius square to the piece: along a slanting ray
    // that is farther than the radius.
    const float reach = wanted + kBodyRadius / kMinSlant;
    if (engine::Physics::Raycast(engine::Ray(from, direction), hit, reach, CollisionLayerMask)) {
      // Slant is 1 head-on and 0.5 at 30 degrees to the wall, where stopping 0.5 m short along the
      // ray leaves 0.25 m square to it. The lower limit keeps the division bounded and matches the
      // extra reach of the ray.
      const float slant = std::max(kMinSlant, std::fabs(Vector3::Dot(direction, hit.normal.normalized())));
      // A walker already nearer than its radius gets 0, never a push backwards.
      free = std::min(free, std::max(0.0f, hit.distance - kBodyRadius / slant));
    }
  }
  return free;
}

float RoamingCamera::Walk(float forward, float right) {
  const float r = yaw * engine::Mathf::Deg2Rad;
  // At yaw 0 ahead is +z and side is +x; at yaw 90 ahead is +x and side is -z. Pitch is left out,
  // so looking down does not shorten the step.
  const Vector3 ahead{std::sin(r), 0.0f, std::cos(r)}, side{std::cos(r), 0.0f, -std::sin(r)};
  Vector3 step = ahead * forward + side * right;
  float walked = 0.0f;
  // Straight on, then what is left of the step along the piece in the way.
  for (int attempt = 0; attempt < 2 && step.magnitude() > 1e-5f; ++attempt) {
    const float wanted = step.magnitude();
    const Vector3 direction = step / wanted;
    const float free = Clearance(direction, wanted);
    transform()->SetPosition(transform()->position() + direction * free);
    // Adds up the path length of both parts, which exceeds the straight distance when the walker
    // slides.
    walked += free;
    // The step is used up; going on would walk it a second time.
    if (free >= wanted) break;
    engine::RaycastHit hit;
    const Vector3 at = transform()->position();
    const float reach = wanted + kBodyRadius / kMinSlant;
    if (!engine::Physics::Raycast(engine::Ray({at.x, floorY_ + kEyeHeight, at.z}, direction), hit, reach,
                                  CollisionLayerMask) &&
        !engine::Physics::Raycast(engine::Ray({at.x, floorY_ + kKneeHeight, at.z}, direction), hit, reach,
                                  CollisionLayerMask))
      break;
    // Dropping the height keeps the slide on the floor; a surface facing straight up or down
    // leaves no direction to slide along.
    Vector3 normal{hit.normal.x, 0.0f, hit.normal.z};
    if (normal.magnitude() < 1e-4f) break;
    normal = normal.normalized();
    const Vector3 rest = direction * (wanted - free);
    // Takes away the part pointing into the piece: a rest of (0.04, 0, 0.04) against normal (-1,
    // 0, 0) becomes (0, 0, 0.04). The second attempt checks this way for obstacles too.
    step = rest - normal * Vector3::Dot(rest, normal);
  }
  return walked;
}

bool RoamingCamera::WalkByKeys() {
  using engine::KeyCode;
  engine::Input& input = runtime().input();
  input.ClaimWalkingKeys();
  // Opposite keys held together cancel to 0, yet still count as held below.
  const auto axis = [&input](KeyCode plus, KeyCode minus) {
    return (input.GetKey(plus) ? 1.0f : 0.0f) - (input.GetKey(minus) ? 1.0f : 0.0f);
  };
  const float forward = axis(KeyCode::W, KeyCode::S), right = axis(KeyCode::D, KeyCode::A);
  const float turn = axis(KeyCode::RightArrow, KeyCode::LeftArrow), tilt = axis(KeyCode::DownArrow, KeyCode::UpArrow);
  bool held = false;
  for (const KeyCode key : {KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D, KeyCode::LeftArrow, KeyCode::RightArrow,
                            KeyCode::UpArrow, KeyCode::DownArrow})
    held = held || input.GetKey(key);
  const float dt = engine::Time::deltaTime();
  // Turning comes before walking, so the step follows this frame's yaw. Scaling by the frame time
  // makes speed independent of frame rate: 1.2 m/s over 0.02 s is 0.024 m.
  if (turn != 0.0f || tilt != 0.0f) Look(turn * kKeyTurnSpeed * dt, tilt * kKeyTiltSpeed * dt);
  if (forward != 0.0f || right != 0.0f) Walk(forward * kKeyWalkSpeed * dt, right * kKeyWalkSpeed * dt);
  return held;
}

void RoamingCamera::LateUpdate() {
  const bool held = WalkByKeys();
  // Logs once, on the frame the last key is let go, rather than on each frame of walking.
  if (keysHeld_ && !held) SayWhereStanding();
  keysHeld_ = held;
  const engine::Input& input = runtime().input();
  const int count = input.touchCount();
  if (count != 2) lastSpread_ = 0.0f;
  if (count == 1) {
    const engine::Touch& finger = input.GetTouch(0);
    if (finger.phase == engine::TouchPhase::Moved)
      Look(finger.deltaPosition.x * kLookDegreesPerPixel, -finger.deltaPosition.y * kLookDegreesPerPixel);
  } else if (count == 2) {
    const engine::Touch& a = input.GetTouch(0);
    const engine::Touch& b = input.GetTouch(1);
    const float spread = engine::Vector2::Distance(a.position, b.position);
    const engine::Vector2 middle = (a.position + b.position) * 0.5f;
    if (lastSpread_ > 0.0f) {
      // Both fingers moving up 50 pixels, or spreading by 50, gives 50 * 0.004 = 0.2 m forward.
      const float forward = (middle.y - lastMiddle_.y) + (spread - lastSpread_);
      const float right = middle.x - lastMiddle_.x;
      Walk(forward * kWalkMetresPerPixel, right * kWalkMetresPerPixel);
    }
    // Zero means no earlier frame, so touching fingers are stored as a tiny spread to keep the
    // gesture going.
    lastSpread_ = std::max(spread, 1e-3f);
    lastMiddle_ = middle;
  }
}
