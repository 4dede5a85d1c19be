#pragma once
// Steadies the reticle against a tracking service's hit jitter. While the
// phone is held still (its pose the same as the frame before) the point is a
// robust average of the frame hits so far: the mean of those within
// kKeepRadius of their coordinate-wise median, of the last kWindow frames.
// When the phone moves, or a hit lands far from the average (another
// surface), the history starts again from that hit, so the reticle follows a
// moving phone without lag. Identical hits average to exactly that hit.
// A plain value; main thread only.

#include <vector>

#include "engine/Vector3.h"
#include "tracking/Pose.h"

class ReticleSteadier {
 public:
  static constexpr int kWindow = 90;            // frames, 1.5 s at 60 a second
  static constexpr float kKeepRadius = 0.04f;   // metres from the median
  static constexpr float kJumpDistance = 0.10f; // metres: a hit this far off starts again

  // Takes this frame's hit and the camera pose it was made from; returns the
  // reticle's point.
  engine::Vector3 Add(engine::Vector3 hit, const tracking::Pose& camera);
  void Reset();
  int samples() const { return static_cast<int>(hits_.size()); }

 private:
  engine::Vector3 Average() const;

  std::vector<engine::Vector3> hits_;
  tracking::Pose lastCamera_;
  bool hasCamera_ = false;
  engine::Vector3 average_;
};
