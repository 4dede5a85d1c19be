/*
 * Turns the jittering hits of successive frames into one steady point. Add keeps a history of
 * hits, empties it when the pose changes or a hit jumps away, and returns the mean that Average
 * makes of it. Each hit is judged against the previous call's average_, so frames must be passed
 * in order.
 */
#include "measure/ReticleSteadier.h"

#include <algorithm>
#include <array>

namespace {

bool SamePose(const tracking::Pose& a, const tracking::Pose& b) {
  return a.position == b.position && a.rotation == b.rotation;
}

// Needs a non-empty list and reorders it. For an even count nth_element finds the upper middle and
// the largest value before it is the lower one: {4, 1, 3, 2} gives 3 and 2, so 2.5.
float Median(std::vector<float>& values) {
  const size_t mid = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<long>(mid), values.end());
  float m = values[mid];
  if (values.size() % 2 == 0) {
    const float below = *std::max_element(values.begin(), values.begin() + static_cast<long>(mid));
    m = static_cast<float>((static_cast<double>(m) + below) / 2.0);
  }
  return m;
}

}  // namespace

void ReticleSteadier::Reset() {
  hits_.clear();
  hasCamera_ = false;
}

engine::Vector3 ReticleSteadier::Add(engine::Vector3 hit, const tracking::Pose& camera) {
  const bool still = hasCamera_ && SamePose(camera, lastCamera_);
  lastCamera_ = camera;
  hasCamera_ = true;
  // average_ is read only when hits_ is not empty, so the value left over after Reset does no
  // harm.
  if (!still || hits_.empty() || engine::Vector3::Distance(hit, average_) > kJumpDistance) hits_.clear();
  hits_.push_back(hit);
  if (static_cast<int>(hits_.size()) > kWindow) hits_.erase(hits_.begin());
  average_ = hits_.size() == 1 ? hit : Average();
  return average_;
}

engine::Vector3 ReticleSteadier::Average() const {
  std::array<std::vector<float>, 3> axes;
  for (auto& a : axes) a.reserve(hits_.size());
  for (const engine::Vector3& h : hits_)
    for (int i = 0; i < 3; ++i) axes[static_cast<size_t>(i)].push_back(h[i]);
  engine::Vector3 median;
  for (int i = 0; i < 3; ++i) median[i] = Median(axes[static_cast<size_t>(i)]);
  // Sums in double: n copies of one float divide back to exactly that float.
  double sum[3] = {0, 0, 0};
  int kept = 0;
  for (const engine::Vector3& h : hits_) {
    if (engine::Vector3::Distance(h, median) > kKeepRadius) continue;
    for (int i = 0; i < 3; ++i) sum[i] += h[i];
    ++kept;
  }
  // Two hits 0.09 m apart pass the jump test, yet each lies 0.045 m from their median, so none is
  // kept and the division must be avoided.
  if (kept == 0) return median;
  return {static_cast<float>(sum[0] / kept), static_cast<float>(sum[1] / kept), static_cast<float>(sum[2] / kept)};
}
